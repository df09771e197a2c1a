// The sample game's data as the content target built it beside the program, read through the program's
// own resource groups and readers on the recording device: every document parses, every name that one
// resource gives another resolves, both languages hold the same texts, and the location scripts name only
// objects, close-ups, dialogs and panel cards that their locations and the panel have.
#include "engine/core/files/fileutil.h"
#include "engine/core/resources/dataresource.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/core/stringutil.h"
#include "engine/core/xml/xmldocument.h"
#include "engine/core/xml/xmlresource.h"
#include "engine/model/model.h"
#include "engine/model/modelresource.h"
#include "engine/particle/particleresource.h"
#include "engine/shaders/shaderdescriptor.h"
#include "engine/shaders/shaderresource.h"
#include "engine/sound/soundresource.h"
#include "engine/texture/image.h"
#include "engine/texture/textureresource.h"
#include "game/Sources/location/locationnames.h"
#include "game/Sources/location/scriptcommanddata.h"
#include "gui/include/guifontdataresource.h"
#include "gui/include/guifontresource.h"
#include "gui/include/guiformresource.h"
#include "gui/include/guitextresource.h"
#include "gui/include/sceneresource.h"
#include "gui/sources/gui_fixture.h"
#include "test_support.h"
#include "tools/scriptc/scriptcompiler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

namespace {

// Each level's folder and the locations of its scripts: the room first, then its close-ups.
const std::pair<std::string, std::vector<std::string>> LEVELS[] = {{"location_1", {"location_1", "drawer"}},
                                                                   {"location_2", {"location_2"}},
                                                                   {"location_3", {"location_3", "painting_view"}}};

// The panel element that each card flies to or from.
const std::map<std::string, std::string> CARD_ELEMENTS = {{"add_map", "map"},
                                                          {"add_lens", "get_hint"},
                                                          {"add_hint", "hint_0"},
                                                          {"add_locket", "medalion_full"},
                                                          {"add_locket_half", "medalion_half"},
                                                          {"remove_locket_half", "medalion_half"},
                                                          {"add_lion_amulet", "amulet"},
                                                          {"remove_lion_amulet", "amulet"}};

// Fixture for tests that run against the built data. SetUp mounts the resource groups, which the
// tests then use in two ways: looking a name up in a type's Registry() only proves that the
// resource is listed, while the manager's Get calls hand over the resource itself so that its
// contents can be checked. Resources taken with Get are given back with ReleaseResource, except
// the XML documents, which Document keeps.
class SampleDataTest : public GUITest {
protected:
    void SetUp() override {
        GUITest::SetUp();
        // The groups below are named without a path, so the program's folder has to be the current
        // one before they are added. TearDown undoes this push.
        PushCurrentDir(ProgramPath(QV_BIN_DIR));
        // The sound type is registered before the groups are added; the tests later look sounds up
        // in its registry.
        cSoundResource::RegisterType();
        m_manager = cResourceManager::Instance();
        for (const char* group : {"data", "localization", "fsdata"})
            m_manager->AddGroup(group);
    }
    // Walks each script of a level and checks every name against the location it belongs to.
    void CheckScripts(const std::string& folder, const std::vector<std::string>& locations);
    void TearDown() override {
        // Undoes SetUp in reverse order: the directory was pushed after the base fixture was set
        // up, so it is popped before the base is torn down.
        PopCurrentDir();
        GUITest::TearDown();
    }

    // The root element of an XML resource, which stays loaded while the test runs.
    const cXmlNode& Document(const std::string& name) {
        cXmlResource* xml = m_manager->GetXml(name);
        EXPECT_NE(xml, nullptr) << name;
        // Static because the function returns a reference, which must outlive the call. When a
        // resource is missing the failure is already recorded, and the caller gets an element
        // without children, so its loops simply run zero times instead of meeting a null pointer.
        static const cXmlNode empty("");
        return xml ? xml->m_document.GetRoot() : empty;
    }

