/*
 * Feeds WAV and Ogg Vorbis bytes, whole or damaged, to the two decoder factories and checks the
 * reported format, the length, the decoded bytes and the end state. A test wraps its bytes in a
 * memory stream, hands that to TryCreate and reads from the decoder it gets back. A decoder takes
 * over its stream, while after a refusal the stream still belongs to the caller, who must delete
 * it or offer it to the next factory.
 */
#include "engine/sound/oggdecoder.h"
#include "engine/sound/wavdecoder.h"
#include "sound_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace soundtest;

namespace {

std::unique_ptr<cSoundDecoder> OpenWav(const Bytes& file) {
    cMemoryStream* stream = StreamOf(file);
    cSoundDecoder* decoder = cWavDecoder::TryCreate(stream);
    // After a refusal nobody else owns the stream.
    if (!decoder)
        delete stream;
    return std::unique_ptr<cSoundDecoder>(decoder);
}

// Makes one Read call and keeps the bytes it delivered. The default limit of 16 MiB exceeds every
// non-looping sound here (20 seconds of 22050 Hz mono take 882000 bytes), so a short read reaches
// the end. A looping decoder would fill the whole limit and needs a smaller one.
Bytes ReadAll(cSoundDecoder& decoder, uint32_t limit = 1 << 24) {
    Bytes out(limit);
    const uint32_t got = decoder.Read(out.data(), limit);
    out.resize(got);
    return out;
}

// Keeps the order of the list, and writes true sizes for the chunks and for the RIFF header.
Bytes WithChunks(std::initializer_list<std::pair<const char*, Bytes>> chunks) {
    Bytes body;
    for (const auto& [id, payload] : chunks)
        PutChunk(body, id, payload);
    return Riff(body);
}

// An extensible "fmt " payload: the common 16 bytes with tag 0xFFFE, cbSize 22, valid bits, a stereo
// channel mask and a sub-format GUID whose first byte is sub_tag (1: PCM, 3: float).
Bytes ExtensibleFmt(WavFormat f, uint8_t sub_tag, uint16_t valid_bits) {
    // f is a copy, so the caller's format keeps its own tag.
    f.tag = 0xFFFE;
    Bytes fmt = FmtPayload(f);
    // The bytes that follow: 2 of valid bits, 4 of channel mask and 16 of GUID, which makes a
    // payload of 40 in all.
    PutU16(fmt, 22);
    PutU16(fmt, valid_bits);
    PutU32(fmt, 3);
    const Bytes guid = {sub_tag, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    fmt.insert(fmt.end(), guid.begin(), guid.end());
    return fmt;
}

} // namespace

// Layouts the chunk walk must read: the decoder plays exactly the "data" chunk.
TEST(WavDecoder, PlaysExactlyTheDataChunk) {
    const Bytes samples = Ramp(400);
    WavFormat with_cb;
    // The two extra bytes move the next chunk, so a walk that assumes 16 bytes of format would
    // miss "data".
    with_cb.fmt_size = 18;
    // Seven bytes are followed by a pad byte. Without rounding the size up to 8, the walk would
    // look for the next id one byte early.
    const Bytes odd = Ramp(7);
    struct Case {
        const char* name;
        Bytes file;
        Bytes expected;
    } cases[] = {
        {"plain", Wav(WavFormat{}, samples), samples},
        {"fmt of 18 bytes", Wav(with_cb, samples), samples},
        {"list after data", WithChunks({{"fmt ", FmtPayload({})}, {"data", samples}, {"LIST", Ramp(33)}}), samples},
        {"odd chunk before data", WithChunks({{"fmt ", FmtPayload({})}, {"junk", odd}, {"data", samples}}), samples},
        {"fact before fmt", WithChunks({{"fact", Ramp(4)}, {"fmt ", FmtPayload({})}, {"data", samples}}), samples},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto decoder = OpenWav(c.file);
        ASSERT_NE(decoder, nullptr);
        EXPECT_EQ(decoder->GetLength(), c.expected.size());
        EXPECT_EQ(ReadAll(*decoder), c.expected);
        EXPECT_TRUE(decoder->IsFinished());
    }
}

TEST(WavDecoder, ReportsFormatAndDuration) {
    struct Case {
        uint16_t channels, bits;
        uint32_t rate;
    } cases[] = {{1, 8, 11025}, {2, 8, 22050}, {1, 16, 32000}, {2, 16, 48000}};
    for (const Case& c : cases) {
        WavFormat f;
        f.channels = c.channels;
        f.bits = c.bits;
        f.rate = c.rate;
        const uint32_t align = c.channels * c.bits / 8;
        // Half a second of sound: stereo 16-bit at 48000 Hz gives 4 * 48000 / 2 = 96000 bytes. For
        // 11025 Hz the division drops half a byte, which the tolerance on the duration absorbs.
        auto decoder = OpenWav(Wav(f, Bytes(align * c.rate / 2, 0x80)));
        ASSERT_NE(decoder, nullptr);
        const WAVEFORMATEX* format = decoder->GetFormat();
        EXPECT_EQ(int(format->nChannels), int(c.channels));
        EXPECT_EQ(int(format->wBitsPerSample), int(c.bits));
        EXPECT_EQ(uint32_t(format->nSamplesPerSec), c.rate);
        EXPECT_EQ(uint32_t(format->nBlockAlign), align);
        EXPECT_NEAR(decoder->GetDuration(), 0.5f, 0.001f);
    }
}

TEST(WavDecoder, ExtensibleHeaderWithPcmPlaysAsPcm) {
    WavFormat stereo;
    stereo.channels = 2;
    stereo.rate = 48000;
    const Bytes samples = Ramp(480);
    auto decoder = OpenWav(WithChunks({{"fmt ", ExtensibleFmt(stereo, 1, 16)}, {"data", samples}}));
    ASSERT_NE(decoder, nullptr);
    const WAVEFORMATEX* format = decoder->GetFormat();
    // The extensible tag is not passed on; users of the format see plain PCM.
    EXPECT_EQ(format->wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(format->nChannels, 2);
    EXPECT_EQ(format->wBitsPerSample, 16);
    EXPECT_EQ(format->nSamplesPerSec, 48000u);
    EXPECT_EQ(format->nBlockAlign, 4);
    EXPECT_EQ(ReadAll(*decoder), samples);

    // 24 bytes end just after the channel mask, so the sub-format is missing although the size
    // before it still announces 22 bytes.
    Bytes cut = ExtensibleFmt(stereo, 1, 16);
    cut.resize(24);
    WavFormat wide = stereo;
    // Container and valid bits agree at 24 here, which leaves the container size as the only
    // reason to refuse.
    wide.bits = 24;
    struct Case {
        const char* name;
        Bytes fmt;
    } refused[] = {
        {"float sub-format", ExtensibleFmt(stereo, 3, 16)},
        {"more valid bits than the container", ExtensibleFmt(stereo, 1, 20)},
        {"no valid bits", ExtensibleFmt(stereo, 1, 0)},
        {"24-bit container", ExtensibleFmt(wide, 1, 24)},
        {"extension cut short", cut},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OpenWav(WithChunks({{"fmt ", c.fmt}, {"data", samples}})), nullptr);
    }
}

TEST(WavDecoder, RefusesHostileAndInconsistentFiles) {
    const Bytes samples = Ramp(64);
    // Changes one field of a header that is otherwise accepted, so a refusal can be traced to that
    // field.
    const auto with_format = [&](auto change) {
        WavFormat f;
        change(f);
        return Wav(f, samples);
    };
    // A zero in WavFormat asks for a computed block align, so a real zero has to be patched into
    // the finished file. The offset is 12 bytes of RIFF header, 8 of chunk header and 12 of format
    // fields before it: 32.
    Bytes zero_align = with_format([](WavFormat&) {});
    zero_align[32] = zero_align[33] = 0; // nBlockAlign
    Bytes short_fmt;
    // Two ways to be short: here the size field honestly says 12, below it says 16 while the file
    // ends after 10 bytes.
    PutChunk(short_fmt, "fmt ", Bytes(12, 1));
    Bytes fmt_past_end;
    PutChunk(fmt_past_end, "fmt ", Bytes(10, 1), 16);
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"not riff", Bytes(64, 'x')},
        {"riff only", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0}},
        {"no fmt", WithChunks({{"data", samples}})},
        {"fmt below 16 bytes", Riff(short_fmt)},
        {"fmt cut by the file", Riff(fmt_past_end)},
        {"not pcm", with_format([](WavFormat& f) { f.tag = 3; })},
        {"24 bit", with_format([](WavFormat& f) { f.bits = 24; })},
        {"four channels", with_format([](WavFormat& f) { f.channels = 4; })},
        {"zero channels", with_format([](WavFormat& f) { f.channels = 0; })},
        {"zero rate", with_format([](WavFormat& f) { f.rate = 0; })},
        {"huge rate", with_format([](WavFormat& f) { f.rate = 0x40000000; })},
        {"block align disagrees", with_format([](WavFormat& f) { f.block_align = 3; })},
        {"zero block align", zero_align},
        {"riff size hides fmt", Riff(WithChunks({{"fmt ", FmtPayload({})}}), 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OpenWav(c.file), nullptr);
    }
}

