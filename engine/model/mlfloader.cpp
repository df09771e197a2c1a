/*
 * Parses a model list file from memory and fills a model with its tracks, buffers and bounds. Load
 * checks the header, then ReadBody reads the flags, frame block, skeleton, mesh, vertex data and
 * bounds in file order, as the flags require. Everything gathers in an MlfContent, and the model
 * is touched only after the whole body has been accepted. MlfReader keeps its first failure, so a
 * run of reads can be checked once at its end; record counts are checked against the bytes left
 * before storage is sized from them.
 */
#include "engine/model/mlfloader.h"

#include "engine/core/files/memorystream.h"
#include "engine/core/files/serialize.h"
#include "engine/core/log/logger.h"
#include "engine/model/colortrack.h"
#include "engine/model/model.h"
#include "engine/model/morphtrack.h"
#include "engine/model/skintrack.h"
#include "engine/model/transformtrack.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The little-endian float at bytes.
float DecodeF32(const uint8_t* bytes) {
    const uint32_t bits = DecodeU32(bytes);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

// A vertex record at bytes: u, v; normal; position.
inline MorphVertex DecodeVertex(const uint8_t* at) {
    MorphVertex v;
    v.u = DecodeF32(at);
    v.v = DecodeF32(at + 4);
    v.normal = {DecodeF32(at + 8), DecodeF32(at + 12), DecodeF32(at + 16)};
    v.position = {DecodeF32(at + 20), DecodeF32(at + 24), DecodeF32(at + 28)};
    return v;
}

#if defined(__SSE2__)
// The shuffles load file bytes directly as floats, which is right only where the machine shares
// the file's byte order.
constexpr bool SHUFFLED_DECODE = std::endian::native == std::endian::little;
// The vector stores write across member boundaries, so these offsets must hold. Reordering either
// struct has to stop the build here.
static_assert(sizeof(MorphVertex) == 32 && offsetof(MorphVertex, normal) == 12 && offsetof(MorphVertex, u) == 24);
static_assert(offsetof(Vertex, nx) == 12 && offsetof(Vertex, diffuse) == 24 && offsetof(Vertex, v) == 32);

// The two halves of a record (u v nx ny, nz x y z) reordered as x y z nx and ny nz u v.
inline void ShuffleRecord(const uint8_t* at, __m128& first, __m128& second) {
    const __m128 a = _mm_loadu_ps(reinterpret_cast<const float*>(at));
    const __m128 b = _mm_loadu_ps(reinterpret_cast<const float*>(at + 16));
    // The inner shuffle yields z z nx nx; the outer one takes x and y from b, then one z and one
    // nx.
    first = _mm_shuffle_ps(b, _mm_shuffle_ps(b, a, _MM_SHUFFLE(2, 2, 3, 3)), _MM_SHUFFLE(2, 0, 2, 1));
    // The inner shuffle yields ny ny nz nz; the outer one keeps one of each and appends u and v
    // from a.
    second = _mm_shuffle_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 3, 3)), a, _MM_SHUFFLE(1, 0, 2, 0));
}
#else
constexpr bool SHUFFLED_DECODE = false;
#endif

// Copies count little-endian indices from bytes to indices and returns the largest (0 for none), in one
// pass; sixteen at a time where SSE2 is there.
uint16_t CopyIndices(uint16_t* indices, const uint8_t* bytes, uint32_t count) {
    uint32_t i = 0;
    uint16_t largest = 0;
#if defined(__SSE2__)
    if constexpr (std::endian::native == std::endian::little) {
        // The unsigned maximum through the signed one, with the top bit flipped.
        const __m128i flip = _mm_set1_epi16(INT16_MIN);
        // A flipped zero, the smallest value in signed order, so the maximum starts at 0.
        __m128i lanes = flip, more_lanes = flip;
        for (; i + 16 <= count; i += 16) {
            // The indices can start at any byte offset in the file, hence the unaligned loads.
            const __m128i values = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 2 * i));
            const __m128i more = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 2 * i + 16));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(indices + i), values);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(indices + i + 8), more);
            // SSE2 compares 16-bit lanes only as signed. 0x9000 would lose to 0x7000, but flipped
            // they are 0x1000 and 0xF000, that is 4096 and -4096, and the order is right.
            lanes = _mm_max_epi16(lanes, _mm_xor_si128(values, flip));
            more_lanes = _mm_max_epi16(more_lanes, _mm_xor_si128(more, flip));
        }
        uint16_t lane[8];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lane), _mm_xor_si128(_mm_max_epi16(lanes, more_lanes), flip));
        for (const uint16_t value : lane)
            largest = std::max(largest, value);
    }
