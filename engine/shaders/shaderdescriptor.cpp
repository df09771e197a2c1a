/*
 * Builds shader descriptions from arguments, XML attributes or a QVSRF stream, and writes them
 * back as QVSRF. Each of these routes adds its stages through AddStage, which enforces the stage
 * limit and sets the defaults. Read and Write mirror each other field by field, and the fields of
 * a stage record depend on its animation type, so a change to one side needs the same change on
 * the other. Copying a description copies its settings but leaves the texture references behind.
 */
#include "engine/shaders/shaderdescriptor.h"

#include "engine/core/files/pathinfo.h"
#include "engine/core/files/serialize.h"
#include "engine/core/log/logger.h"
#include "engine/core/stringutil.h"
#include "engine/core/xml/xmldocument.h"

#include <cstring>

namespace {

// Five characters without a terminating zero, so it is compared with memcmp and sizeof gives the
// exact length in the file.
constexpr char MAGIC[5] = {'Q', 'V', 'S', 'R', 'F'};
// A type-0 stage record: flags, type, two name lengths, wraps, scales and offsets.
constexpr uint32_t MIN_STAGE_SIZE = 40;

// Read and Write both ask this, so its answer is part of the file layout; an unknown non-zero type
// also carries a frame count and a speed.
bool HasFrameFields(uint32_t type) {
    return type != SSAT_NONE;
}
bool HasNetFields(uint32_t type) {
    return type == SSAT_NET || type == SSAT_SEQUENCE;
}

// The length is fixed at 4 + 5 + 4 = 13 bytes, which lets Write put a second header exactly over
// the first.
bool WriteHeader(uint32_t size, cStream& out) {
    return WriteU32(size, out) && WriteBytes(MAGIC, sizeof(MAGIC), out) && WriteU32(QVSRF_VERSION, out);
}

bool WriteColor(const cColor& c, cStream& out) {
    return WriteF32(c.r, out) && WriteF32(c.g, out) && WriteF32(c.b, out) && WriteF32(c.a, out);
}

bool ReadColor(cColor& c, cStream& in) {
    return ReadF32(c.r, in) && ReadF32(c.g, in) && ReadF32(c.b, in) && ReadF32(c.a, in);
}

// Read stores picture names without their extension, while FromXml takes the attribute text as it
// stands.
std::string WithoutExtension(const std::string& name) {
    return cPathInfo(name).m_path_no_ext;
}

// These six fields end every stage record, whatever its type, in the order Write puts them.
bool ReadTail(ShaderStage& stage, cStream& in) {
    return ReadU32(stage.m_wrap_u, in) && ReadU32(stage.m_wrap_v, in) && ReadF32(stage.m_scale_u, in) &&
           ReadF32(stage.m_scale_v, in) && ReadF32(stage.m_offset_u, in) && ReadF32(stage.m_offset_v, in);
}

} // namespace

ShaderStage::ShaderStage(const ShaderStage& other) {
    *this = other;
}

// Fields are copied by hand, and the copy constructor relies on this too: a field added to the
// class but not here is lost in every copy.
ShaderStage& ShaderStage::operator=(const ShaderStage& other) {
    // Without this test, assigning a stage to itself would drop its texture reference at the Reset
    // below.
    if (this == &other)
        return *this;
    m_flags = other.m_flags;
    m_animation_type = other.m_animation_type;
    m_net_width = other.m_net_width;
    m_net_height = other.m_net_height;
    m_frame_count = other.m_frame_count;
    m_speed = other.m_speed;
    m_diffuse = other.m_diffuse;
    m_opacity = other.m_opacity;
    m_texture.Reset();
    m_wrap_u = other.m_wrap_u;
    m_wrap_v = other.m_wrap_v;
    m_scale_u = other.m_scale_u;
    m_scale_v = other.m_scale_v;
    m_offset_u = other.m_offset_u;
    m_offset_v = other.m_offset_v;
    m_frame_index = other.m_frame_index;
    return *this;
}

