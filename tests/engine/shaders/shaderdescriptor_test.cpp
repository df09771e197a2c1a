/*
 * Builds shader descriptions through constructors, AddStage and XML attributes, and checks the
 * flags, blending and stages that result. Other tests write a description to a memory stream, seek
 * back to the start and read it into a second one, or damage the bytes in between. The binary form
 * has its total size at byte 0, its magic from 4, its version at 9 and its stage count at 97, with
 * stage records from 101. The byte offsets in the tests depend on that layout and must move with
 * it.
 */
#include "engine/core/files/memorystream.h"
#include "engine/core/files/serialize.h"
#include "engine/core/log/logger.h"
#include "engine/core/xml/xmlnode.h"
#include "engine/shaders/shaderdescriptor.h"
#include "engine/texture/image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// Runs the call with stderr captured and returns what it printed. Captures of one stream cannot
// nest, so the function passed in must not call Log itself.
std::string Log(const std::function<void()>& run) {
    testing::internal::CaptureStderr();
    run();
    return testing::internal::GetCapturedStderr();
}

// A full description whose values mostly differ from the defaults, so a field that is lost or
// swapped on the way shows up. The first stage's names have extensions, which the file form drops,
// and the second stage's do not.
ShaderDescriptor TwoStages() {
    ShaderDescriptor d("tex\\wall.tga", "tex\\wall_a.jpg", false);
    d.SetColor(0, cColor(0.1f, 0.2f, 0.3f, 0.4f));
    d.SetColor(3, cColor(0.5f, 0.6f, 0.7f, 0.8f));
    d.SetParameter(0, 1.5f);
    d.SetParameter(1, -2.5f);
    const int second = d.AddStage(SHADER_STAGE_RANDOM_START, SSAT_NET, 4, 2, 8, 2.0f, "fx\\cells", "", true);
    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
    // returns one. The index is 1 because the constructor has already made stage 0.
    EXPECT_EQ(second, 1);
    d.m_stages[1].m_scale_u = 2.0f;
    d.m_stages[1].m_offset_v = 0.25f;
    d.m_stages[1].m_wrap_v = 0;
    // Copies keep this index but the file form does not, so the copy test expects 3 and the
    // reading test 0.
    d.m_stages[1].m_frame_index = 3;
    return d;
}

// Leaves out the picture names, the texture and the frame index, which may rightly differ after a
// write and a read. Floats are compared exactly, since they are stored and not computed again.
void ExpectSameStage(const ShaderStage& a, const ShaderStage& b) {
    EXPECT_EQ(a.m_flags, b.m_flags);
    EXPECT_EQ(a.m_animation_type, b.m_animation_type);
    EXPECT_EQ(a.m_net_width, b.m_net_width);
    EXPECT_EQ(a.m_net_height, b.m_net_height);
    EXPECT_EQ(a.m_frame_count, b.m_frame_count);
    EXPECT_EQ(a.m_speed, b.m_speed);
    EXPECT_EQ(a.m_wrap_u, b.m_wrap_u);
    EXPECT_EQ(a.m_wrap_v, b.m_wrap_v);
    EXPECT_EQ(a.m_scale_u, b.m_scale_u);
    EXPECT_EQ(a.m_scale_v, b.m_scale_v);
    EXPECT_EQ(a.m_offset_u, b.m_offset_u);
    EXPECT_EQ(a.m_offset_v, b.m_offset_v);
}

// The stream comes back at the position where Write left it, not at the start, so a caller has to
// seek to 0 before reading.
cMemoryStream Written(const ShaderDescriptor& d) {
    cMemoryStream stream;
    EXPECT_TRUE(d.Write(stream));
    return stream;
}

