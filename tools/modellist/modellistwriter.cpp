/*
 * Encodes a ModelListDescription as a binary model list. WriteModelList first lets Consistent
 * compare the array sizes with the flags and counts, then writes the blocks into a memory stream,
 * and only then sends header and body to the target, since the header starts with the total size.
 * MeshVertexCount supplies the vertex count both to the check and to the mesh block, so the two
 * agree. WriteModelListFile wraps this for a path on disk.
 */
#include "tools/modellist/modellistwriter.h"

#include "engine/core/files/memorystream.h"
#include "engine/core/files/serialize.h"
#include "engine/model/mlfloader.h"
#include "engine/model/model.h"
#include "tools/toolio/toolio.h"

#include <cstdio>

namespace {

// Writes fields one after another and gathers their success in one flag, so the caller can test Ok
// once after a long run of calls.
class Writer {
public:
    explicit Writer(cStream& out) : m_out(out) {}
    bool Ok() const { return m_ok; }
    // The write stands before m_ok in the condition, so it is still attempted after an earlier
    // failure, while the flag stays false.
    void U8(uint8_t v) { m_ok = WriteBytes(&v, 1, m_out) && m_ok; }
    void U16(uint16_t v) {
        // Low byte first whatever the machine's own order: 0x1234 becomes 34 12.
        const uint8_t bytes[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
        m_ok = WriteBytes(bytes, 2, m_out) && m_ok;
    }
    void U32(uint32_t v) { m_ok = WriteU32(v, m_out) && m_ok; }
    void F32(float v) { m_ok = WriteF32(v, m_out) && m_ok; }
    void Vec3(const cVector3& v) {
        F32(v.x);
        F32(v.y);
        F32(v.z);
    }
    void Vec4(const cVector4& v) {
        F32(v.x);
        F32(v.y);
        F32(v.z);
        F32(v.w);
    }
    void String(const std::string& s) { m_ok = WriteString(s, m_out) && m_ok; }
    void Box(const MlfBox& box) {
        Vec3(box.minimum);
        Vec3(box.maximum);
    }
    void Vertex(const MorphVertex& v) {
        F32(v.u);
        F32(v.v);
        Vec3(v.normal);
        Vec3(v.position);
    }

private:
    cStream& m_out;
    bool m_ok = true;
};

bool Animated(uint32_t flags) {
    return (flags & MODEL_ANIMATED_MASK) != 0;
}

// The arrays the flags call for have the sizes the counts give.
bool Consistent(const ModelListDescription& m) {
    // A flags word of 0 selects its blocks as MODEL_BUFFER_USAGE does. WriteModelList makes the
    // same substitution, and both must stay alike.
    const uint32_t flags = m.flags == 0 ? MODEL_BUFFER_USAGE : m.flags;
    // The counts are held in 64 bits so that the products below do not wrap.
    const uint64_t frames = Animated(flags) ? m.frame_count : 1;
    const uint64_t vertices = MeshVertexCount(m);
    // Counts must fit their 16-bit fields.
    if (m.bones.size() > 0xFFFF)
        return false;
    // One key per bone and frame: 2 bones over 3 frames need 6 keys.
    if ((flags & MODEL_SKINNED) && m.bone_keys.size() != m.bones.size() * frames)
        return false;
    for (const MlfSkinVertex& v : m.skin_vertices)
        if (v.weights.size() > 0xFFFF)
            return false;
    // With a vertex count of 0, a single index is enough to fail.
    for (uint16_t index : m.indices)
        if (index >= vertices)
            return false;
    // A morph mesh has bounds for each frame, other meshes have one box, and transform data has
    // none.
    const uint64_t boxes = (flags & MODEL_TRANSFORM) ? 0 : (flags & MODEL_MORPH) ? frames : 1;
    if (m.boxes.size() != boxes)
        return false;
    // The first matching flag decides which array holds the vertex data. WriteModelList tests the
    // flags in the same order, so the array checked here is the one written.
    if (flags & MODEL_STATIC)
        return m.vertices.size() == vertices;
    if (flags & MODEL_MORPH)
        return m.vertices.size() == vertices * frames;
    if (flags & MODEL_SKINNED)
        return m.skin_vertices.size() == vertices;
    if (flags & MODEL_TRANSFORM)
        return m.transform_keys.size() == frames;
    return true;
}

} // namespace

// An explicit count wins over the arrays. Otherwise the count comes from the array that the first
// set flag names, or is 0 if none of the three is set.
uint32_t MeshVertexCount(const ModelListDescription& m) {
    if (m.vertex_count != 0)
        return m.vertex_count;
    if (m.flags & MODEL_STATIC)
        return static_cast<uint32_t>(m.vertices.size());
    // The frame count is tested to avoid dividing by zero. The division rounds down: 13 vertices
    // over 3 frames give 4, and Consistent then refuses them because 4 * 3 is not 13.
    if (m.flags & MODEL_MORPH)
        return m.frame_count ? static_cast<uint32_t>(m.vertices.size() / m.frame_count) : 0;
    if (m.flags & MODEL_SKINNED)
        return static_cast<uint32_t>(m.skin_vertices.size());
    return 0;
}

bool WriteModelList(const ModelListDescription& m, cStream& out) {
    if (!Consistent(m))
        return false;
    cMemoryStream body;
    Writer w(body);
    const uint32_t flags = m.flags == 0 ? MODEL_BUFFER_USAGE : m.flags;
    // The original word is stored, even when it is 0 and the blocks follow the substitute.
    w.U32(m.flags);
    if (Animated(flags)) {
        w.U32(m.frame_count);
        w.U32(m.base_frame);
        w.F32(m.frame_value);
    }
    if (flags & MODEL_SKINNED) {
        // Consistent has limited the bone count to 0xFFFF, so the cast loses nothing. The same
        // holds for the weight counts below.
        w.U16(static_cast<uint16_t>(m.bones.size()));
        for (const MlfBone& bone : m.bones) {
            w.U8(bone.skip_bounds);
            w.String(bone.name);
            w.Box(bone.box);
            w.U16(bone.value_a);
            w.U16(bone.value_b);
        }
        // The keys follow the whole bone list without a count of their own. Their number is the
        // bone count times the frame count.
        for (const BoneKey& key : m.bone_keys) {
            w.Vec3(key.translation);
            w.Vec4(key.rotation);
            w.Vec3(key.scale);
        }
    }
    if (!(flags & MODEL_TRANSFORM)) {
        // Both counts stand ahead of the index data.
        w.U32(static_cast<uint32_t>(m.indices.size()));
        w.U32(MeshVertexCount(m));
        for (uint16_t index : m.indices)
            w.U16(index);
    }
    if (flags & (MODEL_STATIC | MODEL_MORPH)) {
        for (const MorphVertex& v : m.vertices)
            w.Vertex(v);
    } else if (flags & MODEL_SKINNED) {
        for (const MlfSkinVertex& v : m.skin_vertices) {
            w.F32(v.u);
            w.F32(v.v);
            w.U16(static_cast<uint16_t>(v.weights.size()));
            for (const BoneWeight& weight : v.weights) {
                w.U16(weight.bone);
                w.F32(weight.weight);
                w.Vec3(weight.normal);
                w.Vec3(weight.position);
            }
        }
    } else if (flags & MODEL_TRANSFORM) {
        for (const TransformKey& key : m.transform_keys) {
            w.Vec3(key.scale);
            w.Vec4(key.rotation);
            w.Vec3(key.translation);
        }
    }
    if (!(flags & MODEL_TRANSFORM))
        for (const MlfBox& box : m.boxes)
            w.Box(box);
    // Nothing has gone to out yet, so a failure up to this point leaves it untouched.
    if (!w.Ok())
        return false;

    Writer header(out);
    // The size covers header and body together, which is why the body had to be finished first.
    header.U32(MLF_HEADER_SIZE + body.GetSize());
    for (char c : MLF_MAGIC)
        header.U8(static_cast<uint8_t>(c));
    header.U32(m.version);
    return header.Ok() && WriteBytes(body.GetData(), body.GetSize(), out);
}

// The bytes are complete in memory before the path is used, so a refused description never gets as
// far as the file. The message from toolio is dropped, and the caller learns only that it failed.
bool WriteModelListFile(const ModelListDescription& model, const std::string& path) {
    cMemoryStream bytes;
    if (!WriteModelList(model, bytes))
        return false;
    std::string error;
    return toolio::WriteOutputFile(path, std::string(bytes.GetData(), bytes.GetData() + bytes.GetSize()), error);
}