#endif
    // Takes what the blocks of sixteen left over, such as the last 4 of 20 indices, or all of them
    // without SSE2.
    for (; i < count; ++i) {
        indices[i] = static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
        largest = std::max(largest, indices[i]);
    }
    return largest;
}

// Little-endian reads from the file's bytes in memory that remember the first failure.
class MlfReader {
public:
    // Keeps pointers into the caller's bytes, which must outlive the reader.
    MlfReader(const uint8_t* data, uint32_t size) : m_at(data), m_end(data + size) {}

    bool Ok() const { return m_ok; }
    uint32_t BytesLeft() const { return static_cast<uint32_t>(m_end - m_at); }
    // Room for count records of size bytes each.
    bool Fits(uint64_t count, uint64_t size) {
        // Dividing avoids a product that could overflow: 7 bytes left hold 3 records of size 2, so
        // a count of 4 fails.
        if (m_ok && size != 0 && count > BytesLeft() / size)
            m_ok = false;
        return m_ok;
    }
    // The next count bytes, or null (and a failure) when fewer are left.
    const uint8_t* Take(uint32_t count) {
        // After one failure every later Take fails too, even one that would fit. The value readers
        // then return zeros or empty strings, so callers must look at Ok before relying on what
        // they read.
        if (!m_ok || count > BytesLeft()) {
            m_ok = false;
            return nullptr;
        }
        const uint8_t* at = m_at;
        m_at += count;
        return at;
    }
    uint8_t U8() {
        const uint8_t* at = Take(1);
        return at ? at[0] : 0;
    }
    uint16_t U16() {
        const uint8_t* at = Take(2);
        return at ? static_cast<uint16_t>(at[0] | at[1] << 8) : 0;
    }
    uint32_t U32() {
        const uint8_t* at = Take(4);
        return at ? DecodeU32(at) : 0;
    }
    float F32() {
        const uint32_t bits = U32();
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    }
    cVector3 Vec3() {
        // Declarators are evaluated left to right, which keeps the reads in file order.
        const float x = F32(), y = F32(), z = F32();
        return {x, y, z};
    }
    cVector4 Vec4() {
        const float x = F32(), y = F32(), z = F32(), w = F32();
        return {x, y, z, w};
    }
    std::string String() {
        const uint32_t length = U32();
        // Take checks the length before the string is built, so an oversized length allocates
        // nothing.
        const uint8_t* at = Take(length);
        return at ? std::string(reinterpret_cast<const char*>(at), length) : std::string();
    }
    BoundingBox Box() {
        // Read into locals first, because the evaluation order of function arguments is not fixed
        // and the two corners could be swapped.
        const cVector3 minimum = Vec3();
        const cVector3 maximum = Vec3();
        return BoundingBox::FromBounds(minimum, maximum);
    }
    // u, v; normal; position.
    MorphVertex Vertex() {
        const uint8_t* at = Take(MLF_VERTEX_SIZE);
        return at ? DecodeVertex(at) : MorphVertex{};
    }
    BoneKey BoneKeyRecord() {
        BoneKey key;
        // Bone keys start with the translation and end with the scale; transform keys are stored
        // the other way round.
        key.translation = Vec3();
        key.rotation = Vec4();
        key.scale = Vec3();
        return key;
    }
    TransformKey TransformKeyRecord() {
        TransformKey key;
        key.scale = Vec3();
        key.rotation = Vec4();
        key.translation = Vec3();
        return key;
    }

private:
    const uint8_t* m_at;
    const uint8_t* m_end;
    bool m_ok = true;
};

// Returns false so that a caller can log and fail in one expression, as in "in.Ok() ||
// Refuse(...)".
bool Refuse(const char* what) {
    QV_LOG_ERROR("Model list: %s", what);
    return false;
}