TEST(ShaderDescriptorTest, ConstructorsSetBlendingFromTheOpacityImage) {
    const ShaderDescriptor both("d", "o", false);
    EXPECT_EQ(both.m_flags, SHADER_FLAG_ALPHA_BLEND);
    EXPECT_EQ(both.m_source_blend, 4u);
    EXPECT_EQ(both.m_destination_blend, 5u);
    ASSERT_EQ(both.m_stage_count, 1u);
    EXPECT_EQ(both.m_stages[0].m_flags, SHADER_STAGE_MIPMAP);
    EXPECT_EQ(both.m_stages[0].m_frame_count, 0u);
    EXPECT_EQ(both.m_stages[0].m_wrap_u, 1u);

    // Without an opacity name there is no blending and both factors stay 0. The last argument,
    // true here, turns off both the mipmap flag and the wrapping.
    const ShaderDescriptor diffuse("d", "", true);
    EXPECT_EQ(diffuse.m_flags, 0u);
    EXPECT_EQ(diffuse.m_source_blend, 0u);
    ASSERT_EQ(diffuse.m_stage_count, 1u);
    EXPECT_EQ(diffuse.m_stages[0].m_flags, 0u);
    EXPECT_EQ(diffuse.m_stages[0].m_wrap_v, 0u);

    // An opacity name alone makes no stage in this constructor.
    EXPECT_EQ(ShaderDescriptor("", "o", false).m_stage_count, 0u);
    // An animated description, unlike a plain one, gets its stage even when both names are empty.
    const ShaderDescriptor animated(true, SSAT_ROTATORY_DIFFUSE_MAP, 1, 1, 3, 1.0f, "", "", false);
    ASSERT_EQ(animated.m_stage_count, 1u);
    EXPECT_EQ(animated.m_stages[0].m_flags, SHADER_STAGE_MIPMAP);
    EXPECT_EQ(animated.m_stages[0].m_frame_count, 3u);
    const ShaderDescriptor defaults;
    EXPECT_EQ(defaults.m_colors[0], cColor(1, 1, 1, 1));
    EXPECT_EQ(defaults.m_colors[3], cColor(0, 0, 0, 1));
}

TEST(ShaderDescriptorTest, AThirdStageIsAnErrorAndIsNotAdded) {
    ShaderDescriptor d = TwoStages();
    // Starts as a valid index, so the -1 below can only come from the call.
    int index = 0;
    const std::string log = Log([&] { index = d.AddPlainStage(0, "x", "", true); });
    EXPECT_EQ(index, -1);
    EXPECT_EQ(d.m_stage_count, 2u);
    EXPECT_NE(log.find("Shader Stages: buffer is overflowed"), std::string::npos);
}

TEST(ShaderDescriptorTest, CopiesKeepEverythingButTheTextures) {
    ShaderDescriptor d = TwoStages();
    // Gives the source a texture, so the empty one in the copy shows that it was left out and not
    // merely missing from the start.
    d.m_stages[0].m_texture.Reset(new TextureEntry("t", Image(), false));
    const ShaderDescriptor copy(d);
    EXPECT_TRUE(copy.m_stages[0].m_texture.IsEmpty());
    EXPECT_EQ(copy.m_stages[1].m_frame_index, 3u);
    ExpectSameStage(copy.m_stages[1], d.m_stages[1]);
}

TEST(ShaderDescriptorTest, WrittenDescriptionsReadBackWithoutExtensions) {
    const ShaderDescriptor original = TwoStages();
    cMemoryStream stream = Written(original);
    // Write ends just past the version field: 4 bytes of size, 5 of magic and 4 of version.
    EXPECT_EQ(stream.Tell(), 13u);
    uint32_t size = 0;
    stream.Seek(0, SEEK_ORIGIN_BEGIN);
    ReadU32(size, stream);
    // The size field counts the whole stream, its own four bytes included.
    EXPECT_EQ(size, stream.GetSize());
    stream.Seek(0, SEEK_ORIGIN_BEGIN);
    ShaderDescriptor read;
    ASSERT_TRUE(read.Read(stream, "shader"));
    EXPECT_EQ(read.m_flags, original.m_flags);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(read.m_colors[i], original.m_colors[i]);
    EXPECT_EQ(read.m_parameters[0], 1.5f);
    EXPECT_EQ(read.m_parameters[1], -2.5f);
    EXPECT_EQ(read.m_source_blend, 4u);
    EXPECT_EQ(read.m_destination_blend, 5u);
    ASSERT_EQ(read.m_stage_count, 2u);
    for (int i = 0; i < 2; ++i)
        ExpectSameStage(read.m_stages[i], original.m_stages[i]);
    // Only the extension goes; the folder and its backslash stay as they were.
    EXPECT_EQ(read.m_stages[0].m_diffuse, "tex\\wall");
    EXPECT_EQ(read.m_stages[0].m_opacity, "tex\\wall_a");
    EXPECT_EQ(read.m_stages[1].m_diffuse, "fx\\cells");
    EXPECT_EQ(read.m_stages[1].m_frame_index, 0u);
}

