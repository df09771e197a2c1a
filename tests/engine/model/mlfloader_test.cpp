/*
 * Writes model descriptions with the tool's writer, loads the resulting bytes through the Model
 * constructor and compares the model's fields, buffers and tracks with what was described. The
 * refusal tests start from the same valid bytes, damage the header, a count, a reference or the
 * length, and expect a model with nothing in it. Load takes a description directly, while BytesOf
 * and LoadBytes go through a byte vector that can be patched in between. The patches rely on fixed
 * offsets, so a change to the file layout or to a fixture's size has to be followed here.
 */
#include "engine/model/mlfloader.h"

#include "engine/core/files/serialize.h"
#include "engine/model/colortrack.h"
#include "engine/model/modelfuzzentry.h"
#include "engine/model/morphtrack.h"
#include "engine/model/skintrack.h"
#include "engine/model/transformtrack.h"
#include "model_fixtures.h"
#include "model_test_support.h"

#include <cstring>
#include <vector>

namespace {

// The bytes are copied out because the stream that owns them ends with this function.
std::vector<uint8_t> BytesOf(const ModelListDescription& description) {
    cMemoryStream stream = FileOf(description);
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetSize());
}

// An empty vector skips the write, so the loader then meets a stream without a single byte.
std::unique_ptr<Model> LoadBytes(const std::vector<uint8_t>& bytes) {
    cMemoryStream stream;
    if (!bytes.empty())
        stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // Writing leaves the position behind the last byte; without the rewind the loader would start
    // reading at the end.
    stream.Seek(0, SEEK_ORIGIN_BEGIN);
    return std::make_unique<Model>("bad", stream);
}

// Overwrites four bytes in place, so the file keeps its length. Copying with memcpy allows
// unaligned places such as offset 9; the caller makes sure that at + 4 stays within the vector.
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    std::memcpy(&bytes[at], &value, 4);
}

// The model a refused file leaves: nothing at all.
void ExpectEmpty(const Model& model) {
    EXPECT_EQ(model.m_flags, 0u);
    EXPECT_EQ(model.m_vertex_count, 0u);
    EXPECT_EQ(model.m_index_count, 0u);
    EXPECT_TRUE(model.m_tracks.empty());
    EXPECT_TRUE(model.m_vertex_buffer.IsEmpty());
    EXPECT_TRUE(model.m_index_buffer.IsEmpty());
    // FLT_MAX as the minimum is the state of a box that was never set, the same that a model
    // without a mesh shows in TransformOnlyModelRoundTrip.
    EXPECT_EQ(model.m_bounds.m_local_min.x, FLT_MAX);
}

using MlfLoaderTest = ModelTest;

