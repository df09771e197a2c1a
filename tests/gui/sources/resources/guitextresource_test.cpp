/*
 * Checks how text tables are read from XML, looked up by id or by section and id, and carried
 * through pack files. A resource holds two maps, one of all texts and one of texts by section;
 * GUITextTable refers to the resource and answers lookups from these maps. The fixture opens a
 * group, hands its "en" table to m_table and drops its own reference, so the table's reference is
 * the one left. The CompiledTexts test works on the byte form directly, without a manager.
 */
#include "gui/include/guitextresource.h"

#include "engine/core/files/archiver.h"
#include "engine/core/files/memorystream.h"
#include "engine/core/files/serialize.h"
#include "engine/core/resources/resourcegroup.h"
#include "gui/include/guitexttable.h"

#include "engine/core/files/stream_bytes.h"
#include "gui/sources/gui_resource_fixture.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// A text table in a resource list of the "localization" group: ids in several cases, an id in two
// sections, an entry without an id, elements that are not sections or texts, and a Cyrillic text.
constexpr const char* TABLE_LIST = R"(<?xml version="1.0" encoding="UTF-8"?>
<resources>
    <resource name="en" type="text">
        <section name="Main">
            <text id="Hello" text="Hello\nworld"/>
            <text id="shared" text="from main"/>
            <text text="no id"/>
            <note id="skipped" text="not a text"/>
        </section>
        <section name="menu">
            <text id="SHARED" text="from menu"/>
            <text id="ru_word" text="Привет"/>
        </section>
        <other name="skipped"><text id="other" text="skipped"/></other>
    </resource>
</resources>
)";

class TextTableTest : public GUIResourceTest {
protected:
    void SetUp() override {
        GUIResourceTest::SetUp();
        cArchiver::CreateInstance();
    }
    // Opens the localization folder and puts its "en" table into m_table.
    void OpenTable(const std::string& group = "localization") {
        // A failed ASSERT below leaves this helper but not the calling test, which would then go
        // on with an unassigned table.
        m_manager->AddGroup(group);
        cGUITextResource* texts = m_manager->GetText("en");
        ASSERT_NE(texts, nullptr);
        m_table.Assign(texts);
        // Assign has taken a reference of its own by now, so giving back the one from GetText
        // leaves the count at 1 and the texts loaded.
        ReleaseResource(texts);
    }
    void TearDown() override {
        // m_table is a member of the fixture and outlives TearDown, so its reference is given back
        // before the base fixture shuts down.
        m_table.Assign(nullptr);
        GUIResourceTest::TearDown();
    }

    GUITextTable m_table;
};

TEST_F(TextTableTest, DescribedTableIsLookedUpByIdAndSection) {
    WriteFile("localization/texts.resource", TABLE_LIST);
    OpenTable();
    const cGUITextResource* texts = m_table.GetResource();
    // The counts are checked before any lookup, because a failed lookup enters its key and would
    // change them. "main" holds hello, shared and id; "menu" holds shared and ru_word. Since
    // shared occurs in both, the map of all texts has 4 entries and not 5.
    EXPECT_EQ(texts->m_sections.size(), 2u);
    EXPECT_EQ(texts->m_sections.at("main").size(), 3u);
    EXPECT_EQ(texts->m_texts.size(), 4u);

    // The raw string in the list holds a backslash and an "n"; reading the table turns the pair
    // into a real line break.
    EXPECT_EQ(m_table.GetText("hello"), u"Hello\nworld");
    EXPECT_EQ(m_table.GetText("HELLO"), u"Hello\nworld") << "ids match without regard to case";
    EXPECT_EQ(m_table.GetText("id"), u"no id") << "a text without an id is stored under \"id\"";
    EXPECT_EQ(m_table.GetText("shared"), u"from menu") << "the section read last wins among all texts";
    EXPECT_EQ(m_table.GetSectionText("main", "shared"), u"from main");
    EXPECT_EQ(m_table.GetSectionText("menu", "Shared"), u"from menu");
    EXPECT_EQ(m_table.GetSectionText("Main", "hello"), u"") << "section names match only in lower case";
    EXPECT_EQ(m_table.GetSectionText("menu", "ru_word"), u"\u041F\u0440\u0438\u0432\u0435\u0442");
    EXPECT_EQ(m_table.GetText("skipped"), u"");
    EXPECT_EQ(m_table.GetText("other"), u"");
}

TEST_F(TextTableTest, MissingIdsAndSectionsGiveEmptyTextsAndAreEntered) {
    WriteFile("localization/texts.resource", TABLE_LIST);
    OpenTable();
    const cGUITextResource* texts = m_table.GetResource();
    EXPECT_EQ(m_table.GetText("Missing"), u"");
    // The id is entered in lower case, as lookups compare it, so asking for "Missing" leaves the
    // key "missing" with an empty text.
    EXPECT_EQ(texts->m_texts.count("missing"), 1u);
    EXPECT_EQ(m_table.GetSectionText("nowhere", "Missing"), u"");
    EXPECT_EQ(texts->m_sections.at("nowhere").count("missing"), 1u);
    EXPECT_EQ(m_table.GetText("missing"), u"");

    // A table without a resource has no map to enter anything into and just answers with empty
    // texts.
    GUITextTable empty;
    EXPECT_EQ(empty.GetText("hello"), u"");
    EXPECT_EQ(empty.GetSectionText("main", "hello"), u"");
}

