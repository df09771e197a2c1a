// cWavDecoder: RIFF WAVE with 8-bit unsigned or 16-bit signed PCM, one or two channels, in a plain or an
// extensible format header. The reader walks the chunks by their headers inside the RIFF size and the
// stream, and plays exactly the "data" chunk.
#pragma once

#include "engine/core/files/substream.h"
#include "engine/sound/sounddecoder.h"

#include <cstdint>
#include <string>

class cWavDecoder : public cSoundDecoder {
public:
    // The probe: a decoder on the stream, or null when it is not a playable RIFF WAVE.
    static cSoundDecoder* TryCreate(cStream* stream);
    // Why the stream from its position holds no playable sound (refused by the probe, or without a
    // "data" chunk); empty when it plays. The position is kept.
    static std::string Refusal(cStream& stream);

    explicit cWavDecoder(cStream* stream);

    float GetDuration() override;
    float GetPosition() override;
    uint32_t GetLength() override { return m_data_end - m_data_start; }
    bool IsFinished() override;
    const WAVEFORMATEX* GetFormat() override { return &m_format; }
    ~cWavDecoder() override;
    void Rewind() override;
    uint32_t Read(void* buffer, uint32_t bytes) override;

private:
    struct cChunk {
        uint32_t id = 0;
        uint32_t size = 0;
        uint32_t position = 0; // right after the size field
    };

    // Reads the RIFF record and the format; why it is not a playable PCM format, or empty.
    static std::string ReadHeader(cStream& stream, WAVEFORMATEX& format, cChunk& riff);
    // Finds the chunk id among the RIFF record's children.
    static bool FindChunk(uint32_t id, const cChunk& riff, cStream& stream, cChunk& chunk);
    static uint32_t RiffEnd(const cChunk& riff, cStream& stream);

    cStream* m_stream;
    cSubStream m_window;
    WAVEFORMATEX m_format{};
    uint32_t m_data_start = 0;
    uint32_t m_data_end = 0;
    bool m_ended = false; // a read came short before the end of the data
};