TEST_F(MlfLoaderTest, StaticModelRoundTrip) {
    const auto model = Load(StaticSquare(), "square");
    EXPECT_EQ(model->m_name, "square");
    EXPECT_EQ(model->m_flags, MODEL_STATIC | MODEL_TRIANGLE_LIST);
    EXPECT_EQ(model->m_strip, 0u);
    EXPECT_EQ(model->m_vertex_count, 4u);
    EXPECT_EQ(model->m_index_count, 6u);
    // A plain static file has no frame block, so one frame and base frame 0 are what the model
    // gets without reading them.
    EXPECT_EQ(model->m_frame_count, 1u);
    EXPECT_EQ(model->m_base_frame, 0u);
    EXPECT_TRUE(model->m_tracks.empty());
    const Vertex v = VertexAt(model->m_vertex_buffer, 2);
    EXPECT_EQ(PositionOf(v), cVector3(1, 1, 0));
    EXPECT_EQ(cVector3(v.nx, v.ny, v.nz), cVector3(0, 0, -1));
    EXPECT_EQ(v.u, 1.0f);
    EXPECT_EQ(v.v, 0.0f);
    // A vertex record is 32 bytes, eight floats for position, normal, u and v. It has no room for
    // a colour, so the loader supplies this one.
    EXPECT_EQ(v.diffuse, VERTEX_DEFAULT_COLOR);
    uint32_t count = 0;
    const auto* indices = static_cast<const uint16_t*>(model->m_index_buffer->m_buffer->Lock(0, count));
    EXPECT_EQ(std::vector<uint16_t>(indices, indices + 6), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(model->m_bounds.m_local_max, cVector3(1, 1, 0));
}

TEST_F(MlfLoaderTest, MorphModelRoundTrip) {
    const auto model = Load(MorphTriangle());
    EXPECT_EQ(model->m_frame_count, 2u);
    EXPECT_EQ(model->m_base_frame, 5u);
    EXPECT_EQ(model->m_strip, 0u);
    ASSERT_EQ(model->m_tracks.size(), 1u);
    auto* morph = dynamic_cast<MorphTrack*>(model->m_tracks[0]);
    ASSERT_NE(morph, nullptr);
    // Vertices are counted per frame: the file's six records over two frames give three.
    EXPECT_EQ(morph->m_vertex_count, 3u);
    ASSERT_EQ(morph->m_keys.size(), 6u);
    // Keys lie frame after frame, so vertex 1 of frame 1 is at 1 * 3 + 1 = 4. It is the point (0,
    // 1, 0) moved by 2 along x.
    EXPECT_EQ(morph->m_keys[4].position, cVector3(2, 1, 0));
    EXPECT_EQ(morph->m_keys[5].u, 0.0f);
    EXPECT_EQ(morph->m_keys[5].v, 1.0f);
    ASSERT_EQ(morph->m_boxes.size(), 2u);
    EXPECT_EQ(morph->m_boxes[1].m_local_min, cVector3(2, 0, 0));
    // The model's bounds are the first frame's box; the vertex buffer is sized but not filled.
    EXPECT_EQ(model->m_bounds.m_local_max, cVector3(1, 1, 0));
    EXPECT_EQ(model->m_vertex_buffer->m_buffer->m_count, 3u);
    EXPECT_EQ(PositionOf(VertexAt(model->m_vertex_buffer, 1)), cVector3(0, 0, 0));
}

TEST_F(MlfLoaderTest, SkinnedModelRoundTrip) {
    const auto model = Load(SkinnedPair());
    ASSERT_EQ(model->m_tracks.size(), 1u);
    auto* skin = dynamic_cast<SkinTrack*>(model->m_tracks[0]);
    ASSERT_NE(skin, nullptr);
    ASSERT_EQ(skin->m_skeleton.m_bone_count, 2u);
    const Bone& root = skin->m_skeleton.m_bones[0];
    EXPECT_EQ(root.name, "root");
    EXPECT_EQ(root.value_a, 7u);
    EXPECT_EQ(root.value_b, 8u);
    EXPECT_EQ(root.box.m_local_max, cVector3(1, 1, 0));
    EXPECT_EQ(skin->m_keys.size(), 4u);
    // Two frames of two bones give four keys, again frame after frame: key 2 is bone 0 in frame 1,
    // the one that moves up by 5.
    EXPECT_EQ(skin->m_keys[2].translation, cVector3(0, 5, 0));
    ASSERT_EQ(skin->m_weights.size(), 6u);
    EXPECT_EQ(skin->m_weights[4].count, 1u);
    // Vertices 0 to 2 hang on bone 0 and 3 to 5 on bone 1, so vertex 4 is the middle one of the
    // second triangle.
    EXPECT_EQ(skin->m_weights[4].weights[0].bone, 1u);
    EXPECT_EQ(skin->m_weights[4].weights[0].position, cVector3(2, 1, 0));
    // u and v go into the vertex buffer.
    EXPECT_EQ(VertexAt(model->m_vertex_buffer, 4).u, 2.0f);
    EXPECT_EQ(VertexAt(model->m_vertex_buffer, 4).v, 1.0f);
}

// Every field of a vertex record lands in its own place, for a static mesh and for each morph frame.
TEST_F(MlfLoaderTest, EveryVertexFieldLandsInItsPlace) {
    // The eight values all differ, so two swapped fields cannot cancel out and pass unnoticed.
    MorphVertex record;
    record.u = 1;
    record.v = 2;
    record.normal = {3, 4, 5};
    record.position = {6, 7, 8};
    for (const bool morph : {false, true}) {
        ModelListDescription m;
        m.flags = (morph ? MODEL_MORPH : MODEL_STATIC) | MODEL_TRIANGLE_LIST;
        m.frame_count = morph ? 2 : 1;
        // A single vertex is enough for a triangle when all three indices name it.
        m.indices = {0, 0, 0};
        // The morph file needs one record for each frame, so two equal records still make a model
        // of one vertex.
        m.vertices.assign(morph ? 2 : 1, record);
        m.boxes.assign(m.frame_count, {{0, 0, 0}, {1, 1, 1}});
        const auto model = Load(m);
        ASSERT_EQ(model->m_vertex_count, 1u);
        if (morph) {
            auto* track = dynamic_cast<MorphTrack*>(model->m_tracks.at(0));
            ASSERT_NE(track, nullptr);
            for (const MorphVertex& key : track->m_keys) {
                EXPECT_EQ(key.position, record.position);
                EXPECT_EQ(key.normal, record.normal);
                EXPECT_EQ(key.u, 1.0f);
                EXPECT_EQ(key.v, 2.0f);
            }
            // Loading leaves a morph model's vertex buffer unfilled, so the checks on the buffer
            // below hold for the static mesh only.
            continue;
        }
        const Vertex v = VertexAt(model->m_vertex_buffer, 0);
        EXPECT_EQ(PositionOf(v), record.position);
        EXPECT_EQ(cVector3(v.nx, v.ny, v.nz), record.normal);
        EXPECT_EQ(v.diffuse, VERTEX_DEFAULT_COLOR);
        EXPECT_EQ(v.u, 1.0f);
        EXPECT_EQ(v.v, 2.0f);
    }
}

TEST_F(MlfLoaderTest, TransformOnlyModelRoundTrip) {
    const auto model = Load(TransformOnly());
    EXPECT_EQ(model->m_frame_count, 3u);
    EXPECT_EQ(model->m_base_frame, 2u);
    EXPECT_EQ(model->m_strip, 1u);
    EXPECT_TRUE(model->m_vertex_buffer.IsEmpty());
    EXPECT_TRUE(model->m_index_buffer.IsEmpty());
    EXPECT_EQ(model->m_vertex_count, 0u);
    // The file has no mesh and no box, so the bounds stay as a new model has them.
    EXPECT_EQ(model->m_bounds.m_local_min.x, FLT_MAX);
    ASSERT_EQ(model->m_tracks.size(), 1u);
    auto* transform = dynamic_cast<TransformTrack*>(model->m_tracks[0]);
    ASSERT_NE(transform, nullptr);
    ASSERT_EQ(transform->m_keys.size(), 3u);
    EXPECT_EQ(transform->m_keys[2].translation, cVector3(20, 0, 0));
    // Header, flags, frame block and keys, nothing else.
    EXPECT_EQ(BytesOf(TransformOnly()).size(), 13u + 4 + 12 + 3 * 40);
}

TEST_F(MlfLoaderTest, FlagsAndTracks) {
    // Flags 0 read as 0x100000: no frame block, indices read, vertices not filled, one box, strip.
    ModelListDescription zero = StaticSquare();
    zero.flags = 0;
    // With the vertex list emptied, the count has to be given by itself; the loader still sizes
    // the buffer from it.
    zero.vertex_count = 4;
    zero.vertices.clear();
    auto model = Load(zero);
    EXPECT_EQ(model->m_flags, MODEL_BUFFER_USAGE);
    EXPECT_EQ(model->m_frame_count, 1u);
    EXPECT_EQ(model->m_strip, 1u);
    EXPECT_EQ(model->m_index_count, 6u);
    EXPECT_EQ(model->m_vertex_count, 4u);
    EXPECT_EQ(PositionOf(VertexAt(model->m_vertex_buffer, 2)), cVector3(0, 0, 0));
    EXPECT_EQ(model->m_bounds.m_local_max, cVector3(1, 1, 0));

    // The visible bit is cleared; a strip without 0x10 is still a strip; colour adds a track without keys.
    ModelListDescription coloured = StaticSquare();
    coloured.flags = MODEL_STATIC | INSTANCE_VISIBLE | MODEL_COLOR;
    // A model without a frame block ends up with one frame, so reading back four shows that the
    // colour flag brings the block into a static file.
    coloured.frame_count = 4;
    model = Load(coloured);
    EXPECT_EQ(model->m_flags, MODEL_STATIC | MODEL_COLOR);
    EXPECT_EQ(model->m_strip, 1u);
    EXPECT_EQ(model->m_frame_count, 4u);
    ASSERT_EQ(model->m_tracks.size(), 1u);
    auto* colour = dynamic_cast<ColorTrack*>(model->m_tracks[0]);
    ASSERT_NE(colour, nullptr);
    EXPECT_TRUE(colour->m_colors.empty());

    // Skin wins over morph for the track; the colour track comes second.
    ModelListDescription skin = SkinnedPair();
    skin.flags |= MODEL_COLOR;
    model = Load(skin);
    ASSERT_EQ(model->m_tracks.size(), 2u);
    EXPECT_NE(dynamic_cast<SkinTrack*>(model->m_tracks[0]), nullptr);
    EXPECT_NE(dynamic_cast<ColorTrack*>(model->m_tracks[1]), nullptr);
}

TEST_F(MlfLoaderTest, HeaderChecks) {
    const std::vector<uint8_t> good = BytesOf(StaticSquare());
    // Header 13, flags 4, two counts 8, six 16-bit indices 12, four vertices 128 and one box 24
    // make 189 bytes. The offsets patched here and in BadBodiesAreRefused depend on this layout.
    ASSERT_EQ(good.size(), 13u + 4 + 8 + 12 + 4 * 32 + 24);
    // The untouched bytes must load first, otherwise a refusal below would not prove that the
    // patched field caused it.
    EXPECT_EQ(LoadBytes(good)->m_vertex_count, 4u);
    const struct {
        const char* name;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"size too small", 0, static_cast<uint32_t>(good.size() - 1)},
        {"size too large", 0, static_cast<uint32_t>(good.size() + 1)},
        {"version 201", 9, 201},
        {"version 203", 9, 203},
        {"magic", 4, 0x4C4D5650}, // "PVML"
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = good;
        PutU32(bytes, c.at, c.value);
        const auto model = LoadBytes(bytes);
        SCOPED_TRACE(c.name);
        ExpectEmpty(*model);
    }
    // No bytes at all, so not even the size field can be read.
    ExpectEmpty(*LoadBytes({}));
}