TEST_F(TextTableTest, TableHoldsOneReferenceAndReleasesItOnReassign) {
    WriteFile("localization/texts.resource", TABLE_LIST);
    OpenTable();
    cGUITextResource* texts = m_table.GetResource();
    EXPECT_EQ(texts->GetCount(), 1);
    m_table.Assign(nullptr);
    EXPECT_EQ(texts->GetCount(), 0);
    EXPECT_EQ(texts->m_texts.count("hello"), 1u) << "unloading keeps the texts";
}

TEST_F(TextTableTest, PackedTableReadsBackTheSameMaps) {
    WriteFile("localization/texts.resource", TABLE_LIST);
    OpenTable();
    // Both maps are copied by value, since the resource they belong to does not survive the
    // restart. The table also lets go of that resource before the services go down.
    const cTextMap texts = m_table.GetResource()->m_texts;
    const cTextSectionMap sections = m_table.GetResource()->m_sections;
    m_table.Assign(nullptr);
    ASSERT_TRUE(m_manager->WritePackFile("localization", "my_localization"));

    Restart();
    // Restart begins a new run of the services, and the archiver is created anew before a pack is
    // opened, as SetUp does for the first run.
    cArchiver::CreateInstance();
    OpenTable("my_localization");
    EXPECT_EQ(m_table.GetResource()->m_texts, texts);
    EXPECT_EQ(m_table.GetResource()->m_sections, sections);
    EXPECT_EQ(m_table.GetText("ru_word"), u"\u041F\u0440\u0438\u0432\u0435\u0442");
}

TEST_F(TextTableTest, PackOfAPackKeepsTablesThatWereNeverReferenced) {
    WriteFile("localization/texts.resource", TABLE_LIST);
    m_manager->AddGroup("localization");
    ASSERT_TRUE(m_manager->WritePackFile("localization", "first"));
    Restart();
    cArchiver::CreateInstance();
    m_manager->AddGroup("first");
    // No GetText comes before this call, so writing the second pack has to fetch the table's
    // contents from the first pack by itself.
    ASSERT_TRUE(m_manager->WritePackFile("first", "second"));
    Restart();
    cArchiver::CreateInstance();
    OpenTable("second");
    EXPECT_EQ(m_table.GetText("hello"), u"Hello\nworld");
}

// The compiled form of a small table, and damaged variants of it.
std::string CompiledTable() {
    cTextMap texts = {{"a", u"alpha"}, {"b", u"\u0431"}};
    cTextSectionMap sections = {{"s", {{"a", u"alpha"}}}, {"t", {{"b", u"\u0431"}}}};
    cMemoryStream out;
    // EXPECT is used because ASSERT needs a function that returns void.
    EXPECT_TRUE(WriteCompiledTexts(texts, sections, out));
    return StreamText(out);
}

TEST(CompiledTexts, DamagedFormsAreRefusedWithBothMapsEmpty) {
    const std::string good = CompiledTable();
    std::string huge_count = good;
    // The form begins with a four-byte count of the texts. Setting its lowest byte to FF and its
    // highest to 7F turns 2 into 0x7F0000FF, far more entries than the data can hold.
    huge_count[0] = '\xFF';
    huge_count[3] = '\x7F';
    std::string long_id = good;
    // The first id's length follows the count at offset 4. It goes from 1 to 240, while the
    // one-letter id itself sits at offset 8.
    long_id[4] = '\xF0';
    std::string long_text = good;
    // After the id "a" comes the length of its text, at offset 9.
    long_text[9] = '\x7F';
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"truncated in the texts", good.substr(0, 12)},
        {"truncated before the sections", good.substr(0, good.size() - 1)},
        {"count beyond the data", huge_count},
        {"id length beyond the data", long_id},
        {"text length beyond the data", long_text},
    };
    for (const auto& c : cases) {
        cMemoryStream in;
        FillStream(in, c.bytes);
        // Both maps start with an old entry, so the checks also prove that a failed read clears
        // what the caller passed in.
        cTextMap texts = {{"old", u"old"}};
        cTextSectionMap sections = {{"old", {}}};
        EXPECT_FALSE(ReadCompiledTexts(in, texts, sections)) << c.name;
        EXPECT_TRUE(texts.empty()) << c.name;
        EXPECT_TRUE(sections.empty()) << c.name;
    }
    // The undamaged bytes must still load, otherwise the refusals above could have a cause other
    // than the damage.
    cMemoryStream in;
    FillStream(in, good);
    cTextMap texts;
    cTextSectionMap sections;
    EXPECT_TRUE(ReadCompiledTexts(in, texts, sections));
    EXPECT_EQ(texts.size(), 2u);
    EXPECT_EQ(sections.at("t").at("b"), u"\u0431");
}

TEST_F(TextTableTest, DamagedPackEntryLoadsEmptyWithAnErrorEntry) {
    const std::string good = CompiledTable();
    cSharedPtr<cStream> bytes(new cMemoryStream());
    // Three bytes are missing at the end, so the texts come first and are whole, yet Load must not
    // keep them once the sections fail.
    bytes->Write(good.data(), static_cast<uint32_t>(good.size() - 3));
    cGUITextResource texts("en", cResourceSource(bytes, ""));
    CaptureStderr();
    EXPECT_FALSE(texts.Load());
    EXPECT_NE(GetCapturedStderr().find("Incorrect \"en\" text table"), std::string::npos);
    EXPECT_TRUE(texts.m_texts.empty());
    EXPECT_TRUE(texts.m_sections.empty());
}

} // namespace
