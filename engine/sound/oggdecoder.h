// cOggDecoder: Ogg Vorbis through libvorbisfile, read through callbacks over an engine stream. The PCM is
// 16-bit signed little-endian with the stream's channels and rate.
#pragma once

#include "engine/sound/sounddecoder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vorbis/vorbisfile.h>

class cOggDecoder : public cSoundDecoder {
public:
    // The probe: a decoder on the stream, or null when it is not Ogg Vorbis.
    static cSoundDecoder* TryCreate(cStream* stream);
    // Why the stream from its position does not open as Ogg Vorbis; empty when it does. The position is
    // kept.
    static std::string Refusal(cStream& stream);

    explicit cOggDecoder(cStream* stream);

    float GetDuration() override;
    float GetPosition() override;
    uint32_t GetLength() override;
    bool IsFinished() override { return m_finished; }
    const WAVEFORMATEX* GetFormat() override { return &m_format; }
    ~cOggDecoder() override;
    void Rewind() override;
    uint32_t Read(void* buffer, uint32_t bytes) override;

    static size_t OggRead(void* ptr, size_t size, size_t count, void* stream);
    static int OggSeek(void* stream, ogg_int64_t offset, int whence);
    static int OggClose(void* stream);
    static long OggTell(void* stream);

private:
    static ov_callbacks Callbacks();

    cStream* m_stream;
    OggVorbis_File m_file{};
    int m_open_result = 0; // of ov_open_callbacks
    bool m_open = false;
    WAVEFORMATEX m_format{};
    bool m_finished = false;
};
