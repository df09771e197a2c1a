/*
 * Checks how shaders turn a descriptor into cached textures and then into device state. Building a
 * shader takes over the descriptor and fills one texture list per stage, with one entry per frame;
 * Apply then picks entries from those lists by the descriptor it is given, which may be a changed
 * copy. The remaining tests cover the font shader, cloning, and the reference counts kept by
 * shader handles.
 */
#include "engine/shaders/shader.h"
#include "engine/shaders/shader_fixture.h"
#include "engine/shaders/shaderhandle.h"
#include "engine/texture/texture2d_d3d7.h"
#include "engine/texture/texturemanager.h"

#include <gtest/gtest.h>

namespace {

// Gives the surface expected on a stage, or null for a frame without texture, so it compares
// directly with Bound.
IDirectDrawSurface7* SurfaceOf(const TextureEntry* entry) {
    return entry ? static_cast<Texture2D_D3D7*>(entry->m_texture.Get())->m_pSurface : nullptr;
}

TEST_F(ShaderTest, TextureListsHoldOneCachedTexturePerFrame) {
    textures.Add("d", SolidImage(4, 4, 24, cColor(1, 0, 0, 1)));
    textures.Add("o", SolidImage(4, 4, 8, cColor(1, 1, 1, 1)));
    // Three frames of a rotating map show the same image, so all three slots must point to one
    // entry.
    auto* description = new ShaderDescriptor(false, SSAT_ROTATORY_DIFFUSE_MAP, 1, 1, 3, 1.0f, "d", "o", false);
    description->AddStage(SHADER_STAGE_NO_TEXTURE, SSAT_NONE, 1, 1, 1, 0.0f, "d", "", true);
    Shader shader(description);
    ASSERT_EQ(shader.m_texture_lists.size(), 2u);
    ASSERT_EQ(shader.m_texture_lists[0].size(), 3u);
    const TextureEntry* entry = shader.m_texture_lists[0][0];
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(shader.m_texture_lists[0][1], entry);
    EXPECT_EQ(shader.m_texture_lists[0][2], entry);
    EXPECT_EQ(shader.GetDescriptor().m_stages[0].m_texture.Get(), entry);
    // The texture is named by joining the diffuse and opacity names, here d and o.
    EXPECT_EQ(entry->m_texture->m_name, "do");
    EXPECT_FALSE(entry->m_texture->m_mipmapped);
    // The stage without texture fetches nothing.
    EXPECT_EQ(shader.m_texture_lists[1], std::vector<TextureEntry*>{nullptr});
    // Four list slots over two stages, but a single cached texture.
    EXPECT_EQ(graphics->m_texture_manager->m_entries.size(), 1u);
    // A second shader of the same images shares the texture.
    Shader again(new ShaderDescriptor("d", "o", false));
    EXPECT_NE(again.m_texture_lists[0][0], entry); // mip-mapped: another entry
    Shader same(new ShaderDescriptor(false, SSAT_NONE, 1, 1, 1, 0.0f, "d", "o", true));
    EXPECT_EQ(same.m_texture_lists[0][0], entry);
}

TEST_F(ShaderTest, AnAbsurdFrameCountDoesNotSizeTheTextureList) {
    // Four billion frames would need a list of many gigabytes; the length is capped instead.
    const Shader shader(new ShaderDescriptor(false, SSAT_ROTATORY_DIFFUSE_MAP, 1, 1, 4000000000u, 1.0f, "", "", false));
    EXPECT_EQ(shader.m_texture_lists[0].size(), SHADER_MAX_LIST_FRAMES);
}

TEST_F(ShaderTest, ApplySetsBlendingAndEveryStageAndUnbindsTheRest) {
    textures.Add("a", SolidImage(4, 4, 24, cColor(1, 0, 0, 1)));
    textures.Add("b", SolidImage(4, 4, 24, cColor(0, 1, 0, 1)));
    auto* description = new ShaderDescriptor("a", "b", false);
    description->AddStage(0, SSAT_NONE, 1, 1, 1, 0.0f, "b", "", false);
    description->m_stages[1].m_scale_u = 2.0f;
    description->m_stages[1].m_scale_v = 3.0f;
    description->m_stages[1].m_offset_u = 0.25f;
    description->m_stages[1].m_offset_v = -0.5f;
    Shader shader(description);
    // Something on a stage above the shader's.
    Texture2D_D3D7* other = static_cast<Texture2D_D3D7*>(shader.m_texture_lists[1][0]->m_texture.Get());
    // Bound directly to stage 3, past the two stages of the shader, so that Apply has something to
    // unbind.
    other->Set(3);
    ASSERT_NE(Bound(3), nullptr);

    shader.Apply(shader.GetDescriptor());
    EXPECT_EQ(RenderState(D3DRENDERSTATE_ALPHABLENDENABLE), 1u);
    // The opacity image b brings in the usual source alpha and inverse source alpha factors.
    EXPECT_EQ(RenderState(D3DRENDERSTATE_SRCBLEND), D3DBLEND_SRCALPHA);
    EXPECT_EQ(RenderState(D3DRENDERSTATE_DESTBLEND), D3DBLEND_INVSRCALPHA);
    EXPECT_EQ(Bound(0), SurfaceOf(shader.m_texture_lists[0][0]));
    EXPECT_EQ(Bound(1), SurfaceOf(shader.m_texture_lists[1][0]));
    EXPECT_EQ(Bound(3), nullptr);
    EXPECT_EQ(StageState(0, D3DTSS_MIPFILTER), D3DTFP_LINEAR); // mip-mapped stage
    EXPECT_EQ(StageState(1, D3DTSS_MIPFILTER), D3DTFP_NONE);
    EXPECT_EQ(StageState(1, D3DTSS_MINFILTER), D3DTFN_LINEAR);
    EXPECT_EQ(StageState(0, D3DTSS_ADDRESSU), D3DTADDRESS_WRAP);
    EXPECT_EQ(StageState(1, D3DTSS_ADDRESSV), D3DTADDRESS_CLAMP);
    D3DMATRIX m;
    // Scale sits on the diagonal. The offset belongs in the third row, not the fourth, because
    // two-dimensional texture coordinates are extended with a 1 in third place.
    m_device->GetTransform(static_cast<D3DTRANSFORMSTATETYPE>(D3DTRANSFORMSTATE_TEXTURE0 + 1), &m);
    EXPECT_EQ(m.m[0][0], 2.0f);
    EXPECT_EQ(m.m[1][1], 3.0f);
    EXPECT_EQ(m.m[2][0], 0.25f);
    EXPECT_EQ(m.m[2][1], -0.5f);
    EXPECT_EQ(m.m[3][0], 0.0f);

    // Without the blend flag only blending goes off; the factors stay.
    ShaderDescriptor plain = shader.GetDescriptor();
    plain.m_flags = 0;
    // Source blend 1 would give D3DBLEND_ONE if it were applied, so the unchanged factor below
    // proves that it was skipped.
    plain.m_source_blend = 1;
    shader.Apply(plain);
    EXPECT_EQ(RenderState(D3DRENDERSTATE_ALPHABLENDENABLE), 0u);
    EXPECT_EQ(RenderState(D3DRENDERSTATE_SRCBLEND), D3DBLEND_SRCALPHA);
}

TEST_F(ShaderTest, AStageWithoutTextureIsUnboundRatherThanKeepingTheLastOne) {
    textures.Add("a", SolidImage(4, 4, 24, cColor(1, 0, 0, 1)));
    Shader textured(new ShaderDescriptor("a", "", false));
    Shader empty(new ShaderDescriptor(false, SSAT_NET, 2, 2, 4, 1.0f, "", "", false));
    textured.Apply(textured.GetDescriptor());
    ASSERT_NE(Bound(0), nullptr);
    empty.Apply(empty.GetDescriptor());
    EXPECT_EQ(Bound(0), nullptr);
    // A frame index past the list also finds no texture.
    textured.Apply(textured.GetDescriptor());
    ShaderDescriptor far = textured.GetDescriptor();
    // The stage has one frame, so index 5 lies past its list; it has to be treated as no texture
    // and not read out of bounds.
    far.m_stages[0].m_frame_index = 5;
    textured.Apply(far);
    EXPECT_EQ(Bound(0), nullptr);
}

TEST_F(ShaderTest, TheFontShaderHasOneClampedStageWithoutMipMaps) {
    const Shader font("font", "font_a");
    const ShaderDescriptor& d = font.GetDescriptor();
    EXPECT_EQ(d.m_flags, SHADER_FLAG_ALPHA_BLEND);
    EXPECT_EQ(d.m_source_blend, 4u);
    EXPECT_EQ(d.m_destination_blend, 5u);
    ASSERT_EQ(d.m_stage_count, 1u);
    EXPECT_EQ(d.m_stages[0].m_flags, 0u);
    EXPECT_EQ(d.m_stages[0].m_wrap_u, 0u);
    // Empty names give a shader with no stage at all.
    EXPECT_EQ(Shader("", "").GetDescriptor().m_stage_count, 0u);
    // The clone belongs to the caller. It copies the image names but not the texture reference.
    const std::unique_ptr<ShaderDescriptor> clone(font.CloneDescriptor());
    EXPECT_EQ(clone->m_stages[0].m_diffuse, "font");
    EXPECT_TRUE(clone->m_stages[0].m_texture.IsEmpty());
}

TEST_F(ShaderTest, HandlesCountTheirResourceReferences) {
    FakeTextureResource* resource = textures.Add("shader", Image());
    cSharedPtr<Shader> owned(new Shader("", ""));
    // Lives on the stack, so the handles must never delete it; they count the resource instead.
    Shader resource_shader("", "");
    {
        ShaderHandle a(resource, &resource_shader);
        EXPECT_EQ(resource->GetCount(), 1);
        EXPECT_EQ(resource->m_loads, 1);
        ShaderHandle b(a);
        EXPECT_EQ(resource->GetCount(), 2);
        EXPECT_EQ(b.m_shader, &resource_shader);
        ShaderHandle c(owned);
        EXPECT_EQ(owned.GetCount(), 2);
        // Assignment lets go of the old target and takes the new one: the resource drops from 2 to
        // 1 and the shared shader rises from 2 to 3.
        b = c;
        EXPECT_EQ(resource->GetCount(), 1);
        EXPECT_EQ(b.m_shader, owned.Get());
        EXPECT_EQ(owned.GetCount(), 3);
        // Self-assignment must leave the count at 3.
        b = b;
        EXPECT_EQ(owned.GetCount(), 3);
    }
    // Leaving the block releases a from the resource, and b and c from the shared shader, which
    // returns to its one owner.
    EXPECT_EQ(resource->GetCount(), 0);
    EXPECT_EQ(owned.GetCount(), 1);
    // Without a resource the handle stays empty, even though a shader was passed.
    EXPECT_EQ(ShaderHandle(nullptr, &resource_shader).m_shader, nullptr);
}

} // namespace
