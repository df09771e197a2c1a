/*
 * Checks how particle files become hidden template systems and which shader each template draws
 * with. Files are written under a temporary data root, AddGroup registers them, and the first Get
 * call does the loading. A "particles" entry leads to a particle resource, which holds the
 * template, and gives it the shader of the entry's own name; a particle resource asked for
 * directly takes the common shader instead. Failed loads still return a resource object, so the
 * tests look at the pointer inside it. Each Get is paired with a ReleaseResource.
 */
#include "engine/particle/particleresource.h"

#include "engine/core/files/memorystream.h"
#include "engine/model/modelinstance.h"
#include "engine/particle/particlesystem.h"
#include "engine/render/engine_resource_fixture.h"
#include "engine/shaders/shaderresource.h"
#include "tools/particles/particlewriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

class ParticleResourceTest : public EngineResourceTest {
protected:
    // Writes the files the tests share, and is called before AddGroup. The name fx\sparks is given
    // to a shader and to a particles entry at once, so lookups must go by type as well as name,
    // while fx\lonely has neither a particle file nor a shader.
    void WriteSparks() {
        ParticleFileDescription file;
        file.parameters.pool_size = 16;
        file.parameters.emission_time = 2.0f;
        std::filesystem::create_directories(m_root / "data" / "fx");
        // ASSERT_TRUE needs a function returning void, since it leaves by a plain return; on
        // failure the files below are not written.
        ASSERT_TRUE(WriteParticleSystemFile(file, (m_root / "data" / "fx" / "sparks.psf").string()));
        WriteFile("data/wall.tga", TgaFile(4, 4));
        WriteFile("data/fx/list.resource", "<list>\n"
                                           "  <resource name=\"fx\\sparks\" type=\"shader\" diffuse=\"wall\"/>\n"
                                           "  <resource name=\"fx\\sparks\" type=\"particles\"/>\n"
                                           "  <resource name=\"fx\\lonely\" type=\"particles\"/>\n"
                                           "</list>");
    }
};

TEST_F(ParticleResourceTest, ParticlesBindTheShaderOfTheirNameToTheTemplate) {
    WriteSparks();
    m_manager->AddGroup("data");
    // The same checks run on the loose files first and then again after ReopenAsPack.
    for (int run = 0; run < 2; ++run) {
        ParticlesResource* particles = m_manager->GetParticles("fx\\sparks");
        ASSERT_NE(particles, nullptr) << run;
        ASSERT_NE(particles->m_particle, nullptr) << run;
        ParticleSystem* templ = particles->m_particle->m_template;
        ASSERT_NE(templ, nullptr);
        // 16 is the pool size set in WriteSparks, so a match shows that the file's contents
        // reached the template.
        EXPECT_EQ(templ->m_params.pool_size, 16u);
        ASSERT_NE(templ->GetInstance(), nullptr);
        // The template is only a source for copies and must not be drawn itself.
        EXPECT_FALSE(templ->GetInstance()->IsVisible());

        ShaderResource* shader = m_manager->GetShader("fx\\sparks");
        ASSERT_NE(shader, nullptr);
        EXPECT_EQ(templ->GetInstance()->m_shader.m_handle.m_shader, shader->m_shader);
        {
            // Copies made afterwards draw with it too.
            ParticleSystem copy(*templ);
            ASSERT_NE(copy.GetInstance(), nullptr);
            EXPECT_EQ(copy.GetInstance()->m_shader.m_handle.m_shader, shader->m_shader);
        }
        // The copy's block has closed by now, so no system made by this test still draws with the
        // shader when its reference is given back.
        ReleaseResource(shader);
        ReleaseResource(particles);
        // The resource object can still be read after its release; what it drops is the link to
        // the particle resource it had loaded.
        EXPECT_EQ(particles->m_particle, nullptr);
        if (run == 0)
            ReopenAsPack();
    }
}

TEST_F(ParticleResourceTest, MissingTemplateOrDataLoadsNothing) {
    WriteSparks();
    // This file exists but holds no bytes, unlike fx\lonely, which is listed without any file. The
    // first fails inside the particle resource, the second one level above it.
    WriteFile("data/fx/empty.psf", "");
    m_manager->AddGroup("data");
    ParticlesResource* lonely = m_manager->GetParticles("fx\\lonely");
    ASSERT_NE(lonely, nullptr);
    EXPECT_EQ(lonely->m_particle, nullptr);
    ReleaseResource(lonely);

    ParticleResource* empty = m_manager->GetParticle("fx\\empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->m_template, nullptr);
    ReleaseResource(empty);
}

// Without a "particles" resource a template takes the shader named "particle".
TEST_F(ParticleResourceTest, ADamagedFileIsReportedByItsResourceName) {
    WriteFile("data/fx/broken.psf", "not a particle system");
    m_manager->AddGroup("data");
    // Capturing starts after AddGroup, so the message has to come from GetParticle: the file is
    // parsed when it is first asked for.
    testing::internal::CaptureStderr();
    ParticleResource* broken = m_manager->GetParticle("fx\\broken");
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(broken, nullptr);
    EXPECT_NE(log.find("Incorrect \"fx\\broken\" file format"), std::string::npos) << log;
    ReleaseResource(broken);
}

TEST_F(ParticleResourceTest, TemplatesOtherwiseUseTheShaderNamedParticle) {
    WriteSparks();
    WriteFile("data/particle.resource", "<list><resource name=\"particle\" type=\"shader\" diffuse=\"wall\"/></list>");
    m_manager->AddGroup("data");
    // The list does contain a shader called fx\sparks, but it is bound through the "particles"
    // entry, and this call goes past that entry.
    ParticleResource* sparks = m_manager->GetParticle("fx\\sparks");
    ASSERT_NE(sparks, nullptr);
    ASSERT_NE(sparks->m_template, nullptr);
    ShaderResource* particle = m_manager->GetShader("particle");
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(sparks->m_template->GetInstance()->m_shader.m_handle.m_shader, particle->m_shader);
    ReleaseResource(particle);
    ReleaseResource(sparks);
}

// That shader is optional: a template without it draws untextured and nothing is logged, while a shader
// asked for by another name is still reported when it is missing.
TEST_F(ParticleResourceTest, MissingCommonShaderIsNotReported) {
    WriteSparks();
    m_manager->AddGroup("data");
    testing::internal::CaptureStderr();
    ParticleResource* sparks = m_manager->GetParticle("fx\\sparks");
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(sparks, nullptr);
    ASSERT_NE(sparks->m_template, nullptr);
    EXPECT_EQ(sparks->m_template->GetInstance()->m_shader.m_handle.m_shader, nullptr);
    EXPECT_EQ(log.find("not found"), std::string::npos) << log;
    ReleaseResource(sparks);

    // The earlier capture was closed by GetCapturedStderr; googletest allows one stderr capture at
    // a time.
    testing::internal::CaptureStderr();
    ParticleSystem named;
    std::ifstream file(m_root / "data" / "fx" / "sparks.psf", std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    cMemoryStream data;
    data.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // Writing leaves the position at the end, and Load reads from the current position.
    data.Seek(0, 0);
    // The second argument is the name of the shader to look up, so the same valid file now
    // produces the report.
    named.Load(data, "fx\\glow", nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Resource:fx\\glow not found"), std::string::npos);
}