// What a file holds, built apart from the model so that a refused file changes nothing.
struct MlfContent {
    uint32_t flags = 0;
    // Stays 1 for a file without a frame block, so that sizes multiplied by the frame count still
    // hold.
    uint32_t frame_count = 1;
    uint32_t base_frame = 0;
    uint32_t index_count = 0;
    uint32_t vertex_count = 0;
    // Owns the tracks until Load releases them to the model; a refused file frees them here.
    std::vector<std::unique_ptr<AnimationTrack>> tracks;
    // This and the next two point into tracks without owning. CreateTracks sets at most one of
    // them.
    SkinTrack* skin = nullptr;
    MorphTrack* morph = nullptr;
    TransformTrack* transform = nullptr;
    IndexBufferHolderPtr index_buffer;
    VertexBufferHolderPtr vertex_buffer;
    BoundingBox bounds;
};

bool ReadSkeleton(MlfReader& in, MlfContent& c) {
    const uint16_t bone_count = in.U16();
    // Skip flag, empty name, box and the two u16 values.
    if (!in.Fits(bone_count, 1 + 4 + MLF_BOX_SIZE + 4))
        return Refuse("truncated skeleton");
    Skeleton& skeleton = c.skin->m_skeleton;
    skeleton.m_bone_count = bone_count;
    skeleton.m_bones.resize(bone_count);
    for (Bone& bone : skeleton.m_bones) {
        bone.skip_bounds = in.U8();
        bone.name = in.String();
        bone.box = in.Box();
        bone.value_a = in.U16();
        bone.value_b = in.U16();
    }
    // The product is formed in 64 bits: 30 bones over 100 frames need 3000 keys. The skeleton's
    // names have used up their bytes by now, so the check is against what is really left.
    if (!in.Fits(uint64_t{bone_count} * c.frame_count, MLF_KEY_SIZE))
        return Refuse("truncated bone keys");
    c.skin->m_keys.resize(static_cast<size_t>(bone_count) * c.frame_count);
    for (BoneKey& key : c.skin->m_keys)
        key = in.BoneKeyRecord();
    return in.Ok() || Refuse("truncated skeleton");
}

bool ReadMesh(MlfReader& in, MlfContent& c) {
    c.index_count = in.U32();
    c.vertex_count = in.U32();
    // Passing this also means that twice the index count fits in 32 bits, which the Take below
    // relies on.
    if (!in.Fits(c.index_count, 2))
        return Refuse("index count past the end of the file");
    // The vertices the file holds for the vertex count; a file that holds none still names them with
    // 16-bit indices.
    uint64_t vertex_bytes = 0;
    // The order of these cases follows ReadVertexData, where static data comes before the other
    // kinds. A morph mesh needs one vertex record per frame for each vertex.
    if (c.flags & MODEL_STATIC)
        vertex_bytes = MLF_VERTEX_SIZE;
    else if (c.flags & MODEL_MORPH)
        vertex_bytes = uint64_t{MLF_VERTEX_SIZE} * c.frame_count;
    else if (c.flags & MODEL_SKINNED)
        vertex_bytes = 10;
    // Checked before any buffer is created. 16-bit indices reach 0 to 65535, hence the limit of
    // 0x10000 vertices where the file holds no vertex data.
    if (vertex_bytes ? !in.Fits(c.vertex_count, vertex_bytes) : c.vertex_count > 0x10000)
        return Refuse("vertex count past the end of the file");
    const uint32_t usage = c.flags & MODEL_BUFFER_USAGE;
    c.index_buffer.Reset(new IndexBufferHolder(c.index_count, usage));
    // Every index is written below, straight into the buffer.
    auto* indices = static_cast<uint16_t*>(c.index_buffer->m_buffer->Overwrite(c.index_count));
    const uint8_t* bytes = in.Take(2 * c.index_count);
    // Decoded first, checked after: the largest index must name a vertex.
    uint16_t largest = 0;
    if (bytes && indices)
        largest = CopyIndices(indices, bytes, c.index_count);
    // Unlocked before the range check, so a refusal leaves no lock behind.
    c.index_buffer->m_buffer->Unlock();
    // With 4 vertices a largest index of 3 passes and 4 is refused. Without indices there is
    // nothing to check, even for zero vertices.
    if (c.index_count > 0 && largest >= c.vertex_count)
        return Refuse("index past the vertex count");
    return true;
}

