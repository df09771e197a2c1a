/*
 * Loads a sound as a checked byte stream, not as decoded PCM. Load picks the stream, either the
 * memory copy in m_data or the source's own, and lets the Ogg and WAV decoders try it, logging the
 * reason when both refuse. GetStream and Unload later tell the two cases apart by whether m_data
 * holds bytes.
 */
#include "engine/sound/soundresource.h"

#include "engine/core/files/fileutil.h"
#include "engine/core/files/substream.h"
#include "engine/core/log/logger.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/core/xml/xmldocument.h"
#include "engine/sound/oggdecoder.h"
#include "engine/sound/soundsystem.h"
#include "engine/sound/wavdecoder.h"

#include <cstring>
#include <string>

void cSoundResource::RegisterType() {
    cResourceManager* manager = cResourceManager::Instance();
    if (!manager)
        return;
    // Both extensions lead to the same type, because Refusal goes by the content: Ogg data in a
    // file named .wav still loads.
    manager->RegisterType(TYPE_NAME, &cSoundResource::Create);
    manager->RegisterExtension("wav", TYPE_NAME);
    manager->RegisterExtension("ogg", TYPE_NAME);
}

cSoundResource::cSoundResource(const std::string& name, const cResourceSource& source) : cTypedResource(name, source) {}

namespace {

// Why the bytes hold no sound that a decoder plays, told by the decoder whose format they start as;
// empty when one of them plays it.
std::string Refusal(cStream& stream) {
    if (stream.GetSize() == 0)
        return "the file is empty";
    // The probes work on a window over the stream. cOggDecoder::Refusal puts the position back, so
    // the WAV probe starts at the same place.
    cSubStream window(stream, 0, stream.GetSize());
    const std::string ogg = cOggDecoder::Refusal(window);
    if (ogg.empty())
        return {};
    const std::string wav = cWavDecoder::Refusal(window);
    if (wav.empty())
        return {};
    // The zeroed array keeps data shorter than four bytes from matching either tag.
    char magic[4] = {};
    window.Seek(0, SEEK_ORIGIN_BEGIN);
    window.Read(magic, 4);
    if (std::memcmp(magic, "OggS", 4) == 0)
        return ogg;
    if (std::memcmp(magic, "RIFF", 4) == 0)
        return wav;
    return "neither Ogg Vorbis nor RIFF WAVE data";
}

} // namespace

bool cSoundResource::Load() {
    std::string why;
    cStream* stream = nullptr;
    if (!m_source.m_method.empty()) {
        // Bytes of an earlier load are dropped first, since a non-empty m_data is what GetStream
        // hands out.
        m_data.SetSize(0);
        const bool ok = m_source.ReadAll(m_data);
        m_data.Seek(0, SEEK_ORIGIN_BEGIN);
        if (ok)
            stream = &m_data;
    } else {
        stream = m_source.GetStream();
    }
    if (!stream) {
        why = "its data cannot be read";
    } else if (g_sound_system_alive) {
        // Channels of other sounds may read the same pack file meanwhile.
        cCriticalSectionLock lock(cSoundSystem::Instance()->GetDevice().GetLock());
        why = Refusal(*stream);
    } else {
        // With no sound system there is no device lock to take.
        why = Refusal(*stream);
    }
    if (why.empty())
        return true;
    QV_LOG_ERROR("Sound \"%s\" (%s) not loaded: %s", m_name.c_str(),
                 m_source.m_path.empty() ? "a pack entry" : m_source.m_path.c_str(), why.c_str());
    return false;
}

bool cSoundResource::Unload() {
    // Bytes in m_data mean Load made a memory copy, so that is freed; otherwise the source itself
    // is closed.
    if (m_data.GetSize() > 0)
        m_data.SetSize(0);
    else
        m_source.Close();
    return true;
}

bool cSoundResource::IsCompressible() {
    return m_source.GetSize() < SOUND_CACHE_LIMIT;
}

void cSoundResource::LoadDescription(const cXmlNode& element) {
    // A list is read from its own folder, the current one.
    const std::string file = GetXmlAttribute(&element, "file", "");
    // The folder "lists" and the file "click.wav" give "lists\click.wav". Without a file attribute
    // the source stays as it was.
    if (!file.empty())
        m_source = cResourceSource(GetCurrentDir() + "\\" + file);
}

cStream* cSoundResource::GetStream() {
    // The same stream object serves every instance of the sound, so cSoundInstance::Start wraps it
    // in a cSubStream rather than giving it to a decoder that would delete it.
    if (m_data.GetSize() > 0)
        return &m_data;
    return m_source.GetStream();
}

cSoundResource* cResourceManager::GetSound(const std::string& name) {
    return Get<cSoundResource>(name);
}
