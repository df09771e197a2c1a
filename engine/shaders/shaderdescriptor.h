// ShaderDescriptor: how the surface of a drawable is rendered: alpha blending with two blend codes, and
// up to two texture stages, each with a diffuse image, an optional opacity image merged into the
// texture's alpha, mip-mapping, wrap or clamp per axis, a 2D texture transform and a texture animation.
// Descriptions are read from QVSRF files (and written to them) or built from the attributes of a
// "shader" element of a resource list.
#pragma once

#include "engine/core/maths/color.h"
#include "engine/core/sharedptr.h"
#include "engine/texture/textureentry.h"

#include <cstdint>
#include <string>

class cStream;
class cXmlNode;

// Description flags.
constexpr uint32_t SHADER_FLAG_ALPHA_BLEND = 0x1;
// Stage flags.
constexpr uint32_t SHADER_STAGE_MIPMAP = 0x1;
constexpr uint32_t SHADER_STAGE_RANDOM_START = 0x2;
constexpr uint32_t SHADER_STAGE_NO_TEXTURE = 0x4;

// Stage animation types.
enum : uint32_t {
    SSAT_NONE = 0,
    SSAT_NET = 1,
    SSAT_SEQUENCE = 2,
    SSAT_ROTATORY_DIFFUSE_MAP = 3,
    SSAT_ROTATORY_OPACITY_MAP = 4,
    SSAT_ROTATORY_DIFFUSE_AND_OPACITY_MAPS = 5,
};

constexpr uint32_t SHADER_MAX_STAGES = 2;
constexpr uint32_t QVSRF_VERSION = 211;

class ShaderStage {
public:
    ShaderStage() = default;
    // Copies every field except the texture reference, which stays empty.
    ShaderStage(const ShaderStage& other);
    ShaderStage& operator=(const ShaderStage& other);
    bool IsRotatory() const {
        return m_animation_type >= SSAT_ROTATORY_DIFFUSE_MAP &&
               m_animation_type <= SSAT_ROTATORY_DIFFUSE_AND_OPACITY_MAPS;
    }

    uint32_t m_flags = 0;
    uint32_t m_animation_type = SSAT_NONE;
    uint32_t m_net_width = 0;  // net: columns of the frame grid; sequence: frame width in texels
    uint32_t m_net_height = 0; // net: rows; sequence: frame height in texels
    uint32_t m_frame_count = 0;
    float m_speed = 0.0f; // frames per second; sequence: seconds per pass
    std::string m_diffuse;
    std::string m_opacity;
    cSharedPtr<TextureEntry> m_texture; // filled when a Shader is built from the description
    uint32_t m_wrap_u = 0;              // 1 wrap, 0 clamp
    uint32_t m_wrap_v = 0;
    float m_scale_u = 1.0f;
    float m_scale_v = 1.0f;
    float m_offset_u = 0.0f;
    float m_offset_v = 0.0f;
    uint32_t m_frame_index = 0; // entry of the stage's texture list that is bound; not stored in files
};

class ShaderDescriptor {
public:
    ShaderDescriptor() = default;
    // Alpha blending (codes 4 and 5) and a mip-mapped stage exactly when there is an opacity image; a
    // plain stage only when there is a diffuse image.
    ShaderDescriptor(const std::string& diffuse, const std::string& opacity, bool clamp);
    // The same blending, and always one animated stage.
    ShaderDescriptor(bool mipmap, uint32_t animation_type, uint32_t net_width, uint32_t net_height,
                     uint32_t frame_count, float speed, const std::string& diffuse, const std::string& opacity,
                     bool clamp);
    // Copies everything except the stages' texture references.
    ShaderDescriptor(const ShaderDescriptor&) = default;
    ShaderDescriptor& operator=(const ShaderDescriptor&) = default;
    virtual ~ShaderDescriptor() = default;

    // The new stage's index; -1 (with an error entry) when both stages are used.
    int AddStage(uint32_t stage_flags, uint32_t animation_type, uint32_t net_width, uint32_t net_height,
                 uint32_t frame_count, float speed, const std::string& diffuse, const std::string& opacity, bool wrap);
    int AddPlainStage(uint32_t stage_flags, const std::string& diffuse, const std::string& opacity, bool wrap);

    // ORs bits into the flags.
    void SetFlags(uint32_t flags) { m_flags |= flags; }
    // Index 0 the source, 1 the destination blend code.
    void SetBlend(uint32_t index, uint32_t code);
    void SetColor(uint32_t index, const cColor& color);
    void SetParameter(uint32_t index, float value);

    // Replaces the description by the one a QVSRF stream holds; name serves the error entries. A stream
    // that fails a check leaves a description without stages and answers false.
    bool Read(cStream& stream, const std::string& name);
    // Writes the QVSRF form into a stream that starts empty; the stream is left just after the header.
    bool Write(cStream& stream) const;
    // The description of a "shader" element of a resource list, from its attributes.
    static ShaderDescriptor FromXml(const cXmlNode& element);

    uint32_t m_flags = 0;
    cColor m_colors[4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}}; // stored only
    float m_parameters[2] = {0.0f, 0.0f};                                          // stored only
    uint32_t m_source_blend = 0;
    uint32_t m_destination_blend = 0;
    uint32_t m_stage_count = 0;
    ShaderStage m_stages[SHADER_MAX_STAGES];

private:
    void SetBlending(const std::string& opacity);
};

// The animation type of its name ("SSAT_NET" ...); exact, 0 for any other text.
uint32_t ParseStageAnimationType(const std::string& text);