TEST(ShaderDescriptorTest, StageRecordsCarryOnlyTheFieldsOfTheirType) {
    // Record sizes: 40 bytes plus frame fields (8) for animated types, plus net fields (8) for net and sequence.
    const struct {
        uint32_t type;
        uint32_t record;
    } cases[] = {{SSAT_NONE, 40},
                 {SSAT_NET, 56},
                 {SSAT_SEQUENCE, 56},
                 {SSAT_ROTATORY_DIFFUSE_MAP, 48},
                 {SSAT_ROTATORY_OPACITY_MAP, 48},
                 {SSAT_ROTATORY_DIFFUSE_AND_OPACITY_MAPS, 48}};
    // All types get the same arguments, so any difference in size or in what is read back comes
    // from the type alone.
    for (const auto& c : cases) {
        ShaderDescriptor d;
        d.AddStage(0, c.type, 5, 6, 7, 1.0f, "", "", false);
        cMemoryStream stream = Written(d);
        // The 101 bytes ahead of the first record are 13 of size, magic and version, 84 of
        // description fields (flags 4, colours 64, parameters 8, blend factors 8) and 4 of stage
        // count. A net stage with empty names therefore takes 101 + 56 = 157.
        EXPECT_EQ(stream.GetSize(), 101 + c.record) << c.type;
        stream.Seek(0, SEEK_ORIGIN_BEGIN);
        ShaderDescriptor read;
        ASSERT_TRUE(read.Read(stream, "s"));
        // Fields that a type does not store come back as defaults: a 1 x 1 net and, for SSAT_NONE,
        // no frames.
        const bool net = c.type == SSAT_NET || c.type == SSAT_SEQUENCE;
        EXPECT_EQ(read.m_stages[0].m_net_width, net ? 5u : 1u) << c.type;
        EXPECT_EQ(read.m_stages[0].m_net_height, net ? 6u : 1u) << c.type;
        EXPECT_EQ(read.m_stages[0].m_frame_count, c.type == SSAT_NONE ? 0u : 7u) << c.type;
    }
}

TEST(ShaderDescriptorTest, BadHeadersAreRefusedWithNothingRead) {
    const cMemoryStream good = Written(TwoStages());
    // Changes a fresh copy of the good bytes for each case, so one case's damage never reaches the
    // next.
    auto with = [&](const std::function<void(std::vector<uint8_t>&)>& change) {
        // The cast is needed because GetSize cannot be called on a const stream.
        std::vector<uint8_t> bytes(good.GetData(), good.GetData() + const_cast<cMemoryStream&>(good).GetSize());
        change(bytes);
        return bytes;
    };
    // Copies byte by byte because offsets such as 9 are not aligned for a 32-bit write.
    auto put_u32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    // Each row breaks one thing. The name length sits at 101 + 8, after the two four-byte fields
    // that open the first record; it and the stage count are given values far beyond the bytes
    // that follow.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;
    } cases[] = {
        {"size one too large", with([&](auto& b) { put_u32(b, 0, static_cast<uint32_t>(b.size() + 1)); }),
         "Incorrect \"name\" file format"},
        {"magic", with([](auto& b) { b[4] = 'X'; }), "Incorrect \"name\" file format"},
        {"version", with([&](auto& b) { put_u32(b, 9, 210); }), "Incorrect \"name\" version, current is 211"},
        {"short", {1, 2, 3}, "Incorrect \"name\" file format"},
        {"stage count beyond the bytes", with([&](auto& b) { put_u32(b, 97, 0x10000000); }),
         "Incorrect \"name\" file format"},
        {"name length beyond the bytes", with([&](auto& b) { put_u32(b, 101 + 8, 0x7FFFFFFF); }),
         "Incorrect \"name\" file format"},
        {"record cut short", with([&](auto& b) {
             // The size is corrected after the cut, so the size check passes and the fault is met
             // only when the record runs out.
             b.resize(b.size() - 3);
             put_u32(b, 0, static_cast<uint32_t>(b.size()));
         }),
         "Incorrect \"name\" file format"},
    };
    for (const auto& c : cases) {
        cMemoryStream stream;
        stream.Write(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        stream.Seek(0, SEEK_ORIGIN_BEGIN);
        // Starts with two stages, so the count of 0 below shows that a refused read also clears
        // what was there before.
        ShaderDescriptor read = TwoStages();
        bool ok = true;
        const std::string log = Log([&] { ok = read.Read(stream, "name"); });
        EXPECT_FALSE(ok) << c.name;
        EXPECT_EQ(read.m_stage_count, 0u) << c.name;
        EXPECT_NE(log.find(c.error), std::string::npos) << c.name << ": " << log;
    }
}