    // The object names (model suffixes, overlays left out) and the item objects of a scene.
    void SceneObjects(const std::string& scene_name, std::set<std::string>& objects, std::set<std::string>& items) {
        // Names are added to whatever both sets already hold, so a caller wanting one scene's
        // names passes fresh sets. If the scene is missing, the assertion ends only this helper:
        // the sets stay as they were and the caller carries on.
        SceneResource* scene = m_manager->GetScene(scene_name);
        ASSERT_NE(scene, nullptr) << scene_name;
        for (const auto& model : scene->m_models) {
            const std::string& name = model->m_suffix;
            // The length test keeps size() - 2 from wrapping around on short names and lets a bare
            // "_a" through as an ordinary object. For "lamp_a", six characters, the comparison
            // starts at 4, finds "_a" and skips the model.
            if (name.size() > 2 && name.compare(name.size() - 2, 2, "_a") == 0)
                continue;
            objects.insert(name);
            // An item lands in both sets, so a lookup among the objects finds items too.
            if (model->m_prefix == "i")
                items.insert(name);
        }
        ReleaseResource(scene);
    }

    cResourceManager* m_manager = nullptr;
};

// Looks only at direct children and returns the first one where both tag and name attribute match,
// or nullptr. The result points into the parent's document, so it is usable only as long as that
// document stays loaded.
const cXmlNode* ChildElement(const cXmlNode& parent, const std::string& tag, const std::string& name) {
    for (const cXmlNode* child = parent.GetFirstChild(); child; child = child->GetNext())
        if (child->m_name == tag && GetXmlAttribute(child, "name", "") == name)
            return child;
    return nullptr;
}

TEST_F(SampleDataTest, EveryDocumentParses) {
    // Without this check an empty registry would let the loop below pass without having looked at
    // anything.
    ASSERT_FALSE(cXmlResource::Registry().empty());
    for (const auto& [name, resource] : cXmlResource::Registry()) {
        SCOPED_TRACE(name);
        // A root with at least one child is the sign of a parsed document. The substitute that
        // Document returns for a missing resource has none, so that case fails here as well.
        EXPECT_NE(Document(name).GetFirstChild(), nullptr);
    }
    EXPECT_TRUE(cDataResource::Registry().count("levels\\location_1\\location_1")) << "the compiled script";
    EXPECT_TRUE(cDataResource::Registry().count("levels\\location_1\\drawer"));
}

TEST_F(SampleDataTest, ScenesAndFormsFindTheirModelsAndPictures) {
    std::vector<SceneResource*> scenes;
    // Scenes and forms go through the same checks, since both carry models and shaders. The cast
    // of the form entries holds only while cGUIFormResource derives from SceneResource.
    for (cResourceMap* registry : {&SceneResource::Registry(), &cGUIFormResource::Registry()})
        for (const auto& [name, resource] : *registry)
            scenes.push_back(static_cast<SceneResource*>(resource));
    // LEVELS alone names five locations, three rooms and two close-ups, so fewer entries than that
    // would mean the loop below leaves some out.
    ASSERT_GE(scenes.size(), 5u);
    for (SceneResource* scene : scenes) {
        SCOPED_TRACE(scene->GetName());
        ASSERT_FALSE(scene->m_models.empty());
        for (const auto& model : scene->m_models) {
            // A model file lies under its scene's own name: model "i_lamp" of scene
            // "levels\location_1\location_1" is looked up as
            // "levels\location_1\location_1\i_lamp". The full m_name is needed here, not the
            // suffix that SceneObjects collects.
            ModelResource* file = m_manager->GetModel(std::string(scene->GetName()) + "\\" + model->m_name);
            ASSERT_NE(file, nullptr) << model->m_name;
            EXPECT_NE(file->m_model, nullptr) << model->m_name;
            ReleaseResource(file);
        }
        for (const auto& [name, shader] : scene->m_shaders) {
            // Must come before the loop, which reads stage 0 without checking again. Only that
            // first stage's pictures are examined.
            ASSERT_GT(shader.description->m_stage_count, 0u) << name;
            for (const std::string& picture :
                 {shader.description->m_stages[0].m_diffuse, shader.description->m_stages[0].m_opacity}) {
                // A stage may leave out either picture, so an empty name is not an error.
                if (picture.empty())
                    continue;
                TextureResource* texture = m_manager->GetTexture(picture);
                ASSERT_NE(texture, nullptr) << picture;
                ASSERT_NE(texture->m_image, nullptr) << picture;
                EXPECT_FALSE(texture->m_image->IsEmpty()) << picture;
                // The texture manager asks for sides of powers of two and drops an opacity of another size.
                const auto power_of_two = [](uint32_t n) { return n != 0 && (n & (n - 1)) == 0; };
                // A power of two has a single bit set, so n & (n - 1) clears it to zero: 256 & 255
                // is 0, while 300 & 299 is 296. Zero would pass that test too and is excluded
                // separately. The two sides need not be equal.
                EXPECT_TRUE(power_of_two(texture->m_image->m_width) && power_of_two(texture->m_image->m_height))
                    << picture << ": " << texture->m_image->m_width << " x " << texture->m_image->m_height;
                ReleaseResource(texture);
            }
        }
    }
}

TEST_F(SampleDataTest, BothLanguagesHoldTheSameTexts) {
    cGUITextResource* english = m_manager->GetText("en");
    cGUITextResource* russian = m_manager->GetText("ru");
    ASSERT_NE(english, nullptr);
    ASSERT_NE(russian, nullptr);
    std::set<std::string> english_ids, russian_ids;
    for (const auto& [id, text] : english->m_texts)
        english_ids.insert(id);
    for (const auto& [id, text] : russian->m_texts) {
        russian_ids.insert(id);
        EXPECT_FALSE(text.empty()) << id;
    }
    // Comparing the whole sets catches an id missing from either language. It also means that the
    // ids listed below need looking up in the English set only.
    EXPECT_EQ(english_ids, russian_ids);
    for (const char* id : {"all_done", "ispy3", "ispy5", "ispy_begin", "journal_begin", "abort01", "abort05",
                           "exit_title", "exit_text_0", "exit_text_2"})
        EXPECT_TRUE(english_ids.count(id)) << id;
    ReleaseResource(english);
    ReleaseResource(russian);
}

TEST_F(SampleDataTest, StartUpSpeakersCharactersEffectsAndLevelsResolve) {
    const cXmlNode& init = Document("game_init\\game_init");
    for (const char* language : {"en", "ru"}) {
        SCOPED_TRACE(language);
        const cXmlNode* block = ChildElement(init, "lang", language);
        ASSERT_NE(block, nullptr);
        std::set<int> ids;
        for (const cXmlNode* select = block->GetFirstChild(); select; select = select->GetNext()) {
            // A missing id reads as -1, which cannot stand in for one of the ids required below.
            ids.insert(StringToInt(GetXmlAttribute(select, "id", "-1")));
            cGUIFontResource* font = m_manager->GetFont(GetXmlAttribute(select, "name", ""));
            ASSERT_NE(font, nullptr);
            EXPECT_GT(font->m_glyphs.size(), 250u) << "Latin and Cyrillic";
            // In Unicode this letter lies outside the unbroken run from а to я, so a font built
            // from that run alone would have enough glyphs and still lack it.
            EXPECT_NE(font->m_glyphs.count(u'ё'), 0u);
            ReleaseResource(font);
        }
        EXPECT_TRUE(ids.count(0) && ids.count(1) && ids.count(13)) << "text, phrases and tooltips";
    }

    for (const cXmlNode* type = Document("levels\\text\\hint_types").GetFirstChild(); type; type = type->GetNext()) {
        cGUIFormResource* form = m_manager->GetForm(GetXmlAttribute(type, "resource", ""));
        ASSERT_NE(form, nullptr);
        std::set<std::string> lines;
        // Only the form's direct children are gathered, so the phrase lines have to stand at the
        // top level of the form.
        for (const FormElementDescriptor& element : form->m_root.children)
            lines.insert(element.name);
        EXPECT_TRUE(lines.count("string_0") && lines.count("string_1")) << "the phrase lines";
        ReleaseResource(form);
    }

    for (const cXmlNode* character = Document("game_data\\characters").GetFirstChild(); character;
         character = character->GetNext()) {
        const cXmlNode* textures = character->FindChild("textures");
        ASSERT_NE(textures, nullptr);
        for (const cXmlNode* texture = textures->GetFirstChild(); texture; texture = texture->GetNext()) {
            ShaderResource* shader = m_manager->GetShader(GetXmlAttribute(texture, "shader", ""));
            EXPECT_NE(shader, nullptr);
            ReleaseResource(shader);
        }
    }

    ParticlesResource* hint_effect = m_manager->GetParticles("particle systems\\hint_effect");
    ASSERT_NE(hint_effect, nullptr);
    ASSERT_NE(hint_effect->m_particle, nullptr);
    EXPECT_NE(hint_effect->m_particle->m_template, nullptr);
    ReleaseResource(hint_effect);

    for (const char* sound :
         {"audio\\game\\click", "audio\\game\\menu_pointing", "audio\\music\\between", "audio\\music\\ispy"})
        EXPECT_TRUE(cSoundResource::Registry().count(sound)) << sound;
    for (const cXmlNode* level = Document(STAGE_RESOURCE).GetFirstChild(); level; level = level->GetNext()) {
        const std::string name = GetXmlAttribute(level, "name", "");
        // A level's room has the same name as its folder, hence the name given twice.
        EXPECT_TRUE(SceneResource::Registry().count(LocationResourceName(name, name))) << name;
        EXPECT_TRUE(cSoundResource::Registry().count(GetXmlAttribute(level, "music", ""))) << name;
    }
}

// Walks a script and checks every name against the location it belongs to.
TEST_F(SampleDataTest, TheGameMenuHoldsEveryEntryThePanelBinds) {
    cGUIFormResource* menu = m_manager->GetForm("gui\\game_menu\\game_menu");
    ASSERT_NE(menu, nullptr);
    std::set<std::string> buttons;
    // Only elements with a model attribute count as buttons, so an entry that is present but has
    // no model fails the check below.
    for (const FormElementDescriptor& element : menu->m_root.children)
        if (element.attributes.count("model"))
            buttons.insert(element.name);
    ReleaseResource(menu);
    for (const char* entry : {"back_to_game", "exit_to_menu", "full_screen", "help"})
        EXPECT_TRUE(buttons.count(entry)) << entry;
}

TEST_F(SampleDataTest, ScriptsNameOnlyWhatTheirLocationsHold) {
    for (const auto& [folder, locations] : LEVELS)
        CheckScripts(folder, locations);
}

void SampleDataTest::CheckScripts(const std::string& folder, const std::vector<std::string>& locations) {
    const std::filesystem::path sources = std::filesystem::path(QV_SOURCE_DIR) / "content/data/levels" / folder;
    // Each language has its own document with one "location" element per level folder. Close-ups
    // are nested inside their level's element, which is why the tables for each location are
    // picked further down.
    const cXmlNode* texts[] = {ChildElement(Document("levels\\text\\en\\locations"), "location", folder),
                               ChildElement(Document("levels\\text\\ru\\locations"), "location", folder)};
    ASSERT_TRUE(texts[0] && texts[1]) << folder;
    std::set<std::string> panel_elements;
    cGUIFormResource* panel = m_manager->GetForm("gui\\game_panel\\game_panel");
    ASSERT_NE(panel, nullptr);
    for (const FormElementDescriptor& element : panel->m_root.children)
        if (element.attributes.count("model"))
            panel_elements.insert(element.name);
    ReleaseResource(panel);

    for (const std::string& location : locations) {
        SCOPED_TRACE(location);
        std::set<std::string> objects, items;
        SceneObjects(LocationResourceName(folder, location), objects, items);
        const cXmlNode* tables[2];
        // For folder "location_1", the location "location_1" uses the level's element itself,
        // while "drawer" uses the element of that name nested in it.
        for (int i = 0; i < 2; ++i)
            tables[i] = location == folder ? texts[i] : ChildElement(*texts[i], "location", location);
        ASSERT_TRUE(tables[0] && tables[1]);
        for (const std::string& item : items)
            for (const cXmlNode* table : tables)
                EXPECT_NE(ChildElement(*table, "tooltip", item), nullptr) << "tooltip of " << item;

        scriptc::ScriptSourceNode root;
        std::vector<std::string> errors;
        ASSERT_TRUE(scriptc::ParseScriptText(ReadWholeFile(sources / (location + ".script")), root, errors));
        // The tree is walked with an explicit stack, so commands at any depth are reached, though
        // not in script order. The stack holds pointers into root, which therefore must not change
        // during the walk.
        std::vector<const scriptc::ScriptSourceNode*> pending = {&root};
        while (!pending.empty()) {
            const scriptc::ScriptSourceNode* node = pending.back();
            pending.pop_back();
            for (const auto& child : node->m_children)
                pending.push_back(&child);
            SCOPED_TRACE("line " + std::to_string(node->m_line) + ": " + node->m_type);
            const ScriptCommandData* command = FindScriptCommandData(node->m_type.c_str());
            // A node type that is no known command counts as naming nothing, and is then judged by
            // its type alone, as "click" is.
            const ScriptCommandData::Names names = command ? command->m_names : ScriptCommandData::NAMES_NOTHING;
            if (node->m_type == "click") {
                for (const auto& child : node->m_children)
                    EXPECT_TRUE(objects.count(child.m_key)) << "click on " << child.m_key;
            } else if (names == ScriptCommandData::NAMES_OBJECTS) {
                for (const scriptc::ScriptParam& param : node->m_params) {
                    // A dotted name steps into another location of the same level. "drawer.key"
                    // looks for "key" in the scene of "drawer"; "parent.lamp" looks for "lamp" in
                    // the level's room. A name without a dot belongs to the location whose script
                    // this is.
                    const size_t dot = param.m_text.find('.');
                    if (dot == std::string::npos) {
                        EXPECT_TRUE(objects.count(param.m_text)) << param.m_text;
                        continue;
                    }
                    std::set<std::string> child_objects, child_items;
                    const std::string step = param.m_text.substr(0, dot);
                    SceneObjects(LocationResourceName(folder, step == "parent" ? folder : step), child_objects,
                                 child_items);
                    EXPECT_TRUE(child_objects.count(param.m_text.substr(dot + 1))) << param.m_text;
                }
            } else if (names == ScriptCommandData::NAMES_HINTS) {
                for (const cXmlNode* table : tables)
                    EXPECT_NE(ChildElement(*table, "hint", node->m_params.at(0).m_text), nullptr);
            } else if (names == ScriptCommandData::NAMES_LOCATIONS) {
                const std::string& name = node->m_params.at(0).m_text;
                // A travel name leads to another level's room, so its target serves as both folder
                // and location. Other names are close-ups within the current folder.
                const std::string scene = IsTravelName(name)
                                              ? LocationResourceName(TravelTarget(name), TravelTarget(name))
                                              : LocationResourceName(folder, name);
                EXPECT_TRUE(SceneResource::Registry().count(scene)) << name;
            } else if (node->m_type == "addcard") {
                for (const scriptc::ScriptParam& param : node->m_params) {
                    const auto element = CARD_ELEMENTS.find(param.m_text);
                    // Cards not listed in CARD_ELEMENTS are passed over without a check, so a new
                    // card that flies to a panel element is covered only once it is added there.
                    if (element != CARD_ELEMENTS.end()) {
                        EXPECT_TRUE(panel_elements.count(element->second)) << param.m_text;
                    }
                    // The amulet goes back to the location's lion.
                    if (param.m_text == "remove_lion_amulet") {
                        EXPECT_TRUE(objects.count("lion"));
                    }
                }
            } else if (names == ScriptCommandData::NAMES_SOUNDS) {
                for (const scriptc::ScriptParam& param : node->m_params)
                    EXPECT_TRUE(cSoundResource::Registry().count("audio\\game\\" + param.m_text)) << param.m_text;
            }
        }
    }
}

} // namespace

