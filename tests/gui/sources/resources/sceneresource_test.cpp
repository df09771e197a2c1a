/*
 * Follows a scene from its XML list to sorted model records and shaders, then to model instances
 * registered with the gui, and through the compiled form and back. AddGroup creates the records;
 * GetScene loads the scene and makes one instance for each record, and ReleaseResource removes the
 * instances while the records stay for the next load. Names and Describe render a scene as text so
 * that two scenes can be compared across a restart. The later tests cover damaged or repeated
 * compiled data, models without a usable file, and the box that windows use for hits and text.
 */
#include "gui/include/sceneresource.h"

#include "engine/model/modelresource.h"
#include "engine/shaders/shaderdescriptor.h"
#include "engine/shaders/shaderhandle.h"
#include "gui/include/guieditbox.h"
#include "gui/include/guimenuitem.h"
#include "gui/include/guistatic.h"
#include "gui/sources/resources/scene_fixture.h"

#include <gtest/gtest.h>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

const char* const ROOM_LIST = R"(<list>
  <resource name="levels\room" type="scene">
    <models>
      <model name="item_key" order="2" speed="3">
        <state name="open" frames="1 5" loop="1"/>
        <state name="shut" frames="bad" speed="0.5"/>
      </model>
      <model name="lamp" order="0"/>
      <model name="a_b_c" order="1"/>
      <model name="lamp" order="9"/>
    </models>
    <shaders>
      <shader name="lamp" diffuse="pics\lamp" clamp="1"/>
      <shader name="a_b_c" diffuse="pics\lamp" sanim="SSAT_NET" swidth="2" sheight="2" sfcount="4" sspeed="1.5"/>
      <shader name="lamp" diffuse="ignored"/>
      <shader name="unused" diffuse="pics\unused"/>
    </shaders>
  </resource>
</list>)";

// Joins prefix, suffix and full name of each record in list order, so one comparison covers the
// sorting and the splitting of names.
std::string Names(const SceneResource& scene) {
    std::string names;
    for (const auto& record : scene.m_models)
        names += record->m_prefix + "|" + record->m_suffix + "|" + record->m_name + ";";
    return names;
}

std::string Qvsrf(const ShaderDescriptor* description) {
    // A record without a shader gets a marker of its own, which keeps it apart from a shader whose
    // description writes few bytes.
    if (!description)
        return "<none>";
    cMemoryStream out;
    description->Write(out);
    return std::string(out.GetData(), out.GetData() + out.GetSize());
}

} // namespace

class SceneResourceTest : public SceneTest {
protected:
    void WriteRoom() {
        WriteFile("data/levels/room.resource", ROOM_LIST);
        for (const char* model : {"item_key", "lamp", "a_b_c"})
            WriteSquare(std::string("data/levels/room/") + model + ".mlf");
    }
    // Records, states and shaders as text, for comparing two scenes.
    static std::string Describe(const SceneResource& scene) {
        // Comparing text instead of objects lets the result outlive the scene it came from, and a
        // mismatch shows in the test output.
        std::string text = Names(scene);
        for (const auto& record : scene.m_models) {
            text += record->m_name + " speed " + std::to_string(record->m_speed) + " order " +
                    std::to_string(record->m_order) + " shader " + Qvsrf(record->m_description.get()) + "\n";
            for (const SceneModelState& state : record->m_states)
                text += "  " + state.name + " " + std::to_string(state.first) + "-" + std::to_string(state.last) +
                        (state.loop ? " loop " : " once ") + std::to_string(state.speed) + "\n";
        }
        for (const auto& [key, entry] : scene.m_shaders)
            text += key + "=" + entry.name + " " + Qvsrf(entry.description.get()) + "\n";
        return text;
    }
};