TEST(ShaderDescriptorTest, AThirdStageInAFileIsReadPastAndDropped) {
    // Two described stages, a third record appended and counted.
    cMemoryStream first = Written(TwoStages());
    // Written only to obtain a valid third record; its own first 101 bytes are left behind when
    // the record is appended.
    ShaderDescriptor one;
    one.AddStage(0, SSAT_ROTATORY_DIFFUSE_MAP, 1, 1, 3, 1.0f, "third", "", true);
    cMemoryStream second = Written(one);
    std::vector<uint8_t> bytes(first.GetData(), first.GetData() + first.GetSize());
    bytes.insert(bytes.end(), second.GetData() + 101, second.GetData() + second.GetSize());
    // Both fields have to match the joined bytes: a stale size would be refused, and a stale count
    // of 2 would leave the third record unread.
    const uint32_t size = static_cast<uint32_t>(bytes.size()), count = 3;
    std::memcpy(&bytes[0], &size, 4);
    std::memcpy(&bytes[97], &count, 4);
    cMemoryStream stream;
    stream.Write(bytes.data(), size);
    stream.Seek(0, SEEK_ORIGIN_BEGIN);
    ShaderDescriptor read;
    bool ok = false;
    const std::string log = Log([&] { ok = read.Read(stream, "three"); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(read.m_stage_count, 2u);
    EXPECT_EQ(read.m_stages[1].m_diffuse, "fx\\cells");
    // The dropped record was still read to its end, so the stream does not stop in the middle of
    // the data.
    EXPECT_TRUE(stream.IsEnd());
    EXPECT_NE(log.find("Shader Stages: buffer is overflowed"), std::string::npos);
}

TEST(ShaderDescriptorTest, NoiseIsRefusedOrReadSafely) {
    // A fixed seed makes each run damage the same bytes, so a failure can be repeated. The
    // unsigned arithmetic below wraps by definition.
    uint32_t seed = 99;
    for (int round = 0; round < 3000; ++round) {
        cMemoryStream good = Written(TwoStages());
        std::vector<uint8_t> bytes(good.GetData(), good.GetData() + good.GetSize());
        // One to six bytes change per round: round 8 changes 1 + 8 % 6 = 3.
        for (int flips = 0; flips < 1 + round % 6; ++flips) {
            seed = seed * 1664525 + 1013904223;
            // Positions begin at 13 to keep the size, magic and version intact; otherwise most
            // rounds would end at the header check and never reach the stages.
            bytes[13 + (seed >> 8) % (bytes.size() - 13)] = static_cast<uint8_t>(seed >> 24);
        }
        cMemoryStream stream;
        stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
        stream.Seek(0, SEEK_ORIGIN_BEGIN);
        ShaderDescriptor read;
        testing::internal::CaptureStderr();
        // The result is ignored because either answer is allowed. What matters is that the call
        // returns and that the count stays within the two stages a description can hold.
        read.Read(stream, "noise");
        testing::internal::GetCapturedStderr();
        EXPECT_LE(read.m_stage_count, 2u);
    }
}

// Fills the caller's node and returns its address, so the node has to outlive the use of the
// pointer.
cXmlNode* Element(cXmlNode& node, const std::vector<std::pair<std::string, std::string>>& attributes) {
    for (const auto& [name, value] : attributes)
        node.AddAttribute(name)->m_value = value;
    return &node;
}

TEST(ShaderDescriptorTest, XmlAttributesAndTheirDefaults) {
    // Filled by position in the table below. The last value is offset_v; scale_v and offset_u are
    // not listed. With no stages, the values after the stage count are not compared.
    struct Expect {
        uint32_t flags, source, destination, stages, stage_flags, type, frame_count, wrap_u, wrap_v;
        float scale_u, offset_v;
    };
    // The border rows show that its presence counts and not its value, since an empty one works.
    // Without it, clamp_u and texture_scale have no effect. An unknown animation name still makes
    // a stage, of type 0, and a frame count that is not a number gives 0.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> attributes;
        Expect expect;
    } cases[] = {
        {"diffuse and opacity", {{"diffuse", "d"}, {"opacity", "o"}}, {1, 4, 5, 1, 1, 0, 0, 1, 1, 1, 0}},
        {"diffuse only", {{"diffuse", "d"}, {"mipmap", "true"}}, {0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 0}},
        {"nothing", {}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
        {"animated without diffuse",
         {{"animation", "SSAT_NET"}, {"fcount", "8"}, {"mipmap", "1"}, {"clamp", "true"}},
         {0, 0, 0, 1, 1, 1, 8, 0, 0, 1, 0}},
        {"unknown animation name", {{"animation", "ssat_net"}, {"fcount", "x"}}, {0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 0}},
        {"random start", {{"diffuse", "d"}, {"random", "1"}}, {0, 0, 0, 1, 2, 0, 0, 1, 1, 1, 0}},
        {"clamp_u without border",
         {{"diffuse", "d"}, {"clamp_u", "true"}, {"texture_scale", "3 3"}},
         {0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 0}},
        {"border",
         {{"diffuse", "d"},
          {"border", ""},
          {"clamp_u", "true"},
          {"texture_scale", "3 4"},
          {"texture_offset", "0.5 0.25"}},
         {0, 0, 0, 1, 0, 0, 0, 0, 1, 3, 0.25f}},
        {"border takes clamp as the axes' default",
         {{"diffuse", "d"}, {"border", "x"}, {"clamp", "true"}},
         {0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        // A new node for each case keeps attributes from adding up across the rows.
        cXmlNode node("resource");
        const ShaderDescriptor d = ShaderDescriptor::FromXml(*Element(node, c.attributes));
        const Expect& e = c.expect;
        EXPECT_EQ(d.m_flags, e.flags) << c.name;
        EXPECT_EQ(d.m_source_blend, e.source) << c.name;
        EXPECT_EQ(d.m_destination_blend, e.destination) << c.name;
        // Stops the test on a wrong count, so the stage fields below are not read from a stage
        // that was never added.
        ASSERT_EQ(d.m_stage_count, e.stages) << c.name;
        if (e.stages == 0)
            continue;
        const ShaderStage& s = d.m_stages[0];
        EXPECT_EQ(s.m_flags, e.stage_flags) << c.name;
        EXPECT_EQ(s.m_animation_type, e.type) << c.name;
        EXPECT_EQ(s.m_frame_count, e.frame_count) << c.name;
        EXPECT_EQ(s.m_wrap_u, e.wrap_u) << c.name;
        EXPECT_EQ(s.m_wrap_v, e.wrap_v) << c.name;
        EXPECT_EQ(s.m_scale_u, e.scale_u) << c.name;
        EXPECT_EQ(s.m_offset_v, e.offset_v) << c.name;
    }
}

TEST(ShaderDescriptorTest, AnimationTypeNamesAreExact) {
    // Case and a trailing space both matter, and anything unknown gives 0. The type is part of the
    // stage record, so renumbering would change what existing files mean.
    const std::pair<const char*, uint32_t> cases[] = {{"SSAT_NET", 1},
                                                      {"SSAT_SEQUENCE", 2},
                                                      {"SSAT_ROTATORY_DIFFUSE_MAP", 3},
                                                      {"SSAT_ROTATORY_OPACITY_MAP", 4},
                                                      {"SSAT_ROTATORY_DIFFUSE_AND_OPACITY_MAPS", 5},
                                                      {"ssat_net", 0},
                                                      {"SSAT_NET ", 0},
                                                      {"", 0}};
    for (const auto& [text, type] : cases)
        EXPECT_EQ(ParseStageAnimationType(text), type) << text;
}

} // namespace
