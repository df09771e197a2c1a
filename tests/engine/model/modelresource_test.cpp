/*
 * Loads model lists through the resource manager and checks what comes out for good, cut short,
 * empty and garbled files. The fixture supplies a scratch folder and the manager; a test writes
 * its files under data, adds that group and asks for a model by a name without group or extension.
 * GetModel() returns an entry even when the data is refused, so failure shows in m_model and in
 * the log. Each entry obtained is released again.
 */
#include "engine/model/modelresource.h"

#include "engine/model/model_fixtures.h"
#include "engine/render/engine_resource_fixture.h"
#include "tools/modellist/modellistwriter.h"

#include <gtest/gtest.h>

using ModelResourceTest = EngineResourceTest;

TEST_F(ModelResourceTest, FolderAndPackGiveTheSameModel) {
    std::filesystem::create_directories(m_root / "data" / "room");
    ASSERT_TRUE(WriteModelListFile(StaticSquare(), (m_root / "data" / "room" / "lamp.mlf").string()));
    m_manager->AddGroup("data");
    // The first pass reads the loose file. ReopenAsPack() then switches the manager over, and the
    // second pass must meet the same expectations.
    for (int run = 0; run < 2; ++run) {
        ModelResource* model = m_manager->GetModel("room\\lamp");
        ASSERT_NE(model, nullptr) << run;
        ASSERT_NE(model->m_model, nullptr) << run;
        EXPECT_EQ(model->m_model->m_name, "room\\lamp");
        EXPECT_EQ(model->m_model->m_vertex_count, 4u);
        EXPECT_EQ(model->m_model->m_index_count, 6u);
        {
            const ModelHandle handle = MakeModelHandle(model);
            EXPECT_EQ(handle.Get(), model->m_model);
            // One count is from GetModel() and one from the handle. The handle gives its count
            // back at the end of the block, so the release below is the last one and unloads the
            // model, while the entry itself can still be read.
            EXPECT_EQ(model->GetCount(), 2);
        }
        ReleaseResource(model);
        EXPECT_EQ(model->m_model, nullptr);
        if (run == 0)
            ReopenAsPack();
    }
}

// A refused model list is an error entry naming the resource and its file.
TEST_F(ModelResourceTest, ARefusedModelListIsLoggedWithItsFile) {
    std::filesystem::create_directories(m_root / "data" / "room");
    const std::string path = (m_root / "data" / "room" / "lamp.mlf").string();
    ASSERT_TRUE(WriteModelListFile(StaticSquare(), path));
    // Read once while the file is intact, because each pass overwrites it with a shorter version:
    // eight bytes short, the first seven bytes only, and nothing at all.
    const std::string bytes = ReadWholeFile(path);
    for (const std::string& cut : {bytes.substr(0, bytes.size() - 8), bytes.substr(0, 7), std::string()}) {
        SCOPED_TRACE(cut.size());
        WriteWholeFile(path, cut);
        m_manager->AddGroup("data");
        // Only the load runs while the error stream is captured, so the text found must come from
        // it.
        testing::internal::CaptureStderr();
        ModelResource* model = m_manager->GetModel("room\\lamp");
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_NE(model, nullptr);
        EXPECT_NE(log.find("Model room\\lamp ("), std::string::npos) << log;
        EXPECT_NE(log.find("lamp.mlf): not a model list the program reads"), std::string::npos) << log;
        ReleaseResource(model);
    }
}

TEST_F(ModelResourceTest, MissingOrDamagedDataLoadsNoModel) {
    WriteFile("data/empty.mlf", "");
    WriteFile("data/broken.mlf", "QVMLF but not really");
    m_manager->AddGroup("data");
    ModelResource* empty = m_manager->GetModel("empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->m_model, nullptr);
    EXPECT_EQ(MakeModelHandle(empty).Get(), nullptr);
    ReleaseResource(empty);

    ModelResource* broken = m_manager->GetModel("broken");
    ASSERT_NE(broken, nullptr);
    // Either outcome is accepted, no model or one without vertices, as long as no geometry comes
    // from the garbled data.
    if (broken->m_model) {
        EXPECT_EQ(broken->m_model->m_vertex_count, 0u);
    }
    ReleaseResource(broken);
    EXPECT_EQ(MakeModelHandle(nullptr).Get(), nullptr);
}