bool ReadStaticVertices(MlfReader& in, MlfContent& c, Vertex* vertices) {
    if (!in.Fits(c.vertex_count, MLF_VERTEX_SIZE))
        return Refuse("vertex count past the end of the file");
    const uint8_t* bytes = in.Take(c.vertex_count * MLF_VERTEX_SIZE);
    // Each vertex whole, once: the buffer was grown without being written.
#if defined(__SSE2__)
    if (SHUFFLED_DECODE && bytes) {
        float colour;
        // The float only carries the colour's bits into a vector lane; no arithmetic is done on
        // it.
        std::memcpy(&colour, &VERTEX_DEFAULT_COLOR, 4);
        const __m128 colours = _mm_set1_ps(colour);
        for (uint32_t i = 0; i < c.vertex_count; ++i) {
            const uint8_t* at = bytes + size_t(i) * MLF_VERTEX_SIZE;
            __m128 first, second;
            ShuffleRecord(at, first, second);
            // ny nz u v -> ny nz colour u, then v.
            const __m128 tail = _mm_shuffle_ps(colours, second, _MM_SHUFFLE(2, 2, 0, 0));
            float* out = &vertices[i].x;
            _mm_storeu_ps(out, first);
            _mm_storeu_ps(out + 4, _mm_shuffle_ps(second, tail, _MM_SHUFFLE(2, 0, 1, 0)));
            // Stores v alone, at byte 32. A full four-lane store would run into the next vertex,
            // or past the buffer after the last one.
            _mm_store_ss(out + 8, _mm_shuffle_ps(second, second, _MM_SHUFFLE(3, 3, 3, 3)));
        }
        return true;
    }
#endif
    for (uint32_t i = 0; i < c.vertex_count; ++i) {
        const MorphVertex v = bytes ? DecodeVertex(bytes + size_t(i) * MLF_VERTEX_SIZE) : MorphVertex{};
        SetPositionNormal(vertices[i], v.position, v.normal);
        vertices[i].diffuse = VERTEX_DEFAULT_COLOR;
        vertices[i].u = v.u;
        vertices[i].v = v.v;
    }
    return true;
}

bool ReadMorphVertices(MlfReader& in, MlfContent& c) {
    // The check bounds the total byte count by what is left, so the 32-bit product passed to Take
    // below can't wrap.
    if (!in.Fits(uint64_t{c.vertex_count} * c.frame_count, MLF_VERTEX_SIZE))
        return Refuse("morph vertices past the end of the file");
    c.morph->m_vertex_count = c.vertex_count;
    const size_t count = static_cast<size_t>(c.vertex_count) * c.frame_count;
    const uint8_t* bytes = in.Take(static_cast<uint32_t>(count) * MLF_VERTEX_SIZE);
    auto& keys = c.morph->m_keys;
    keys.resize(count);
    MorphVertex* key = keys.data();
#if defined(__SSE2__)
    if (SHUFFLED_DECODE && bytes) {
        for (size_t i = 0; i < count; ++i) {
            __m128 first, second;
            ShuffleRecord(bytes + i * MLF_VERTEX_SIZE, first, second);
            // Eight floats are written from here on, through position, normal, u and v; the layout
            // asserted above makes them one run.
            float* out = &key[i].position.x;
            _mm_storeu_ps(out, first);
            _mm_storeu_ps(out + 4, second);
        }
        return true;
    }
#endif
    for (size_t i = 0; i < count; ++i)
        key[i] = bytes ? DecodeVertex(bytes + i * MLF_VERTEX_SIZE) : MorphVertex{};
    return true;
}

