/*
 * Reads PCM bytes out of a RIFF WAVE stream, once or in a loop. The parsing helpers work on a
 * sub-stream window that begins at the stream's current position, so chunk offsets count from
 * there. TryCreate and Refusal both run ReadHeader and then restore the position; the constructor
 * parses again on its own window and fixes the byte range of the data chunk. Read, Rewind and the
 * position queries work within that range and share the window's position as their state.
 */
#include "engine/sound/wavdecoder.h"

#include "engine/core/files/stream.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

// The first character lands in the lowest byte, matching the order in which ReadU32 builds its
// value: "RIFF" becomes 0x46464952. The array of five takes exactly four characters and the
// terminator, so "fmt " needs its space.
constexpr uint32_t FourCc(const char (&code)[5]) {
    return uint32_t(uint8_t(code[0])) | uint32_t(uint8_t(code[1])) << 8 | uint32_t(uint8_t(code[2])) << 16 |
           uint32_t(uint8_t(code[3])) << 24;
}

constexpr uint32_t RIFF_ID = FourCc("RIFF");
constexpr uint32_t WAVE_ID = FourCc("WAVE");
constexpr uint32_t FMT_ID = FourCc("fmt ");
constexpr uint32_t DATA_ID = FourCc("data");
constexpr uint32_t MAX_RATE = 192000;