TEST_F(SceneResourceTest, XmlDescriptionGivesSortedRecordsStatesAndShaders) {
    WriteRoom();
    m_manager->AddGroup("data");
    auto* scene = static_cast<SceneResource*>(SceneResource::Registry().at("levels\\room"));
    // The records are sorted by order: 0, 1, 2. A name is split at its first underscore, so a_b_c
    // gives "a" and "b_c", while lamp has an empty prefix. The second lamp, with order 9, repeats
    // a name and is dropped.
    EXPECT_EQ(Names(*scene), "|lamp|lamp;a|b_c|a_b_c;item|key|item_key;");
    const SceneModel& key = *scene->m_models[2];
    EXPECT_EQ(key.m_speed, 3.0f);
    ASSERT_EQ(key.m_states.size(), 2u);
    EXPECT_EQ(key.m_states[0].first, 1u);
    EXPECT_EQ(key.m_states[0].last, 5u);
    EXPECT_TRUE(key.m_states[0].loop);
    EXPECT_EQ(key.m_states[0].speed, 3.0f); // the model's speed
    EXPECT_EQ(key.m_states[1].first, 0u);   // unreadable frames
    EXPECT_EQ(key.m_states[1].last, 0u);
    EXPECT_EQ(key.m_states[1].speed, 0.5f);
    // A model that gives no speed gets 1.
    EXPECT_EQ(scene->m_models[0]->m_speed, 1.0f);
    EXPECT_EQ(key.m_description, nullptr);

    ASSERT_NE(scene->m_models[0]->m_description, nullptr);
    // The list describes the lamp shader twice; the first description stays, so the diffuse
    // texture is not "ignored".
    EXPECT_EQ(scene->m_models[0]->m_description->m_stages[0].m_diffuse, "pics\\lamp");
    // The record and the shader map point to the same description object, not to equal copies.
    EXPECT_EQ(scene->m_models[0]->m_description, scene->m_shaders.at("lamp").description);
    ASSERT_NE(scene->m_models[1]->m_description, nullptr);
    EXPECT_EQ(scene->m_models[1]->m_description->m_stages[0].m_frame_count, 4u);
    // lamp, a_b_c and unused remain: a shader that no model uses is kept as well.
    EXPECT_EQ(scene->m_shaders.size(), 3u);
}

TEST_F(SceneResourceTest, LoadCreatesHiddenRegisteredInstancesInOrder) {
    WriteRoom();
    m_manager->AddGroup("data");
    SceneResource* scene = m_manager->GetScene("levels\\room");
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->m_instances.size(), 3u);
    // Instances come in the order of the records, and their names carry the scene's name in front.
    // The index therefore matches between names, m_instances and m_models in the loop below.
    const char* names[] = {"levels\\room\\lamp", "levels\\room\\a_b_c", "levels\\room\\item_key"};
    for (size_t i = 0; i < 3; ++i) {
        ModelInstance* instance = scene->m_instances[i];
        EXPECT_EQ(gui->FindModelInstance(names[i]), instance) << names[i];
        EXPECT_FALSE(instance->IsVisible());
        ASSERT_NE(scene->m_models[i]->m_model, nullptr);
        EXPECT_EQ(std::string(scene->m_models[i]->m_model->GetName()), names[i]);
    }
    // Each instance owns its own shader; a model without a shader has none.
    EXPECT_NE(scene->m_instances[0]->m_shader.m_handle.m_shader, nullptr);
    EXPECT_EQ(scene->m_instances[0]->m_shader.m_handle.m_resource, nullptr);
    EXPECT_EQ(scene->m_instances[2]->m_shader.m_handle.m_shader, nullptr);
    // "open" is a state from the list, so the player can find it by name once the instance has
    // been made.
    scene->m_instances[2]->m_player.SetAnimation("open");
    EXPECT_EQ(scene->m_instances[2]->m_player.m_name, "open");

    ReleaseResource(scene);
    EXPECT_TRUE(scene->m_instances.empty());
    // Release has to take the instances out of the gui's lookup too, or it would still hand out
    // pointers to instances that are gone.
    EXPECT_EQ(gui->FindModelInstance(names[0]), nullptr);
    EXPECT_EQ(scene->m_models.size(), 3u);
    // Loaded again from the records that stayed.
    ASSERT_EQ(m_manager->GetScene("levels\\room"), scene);
    EXPECT_EQ(scene->m_instances.size(), 3u);
    ReleaseResource(scene);
}

TEST_F(SceneResourceTest, CompiledFormInAPackGivesTheSameScene) {
    WriteRoom();
    m_manager->AddGroup("data");
    auto* described = static_cast<SceneResource*>(SceneResource::Registry().at("levels\\room"));
    // Taken before the pack is opened, because the restart in ReopenAsPack ends the life of the
    // described scene.
    const std::string before = Describe(*described);

    ReopenAsPack();
    SceneResource* packed = m_manager->GetScene("levels\\room");
    ASSERT_NE(packed, nullptr);
    EXPECT_EQ(Describe(*packed), before);
    EXPECT_EQ(packed->m_instances.size(), 3u);
    EXPECT_NE(packed->m_instances[0]->m_shader.m_handle.m_shader, nullptr);
    ReleaseResource(packed);
}