bool ReadSkinVertices(MlfReader& in, MlfContent& c, Vertex* vertices) {
    // u, v and a weight count at least.
    if (!in.Fits(c.vertex_count, 10))
        return Refuse("skin vertices past the end of the file");
    c.skin->m_weights.assign(c.vertex_count, VertexWeights{});
    // ReadSkeleton must have filled this in already.
    const uint32_t bone_count = c.skin->m_skeleton.m_bone_count;
    for (uint32_t i = 0; i < c.vertex_count; ++i) {
        vertices[i].u = in.F32();
        vertices[i].v = in.F32();
        VertexWeights& w = c.skin->m_weights[i];
        w.count = in.U16();
        // The weights sit in a fixed array of MAX_BONE_WEIGHTS, so the count is checked before the
        // loop writes to it.
        if (w.count > MAX_BONE_WEIGHTS)
            return Refuse("more than four weights on a vertex");
        if (!in.Fits(w.count, MLF_WEIGHT_SIZE))
            return Refuse("weights past the end of the file");
        for (uint16_t k = 0; k < w.count; ++k) {
            BoneWeight& weight = w.weights[k];
            weight.bone = in.U16();
            weight.weight = in.F32();
            // The file has the normal before the position, the reverse of the struct's order.
            weight.normal = in.Vec3();
            weight.position = in.Vec3();
            // Three bones allow indices 0 to 2. In a skeleton without bones, any weight refuses
            // the file.
            if (weight.bone >= bone_count)
                return Refuse("bone index past the bone count");
        }
    }
    return in.Ok() || Refuse("truncated skin vertices");
}

bool ReadTransformKeys(MlfReader& in, MlfContent& c) {
    // One key for each frame.
    if (!in.Fits(c.frame_count, MLF_KEY_SIZE))
        return Refuse("transform keys past the end of the file");
    c.transform->m_keys.resize(c.frame_count);
    for (TransformKey& key : c.transform->m_keys)
        key = in.TransformKeyRecord();
    return true;
}

bool ReadVertexData(MlfReader& in, MlfContent& c) {
    const uint32_t flags = c.flags;
    const bool has_mesh = !c.vertex_buffer.IsEmpty();
    // Morph vertices go into the track's keys rather than the vertex buffer. The track is null
    // when the skinned flag is set as well, since CreateTracks prefers skin.
    if (flags & MODEL_MORPH && !(flags & MODEL_STATIC))
        return c.morph ? ReadMorphVertices(in, c) : Refuse("morph vertices without a morph track");
    // With neither static nor skinned data, only transform keys can follow; other files have
    // nothing to read at this point.
    if (!(flags & (MODEL_STATIC | MODEL_SKINNED)))
        return (flags & MODEL_TRANSFORM) ? ReadTransformKeys(in, c) : true;
    // Happens when the transform flag, which suppresses the mesh, is combined with static or
    // skinned data.
    if (!has_mesh)
        return Refuse("vertex data without a mesh");
    VertexBuffer& buffer = *c.vertex_buffer->m_buffer;
    // A static mesh writes every byte of its vertices; a skinned one only their texture coordinates.
    auto* vertices = static_cast<Vertex*>((flags & MODEL_STATIC) ? buffer.Overwrite(c.vertex_count)
                                                                 : buffer.Lock(0, c.vertex_count));
    // The result is held rather than returned, so that Unlock also runs when the vertices are
    // refused.
    const bool ok = (flags & MODEL_STATIC) ? ReadStaticVertices(in, c, vertices) : ReadSkinVertices(in, c, vertices);
    buffer.Unlock();
    return ok;
}

bool ReadBounds(MlfReader& in, MlfContent& c) {
    if (c.flags & MODEL_MORPH) {
        if (!c.morph)
            return Refuse("morph boxes without a morph track");
        if (!in.Fits(c.frame_count, MLF_BOX_SIZE))
            return Refuse("morph boxes past the end of the file");
        c.morph->m_boxes.resize(c.frame_count);
        for (BoundingBox& box : c.morph->m_boxes)
            box = in.Box();
        // The model takes the box of its first morph frame. Index 0 exists because the frame count
        // is 1 by default and ReadBody refuses a count of 0.
        c.bounds = c.morph->m_boxes[0];
    } else {
        c.bounds = in.Box();
    }
    return in.Ok() || Refuse("truncated bounds");
}

void CreateTracks(MlfContent& c) {
    // Skin, morph and transform exclude each other in this order, whatever further flags are set.
    if (c.flags & MODEL_SKINNED) {
        c.skin = new SkinTrack();
        c.tracks.emplace_back(c.skin);
    } else if (c.flags & MODEL_MORPH) {
        c.morph = new MorphTrack();
        c.tracks.emplace_back(c.morph);
    } else if (c.flags & MODEL_TRANSFORM) {
        c.transform = new TransformTrack();
        c.tracks.emplace_back(c.transform);
    }
    // Colour stands outside that chain and can accompany any of the three or stand alone. No
    // colour keys are read for it.
    if (c.flags & MODEL_COLOR)
        c.tracks.emplace_back(new ColorTrack());
}