// WAVE_FORMAT_EXTENSIBLE: the 16 common bytes, cbSize (at least 22), valid bits, channel mask and the
// sub-format GUID, whose PCM form is {00000001-0000-0010-8000-00AA00389B71}.
constexpr uint16_t WAVE_FORMAT_EXTENSIBLE = 0xFFFE;
constexpr uint32_t EXTENSIBLE_FMT_SIZE = 40;
constexpr uint8_t PCM_SUBFORMAT[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Built byte by byte, so the result does not depend on the host's byte order. A short read leaves
// value unchanged.
bool ReadU32(cStream& stream, uint32_t& value) {
    uint8_t bytes[4];
    if (stream.Read(bytes, 4) != 4)
        return false;
    value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return true;
}

uint16_t U16At(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t U32At(const uint8_t* p) {
    return uint32_t(U16At(p)) | uint32_t(U16At(p + 2)) << 16;
}

// Only what the output layer can play, with fields that agree with each other; otherwise why not.
std::string PcmRefusal(const WAVEFORMATEX& f) {
    if (f.wFormatTag != WAVE_FORMAT_PCM)
        return "format " + std::to_string(f.wFormatTag) + " is not PCM";
    if (f.nChannels != 1 && f.nChannels != 2)
        return std::to_string(f.nChannels) + " channels (1 or 2 play)";
    if (f.wBitsPerSample != 8 && f.wBitsPerSample != 16)
        return std::to_string(f.wBitsPerSample) + " bits a sample (8 or 16 play)";
    if (f.nSamplesPerSec < 1000 || f.nSamplesPerSec > MAX_RATE)
        return "a rate of " + std::to_string(f.nSamplesPerSec) + " samples a second";
    // 16-bit stereo needs 2 * 16 / 8 = 4. A format that passes has a block of at least one byte,
    // which the constructor's division relies on.
    if (f.nBlockAlign != f.nChannels * f.wBitsPerSample / 8)
        return "a block size of " + std::to_string(f.nBlockAlign) + " bytes that does not match its samples";
    return {};
}

uint32_t StreamOffset(cStream* stream) {
    return stream->Tell();
}
uint32_t StreamRest(cStream* stream) {
    const uint32_t position = stream->Tell();
    const uint32_t size = stream->GetSize();
    // A position past the end gives 0 instead of wrapping to a huge count.
    return size > position ? size - position : 0;
}

// The extension of an extensible "fmt " chunk (the bytes after the common 16) describes plain PCM
// in the container's own sample size.
bool IsPcmExtension(const uint8_t* extension, uint16_t container_bits) {
    const uint16_t cb_size = U16At(extension);
    const uint16_t valid_bits = U16At(extension + 2);
    // cbSize counts the bytes after itself, hence 40 - 18 = 22. Twelve valid bits in a 16-bit
    // container pass, 24 do not. The channel mask at offset 4 is not looked at.
    return cb_size >= EXTENSIBLE_FMT_SIZE - 18 && valid_bits >= 1 && valid_bits <= container_bits &&
           std::equal(std::begin(PCM_SUBFORMAT), std::end(PCM_SUBFORMAT), extension + 8);
}

} // namespace

uint32_t cWavDecoder::RiffEnd(const cChunk& riff, cStream& stream) {
    // Added in 64 bits: with the position 8, a size of 0xFFFFFFFF would wrap to 7 in 32 bits.
    // Cutting at the stream's size lets a file play whose header claims too much.
    const uint64_t end = uint64_t(riff.position) + riff.size;
    return static_cast<uint32_t>(std::min<uint64_t>(end, stream.GetSize()));
}

bool cWavDecoder::FindChunk(uint32_t id, const cChunk& riff, cStream& stream, cChunk& chunk) {
    const uint32_t end = RiffEnd(riff, stream);
    // The children start after the form type.
    uint64_t position = uint64_t(riff.position) + 4;
    // A child needs its full 8-byte header before the end; fewer trailing bytes are ignored.
    while (position + 8 <= end) {
        if (stream.Seek(static_cast<int32_t>(position), SEEK_ORIGIN_BEGIN) != position)
            return false;
        uint32_t chunk_id = 0;
        uint32_t chunk_size = 0;
        if (!ReadU32(stream, chunk_id) || !ReadU32(stream, chunk_size))
            return false;
        if (chunk_id == id) {
            chunk.id = chunk_id;
            chunk.position = static_cast<uint32_t>(position + 8);
            // A size past the end is cut to what is there.
            chunk.size = static_cast<uint32_t>(std::min<uint64_t>(chunk_size, end - (position + 8)));
            return true;
        }
        // Chunks are padded to an even length, so one of 5 bytes moves the position by 8 + 5 + 1 =
        // 14. The 64-bit sum cannot wrap, so the walk moves forward each time and ends.
        position += 8 + uint64_t(chunk_size) + (chunk_size & 1);
    }
    return false;
}

std::string cWavDecoder::ReadHeader(cStream& stream, WAVEFORMATEX& format, cChunk& riff) {
    // Starts from the window's beginning, so it does not matter where an earlier read left it.
    stream.Seek(0, SEEK_ORIGIN_BEGIN);
    uint32_t form = 0;
    if (!ReadU32(stream, riff.id) || !ReadU32(stream, riff.size))
        return "shorter than a RIFF header";
    riff.position = stream.Tell();
    if (!ReadU32(stream, form) || riff.id != RIFF_ID || form != WAVE_ID)
        return "not a RIFF WAVE file";
    cChunk fmt;
    // Searched for rather than expected first, so other chunks may come before it.
    if (!FindChunk(FMT_ID, riff, stream, fmt))
        return "no \"fmt \" chunk";
    if (fmt.size < 16)
        return "a \"fmt \" chunk shorter than 16 bytes";
    uint8_t bytes[16];
    if (stream.Seek(static_cast<int32_t>(fmt.position), SEEK_ORIGIN_BEGIN) != fmt.position ||
        stream.Read(bytes, 16) != 16)
        return "the \"fmt \" chunk cannot be read";
    format.wFormatTag = U16At(bytes);
    format.nChannels = U16At(bytes + 2);
    format.nSamplesPerSec = U32At(bytes + 4);
    format.nAvgBytesPerSec = U32At(bytes + 8);
    format.nBlockAlign = U16At(bytes + 12);
    format.wBitsPerSample = U16At(bytes + 14);
    // The caller gets a plain PCM description, with no extra bytes after the structure.
    format.cbSize = 0;
    if (format.wFormatTag == WAVE_FORMAT_EXTENSIBLE) {
        // PCM in an extensible header plays as plain PCM; any other sub-format is refused.
        uint8_t extension[EXTENSIBLE_FMT_SIZE - 16];
        // This read continues right after the 16 common bytes. The size test comes first so that
        // it cannot run into the next chunk.
        if (fmt.size < EXTENSIBLE_FMT_SIZE || stream.Read(extension, sizeof extension) != sizeof extension ||
            !IsPcmExtension(extension, format.wBitsPerSample))
            return "an extensible format that is not PCM";
        format.wFormatTag = WAVE_FORMAT_PCM;
    }
    return PcmRefusal(format);
}

std::string cWavDecoder::Refusal(cStream& stream) {
    const uint32_t position = stream.Tell();
    cSubStream window(stream, position, StreamRest(&stream));
    WAVEFORMATEX format{};
    cChunk riff;
    cChunk data;
    std::string why = ReadHeader(window, format, riff);
    if (why.empty() && !FindChunk(DATA_ID, riff, window, data))
        why = "no \"data\" chunk";
    stream.Seek(static_cast<int32_t>(position), SEEK_ORIGIN_BEGIN);
    return why;
}

cSoundDecoder* cWavDecoder::TryCreate(cStream* stream) {
    if (!stream)
        return nullptr;
    const uint32_t position = stream->Tell();
    cSubStream window(*stream, position, StreamRest(stream));
    WAVEFORMATEX format{};
    cChunk riff;
    // A missing "data" chunk does not refuse the stream here. The decoder then has an empty range,
    // and Refusal is what reports it.
    const bool accepted = ReadHeader(window, format, riff).empty();
    stream->Seek(static_cast<int32_t>(position), SEEK_ORIGIN_BEGIN);
    if (!accepted)
        return nullptr;
    return new cWavDecoder(stream);
}

// Takes over the stream and deletes it in the destructor. The window opens at the stream's present
// position, which is why TryCreate restores it first.
cWavDecoder::cWavDecoder(cStream* stream)
    : m_stream(stream), m_window(*stream, StreamOffset(stream), StreamRest(stream)) {
    cChunk riff;
    cChunk data;
    if (ReadHeader(m_window, m_format, riff).empty() && FindChunk(DATA_ID, riff, m_window, data)) {
        // With 4-byte blocks a chunk of 1003 bytes plays 1000.
        m_data_start = data.position;
        // Whole blocks only, so a loop stays aligned to the sample frames.
        m_data_end = data.position + data.size - data.size % m_format.nBlockAlign;
    } else {
        // Equal ends give a length of 0, and Read then finishes without data.
        m_data_start = m_data_end = m_window.GetSize();
    }
    Rewind();
}

cWavDecoder::~cWavDecoder() {
    delete m_stream;
}

float cWavDecoder::GetDuration() {
    // Uses the block size and rate that PcmRefusal checked, not the file's own nAvgBytesPerSec.
    // The test for zero covers a format that was never filled in.
    const float rate = float(m_format.nBlockAlign) * float(m_format.nSamplesPerSec);
    return rate > 0.0f ? float(GetLength()) / rate : 0.0f;
}

float cWavDecoder::GetPosition() {
    const float rate = float(m_format.nBlockAlign) * float(m_format.nSamplesPerSec);
    // Clamped first, so a position outside the data counts as its start or end and the subtraction
    // cannot wrap.
    const uint32_t position = std::clamp(m_window.Tell(), m_data_start, m_data_end) - m_data_start;
    return rate > 0.0f ? float(position) / rate : 0.0f;
}

bool cWavDecoder::IsFinished() {
    // Without looping, reaching the end of the data is enough. A looping sound finishes only when
    // Read has set m_ended.
    return m_ended || (!m_looping && m_window.Tell() >= m_data_end);
}

void cWavDecoder::Rewind() {
    m_ended = false;
    m_window.Seek(static_cast<int32_t>(m_data_start), SEEK_ORIGIN_BEGIN);
}

uint32_t cWavDecoder::Read(void* buffer, uint32_t bytes) {
    auto* out = static_cast<uint8_t*>(buffer);
    uint32_t total = 0;
    // Set by a rewind and cleared by the next byte read. Without it, a looping sound with no
    // readable data would rewind forever.
    bool empty_since_rewind = false;
    while (total < bytes) {
        // Looping over 1000 bytes with 600 already played, a request for 1000 takes 400, finds
        // nothing left, rewinds and takes 600 from the start.
        const uint32_t position = m_window.Tell();
        const uint32_t available = m_data_end > position ? m_data_end - position : 0;
        const uint32_t asked = std::min(bytes - total, available);
        const uint32_t got = asked ? m_window.Read(out + total, asked) : 0;
        total += got;
        if (got > 0)
            empty_since_rewind = false;
        // A request that is filled exactly at the end stops here, without a rewind and without
        // m_ended.
        if (total == bytes)
            break;
        if (got == asked && got > 0)
            continue;
        // The end of the data, or a read that came short: loop, unless a rewind gave nothing at all.
        if (!m_looping || empty_since_rewind) {
            m_ended = true;
            break;
        }
        Rewind();
        empty_since_rewind = true;
    }
    // Less than the request comes back only with m_ended set, and the rest of the buffer is not
    // written.
    return total;
}