// Files whose counts or references do not fit are refused whole.
TEST_F(MlfLoaderTest, BadBodiesAreRefused) {
    struct Case {
        const char* name;
        ModelListDescription description;
        size_t at;      // where to write the value, counted from the end of the header
        uint32_t value; // 0xFFFFFFFF: leave the bytes
        uint16_t u16 = 0;
        bool is_u16 = false;
    };
    std::vector<Case> cases;
    // Static square: flags at 0, index count at 4, vertex count at 8, indices at 12.
    cases.push_back({"huge index count", StaticSquare(), 4, 0x7FFFFFFF});
    cases.push_back({"huge vertex count", StaticSquare(), 8, 0x7FFFFFFF});
    // Replaces the third index. Four vertices allow 0 to 3, so 4 is the smallest value that has to
    // be refused.
    cases.push_back({"index past the vertices", StaticSquare(), 12 + 2 * 2, 0, 4, true});
    // Indices are copied and checked in blocks of sixteen, two halves apart, and one by one after the
    // last block.
    ModelListDescription many = StaticSquare();
    for (int i = 0; i < 3; ++i)
        many.indices.insert(many.indices.end(), many.indices.begin(), many.indices.begin() + 6);
    const auto loaded = Load(many);
    // 24 indices make one block of sixteen and eight left over, so both ways of checking run. The
    // list must load intact before its damaged copies mean anything.
    ASSERT_EQ(loaded->m_index_count, 24u);
    uint32_t locked = 0;
    const auto* indices = static_cast<const uint16_t*>(loaded->m_index_buffer->m_buffer->Lock(0, locked));
    EXPECT_EQ(std::vector<uint16_t>(indices, indices + 24), many.indices);
    loaded->m_index_buffer->m_buffer->Unlock();
    // Index 3 lies in the first half of the block. Taken as a signed 16-bit number 0xFFFF is -1,
    // which would pass as smaller than 4, so the comparison has to be unsigned.
    cases.push_back({"largest index past the vertices in a block", many, 12 + 2 * 3, 0, 0xFFFF, true});
    // Index 12 lies in the second half, positions 8 to 15, and index 23 in the next case is the
    // very last one.
    cases.push_back({"index past the vertices in a block's second half", many, 12 + 2 * 12, 0, 4, true});
    cases.push_back({"index past the vertices after the blocks", many, 12 + 2 * 23, 0, 4, true});
    // Morph: frame count at 4 (frame block: 4..16).
    cases.push_back({"huge frame count", MorphTriangle(), 4, 0x10000000});
    cases.push_back({"no frames", MorphTriangle(), 4, 0});
    ModelListDescription heavy = SkinnedPair();
    // The added weights are copies of a valid one, so nothing but their number is wrong.
    heavy.skin_vertices[0].weights.resize(5, heavy.skin_vertices[0].weights[0]);
    cases.push_back({"five weights", heavy, 0, 0xFFFFFFFF});
    ModelListDescription stray = SkinnedPair();
    // Bones are numbered 0 and 1, so 2 is the first index past them. This fault and the five
    // weights are put into the description, and the written bytes stay as they are.
    stray.skin_vertices[5].weights[0].bone = 2;
    cases.push_back({"bone index past the bones", stray, 0, 0xFFFFFFFF});
    // Skinned: bone count (u16) right after the frame block.
    cases.push_back({"huge bone count", SkinnedPair(), 16, 0, 0xFFFF, true});
    // Transform-only: frame count at 4.
    cases.push_back({"huge transform frames", TransformOnly(), 4, 0x0FFFFFFF});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        cMemoryStream stream;
        // The writer has to accept even the faulty descriptions; if it refused one, the loader
        // would never see that case.
        ASSERT_TRUE(WriteModelList(c.description, stream));
        std::vector<uint8_t> bytes(stream.GetData(), stream.GetData() + stream.GetSize());
        ASSERT_FALSE(bytes.empty());
        // Patching does not change the length, so the size in the header still agrees and the
        // refusal has to come from the checks on the body.
        if (c.value != 0xFFFFFFFF && !c.is_u16)
            PutU32(bytes, MLF_HEADER_SIZE + c.at, c.value);
        if (c.is_u16)
            std::memcpy(&bytes[MLF_HEADER_SIZE + c.at], &c.u16, 2);
        ExpectEmpty(*LoadBytes(bytes));
    }
}