// Every puzzle of the sample opens from one thing that stands in a room, an item with its tooltip, never
// from a close-up: the room's script starts it under that thing's click.
TEST_F(SampleDataTest, EveryPuzzleOpensFromAThingInARoom) {
    std::map<std::string, std::vector<std::string>> openers; // puzzle: "location/object" of each start
    for (const auto& [folder, locations] : LEVELS)
        for (const std::string& location : locations) {
            scriptc::ScriptSourceNode root;
            std::vector<std::string> errors;
            const std::filesystem::path source =
                std::filesystem::path(QV_SOURCE_DIR) / "content/data/levels" / folder / (location + ".script");
            ASSERT_TRUE(scriptc::ParseScriptText(ReadWholeFile(source), root, errors)) << location;
            for (const auto& handler : root.m_children) {
                if (handler.m_type != "click")
                    continue;
                for (const auto& object : handler.m_children) {
                    // The walk starts afresh from each clicked object, so that a start nested at
                    // any depth is credited to that object. A "game" command for "phone" under the
                    // click on "desk" in location_1 adds "location_1/desk" to the phone's openers.
                    std::vector<const scriptc::ScriptSourceNode*> pending = {&object};
                    while (!pending.empty()) {
                        const scriptc::ScriptSourceNode* node = pending.back();
                        pending.pop_back();
                        for (const auto& child : node->m_children)
                            pending.push_back(&child);
                        if (node->m_type == "game" && !node->m_params.empty())
                            openers[node->m_params[0].m_text].push_back(location + "/" + object.m_key);
                    }
                }
            }
        }
    std::map<std::string, std::set<std::string>> room_items;
    for (const char* room : {"location_1", "location_2", "location_3"}) {
        std::set<std::string> objects;
        // Indexing by room creates its entry, so the keys of room_items are exactly the three
        // rooms. The test below for whether an opener stands in a room relies on that.
        SceneObjects(LocationResourceName(room, room), objects, room_items[room]);
    }
    for (const char* puzzle : {"phone", "cashregister", "clock", "circles", "foodmachine", "switches", "notebook_chief",
                               "signalling", "collect_details", "gridlock", "slingshot", "remember_pictures", "lock",
                               "break_window", "get_through_rays", "musicbox", "round_puzzle", "safe"}) {
        SCOPED_TRACE(puzzle);
        // A puzzle that no script starts gets an empty list from the indexing and fails here,
        // before its first element is read. Two starts fail as well, even from the same object.
        ASSERT_EQ(openers[puzzle].size(), 1u);
        const std::string& opener = openers[puzzle][0];
        const std::string room = opener.substr(0, opener.find('/'));
        // An opener such as "drawer/box" gives "drawer", which is no key of the map, so a start
        // from a close-up is caught here.
        ASSERT_TRUE(room_items.count(room)) << opener << " is not a room";
        EXPECT_TRUE(room_items[room].count(opener.substr(opener.find('/') + 1))) << opener;
    }
}
