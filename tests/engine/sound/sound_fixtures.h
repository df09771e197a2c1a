// Test fixtures for sound: WAV files written by hand, Ogg Vorbis written with libvorbisenc, streams over
// bytes, and a scripted decoder for channel arithmetic.
#pragma once

#include "engine/core/files/memorystream.h"
#include "engine/sound/sounddecoder.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include <vorbis/vorbisenc.h>

namespace soundtest {

using Bytes = std::vector<uint8_t>;

// Writes the low byte first on any host and drops bits above 16: 0x1234 becomes 34 12.
inline void PutU16(Bytes& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
inline void PutU32(Bytes& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}
// Takes exactly four characters and no terminator, so a short id needs its space, as in "fmt ".
inline void PutId(Bytes& out, const char* id) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(id[i]));
}

// The defaults describe an accepted file, mono 16-bit PCM at 22050 Hz, so a test sets only the
// fields it is about.
struct WavFormat {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    uint16_t block_align = 0; // 0: channels * bits / 8
    uint32_t fmt_size = 16;   // 18 writes a zero cbSize
};

// A chunk as it is written: id, size field, payload, and a pad byte after an odd payload.
inline void PutChunk(Bytes& out, const char* id, const Bytes& payload, uint32_t size_field = UINT32_MAX) {
    PutId(out, id);
    // Only the number in the header can be made to lie. The payload and its padding follow the
    // real size.
    PutU32(out, size_field == UINT32_MAX ? uint32_t(payload.size()) : size_field);
    out.insert(out.end(), payload.begin(), payload.end());
    if (payload.size() & 1)
        out.push_back(0);
}

inline Bytes FmtPayload(const WavFormat& f) {
    Bytes fmt;
    // Unless set, the align is computed from the other fields, so changing channels or bits keeps
    // the header consistent.
    const uint16_t align = f.block_align ? f.block_align : uint16_t(f.channels * f.bits / 8);
    PutU16(fmt, f.tag);
    PutU16(fmt, f.channels);
    PutU32(fmt, f.rate);
    PutU32(fmt, f.rate * align);
    PutU16(fmt, align);
    PutU16(fmt, f.bits);
    // Only extends the payload; a fmt_size below 16 does not shorten it.
    while (fmt.size() < f.fmt_size)
        fmt.push_back(0);
    return fmt;
}

