// cSoundResource: type "sound" (files "wav" and "ogg"). A sound stored compressed in a pack is unpacked
// into memory at its first reference; a raw pack entry and every loose file is streamed from its source.
// The stream it gives is also the identity of the sound for the player and for music.
#pragma once

#include "engine/core/files/memorystream.h"
#include "engine/core/resources/typedresource.h"

#include <cstdint>

// Sounds below this size are compressed by the pack writer.
constexpr uint32_t SOUND_CACHE_LIMIT = 500000;

class cSoundResource : public cTypedResource<cSoundResource> {
public:
    static constexpr const char* TYPE_NAME = "sound";
    // Registers the type with the resource manager and maps "wav" and "ogg" to it.
    static void RegisterType();

    cSoundResource(const std::string& name, const cResourceSource& source);

    // Holds the bytes (or opens the source) and checks that a decoder plays them; a sound that none plays
    // fails the load with an error entry naming the resource, its file and why.
    bool Load() override;
    bool Unload() override;
    bool IsCompressible() override;
    // A sound declared in a resource list takes its bytes from the file that the attribute "file" names,
    // relative to the list's folder; so a list can give a sound file a name that a file cannot have.
    void LoadDescription(const cXmlNode& element) override;

    // The bytes in memory when they are held, otherwise the source's stream; null without either.
    cStream* GetStream();

    cMemoryStream m_data;
};