TEST(WavDecoder, ClipsDataToTheFileAndPlaysNothingWithoutData) {
    Bytes body;
    PutChunk(body, "fmt ", FmtPayload({}));
    // The size field claims almost 2 GiB over 100 real bytes. The length has to be clipped as well
    // as the reads, since callers may size buffers by it.
    PutChunk(body, "data", Ramp(100), 0x7FFFFFF0);
    auto truncated = OpenWav(Riff(body));
    ASSERT_NE(truncated, nullptr);
    EXPECT_EQ(truncated->GetLength(), 100u);
    EXPECT_EQ(ReadAll(*truncated), Ramp(100));

    // A file without "data" is accepted as an empty sound that is finished before the first read.
    auto no_data = OpenWav(WithChunks({{"fmt ", FmtPayload({})}}));
    ASSERT_NE(no_data, nullptr);
    EXPECT_EQ(no_data->GetLength(), 0u);
    EXPECT_TRUE(no_data->IsFinished());
}

TEST(WavDecoder, LoopingFillsTheRequestAndGivesUpWithoutData) {
    auto decoder = OpenWav(Wav(WavFormat{}, Ramp(100)));
    ASSERT_NE(decoder, nullptr);
    decoder->SetLooping(true);
    // Two whole copies and the first 50 bytes of a third, delivered by a single call.
    Bytes out = ReadAll(*decoder, 250);
    ASSERT_EQ(out.size(), 250u);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], Ramp(100)[i % 100]) << i;
    EXPECT_FALSE(decoder->IsFinished());

    auto empty = OpenWav(WithChunks({{"fmt ", FmtPayload({})}, {"data", {}}}));
    ASSERT_NE(empty, nullptr);
    // With nothing to repeat, a loop that keeps rewinding until the request is full would not
    // return.
    empty->SetLooping(true);
    EXPECT_EQ(ReadAll(*empty, 1000).size(), 0u);
}

