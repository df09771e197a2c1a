/*
 * Takes shader resources through loading, release and loading again, with descriptions that come
 * from a list file, from a pack or from a loose file. A description from a list stays with the
 * resource when it is unloaded, while one read from data is dropped and read again. Each load
 * builds a shader from the description, and that shader looks up its stage pictures. The tests
 * write their files before AddGroup, which registers the resources found in the folder.
 */
#include "engine/shaders/shaderresource.h"

#include "engine/render/engine_resource_fixture.h"
#include "engine/shaders/shader.h"
#include "engine/shaders/shaderdescriptor.h"

#include <gtest/gtest.h>

namespace {

// Gives the written form as a string so two descriptions can be compared in one step. The length
// comes from the stream, so zero bytes inside do not cut it short.
std::string QvsrfOf(const ShaderDescriptor& description) {
    cMemoryStream out;
    description.Write(out);
    const uint8_t* bytes = out.GetData();
    return std::string(bytes, bytes + out.GetSize());
}

} // namespace

using ShaderResourceTest = EngineResourceTest;

TEST_F(ShaderResourceTest, ListDescriptionSurvivesUnloadAndBuildsANewShaderEachLoad) {
    WriteFile("data/wall.tga", TgaFile(4, 4));
    WriteFile("data/shaders.resource",
              "<list><resource name=\"fx\\wall\" type=\"shader\" diffuse=\"wall\" clamp=\"1\"/></list>");
    m_manager->AddGroup("data");
    ShaderResource* shader = m_manager->GetShader("fx\\wall");
    ASSERT_NE(shader, nullptr);
    EXPECT_TRUE(shader->m_described_in_xml);
    ASSERT_NE(shader->m_shader, nullptr);
    const ShaderDescriptor* description = shader->m_descriptor;
    ASSERT_NE(description, nullptr);
    ASSERT_EQ(description->m_stage_count, 1u);
    EXPECT_EQ(description->m_stages[0].m_diffuse, "wall");
    // The shader owns a copy, not the resource's description.
    EXPECT_NE(&shader->m_shader->GetDescriptor(), description);
    ASSERT_NE(shader->m_shader->GetTexture(0, 0), nullptr);
    // Gives back the only reference, which unloads the shader. The resource object itself stays
    // registered, so the pointer can still be read.
    ReleaseResource(shader);
    EXPECT_EQ(shader->m_shader, nullptr);
    EXPECT_EQ(shader->m_descriptor, description);

    // The second load finds the same object and builds from the description it kept.
    ShaderResource* again = m_manager->GetShader("fx\\wall");
    ASSERT_EQ(again, shader);
    ASSERT_NE(again->m_shader, nullptr);
    EXPECT_EQ(again->m_shader->GetDescriptor().m_stages[0].m_diffuse, "wall");
    {
        // The handle holds a second reference. The braces end it before the last release, so that
        // release is the one that unloads.
        const ShaderHandle handle = MakeShaderHandle(again);
        EXPECT_EQ(handle.m_shader, again->m_shader);
        EXPECT_EQ(again->GetCount(), 2);
    }
    ReleaseResource(again);
}

TEST_F(ShaderResourceTest, PackStoresTheQvsrfFormAndWritesItBackRaw) {
    WriteFile("data/wall.tga", TgaFile(4, 4));
    WriteFile("data/shaders.resource",
              "<list><resource name=\"fx\\wall\" type=\"shader\" diffuse=\"wall\" opacity=\"wall\"/></list>");
    m_manager->AddGroup("data");
    // Taken from the registry without loading the shader, since AddGroup has already read the
    // description. These bytes are what the pack is expected to hold.
    const std::string qvsrf =
        QvsrfOf(*static_cast<ShaderResource*>(ShaderResource::Registry().at("fx\\wall"))->m_descriptor);

    ReopenAsPack();
    ShaderResource* packed = m_manager->GetShader("fx\\wall");
    ASSERT_NE(packed, nullptr);
    EXPECT_FALSE(packed->m_described_in_xml);
    ASSERT_NE(packed->m_shader, nullptr);
    // Comparing the written bytes covers every stored field at once, including the blending that
    // the opacity picture turns on.
    EXPECT_EQ(QvsrfOf(*packed->m_descriptor), qvsrf);
    ASSERT_NE(packed->m_shader->GetTexture(0, 0), nullptr);
    ReleaseResource(packed);
    EXPECT_EQ(packed->m_descriptor, nullptr); // read from data: rebuilt at each load

    // Written from the pack every entry keeps its bytes, so the pack comes out the same.
    cMemoryStream again;
    ASSERT_TRUE(m_manager->WritePack("packed", again));
    const uint8_t* bytes = again.GetData();
    // Compares with the pack file that the reopening step made.
    EXPECT_EQ(std::string(bytes, bytes + again.GetSize()), ReadFile("packed"));
}

TEST_F(ShaderResourceTest, NoDataAndNoDescriptionBuildsNothing) {
    ShaderResource shader("loose", cResourceSource());
    EXPECT_FALSE(shader.Load());
    EXPECT_EQ(shader.m_shader, nullptr);

    // Six bytes are too short for even the size, magic and version, so reading the description
    // fails.
    WriteFile("data/broken", "QVSRF?");
    ShaderResource damaged("damaged", cResourceSource(ProgramPath(m_root / "data" / "broken")));
    // Loading still succeeds when data is there but damaged; the result is a description without
    // stages.
    EXPECT_TRUE(damaged.Load());
    ASSERT_NE(damaged.m_descriptor, nullptr);
    EXPECT_EQ(damaged.m_descriptor->m_stage_count, 0u);
}

// A stage picture that no texture resource has is an error entry naming the shader and the picture; a
// present picture gives none.
TEST_F(ShaderResourceTest, AMissingStagePictureIsAnErrorNamingTheShader) {
    WriteFile("data/wall.tga", TgaFile(4, 4));
    WriteFile("data/shaders.resource", "<list><resource name=\"fx\\good\" type=\"shader\" diffuse=\"wall\"/>"
                                       "<resource name=\"fx\\bad\" type=\"shader\" diffuse=\"wal\"/></list>");
    m_manager->AddGroup("data");
    const struct {
        const char* shader;
        bool reported;
    } cases[] = {{"fx\\good", false}, {"fx\\bad", true}};
    for (const auto& c : cases) {
        // The capture surrounds the load because that is when the stage pictures are looked up.
        testing::internal::CaptureStderr();
        ShaderResource* shader = m_manager->GetShader(c.shader);
        const std::string log = testing::internal::GetCapturedStderr();
        // A missing picture is reported but does not stop the shader from loading.
        ASSERT_NE(shader, nullptr);
        const std::string entry = std::string("Error: shader ") + c.shader + " names the picture ";
        // For the bad shader the comma closes the name, so an entry about "wall" would not match
        // "wal". For the good one the search leaves the picture out, so an entry about any picture
        // would fail the test.
        EXPECT_EQ(log.find(entry + (c.reported ? "wal," : "")) != std::string::npos, c.reported) << log;
        ReleaseResource(shader);
    }
}