// Overwrites all the description flags, not just the blend bit, so other flags have to be set
// afterwards.
void ShaderDescriptor::SetBlending(const std::string& opacity) {
    const bool blend = !opacity.empty();
    m_flags = blend ? SHADER_FLAG_ALPHA_BLEND : 0;
    m_source_blend = blend ? 4 : 0;
    m_destination_blend = blend ? 5 : 0;
}

ShaderDescriptor::ShaderDescriptor(const std::string& diffuse, const std::string& opacity, bool clamp) {
    // Has to come before AddStage, which receives m_flags as the stage flags: the alpha-blend bit
    // and the stage's mip-map bit are both 0x1, so an opacity image turns on mip-mapping as well.
    SetBlending(opacity);
    if (!diffuse.empty())
        AddStage(m_flags, SSAT_NONE, 1, 1, 1, 0.0f, diffuse, opacity, !clamp);
}

ShaderDescriptor::ShaderDescriptor(bool mipmap, uint32_t animation_type, uint32_t net_width, uint32_t net_height,
                                   uint32_t frame_count, float speed, const std::string& diffuse,
                                   const std::string& opacity, bool clamp) {
    SetBlending(opacity);
    // Unlike the plain constructor, this adds the stage even when diffuse is empty.
    AddStage(mipmap ? SHADER_STAGE_MIPMAP : 0, animation_type, net_width, net_height, frame_count, speed, diffuse,
             opacity, !clamp);
}

int ShaderDescriptor::AddStage(uint32_t stage_flags, uint32_t animation_type, uint32_t net_width, uint32_t net_height,
                               uint32_t frame_count, float speed, const std::string& diffuse,
                               const std::string& opacity, bool wrap) {
    if (m_stage_count >= SHADER_MAX_STAGES) {
        QV_LOG_ERROR("Shader Stages: buffer is overflowed");
        return -1;
    }
    ShaderStage& stage = m_stages[m_stage_count];
    // Clears whatever the slot held before, including scale, offset, frame index and texture, none
    // of which are parameters here.
    stage = ShaderStage();
    stage.m_flags = stage_flags;
    stage.m_animation_type = animation_type;
    stage.m_net_width = net_width;
    stage.m_net_height = net_height;
    // A plain stage ends up with 0 frames although its callers pass 1, so a random start gives it
    // time 0.
    stage.m_frame_count = animation_type != SSAT_NONE ? frame_count : 0;
    stage.m_speed = speed;
    stage.m_diffuse = diffuse;
    stage.m_opacity = opacity;
    stage.m_wrap_u = stage.m_wrap_v = wrap ? 1 : 0;
    // Returns the index before the increment: the first stage gives 0 and leaves the count at 1.
    return static_cast<int>(m_stage_count++);
}

int ShaderDescriptor::AddPlainStage(uint32_t stage_flags, const std::string& diffuse, const std::string& opacity,
                                    bool wrap) {
    return AddStage(stage_flags, SSAT_NONE, 1, 1, 1, 0.0f, diffuse, opacity, wrap);
}

// Any index other than 0 or 1 is ignored; SetColor and SetParameter treat an index out of range
// the same way.
void ShaderDescriptor::SetBlend(uint32_t index, uint32_t code) {
    if (index == 0)
        m_source_blend = code;
    else if (index == 1)
        m_destination_blend = code;
}

void ShaderDescriptor::SetColor(uint32_t index, const cColor& color) {
    if (index < 4)
        m_colors[index] = color;
}

void ShaderDescriptor::SetParameter(uint32_t index, float value) {
    if (index < 2)
        m_parameters[index] = value;
}

