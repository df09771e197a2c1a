#include "game/Sources/texts/locationtexts.h"

#include "engine/core/languagemanager.h"
#include "engine/core/resources/resource_fixture.h"
#include "engine/core/textconv.h"
#include "engine/core/xml/xml.h"
#include "gui/include/guitextresource.h"
#include "gui/include/guitexttable.h"

#include <gtest/gtest.h>

namespace {

// Kept in sorted order because the first test compares it, element by element, with the keys met
// while walking m_phrases.
const std::vector<std::string> BUILT_IN_KEYS = {"diary_hint", "ispy_hint",  "ispy_hint1", "ispy_hint2", "no_hint_text",
                                                "wrong_use1", "wrong_use2", "wrong_use3", "wrong_use4", "wrong_use5"};

// Every text id reads as "<id>".
std::u16string IdText(const std::string& id) {
    // The brackets make a built-in phrase show which id was asked for, so a test can tell a wrong
    // id from a missing text.
    return u"<" + Utf8ToWide(id) + u">";
}

// Being a raw string, this holds a backslash and an n inside Hello, not a line break; the reader
// turns the pair into one, as the greeting check expects. The elements inside a hint are called
// phrase, line and p to show that their names do not matter, whereas Tooltip with a capital and
// unknown are skipped.
const char* const LOCATIONS = R"(<locations>
    <location name="location_1">
        <tooltip name="door" text="An old door"/>
        <tooltip name="door" text="A red door"/>
        <hint name="greeting">
            <phrase type="hero" text="Hello.\nWho is there?"/>
            <line type="owl" text="Ух!"/>
        </hint>
        <hint name="wrong_use2"/>
        <inventory name="key" text="A brass key"/>
        <location name="closeup">
            <hint name="no_hint_text"><p type="owl" text="Nothing here"/></hint>
        </location>
        <unknown name="x" text="y"/>
        <Tooltip name="lamp" text="case matters"/>
    </location>
    <location name="location_2"/>
    <location name="location_2"/>
</locations>)";

class LocationTextsTest : public ResourceTest {
protected:
    LocationTexts* Build(const std::string& language) { return LocationTexts::CreateInstance(language, IdText); }
};

} // namespace

TEST_F(LocationTextsTest, TablesNestLikeTheLocations) {
    WriteFile("data/levels/text/en/locations.xml", LOCATIONS);
    m_manager->AddGroup("data");
    LocationTexts* texts = Build("en");
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(texts->m_all_done, (Phrase{"hero", u"<all_done>"}));
    // The array counts from 0 and the ids from 1, so entry 4 holds abort05 and is filed under
    // wrong_use5.
    EXPECT_EQ(texts->m_wrong_use[4], (Phrase{"hero", u"<abort05>"}));

    LocationTextTable location = texts->m_root_table.GetChild("location_1");
    EXPECT_EQ(location.GetTooltip("door"), u"A red door");
    EXPECT_EQ(location.GetTooltip("lamp"), u"");
    EXPECT_EQ(location.GetPhraseList("greeting"),
              (std::vector<Phrase>{{"hero", u"Hello.\nWho is there?"}, {"owl", u"\u0423\u0445!"}}));
    // Built-in phrases stand under their keys unless the location gives its own sequence.
    EXPECT_EQ(location.GetPhraseList("ispy_hint1"), (std::vector<Phrase>{{"hero", u"<ispy5>"}}));
    // An empty hint still counts as the location's own sequence: it replaces the built-in phrase
    // with nothing.
    EXPECT_TRUE(location.GetPhraseList("wrong_use2").empty());
    EXPECT_EQ(location.GetPhraseList("no_hint_text"), (std::vector<Phrase>{{"hero", u"<all_done>"}}));

    LocationTextTable closeup = location.GetChild("closeup");
    // The inner location's own text replaces the built-in phrase in its table alone; the outer
    // location_1 still answers with all_done.
    EXPECT_EQ(closeup.GetPhraseList("no_hint_text"), (std::vector<Phrase>{{"owl", u"Nothing here"}}));
    EXPECT_EQ(closeup.GetPhraseList("diary_hint"), (std::vector<Phrase>{{"hero", u"<journal_begin>"}}));
    std::vector<std::string> keys;
    for (const auto& [key, phrases] : closeup.m_phrases)
        keys.push_back(key);
    // The closeup's single hint reuses a built-in key, so its table has exactly the built-in keys,
    // and greeting from the outer location is not inherited.
    EXPECT_EQ(keys, BUILT_IN_KEYS);

    // A location read twice has the built-in phrases twice.
    EXPECT_EQ(texts->m_root_table.GetChild("location_2").GetPhraseList("ispy_hint").size(), 2u);
    // Asking for an unknown child gives an empty table, without even the built-in phrases, as
    // those are added only for locations that are read.
    EXPECT_TRUE(texts->m_root_table.GetChild("location_9").m_phrases.empty());

    // Lookups: phrases by top-level section only; inventory texts game-wide.
    EXPECT_EQ(texts->GetPhrases("location_1", "greeting").size(), 2u);
    // The closeup exists, but only inside location_1, so a search by section name does not reach
    // it.
    EXPECT_TRUE(texts->GetPhrases("closeup", "no_hint_text").empty());
    EXPECT_TRUE(texts->GetPhrases("location_1", "missing").empty());
    EXPECT_EQ(texts->GetInventoryText("key"), u"A brass key");
    EXPECT_EQ(texts->GetInventoryText("coin"), u"");
}

