/*
 * Checks the score table both as raw bytes on disk and as loaded entries. Constructing TopScores
 * is enough to read the file under the format's root, or to create a one-entry table when the file
 * is absent or unusable. Tests that need a stored table therefore write it before they build the
 * object.
 */
#include "game/Sources/profile/topscores.h"

#include "game/Sources/profile/player_files_fixture.h"
#include "game/Sources/profile/profileformat.h"

#include <gtest/gtest.h>

using namespace fields;

namespace {

const std::string HEADER = "ZKPMF" + U32(112);
const std::string SCORES = "usersdata/topscores.hsf";

// The callers pass exactly 8 reserved bytes. With an empty name an entry takes 8 + 4 + 0 + 4 = 16
// bytes, which after the 9-byte header and the 4-byte count gives the 29 bytes of a new table.
std::string Entry(const std::string& reserved, const std::u16string& name, float score) {
    return reserved + Wide(name) + F32(score);
}

class TopScoresTest : public PlayerFilesTest {
protected:
    GameProfileFormat m_format{Root()};
};

} // namespace

TEST_F(TopScoresTest, FirstStartWritesOneEmptyEntry) {
    TopScores scores(&m_format);
    ASSERT_EQ(scores.m_entries.size(), 1u);
    EXPECT_EQ(Read(SCORES), HEADER + U32(1) + Entry(std::string(8, '\0'), u"", 0.0f));
    EXPECT_EQ(Read(SCORES).size(), 29u);
}

TEST_F(TopScoresTest, StoredTableIsReadAndWrittenUnchanged) {
    // The reserved bytes are not zero here, so the byte comparison after Save shows that they
    // survive loading and saving.
    const std::string table =
        HEADER + U32(2) + Entry("reserved", u"Ann", 12.5f) + Entry(std::string(8, 'z'), u"Bo\u00df", 3);
    Write(SCORES, table);
    TopScores scores(&m_format);
    ASSERT_EQ(scores.m_entries.size(), 2u);
    EXPECT_EQ(scores.m_entries[0]->m_name, u"Ann");
    EXPECT_FLOAT_EQ(scores.m_entries[0]->m_score, 12.5f);
    // The entry with score 3 counts as greater than the one with 12.5, so a larger number alone
    // does not make an entry greater.
    EXPECT_TRUE(scores.m_entries[1]->IsGreater(*scores.m_entries[0]));
    EXPECT_FALSE(scores.m_entries[0]->IsGreater(*scores.m_entries[1]));
    ASSERT_TRUE(scores.Save());
    EXPECT_EQ(Read(SCORES), table);

    // The smallest table the writer makes reads again.
    Write(SCORES, HEADER + U32(1) + Entry(std::string(8, '\0'), u"", 0.0f));
    EXPECT_TRUE(scores.Load());
    EXPECT_EQ(scores.m_entries.size(), 1u);
}

TEST_F(TopScoresTest, DamagedTableIsMovedAside) {
    // The header ends at offset 9 and the count at offset 13. The second case thus promises two
    // entries but holds one, and the fourth differs from good only in its version.
    const std::string good = HEADER + U32(1) + Entry(std::string(8, '\0'), u"Ann", 1.0f);
    const std::pair<const char*, std::string> cases[] = {
        {"cut", good.substr(0, good.size() - 1)},
        {"count beyond the file", HEADER + U32(2) + good.substr(13)},
        {"name beyond the file", HEADER + U32(1) + std::string(8, '\0') + U32(0x7FFFFFFF) + F32(1)},
        {"other version", "ZKPMF" + U32(113) + good.substr(9)},
        {"empty", ""},
    };
    for (const auto& [name, content] : cases) {
        // Removes the file moved aside by the previous case, since exactly one is expected below.
        std::filesystem::remove_all(m_dir.System("user"));
        Write(SCORES, content);
        testing::internal::CaptureStderr();
        TopScores scores(&m_format);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("moved aside"), std::string::npos) << name;
        ASSERT_EQ(scores.m_entries.size(), 1u) << name;
        EXPECT_EQ(scores.m_entries[0]->m_name, u"") << name;
        EXPECT_EQ(Read(SCORES).size(), 29u) << name;
        const std::vector<std::string> aside = MovedAside(SCORES);
        ASSERT_EQ(aside.size(), 1u) << name;
        EXPECT_EQ(Read("usersdata/" + aside[0]), content) << name;
    }
}
