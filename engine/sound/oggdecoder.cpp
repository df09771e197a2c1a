#include "engine/sound/oggdecoder.h"

#include "engine/core/files/stream.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

size_t cOggDecoder::OggRead(void* ptr, size_t size, size_t count, void* stream) {
    const size_t bytes = size * count;
    if (bytes == 0)
        return 0;
    const uint32_t asked = bytes > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(bytes);
    return static_cast<cStream*>(stream)->Read(ptr, asked);
}

int cOggDecoder::OggSeek(void* stream, ogg_int64_t offset, int whence) {
    // Our streams are at most 4 GiB; an offset that cannot be one is refused.
    if (offset > INT32_MAX || offset < INT32_MIN)
        return -1;
    const int32_t origin = whence == SEEK_SET   ? SEEK_ORIGIN_BEGIN
                           : whence == SEEK_CUR ? SEEK_ORIGIN_CURRENT
                                                : SEEK_ORIGIN_END;
    static_cast<cStream*>(stream)->Seek(static_cast<int32_t>(offset), origin);
    return 0;
}

int cOggDecoder::OggClose(void*) {
    return 0;
}

long cOggDecoder::OggTell(void* stream) {
    return static_cast<long>(static_cast<cStream*>(stream)->Tell());
}

ov_callbacks cOggDecoder::Callbacks() {
    ov_callbacks callbacks{};
    callbacks.read_func = &cOggDecoder::OggRead;
    callbacks.seek_func = &cOggDecoder::OggSeek;
    callbacks.close_func = &cOggDecoder::OggClose;
    callbacks.tell_func = &cOggDecoder::OggTell;
    return callbacks;
}

cSoundDecoder* cOggDecoder::TryCreate(cStream* stream) {
    if (!stream)
        return nullptr;
    // The decoder's own open is the probe: the file is opened once, and a refused stream goes back to the
    // caller where libvorbisfile left it.
    auto* decoder = new cOggDecoder(stream);
    if (decoder->m_open)
        return decoder;
    decoder->m_stream = nullptr;
    delete decoder;
    return nullptr;
}

std::string cOggDecoder::Refusal(cStream& stream) {
    const uint32_t position = stream.Tell();
    int result = 0;
    {
        cOggDecoder decoder(&stream);
        decoder.m_stream = nullptr; // the stream stays with the caller
        result = decoder.m_open_result;
    }
    stream.Seek(static_cast<int32_t>(position), SEEK_ORIGIN_BEGIN);
    switch (result) {
    case 0:
        return {};
    case OV_EREAD:
        return "its data cannot be read";
    case OV_ENOTVORBIS: {
        // An Ogg page whose stream does not yield the Vorbis headers.
        char magic[4] = {};
        const bool ogg = stream.Read(magic, 4) == 4 && std::memcmp(magic, "OggS", 4) == 0;
        stream.Seek(static_cast<int32_t>(position), SEEK_ORIGIN_BEGIN);
        return ogg ? "Ogg data whose Vorbis headers are cut or damaged" : "not Ogg Vorbis data";
    }
    case OV_EVERSION:
        return "a Vorbis version that is not supported";
    case OV_EBADHEADER:
        return "a damaged Vorbis header";
    default:
        return "an Ogg Vorbis stream that does not open (error " + std::to_string(result) + ")";
    }
}

cOggDecoder::cOggDecoder(cStream* stream) : m_stream(stream) {
    m_open_result = ov_open_callbacks(stream, &m_file, nullptr, 0, Callbacks());
    m_open = m_open_result >= 0;
    uint16_t channels = 1;
    uint32_t rate = 0;
    if (m_open) {
        ov_comment(&m_file, -1);
        if (const vorbis_info* info = ov_info(&m_file, -1)) {
            channels = static_cast<uint16_t>(info->channels);
            rate = static_cast<uint32_t>(info->rate);
        }
    }
    m_format = MakePcmFormat(channels, rate, 16);
    m_format.cbSize = 18;
    // A file just opened stands at its first sample, unless its granule positions are damaged: then the
    // first play starts where a rewind would, so that it plays what every later play does.
    if (m_open && ov_pcm_tell(&m_file) != 0)
        ov_pcm_seek(&m_file, 0);
    m_finished = !m_open;
}

cOggDecoder::~cOggDecoder() {
    if (m_open)
        ov_clear(&m_file);
    delete m_stream;
}

namespace {

// libvorbisfile's times of a damaged stream can be negative, infinite or NaN (a link with rate 0): those
// read 0.
float SecondsOrZero(double seconds) {
    return std::isfinite(seconds) && seconds >= 0.0 && seconds <= FLT_MAX ? static_cast<float>(seconds) : 0.0f;
}

} // namespace

float cOggDecoder::GetDuration() {
    return m_open ? SecondsOrZero(ov_time_total(&m_file, -1)) : 0.0f;
}

float cOggDecoder::GetPosition() {
    // ov_time_tell looks the position up among the links and reads before its tables when the position
    // is negative (a failed seek leaves it so).
    if (!m_open || ov_pcm_tell(&m_file) < 0)
        return 0.0f;
    return SecondsOrZero(ov_time_tell(&m_file));
}

uint32_t cOggDecoder::GetLength() {
    const ogg_int64_t samples = m_open ? ov_pcm_total(&m_file, -1) : 0;
    // A failed query (negative) gives no length rather than a huge one.
    return samples > 0 ? static_cast<uint32_t>(samples * m_format.nBlockAlign) : 0;
}

void cOggDecoder::Rewind() {
    m_finished = !m_open;
    if (m_open)
        ov_pcm_seek(&m_file, 0);
}

uint32_t cOggDecoder::Read(void* buffer, uint32_t bytes) {
    if (bytes == 0)
        return 0;
    auto* out = static_cast<char*>(buffer);
    uint32_t total = 0;
    bool empty_since_rewind = false;
    while (total < bytes) {
        long got = 0;
        if (!m_finished) {
            const uint32_t asked = bytes - total;
            int section = 0;
            got = ov_read(&m_file, out + total, asked > INT_MAX ? INT_MAX : static_cast<int>(asked), 0, 2, 1, &section);
        }
        if (got > 0) {
            total += static_cast<uint32_t>(got);
            empty_since_rewind = false;
            continue;
        }
        // A hole (lost or damaged pages) is behind the read that reports it: the sound goes on after it.
        if (got == OV_HOLE)
            continue;
        // The end of the data, or an error it cannot go past: loop, unless a rewind gave nothing at all.
        if (!m_looping || !m_open || empty_since_rewind) {
            m_finished = true;
            break;
        }
        Rewind();
        empty_since_rewind = true;
    }
    return total;
}