// Every count and length is checked against the bytes left: cut or inflated data loads no records.
TEST_F(SceneResourceTest, DamagedCompiledFormLoadsNoRecords) {
    WriteRoom();
    m_manager->AddGroup("data");
    cMemoryStream good;
    static_cast<SceneResource*>(SceneResource::Registry().at("levels\\room"))->WriteCompiled(good);
    const std::string bytes(good.GetData(), good.GetData() + good.GetSize());

    std::vector<std::string> damaged;
    // The cuts fall inside the leading four-byte count, shortly after the first length field, in
    // the middle, and just before the final byte. The last one shows that records already read are
    // dropped again when the end is missing.
    for (size_t cut : {size_t(2), size_t(9), bytes.size() / 2, bytes.size() - 1})
        damaged.push_back(bytes.substr(0, cut));
    std::string huge_count = bytes;
    huge_count[0] = huge_count[1] = huge_count[2] = huge_count[3] = '\xff';
    damaged.push_back(huge_count);
    std::string huge_name = bytes;
    // The length after the count is raised to at least 0x7F7F7F, over eight million bytes, which
    // the data cannot supply.
    huge_name[4] = huge_name[5] = huge_name[6] = '\x7f';
    damaged.push_back(huge_name);

    for (const std::string& data : damaged) {
        // Each variant gets a fresh scene, so the empty lists below cannot be left over from an
        // earlier round.
        SceneResource scene("broken", cResourceSource());
        cMemoryStream in;
        in.Write(data.data(), static_cast<uint32_t>(data.size()));
        in.Seek(0, SEEK_ORIGIN_BEGIN);
        EXPECT_FALSE(scene.ReadCompiled(in)) << data.size();
        EXPECT_TRUE(scene.m_models.empty());
        EXPECT_TRUE(scene.m_shaders.empty());
    }
}

// Compiled data may repeat a record name: both records share one description, freed once.
TEST_F(SceneResourceTest, DuplicateCompiledRecordsShareTheirDescription) {
    SceneResource source("dup", cResourceSource());
    // The records are put together by hand because the XML reader drops a repeated model name and
    // could not produce this case.
    for (int i = 0; i < 2; ++i) {
        auto record = std::make_unique<SceneModel>();
        record->SetName("lamp");
        source.m_models.push_back(std::move(record));
    }
    // One entry in the shader map serves both records; the binding is by name when the data is
    // read back.
    source.m_shaders["lamp"] = SceneShader{"lamp", std::make_shared<ShaderDescriptor>("pics\\lamp", "", false)};
    cMemoryStream data;
    source.WriteCompiled(data);
    data.Seek(0, SEEK_ORIGIN_BEGIN);

    SceneResource scene("dup", cResourceSource());
    ASSERT_TRUE(scene.ReadCompiled(data));
    ASSERT_EQ(scene.m_models.size(), 2u);
    EXPECT_EQ(scene.m_models[0]->m_description, scene.m_models[1]->m_description);
    // Needed beside the comparison above, which two null descriptions would pass as well.
    EXPECT_NE(scene.m_models[0]->m_description, nullptr);
}

TEST_F(SceneResourceTest, MissingModelGivesAnInstanceThatDrawsNothing) {
    WriteFile(
        "data/levels/empty.resource",
        R"(<list><resource name="levels\empty" type="scene"><models><model name="ghost"/></models></resource></list>)");
    m_manager->AddGroup("data");
    SceneResource* scene = m_manager->GetScene("levels\\empty");
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->m_instances.size(), 1u);
    EXPECT_EQ(scene->m_models[0]->m_model, nullptr);
    // The record has no model, yet the instance exists and stays in the list, so updating it has
    // to work without one.
    scene->m_instances[0]->Update(true);
    ReleaseResource(scene);
}