TEST(WavDecoder, ProbeLeavesTheStreamWhereItWas) {
    Bytes file(10, 0xEE);
    const Bytes wav = Wav(WavFormat{}, Ramp(40));
    file.insert(file.end(), wav.begin(), wav.end());
    cMemoryStream* stream = StreamOf(file);
    // The WAV begins at offset 10 of the stream. The decoder has to count its offsets from the
    // position it was given; counted from zero they would be 10 bytes off.
    stream->Seek(10, SEEK_ORIGIN_BEGIN);
    std::unique_ptr<cSoundDecoder> decoder(cWavDecoder::TryCreate(stream));
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(ReadAll(*decoder), Ramp(40));
}

TEST(OggDecoder, DecodesMonoAndStereoAtTheirRates) {
    struct Case {
        int channels;
        long rate;
    } cases[] = {{1, 22050}, {2, 44100}, {2, 32000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        cMemoryStream* stream = StreamOf(Ogg(c.channels, c.rate, 0.5));
        std::unique_ptr<cSoundDecoder> decoder(cOggDecoder::TryCreate(stream));
        ASSERT_NE(decoder, nullptr);
        const WAVEFORMATEX* format = decoder->GetFormat();
        EXPECT_EQ(int(format->nChannels), int(c.channels));
        EXPECT_EQ(uint32_t(format->nSamplesPerSec), uint32_t(c.rate));
        EXPECT_EQ(int(format->wBitsPerSample), 16);
        EXPECT_EQ(int(format->nBlockAlign), c.channels * 2);
        // Frames times bytes per frame: 22050 Hz mono gives 11025 * 2 = 22050 bytes. The match is
        // exact because the last Ogg page tells where the sound ends inside the final block.
        const uint32_t expected = uint32_t(c.rate / 2) * format->nBlockAlign;
        EXPECT_EQ(decoder->GetLength(), expected);
        EXPECT_NEAR(decoder->GetDuration(), 0.5f, 0.001f);
        const Bytes pcm = ReadAll(*decoder);
        EXPECT_EQ(pcm.size(), expected);
        EXPECT_TRUE(decoder->IsFinished());
        // A tone of amplitude 0.5 peaks near 16384.
        int peak = 0;
        // Joins two bytes, low one first, into a signed sample. The bounds below are wide because
        // the coding is lossy.
        for (size_t i = 0; i + 1 < pcm.size(); i += 2)
            peak = std::max(peak, std::abs(int(int16_t(pcm[i] | pcm[i + 1] << 8))));
        EXPECT_GT(peak, 14000);
        EXPECT_LT(peak, 19000);
    }
}

TEST(OggDecoder, LoopingFillsALongRequestWithCopies) {
    std::unique_ptr<cSoundDecoder> decoder(cOggDecoder::TryCreate(StreamOf(Ogg(1, 22050, 1.5))));
    ASSERT_NE(decoder, nullptr);
    decoder->SetLooping(true);
    // 132300 bytes, exactly twice the 1.5-second sound. The halves match only if the rewind
    // neither drops nor adds a sample.
    const uint32_t three_seconds = 22050 * 2 * 3;
    const Bytes pcm = ReadAll(*decoder, three_seconds);
    ASSERT_EQ(pcm.size(), three_seconds);
    const uint32_t half = three_seconds / 2;
    EXPECT_TRUE(std::equal(pcm.begin(), pcm.begin() + half, pcm.begin() + half));
}

TEST(OggDecoder, BrokenStreamEndsWithWhatItDecoded) {
    Bytes file = Ogg(1, 22050, 20.0);
    // Cuts inside the audio, at about ten seconds with a variable bit rate. The request for 30
    // seconds must come back short, and the upper bound of 15 leaves room for the uneven rate.
    file.resize(file.size() / 2);
    std::unique_ptr<cSoundDecoder> decoder(cOggDecoder::TryCreate(StreamOf(file)));
    ASSERT_NE(decoder, nullptr);
    const Bytes pcm = ReadAll(*decoder, 22050 * 2 * 30);
    EXPECT_GT(pcm.size(), 0u);
    EXPECT_LT(pcm.size(), 22050u * 2 * 15);
    EXPECT_TRUE(decoder->IsFinished());
}

// A lost page in the middle is a hole: the sound goes on after it, and every play after a rewind is the
// same as the first.
TEST(OggDecoder, PlaysOnAfterALostPage) {
    const Bytes whole = Ogg(1, 22050, 20.0);
    // The pages: 27 header bytes, the segment table, then the segments.
    std::vector<size_t> pages;
    // Byte 26 of a page header counts the segments and the table after it holds their sizes, so
    // each page leads to the next.
    for (size_t at = 0; at + 27 <= whole.size();) {
        pages.push_back(at);
        const size_t segments = whole[at + 26];
        size_t size = 27 + segments;
        for (size_t i = 0; i < segments; ++i)
            size += whole[at + 27 + i];
        at += size;
    }
    // With six pages or more the lost one has index 3 or higher and still has a page after it,
    // which the splice below needs.
    ASSERT_GE(pages.size(), 6u);
    const size_t lost = pages.size() / 2;
    // Reads the 64-bit little-endian field at byte 6 of the page, from its highest byte down. It
    // is the frame position at the end of the page, so the difference of two neighbours is the
    // number of frames lost.
    const auto granule = [&](size_t page) {
        int64_t value = 0;
        for (int i = 7; i >= 0; --i)
            value = value << 8 | whole[pages[page] + 6 + i];
        return value;
    };
    const int64_t before = granule(lost - 1);
    const int64_t missing = granule(lost) - before;
    Bytes damaged(whole.begin(), whole.begin() + pages[lost]);
    damaged.insert(damaged.end(), whole.begin() + pages[lost + 1], whole.end());

    std::unique_ptr<cSoundDecoder> decoder(cOggDecoder::TryCreate(StreamOf(damaged)));
    ASSERT_NE(decoder, nullptr);
    const Bytes first = ReadAll(*decoder);
    EXPECT_TRUE(decoder->IsFinished());
    // All but the lost page and the block that overlapped it.
    EXPECT_GT(first.size(), (20 * 22050 - missing - 2048) * 2) << "before the hole: " << before * 2;
    // Nothing remembered from the hole may change the second play.
    decoder->Rewind();
    EXPECT_EQ(ReadAll(*decoder), first);
}

// A flipped bit in the last page leaves libvorbisfile with a negative position after the rewind; the
// decoder's times stay finite and not negative.
TEST(OggDecoder, DamagedLastPageGivesUsableTimes) {
    Bytes ogg = Ogg(2, 11025, 0.03);
    ASSERT_GT(ogg.size(), 35u);
    ogg[ogg.size() - 35] ^= 0x80;
    for (int run = 0; run < 3; ++run) {
        cMemoryStream* stream = StreamOf(ogg);
        std::unique_ptr<cSoundDecoder> decoder(cOggDecoder::TryCreate(stream));
        // Refusing the damaged file is also a valid outcome; only a decoder that was created has
        // to give usable times.
        if (!decoder) {
            delete stream;
            continue;
        }
        const float position = decoder->GetPosition();
        const float duration = decoder->GetDuration();
        EXPECT_TRUE(std::isfinite(position) && position >= 0.0f) << position;
        EXPECT_TRUE(std::isfinite(duration) && duration >= 0.0f) << duration;
    }
}

TEST(OggDecoder, ProbeRefusesOtherDataAndWavFollows) {
    const Bytes wav = Wav(WavFormat{}, Ramp(64));
    // No bytes at all, bytes that share only a first letter with an Ogg page, and a valid file of
    // the other kind.
    for (const Bytes& file : {Bytes{}, Bytes(300, 'O'), wav}) {
        cMemoryStream* stream = StreamOf(file);
        EXPECT_EQ(cOggDecoder::TryCreate(stream), nullptr);
        delete stream;
    }
    // The caller seeks back and the next probe reads the file from its start.
    cMemoryStream* stream = StreamOf(wav);
    ASSERT_EQ(cOggDecoder::TryCreate(stream), nullptr);
    stream->Seek(0, SEEK_ORIGIN_BEGIN);
    std::unique_ptr<cSoundDecoder> decoder(cWavDecoder::TryCreate(stream));
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(ReadAll(*decoder), Ramp(64));
}