TEST_F(MlfLoaderTest, EveryTruncationIsRefused) {
    for (const ModelListDescription& description : {StaticSquare(), MorphTriangle(), SkinnedPair(), TransformOnly()}) {
        const std::vector<uint8_t> good = BytesOf(description);
        // Covers each cut from an empty file to one that lacks just its last byte, so a read that
        // is not checked shows up wherever it stands in the body.
        for (size_t length = 0; length < good.size(); ++length) {
            std::vector<uint8_t> bytes(good.begin(), good.begin() + length);
            // Below four bytes there is no size field to patch. From there on the size is
            // corrected, because otherwise the header check would refuse the file before the body
            // is read.
            if (length >= 4)
                PutU32(bytes, 0, static_cast<uint32_t>(length)); // the size agrees, the body is short
            ExpectEmpty(*LoadBytes(bytes));
        }
    }
}

TEST_F(MlfLoaderTest, RegistryTriesLoadersInOrderOnce) {
    ModelLoaderRegistry* registry = ModelLoaderRegistry::Instance();
    // SetUp gives each test a fresh singleton list, so the count does not depend on the tests that
    // ran before.
    ASSERT_EQ(registry->m_loaders.size(), 1u);
    EXPECT_EQ(registry->m_extensions.at("mlf"), registry->m_loaders[0]);
    registry->Register("other", registry->m_loaders[0]); // listed already: nothing changes
    EXPECT_EQ(registry->m_loaders.size(), 1u);
    // The new extension is dropped as well: a loader that is already listed gets no second name.
    EXPECT_EQ(registry->m_extensions.count("other"), 0u);
}

// Noise over valid files of every kind: bytes flipped at every offset, the size in the header kept.
TEST_F(MlfLoaderTest, NoisyFilesNeverCrash) {
    // The fixed seed makes each run try the same bytes, so a failure can be repeated.
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    for (const ModelListDescription& description : {StaticSquare(), MorphTriangle(), SkinnedPair(), TransformOnly()}) {
        const std::vector<uint8_t> good = BytesOf(description);
        EXPECT_EQ(FuzzModelListReader(good.data(), good.size()), 0);
        // Starts behind the size field, since a wrong size would be refused at once and the rest
        // of the file never read.
        for (size_t at = 4; at < good.size(); ++at) {
            // Takes the upper bits of the generator, as the low bits of such a sequence repeat
            // after a few steps.
            for (uint8_t value : {uint8_t{0}, uint8_t{0xFF}, static_cast<uint8_t>(next() >> 16)}) {
                std::vector<uint8_t> bytes = good;
                bytes[at] = value;
                // Only the return value is checked, not an empty model: a byte may be set to the
                // value it already had, and that file is still valid.
                EXPECT_EQ(FuzzModelListReader(bytes.data(), bytes.size()), 0);
            }
        }
    }
}

} // namespace