// A form model without an animation track is a static mesh: its instance takes the box of its vertices,
// so that windows showing it are hit inside it only and place their text on it.
TEST_F(SceneResourceTest, StaticModelsGiveTheirInstancesTheBoxOfTheirVertices) {
    WriteRoom();
    m_manager->AddGroup("data");
    SceneResource* scene = m_manager->GetScene("levels\\room");
    ASSERT_NE(scene, nullptr);
    const BoundingBox& box = scene->m_instances[0]->m_bounds; // "lamp", the static square
    EXPECT_EQ(box.m_local_min, cVector3(0, 0, 0));
    EXPECT_EQ(box.m_local_max, cVector3(1, 1, 0));

    auto* edit = new GUIEditBox("edit", user);
    auto* item = new GUIMenuItem("item", user);
    // The two windows take different models of the scene, so each shows an instance of its own and
    // neither moves the other's.
    edit->SetProperty("model", "levels\\room\\lamp");
    item->SetProperty("model", "levels\\room\\a_b_c");
    for (GUIWindow* window : {static_cast<GUIWindow*>(edit), static_cast<GUIWindow*>(item)})
        window->SetSize(cVector3(200, 100, 1));
    // The unit square is stretched to 200 by 100 and moved to (100, 100), so it covers 100 to 300
    // across and 100 to 200 down. The point (150, 150) lies inside and (50, 50) outside.
    edit->m_local = cMatrix4::Translation(cVector3(100, 100, 0));
    Place();
    root->ProcessInput(cVector3(150, 150, 0), false);
    EXPECT_TRUE(edit->m_hover);
    root->ProcessInput(cVector3(50, 50, 0), false);
    EXPECT_FALSE(edit->m_hover) << "hit inside its box only";
    const cMatrix4& text = edit->m_text_static->m_local;
    // Row 3 of the matrix holds the translation: the box starts at 100 and the text is set in by
    // 1, which gives 101. The menu item was not moved, so its text starts at 0.
    EXPECT_FLOAT_EQ(text.At(3, 0), 101.0f) << "the text sits on the box, one unit in";
    EXPECT_FLOAT_EQ(text.At(3, 1), 101.0f);
    const cMatrix4& item_text = item->m_text_model->m_instance->m_world;
    EXPECT_FLOAT_EQ(item_text.At(3, 0), 0.0f) << "the item's text starts at its box";
    EXPECT_FLOAT_EQ(item_text.At(3, 1), 0.0f);
    // The windows go before the scene, because releasing the scene removes the instances they
    // show.
    delete edit;
    delete item;
    ReleaseResource(scene);
}

TEST_F(SceneResourceTest, AModelWithoutAnyBoxIsNamedOnce) {
    WriteFile(
        "data/levels/broken.resource",
        R"(<list><resource name="levels\broken" type="scene"><models><model name="flat"/></models></resource></list>)");
    // The file exists but cannot be read as a model list, so the model ends up without a box to
    // give its instance.
    WriteFile("data/levels/broken/flat.mlf", "not a model list");
    m_manager->AddGroup("data");
    CaptureStderr();
    // The scene is released and loaded again, so the message has a second chance to appear; it
    // must be remembered across loads.
    for (int load = 0; load < 2; ++load) {
        SceneResource* scene = m_manager->GetScene("levels\\broken");
        ASSERT_NE(scene, nullptr);
        ReleaseResource(scene);
    }
    const std::string log = GetCapturedStderr();
    const std::string entry = "model levels\\broken\\flat has no box";
    const size_t first = log.find(entry);
    EXPECT_NE(first, std::string::npos) << log;
    // The search goes on one character after the first hit, so it finds a second entry and not the
    // same one again.
    EXPECT_EQ(log.find(entry, first + 1), std::string::npos) << "named once";
}

// The fuzzers' seed is a whole scene: two records, one shader bound to its record.
TEST_F(SceneResourceTest, FuzzSeedIsAWholeScene) {
    const std::string seed = ReadWholeFile(std::string(QV_SOURCE_DIR) + "/fuzz/corpus/scene/two_models");
    cMemoryStream in;
    in.Write(seed.data(), static_cast<uint32_t>(seed.size()));
    in.Seek(0, SEEK_ORIGIN_BEGIN);
    SceneResource scene("seed", cResourceSource());
    ASSERT_TRUE(scene.ReadCompiled(in));
    // The records keep the order in which the seed stores them, with the shader bound to the first
    // one.
    EXPECT_EQ(Names(scene), "item|key|item_key;|lamp|lamp;");
    EXPECT_NE(scene.m_models[0]->m_description, nullptr);
    EXPECT_EQ(scene.m_models[1]->m_description, nullptr);
}
