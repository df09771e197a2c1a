/*
 * Checks the shader that a font resource makes from its texture setting, from loading through
 * release to its use by a text model. The fixture writes a resource list with one font and opens
 * it as a group; each test then fetches that font through the manager and gives its reference back
 * with ReleaseResource.
 */
#include "gui/include/guifontresource.h"

#include "engine/shaders/shader.h"
#include "gui/include/guifont.h"
#include "gui/include/guifontmodel.h"
#include "gui/sources/resources/scene_fixture.h"

#include <gtest/gtest.h>

namespace {

const char* const FONTS = R"(<resources>
  <resource name="fonts\main" type="font" diffuse="fonts\main_texture" size="32"/>
</resources>)";

} // namespace

class FontShaderTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The base SetUp has to run first, as it sets the content folder and m_manager. The list
        // must be on disk before AddGroup looks for it.
        WriteFile("data/fonts.resource", FONTS);
        m_manager->AddGroup("data");
    }
};

TEST_F(FontShaderTest, LoadMakesABlendingShaderOfTheFontTextureAndUnloadReleasesIt) {
    cGUIFontResource* font = m_manager->GetFont("fonts\\main");
    ASSERT_NE(font, nullptr);
    ASSERT_TRUE(font->m_shader);
    EXPECT_EQ(font->m_shader_pointer, font->m_shader.Get());
    const ShaderDescriptor& description = font->m_shader->GetDescriptor();
    EXPECT_TRUE(description.m_flags & SHADER_FLAG_ALPHA_BLEND);
    EXPECT_EQ(description.m_source_blend, 4u);
    EXPECT_EQ(description.m_destination_blend, 5u);
    ASSERT_EQ(description.m_stage_count, 1u);
    EXPECT_EQ(description.m_stages[0].m_diffuse, "fonts\\main_texture");

    ReleaseResource(font);
    EXPECT_FALSE(font->m_shader);
    EXPECT_EQ(font->m_shader_pointer, nullptr);
    EXPECT_EQ(font->m_size, 32.0f) << "the settings stay";
}

TEST_F(FontShaderTest, SetupTextBindsTheFontShaderToTheTextModel) {
    cGUIFontResource* resource = m_manager->GetFont("fonts\\main");
    ASSERT_NE(resource, nullptr);
    GUIFont font(resource);
    ReleaseResource(resource);
    GUIFontModel model;
    font.SetupText(cColor(1, 0, 0, 1), model);
    EXPECT_EQ(model.m_instance->m_shader.m_handle.m_shader, resource->m_shader_pointer);
    EXPECT_EQ(model.m_instance->m_colour, cColor(1, 0, 0, 1));

    // The same model is used again, so it still carries the shader of the first font. SetupText
    // has to replace that with null, not merely leave the shader alone.
    GUIFont bare(nullptr);
    bare.SetupText(cColor(1, 1, 1, 1), model);
    EXPECT_EQ(model.m_instance->m_shader.m_handle.m_shader, nullptr) << "a font without a resource binds none";
}