bool ShaderDescriptor::Read(cStream& stream, const std::string& name) {
    *this = ShaderDescriptor();
    uint32_t size = 0;
    char magic[sizeof(MAGIC)] = {};
    uint32_t version = 0;
    const uint32_t stream_size = stream.GetSize();
    // The stored size counts the whole file, header included, so a truncated stream or one with
    // extra bytes at the end is rejected.
    if (!ReadU32(size, stream) || !ReadBytes(magic, sizeof(magic), stream) ||
        std::memcmp(magic, MAGIC, sizeof(MAGIC)) != 0 || size != stream_size) {
        QV_LOG_ERROR("Incorrect \"%s\" file format", name.c_str());
        return false;
    }
    if (!ReadU32(version, stream) || version != QVSRF_VERSION) {
        QV_LOG_ERROR("Incorrect \"%s\" version, current is %u", name.c_str(), QVSRF_VERSION);
        return false;
    }

    uint32_t count = 0;
    bool ok = ReadU32(m_flags, stream);
    for (cColor& color : m_colors)
        ok = ok && ReadColor(color, stream);
    ok = ok && ReadF32(m_parameters[0], stream) && ReadF32(m_parameters[1], stream) &&
         ReadU32(m_source_blend, stream) && ReadU32(m_destination_blend, stream) &&
         ReadCount(count, MIN_STAGE_SIZE, stream);
    m_stage_count = 0;
    for (uint32_t i = 0; ok && i < count; ++i) {
        // These defaults stand for fields that the record's type does not store: a type 0 stage
        // reads none of them and becomes a 1 by 1 net without speed.
        uint32_t flags = 0, type = 0, frame_count = 1, net_width = 1, net_height = 1;
        float speed = 0.0f;
        std::string diffuse, opacity;
        ok = ReadU32(flags, stream) && ReadU32(type, stream);
        if (ok && HasFrameFields(type))
            ok = ReadU32(frame_count, stream) && ReadF32(speed, stream);
        if (ok && HasNetFields(type))
            ok = ReadU32(net_width, stream) && ReadU32(net_height, stream);
        ok = ok && ReadString(diffuse, stream) && ReadString(opacity, stream);
        if (!ok)
            break;
        // The wrap argument is only a placeholder, as ReadTail overwrites both wrap fields from
        // the stream.
        const int index = AddStage(flags, type, net_width, net_height, frame_count, speed, WithoutExtension(diffuse),
                                   WithoutExtension(opacity), false);
        // A stage beyond the second is read past and dropped.
        ShaderStage dropped;
        ok = ReadTail(index >= 0 ? m_stages[index] : dropped, stream);
    }
    // A failure part way may already have added stages, so the partly filled description is thrown
    // away.
    if (!ok) {
        QV_LOG_ERROR("Incorrect \"%s\" file format", name.c_str());
        *this = ShaderDescriptor();
        return false;
    }
    return true;
}

bool ShaderDescriptor::Write(cStream& stream) const {
    // The size is not known yet; the 0 holds its place until the end.
    bool ok = WriteHeader(0, stream) && WriteU32(m_flags, stream);
    for (const cColor& color : m_colors)
        ok = ok && WriteColor(color, stream);
    ok = ok && WriteF32(m_parameters[0], stream) && WriteF32(m_parameters[1], stream) &&
         WriteU32(m_source_blend, stream) && WriteU32(m_destination_blend, stream) && WriteU32(m_stage_count, stream);
    for (uint32_t i = 0; ok && i < m_stage_count && i < SHADER_MAX_STAGES; ++i) {
        const ShaderStage& stage = m_stages[i];
        ok = WriteU32(stage.m_flags, stream) && WriteU32(stage.m_animation_type, stream);
        if (ok && HasFrameFields(stage.m_animation_type))
            ok = WriteU32(stage.m_frame_count, stream) && WriteF32(stage.m_speed, stream);
        if (ok && HasNetFields(stage.m_animation_type))
            ok = WriteU32(stage.m_net_width, stream) && WriteU32(stage.m_net_height, stream);
        ok = ok && WriteString(stage.m_diffuse, stream) && WriteString(stage.m_opacity, stream) &&
             WriteU32(stage.m_wrap_u, stream) && WriteU32(stage.m_wrap_v, stream) &&
             WriteF32(stage.m_scale_u, stream) && WriteF32(stage.m_scale_v, stream) &&
             WriteF32(stage.m_offset_u, stream) && WriteF32(stage.m_offset_v, stream);
    }
    // The position now equals the bytes written, since the stream started empty. Without stages
    // that is 13 for the header, 4 for the flags, 64 for the colors, 16 for parameters and blend
    // codes and 4 for the count: 101.
    const uint32_t size = stream.Seek(0, SEEK_ORIGIN_CURRENT);
    stream.Seek(0, SEEK_ORIGIN_BEGIN);
    // The header is written before ok is tested, so it is completed even after an earlier write
    // failed.
    return WriteHeader(size, stream) && ok;
}

