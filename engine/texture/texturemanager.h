// TextureManager: the process-wide texture cache of the graphics system. Shaders ask it for the texture
// of a diffuse and an opacity image name; each texture is built and uploaded once and kept for the rest
// of the run.
#pragma once

#include "engine/core/sharedptr.h"
#include "engine/texture/textureentry.h"

#include <map>
#include <string>

class TextureManager {
public:
    // The graphics system's cache (the graphics system is created when needed); null without one.
    static TextureManager* Instance();

    // The cached texture of the two names and the mip-map choice, built on the first request; empty
    // when both names are empty.
    cSharedPtr<TextureEntry> GetTexture(const std::string& diffuse, const std::string& opacity, bool mipmapped);

    // "mm_" or "0_", then the two names, each with its length, so that no two pairs share a key.
    static std::string CacheKey(const std::string& diffuse, const std::string& opacity, bool mipmapped);

    std::map<std::string, cSharedPtr<TextureEntry>> m_entries;
};