bool ReadBody(MlfReader& in, MlfContent& c) {
    c.flags = in.U32();
    // A file without flags gets the buffer usage bits, which ReadMesh and the vertex buffer below
    // take their usage from.
    if (c.flags == 0)
        c.flags = MODEL_BUFFER_USAGE;
    if (c.flags & MODEL_ANIMATED_MASK) {
        c.frame_count = in.U32();
        c.base_frame = in.U32();
        // The value is dropped, but it has to be read to reach the data behind it.
        in.F32();
        if (!in.Ok())
            return Refuse("truncated frame block");
        if (c.frame_count == 0)
            return Refuse("an animated model without frames");
    }
    // The tracks must exist before the readers below, which store their keys through the pointers
    // set here.
    CreateTracks(c);
    if ((c.flags & MODEL_SKINNED) && !ReadSkeleton(in, c))
        return false;
    const bool mesh = !(c.flags & MODEL_TRANSFORM);
    if (mesh) {
        if (!ReadMesh(in, c))
            return false;
        c.vertex_buffer.Reset(new VertexBufferHolder(c.vertex_count, c.flags & MODEL_BUFFER_USAGE));
        // Static vertices get their room from Overwrite in ReadVertexData. The other kinds are
        // sized here, before a skinned mesh is locked for its texture coordinates.
        if (!(c.flags & MODEL_STATIC))
            c.vertex_buffer->m_buffer->Resize(c.vertex_count);
    }
    if (!in.Ok())
        return Refuse("truncated mesh");
    if (!ReadVertexData(in, c))
        return false;
    if (mesh && !ReadBounds(in, c))
        return false;
    return in.Ok() || Refuse("truncated file");
}

} // namespace

bool MlfLoader::Load(Model& model, cStream& stream) {
    stream.Seek(0, SEEK_ORIGIN_BEGIN);
    // The whole file in memory, read in one call unless it is in memory already.
    const uint32_t file_size = stream.GetSize();
    std::vector<uint8_t> copy;
    const uint8_t* data = nullptr;
    uint32_t available = 0;
    // A memory stream is parsed in place, without a copy.
    if (auto* memory = dynamic_cast<cMemoryStream*>(&stream)) {
        data = memory->GetData();
        available = file_size;
        // Leaves the stream at its end, as a full read does on the other path.
        stream.Seek(0, SEEK_ORIGIN_END);
    } else {
        copy.resize(file_size);
        // A short read lowers the reader's limit, so parsing fails there instead of using unread
        // bytes.
        available = file_size ? stream.Read(copy.data(), file_size) : 0;
        data = copy.data();
    }
    MlfReader in(data, available);
    const uint32_t size = in.U32();
    const uint8_t* magic = in.Take(5);
    // A wrong magic returns false without logging, unlike the refusals below.
    if (!magic || std::memcmp(magic, MLF_MAGIC, 5) != 0)
        return false;
    const uint32_t version = in.U32();
    // The stored size counts the whole file, header included.
    if (!in.Ok() || size != file_size)
        return Refuse("the size in the header is not the file's size");
    if (version != MLF_VERSION)
        return Refuse("unknown version");

    // If ReadBody fails, this object goes out of scope with all it built, and the model keeps its
    // former state.
    MlfContent c;
    if (!ReadBody(in, c))
        return false;

    model.m_frame_count = c.frame_count;
    model.m_base_frame = c.base_frame;
    // Releasing hands the raw pointers over to the model's list, behind any tracks it holds
    // already.
    for (auto& track : c.tracks)
        model.m_tracks.push_back(track.release());
    // A transform model has no mesh, so the model's mesh members stay as they were.
    if (!(c.flags & MODEL_TRANSFORM)) {
        model.m_bounds = c.bounds;
        model.m_index_buffer = c.index_buffer;
        model.m_vertex_buffer = c.vertex_buffer;
        model.m_vertex_count = c.vertex_count;
        model.m_index_count = c.index_count;
    }
    model.m_flags = c.flags;
    model.m_strip = (c.flags & MODEL_TRIANGLE_LIST) ? 0 : 1;
    return true;
}