ShaderDescriptor ShaderDescriptor::FromXml(const cXmlNode& element) {
    auto flag = [&](const char* name, bool fallback) {
        const cXmlNode* attribute = element.FindAttribute(name);
        return attribute ? StringToBool(attribute->m_value) : fallback;
    };
    // A missing attribute counts as 0, so a net animation without net_width or net_height has no
    // cells.
    auto integer = [&](const char* name) {
        return static_cast<uint32_t>(StringToInt(GetXmlAttribute(&element, name, "0")));
    };
    const bool mipmap = flag("mipmap", false);
    const std::string diffuse = GetXmlAttribute(&element, "diffuse", "");
    const std::string opacity = GetXmlAttribute(&element, "opacity", "");
    const bool clamp = flag("clamp", false);
    const bool random = flag("random", false);

    ShaderDescriptor description;
    // The presence of the attribute picks the constructor. Only the animated one takes the mipmap
    // attribute; otherwise mip-mapping follows from the opacity image. A name that is not
    // recognised still adds a stage, of type SSAT_NONE.
    if (const cXmlNode* animation = element.FindAttribute("animation")) {
        description = ShaderDescriptor(mipmap, ParseStageAnimationType(animation->m_value), integer("net_width"),
                                       integer("net_height"), integer("fcount"),
                                       GetXmlAttributeFloat(&element, "speed", 0.0f), diffuse, opacity, clamp);
    } else {
        description = ShaderDescriptor(diffuse, opacity, clamp);
    }
    // Happens without both an animation and a diffuse image; settings written to stage 0 would
    // then belong to no counted stage.
    if (description.m_stage_count == 0)
        return description;
    ShaderStage& stage = description.m_stages[0];
    if (random)
        stage.m_flags |= SHADER_STAGE_RANDOM_START;
    // Only the presence of the attribute matters, not its value; without it the per-axis wraps,
    // scale and offset are not read.
    if (element.FindAttribute("border")) {
        // Each axis falls back to the common clamp: clamp true with only clamp_v given as false
        // yields wrap 0 for u and 1 for v.
        stage.m_wrap_u = flag("clamp_u", clamp) ? 0 : 1;
        stage.m_wrap_v = flag("clamp_v", clamp) ? 0 : 1;
        const cVector2 scale = GetXmlAttributeVec2(&element, "texture_scale", cVector2(1.0f, 1.0f));
        const cVector2 offset = GetXmlAttributeVec2(&element, "texture_offset", cVector2(0.0f, 0.0f));
        stage.m_scale_u = scale.x;
        stage.m_scale_v = scale.y;
        stage.m_offset_u = offset.x;
        stage.m_offset_v = offset.y;
    }
    return description;
}

// The result is the position in the table plus one, so the table must keep the order of the enum:
// "SSAT_SEQUENCE" at position 1 gives 2.
uint32_t ParseStageAnimationType(const std::string& text) {
    static const char* const NAMES[] = {"SSAT_NET", "SSAT_SEQUENCE", "SSAT_ROTATORY_DIFFUSE_MAP",
                                        "SSAT_ROTATORY_OPACITY_MAP", "SSAT_ROTATORY_DIFFUSE_AND_OPACITY_MAPS"};
    for (uint32_t i = 0; i < 5; ++i)
        if (text == NAMES[i])
            return i + 1;
    return SSAT_NONE;
}