// RIFF WAVE from the chunks after "WAVE"; riff_size UINT32_MAX writes the true size.
inline Bytes Riff(const Bytes& chunks, uint32_t riff_size = UINT32_MAX) {
    Bytes out;
    PutId(out, "RIFF");
    // The size counts "WAVE" and the chunks but not the eight bytes of id and size before them.
    PutU32(out, riff_size == UINT32_MAX ? uint32_t(chunks.size() + 4) : riff_size);
    PutId(out, "WAVE");
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

// The smallest layout, with the samples starting at byte 44 when fmt_size is 16.
inline Bytes Wav(const WavFormat& f, const Bytes& samples) {
    Bytes chunks;
    PutChunk(chunks, "fmt ", FmtPayload(f));
    PutChunk(chunks, "data", samples);
    return Riff(chunks);
}

// frames frames of a constant 16-bit value in every channel.
inline Bytes Constant16(uint32_t frames, uint16_t channels, int16_t value) {
    Bytes out;
    for (uint32_t i = 0; i < frames * channels; ++i)
        PutU16(out, uint16_t(value));
    return out;
}

// Bytes 0, 1, 2, ... wrapping at 251 (never a silent value pattern).
inline Bytes Ramp(uint32_t bytes) {
    Bytes out(bytes);
    // Runs from 1 to 251 and starts again at 1, so zero does not occur. The period divides no
    // buffer size used here, so misplaced data shows up as a mismatch.
    for (uint32_t i = 0; i < bytes; ++i)
        out[i] = uint8_t(1 + i % 251);
    return out;
}

// The caller owns the stream until a decoder takes it over. It is moved back to the start because
// writing leaves the position at the end.
inline cMemoryStream* StreamOf(const Bytes& bytes) {
    auto* stream = new cMemoryStream();
    if (!bytes.empty())
        stream->Write(bytes.data(), uint32_t(bytes.size()));
    stream->Seek(0, SEEK_ORIGIN_BEGIN);
    return stream;
}

// An Ogg Vorbis file of a sine tone.
inline Bytes Ogg(int channels, long rate, double seconds, double frequency = 440.0, float amplitude = 0.5f) {
    vorbis_info info;
    vorbis_info_init(&info);
    Bytes out;
    // A combination of channels and rate that the encoder rejects gives empty bytes.
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.3f) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_packet header, header_comment, header_code;
    vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &header_comment);
    ogg_stream_packetin(&stream, &header_code);
    ogg_page page;
    // The page points into memory of the Ogg stream that a later call may reuse, so it is copied
    // at once.
    const auto put_page = [&] {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    // Flushing forces the three headers out, so that audio starts on a page of its own as the
    // format requires.
    while (ogg_stream_flush(&stream, &page) != 0)
        put_page();
    const long total = long(seconds * rate);
    long done = 0;
    bool eos = false;
    while (!eos) {
        // 11025 frames go in as ten chunks of 1024 and one of 785; the next round finds nothing
        // left and ends the stream.
        const long chunk = std::min<long>(1024, total - done);
        if (chunk > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, int(chunk));
            // The phase comes from the absolute frame number, so the tone has no jump between
            // chunks.
            for (long i = 0; i < chunk; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = amplitude * float(std::sin(2.0 * M_PI * frequency * double(done + i) / rate));
            vorbis_analysis_wrote(&dsp, int(chunk));
            done += chunk;
        } else {
            // Zero frames tell the encoder that the input is over. It then marks the last packet,
            // which sets the end flag on the last page; the outer loop ends only on that flag.
            vorbis_analysis_wrote(&dsp, 0);
        }
        // One chunk may complete no block or several, so blocks are drawn until none is ready.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (!eos && ogg_stream_pageout(&stream, &page) != 0) {
                    put_page();
                    if (ogg_page_eos(&page))
                        eos = true;
                }
            }
        }
    }
    // The encoder state refers to info, so info is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// A decoder that plays a byte ramp of a given length, may report a different length and may end early.
class ScriptedDecoder : public cSoundDecoder {
public:
    // The real and the reported length are independent, so a test can let the decoder promise more
    // than it delivers.
    ScriptedDecoder(WAVEFORMATEX format, uint32_t bytes, uint32_t reported_length)
        : m_format(format), m_bytes(bytes), m_reported(reported_length) {}

    float GetDuration() override { return 0.0f; }
    float GetPosition() override { return 0.0f; }
    uint32_t GetLength() override { return m_reported; }
    bool IsFinished() override { return m_finished; }
    const WAVEFORMATEX* GetFormat() override { return &m_format; }
    void Rewind() override {
        m_position = 0;
        m_finished = false;
    }
    uint32_t Read(void* buffer, uint32_t bytes) override {
        auto* out = static_cast<uint8_t*>(buffer);
        uint32_t total = 0;
        bool empty_since_rewind = false;
        while (total < bytes) {
            const uint32_t n = std::min(bytes - total, m_bytes - m_position);
            for (uint32_t i = 0; i < n; ++i)
                out[total + i] = ByteAt(m_position + i);
            m_position += n;
            total += n;
            if (n > 0)
                empty_since_rewind = false;
            if (total == bytes)
                break;
            // The end is noted only when a read comes up short: 1000 bytes asked of a 1000-byte
            // decoder leave it unfinished until the next read. A looping decoder gives up when a
            // full rewind yields nothing, which keeps a length of zero from looping forever.
            if (!m_looping || empty_since_rewind) {
                m_finished = true;
                break;
            }
            Rewind();
            empty_since_rewind = true;
        }
        return total;
    }
    // The same sequence as Ramp, open to tests so they can compute the byte expected at any
    // position.
    static uint8_t ByteAt(uint32_t i) { return uint8_t(1 + i % 251); }

private:
    WAVEFORMATEX m_format;
    uint32_t m_bytes;
    uint32_t m_reported;
    uint32_t m_position = 0;
    bool m_finished = false;
};

inline WAVEFORMATEX Pcm(uint16_t channels, uint32_t rate, uint16_t bits) {
    return MakePcmFormat(channels, rate, bits);
}

} // namespace soundtest
