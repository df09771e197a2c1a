/*
 * Checks how card names change the journal's part of the player's progress, without a window. Each
 * test starts from an empty progress and passes it through a series of cards, so a row's expected
 * values depend on the cards before it. The returned result tells what a card did, and the
 * progress shows what is kept.
 */
#include "game/Sources/journal/journalentries.h"

#include "game/Sources/profile/gameprogress.h"

#include <gtest/gtest.h>

namespace {

// With four windows, add_page_1 to add_page_4 are valid and are stored as 0 to 3.
constexpr int COMICS_WINDOWS = 4;

} // namespace

TEST(JournalEntries, PicturePiecesCountUpToTheirCompletion) {
    GameProgress progress;
    // Three of four pieces: each one counts up and is news, while -1 says that no picture has been
    // completed yet.
    for (int piece = 1; piece <= 3; ++piece) {
        const JournalCardResult result = RecordJournalCard(progress, "picture_3_4", COMICS_WINDOWS);
        EXPECT_TRUE(result.news) << piece;
        EXPECT_EQ(result.completed_picture, -1) << piece;
        EXPECT_EQ(progress.m_picture_pieces[3], piece);
        EXPECT_EQ(progress.m_picture_sizes[3], 4);
    }
    EXPECT_FALSE(IsPictureFound(progress, "picture_3"));
    // The fourth piece reaches the size of 4. The result then reports the picture itself and no
    // longer plain news.
    JournalCardResult result = RecordJournalCard(progress, "picture_3_4", COMICS_WINDOWS);
    EXPECT_EQ(result.completed_picture, 3);
    EXPECT_FALSE(result.news);
    EXPECT_EQ(JournalPictureWindow(3), 2);
    // A further card completes it again; it is found once.
    result = RecordJournalCard(progress, "picture_3_4", COMICS_WINDOWS);
    EXPECT_EQ(result.completed_picture, 3);
    EXPECT_EQ(progress.m_pictures_done, (std::vector<int32_t>{3}));
    EXPECT_EQ(progress.m_picture_pieces.size(), 15u);

    // Without a count a picture is complete at once; outside the page it has no place.
    EXPECT_EQ(RecordJournalCard(progress, "picture_5", COMICS_WINDOWS).completed_picture, 5);
    EXPECT_EQ(RecordJournalCard(progress, "picture_15_1", COMICS_WINDOWS).completed_picture, -1);
    EXPECT_EQ(RecordJournalCard(progress, "picture_-1_1", COMICS_WINDOWS).completed_picture, -1);
    EXPECT_EQ(progress.m_pictures_done, (std::vector<int32_t>{3, 5}));
}

TEST(JournalEntries, PetitionSchemeAndPagesFollowTheLatestCard) {
    GameProgress progress;
    const struct {
        const char* card;
        int petition, scheme;
    } cards[] = {
        {"add_petition_6", 6, 0}, {"add_petition_7", 7, 0}, {"add_petition_9", 7, 0}, {"add_petition", 7, 0},
        {"add_scheme_2", 7, 2},   {"add_scheme_1", 7, 1},   {"add_scheme_3", 7, 0},   {"add_scheme", 7, 0},
    };
    // Petition 9 and the card without a number both end at 7, whereas scheme 3 and the scheme card
    // without a number end at 0. All of them are still reported as news.
    for (const auto& c : cards) {
        const JournalCardResult result = RecordJournalCard(progress, c.card, COMICS_WINDOWS);
        EXPECT_TRUE(result.news) << c.card;
        EXPECT_TRUE(result.petition_changed || result.scheme_changed) << c.card;
        EXPECT_EQ(progress.m_petition, c.petition) << c.card;
        EXPECT_EQ(progress.m_scheme, c.scheme) << c.card;
    }
    // Page 1 is stored once as 0. Numbers 0 and 5 fall outside the four windows, and the names
    // without a number add nothing. Page 4 becomes 3, and add_pages2 becomes 1.
    for (const char* card :
         {"add_page_1", "add_page_1", "add_page_0", "add_page_5", "add_page_4", "add_page", "add_pag", "add_pages2"})
        RecordJournalCard(progress, card, COMICS_WINDOWS);
    // Any one character stands between "page" and the number.
    EXPECT_EQ(progress.m_comics_pages, (std::vector<int32_t>{0, 3, 1}));
    // Other kinds and rests change nothing.
    EXPECT_FALSE(RecordJournalCard(progress, "add_other", COMICS_WINDOWS).news);
    EXPECT_FALSE(RecordJournalCard(progress, "note_petition_1", COMICS_WINDOWS).news);
    EXPECT_EQ(progress.m_petition, 7);
}

TEST(JournalEntries, AimsAreRecordedOnceAndMarkedOnce) {
    GameProgress progress;
    RecordJournalCard(progress, "aim_find the key", COMICS_WINDOWS);
    RecordJournalCard(progress, "aim_find the key", COMICS_WINDOWS);
    EXPECT_EQ(progress.m_aims, (std::vector<std::string>{"find the key"}));
    // The mark replaces the plain entry in place. Repeating it adds no second plus sign, and a
    // mark with no text after it changes nothing.
    RecordJournalCard(progress, "$aim_+find the key", COMICS_WINDOWS);
    EXPECT_EQ(progress.m_aims, (std::vector<std::string>{"+find the key"}));
    RecordJournalCard(progress, "$aim_+find the key", COMICS_WINDOWS);
    RecordJournalCard(progress, "$aim_", COMICS_WINDOWS);
    EXPECT_EQ(progress.m_aims, (std::vector<std::string>{"+find the key"}));
}

// The journal test of the scripts: short names and names without a number read as "not found".
TEST(JournalEntries, IsPictureFoundReadsTheNumberAfterThePrefix) {
    GameProgress progress;
    // Picture 0 is among the found ones on purpose: if a name without a number were read as 0,
    // "picture_" and "picture_x" would wrongly count as found.
    progress.m_pictures_done = {0, 3};
    const struct {
        const char* name;
        bool found;
    } cases[] = {{"picture_3", true}, {"picture_0", true}, {"picture_4", false}, {"picture_", false},
                 {"picture", false},  {"pic", false},      {"", false},          {"picture_x", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsPictureFound(progress, c.name), c.found) << c.name;
}