TEST_F(LocationTextsTest, OnlyTheCurrentLanguageIsRead) {
    WriteFile("data/levels/text/en/locations.xml", LOCATIONS);
    WriteFile(
        "data/levels/text/ru/locations.xml",
        "<locations><location name=\"location_1\"><tooltip name=\"door\" text=\"Дверь\"/></location></locations>");
    m_manager->AddGroup("data");
    LocationTexts* texts = Build("ru");
    EXPECT_EQ(texts->m_root_table.GetChild("location_1").GetTooltip("door"), u"\u0414\u0432\u0435\u0440\u044c");
    // The brass key is only in the English file; there is no falling back to another language.
    EXPECT_EQ(texts->GetInventoryText("key"), u"");
}

// The two failures end differently: with no file the root table stays wholly empty, while a file
// that fails to parse still gives the root its built-in phrases. The loose word between the tags
// is what breaks the French file.
TEST_F(LocationTextsTest, MissingOrBrokenFileLeavesTheTablesEmpty) {
    WriteFile("data/levels/text/fr/locations.xml", "<locations><location name=\"a\"/>text</locations>");
    m_manager->AddGroup("data");
    testing::internal::CaptureStderr();
    LocationTexts* texts = Build("sp");
    EXPECT_TRUE(texts->m_root_table.m_phrases.empty());
    EXPECT_TRUE(texts->m_root_table.m_children.empty());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("levels\\text\\sp\\locations not found"), std::string::npos);

    // The first build left its singleton behind, so everything is started afresh before the
    // second. The new manager knows no groups and needs data added again; the file written at the
    // start is still on disk.
    DestroyAllSingletons();
    InitSingletonList();
    StartManager();
    m_manager->AddGroup("data");
    // A document that does not parse reads as an empty one: the built-in phrases only.
    testing::internal::CaptureStdout();
    texts = Build("fr");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("XmlError"), std::string::npos);
    EXPECT_TRUE(texts->m_root_table.m_children.empty());
    EXPECT_EQ(texts->m_root_table.m_phrases.size(), BUILT_IN_KEYS.size());
}

// The table defines just two ids. ALL_DONE fills m_all_done although the id is asked for in lower
// case, abort03 lands in entry 2 and so under wrong_use3, and an id the table lacks gives an empty
// text.
TEST_F(LocationTextsTest, BuiltInPhrasesComeFromTheCurrentLanguagesTextTable) {
    WriteFile("data/levels/text/ru/locations.xml", "<locations><location name=\"location_1\"/></locations>");
    WriteFile("localization/texts.resource", R"(<resources><resource name="ru" type="text"><section name="hints">
        <text id="ALL_DONE" text="Всё найдено"/><text id="abort03" text="Нет"/></section></resource></resources>)");
    cGUITextResource::RegisterType();
    m_manager->AddGroup("data");
    m_manager->AddGroup("localization");
    cLanguageManager::Instance()->SetLanguage("ru");
    GUITextTable table;
    table.Assign(m_manager->GetText("ru"));
    // Gives back the reference obtained from GetText; the table is still read below and relies on
    // the one it took in Assign.
    ReleaseResource(table.GetResource());

    LocationTexts* texts = LocationTexts::CreateInstance(table);
    EXPECT_EQ(texts->m_all_done, (Phrase{"hero", u"\u0412\u0441\u0451 \u043d\u0430\u0439\u0434\u0435\u043d\u043e"}));
    EXPECT_EQ(texts->m_wrong_use[2].m_text, u"\u041d\u0435\u0442");
    EXPECT_EQ(texts->m_ispy_hint.m_text, u"");
    EXPECT_EQ(texts->GetPhrases("location_1", "wrong_use3"), (std::vector<Phrase>{{"hero", u"\u041d\u0435\u0442"}}));
    // Lets go of the text resource while the manager is still running.
    table.Assign(nullptr);
}

TEST_F(LocationTextsTest, LocationsNestedTooDeeplyAreRefused) {
    // The inventory entry stands outside the nested locations, directly under the root, so its
    // absence later shows that the whole file was refused and not just the deep branch.
    const auto nested = [](int depth) {
        std::string text = "<locations>";
        for (int i = 0; i < depth; ++i)
            text += "<location name=\"l\">";
        for (int i = 0; i < depth; ++i)
            text += "</location>";
        return text + "<inventory name=\"key\" text=\"A key\"/></locations>";
    };
    // The depths are the last one accepted, the first one refused, and one far past the XML
    // reader's limit. With the limits of 64 and 256 named in the messages, 65 passes the reader
    // and is refused by the texts on stderr, while 40000 is stopped by the reader, which reports
    // on stdout.
    for (const int depth : {LocationTexts::MAX_DEPTH, LocationTexts::MAX_DEPTH + 1, 40000}) {
        DestroyAllSingletons();
        InitSingletonList();
        StartManager();
        WriteFile("data/levels/text/en/locations.xml", nested(depth));
        m_manager->AddGroup("data");
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const LocationTexts* texts = Build("en");
        const std::string log = testing::internal::GetCapturedStderr();
        const std::string printed = testing::internal::GetCapturedStdout();
        if (depth == LocationTexts::MAX_DEPTH) {
            // The locations form a single chain, so the root has one child however deep the
            // nesting goes.
            EXPECT_EQ(texts->m_root_table.m_children.size(), 1u);
            EXPECT_EQ(texts->GetInventoryText("key"), u"A key");
        } else {
            // Past the XML reader's own depth, the file is refused before the texts see it.
            if (depth > XML_MAX_DEPTH)
                EXPECT_NE(printed.find("is nested deeper than 256 levels"), std::string::npos) << printed;
            else
                EXPECT_NE(log.find("locations nest deeper than 64 levels"), std::string::npos) << depth << log;
            EXPECT_TRUE(texts->m_root_table.m_children.empty()) << depth;
            EXPECT_TRUE(texts->m_inventory.empty()) << depth;
        }
    }
}
