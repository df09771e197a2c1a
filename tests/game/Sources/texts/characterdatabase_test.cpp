/*
 * Checks how CharacterDatabase turns an XML file into records that Find returns by name, and what
 * it holds when that file is absent. The file is read while CreateInstance runs, so a test must
 * write it and add the data group to the fixture's manager before that call. The results are then
 * read through Find and directly from m_characters.
 */
#include "game/Sources/texts/characterdatabase.h"

#include "engine/core/resources/resource_fixture.h"

#include <gtest/gtest.h>

using CharacterDatabaseTest = ResourceTest;

// The attributes probe number reading as well as order: 20% gives 20 because reading stops at the
// percent sign, x5 has no leading digit and gives 0, an absent probability gives 0, and
// 99999999999 is too large for an int and stops at INT_MAX.
TEST_F(CharacterDatabaseTest, RecordsByNameInFileOrder) {
    WriteFile("data/game_data/characters.xml", R"(<characters>
        <character name="cat">
            <animations>
                <a name="sleep" probability="35"/>
                <a name="wash" probability="20%"/>
                <a name="yawn" probability="x5"/>
                <a name="purr"/>
            </animations>
            <textures>
                <t shader="cat_eyes_open" frame_count="12"/>
                <t shader="cat_eyes_shut" frame_count="99999999999"/>
            </textures>
        </character>
        <dog name="owl"><animations><a name="blink" probability="50"/></animations></dog>
        <character name="owl"><animations><a name="turn" probability="10"/></animations></character>
        <character><textures><t frame_count="3"/></textures></character>
    </characters>)");
    m_manager->AddGroup("data");
    CharacterDatabase* database = CharacterDatabase::CreateInstance();
    ASSERT_NE(database, nullptr);

    const CharacterRecord* cat = database->Find("cat");
    ASSERT_NE(cat, nullptr);
    ASSERT_EQ(cat->m_animations.size(), 4u);
    const std::pair<const char*, int> animations[] = {{"sleep", 35}, {"wash", 20}, {"yawn", 0}, {"purr", 0}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(cat->m_animations[i].m_name, animations[i].first);
        EXPECT_EQ(cat->m_animations[i].m_probability, animations[i].second);
    }
    ASSERT_EQ(cat->m_textures.size(), 2u);
    EXPECT_EQ(cat->m_textures[0].m_shader, "cat_eyes_open");
    EXPECT_EQ(cat->m_textures[0].m_frame_count, 12);
    EXPECT_EQ(cat->m_textures[1].m_frame_count, INT_MAX);

    // The later of two characters of one name wins; a missing list is empty.
    const CharacterRecord* owl = database->Find("owl");
    ASSERT_NE(owl, nullptr);
    ASSERT_EQ(owl->m_animations.size(), 1u);
    EXPECT_EQ(owl->m_animations[0].m_name, "turn");
    EXPECT_TRUE(owl->m_textures.empty());
    // A character without a name attribute is kept under the empty name.
    ASSERT_NE(database->Find(""), nullptr);
    EXPECT_EQ(database->Find(""), database->Find(""));
    EXPECT_EQ(database->Find("dog"), nullptr);
    // These are cat, owl and the unnamed character; the dog element adds nothing, even though it
    // carries the name owl.
    EXPECT_EQ(database->m_characters.size(), 3u);
}

// The absence is reported on stderr, yet CreateInstance still returns an object that can be
// searched.
TEST_F(CharacterDatabaseTest, MissingFileLeavesTheDatabaseEmpty) {
    m_manager->AddGroup("data");
    testing::internal::CaptureStderr();
    CharacterDatabase* database = CharacterDatabase::CreateInstance();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("game_data\\characters not found"), std::string::npos);
    EXPECT_TRUE(database->m_characters.empty());
    EXPECT_EQ(database->Find("cat"), nullptr);
}
