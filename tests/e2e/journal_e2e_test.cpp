// The real program on the sample game under Xvfb: a player whose game stands in the garden hall picks up
// the first piece of a torn photograph; the help popup points at the journal button, the journal opens
// from the panel on the story page, whose comics replay over the game, its pictures tab shows the picture
// in progress, a click beside the book closes it and the game plays on: the petition on the wall adds its
// page with two signatures, and the second piece completes the picture and the journal opens on it by
// itself.
#include "e2e_profile.h"
#include "e2e_support.h"

#include "game/Sources/profile/playerprofile.h"
#include "game/Sources/profile/profilesystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using namespace e2e;

// Window pixels (y down) of what the player clicks and looks at, as the sample's models place them.
using Point = ScreenPoint;
constexpr Point PHOTO_LEFT{324, 620};
constexpr Point PHOTO_RIGHT{904, 330};
constexpr Point JOURNAL_BUTTON{27, 717};
constexpr Point PICTURES_TAB{911, 180};
constexpr Point PETITION_TAB{911, 292};
constexpr Point PETITION{435, 283};
constexpr Point SIGNATURES{560, 290}; // the top left corner of the first signature, 208 x 48
constexpr Point BESIDE_THE_BOOK{1000, 380};
constexpr Point REPLAY{664, 618};
constexpr Point WALL{980, 40};           // the hall's wall, beside the open journal
constexpr Point POPUP_NOTE{300, 640};    // the popup's note beside the journal button, below its text
constexpr Point LEFT_PAGE{200, 630};     // the journal's left page, below its text
constexpr Point COMICS_PANEL{520, 440};  // the last panel of comics page 1
constexpr Point PICTURE_PLACE{250, 211}; // the first picture place, the large one: the photograph's wall
constexpr Point PIECES_COUNT{264, 308};  // the stem of the "1" of "1/2", written in the middle of that place

// The player "Player", current, whose game stands at the start of the second level.
void SeedPlayerInTheSecondLevel() {
    SeedPlayerAtTheStartOf("location_2", [](PlayerProfile&) {});
}

// The mean colour of a screenshot's rectangle as "r,g,b".
std::string MeanColour(const fs::path& shot, int x, int y, int width, int height) {
    return Run("convert '" + shot.string() + "' -crop " + std::to_string(width) + "x" + std::to_string(height) + "+" +
               std::to_string(x) + "+" + std::to_string(y) +
               " -resize 1x1! -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:");
}

bool IsWall(const std::string& rgb) {
    return Channel(rgb, 1) > Channel(rgb, 0) + 20 && Channel(rgb, 1) > Channel(rgb, 2) + 10;
}

bool IsCream(const std::string& rgb) {
    return Channel(rgb, 0) > 220 && Channel(rgb, 1) > 210 && Channel(rgb, 2) > 170 && Channel(rgb, 2) < 225;
}

// Clicks the journal button until the journal has opened, and waits for its book to lie still: a click
// that came while something flew, or that the screen shows late, is not taken for it.
testing::AssertionResult OpenJournal(const XServer& x) {
    const size_t shown = LogCount("Journal shown");
    if (auto opened = ClickUntilShown(x, JOURNAL_BUTTON.x, JOURNAL_BUTTON.y, "the journal",
                                      [&] { return LogCount("Journal shown") > shown; });
        !opened)
        return opened;
    return WaitForStill(x);
}

} // namespace

class Journal : public SampleGamePlay {};

TEST_F(Journal, ACardReachesTheJournalThatThePanelOpensAndThePlayerClosesAgain) {
    const XServer& x = X();
    SeedPlayerInTheSecondLevel();

    const pid_t pid = StartGame(HomeLaunch());
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitForMenu(x));
    ASSERT_TRUE(EnterLevel(x, "location_2")) << Log(); // the player is current: the saved game goes on
    Click(x, 900, 650);                                // the hall's opening phrase

    // The first piece flies to the journal; the popup points at the journal button.
    ASSERT_TRUE(ClickToTake(x, PHOTO_LEFT.x, PHOTO_LEFT.y, "photo_left")) << Log();
    const auto shows_note = [](const std::string& rgb) { // the note's deep blue over the floor
        return Channel(rgb, 2) > Channel(rgb, 0) + 40 && Channel(rgb, 0) < 80;
    };
    EXPECT_TRUE(WaitForScreen(x, "the popup at the journal button", [&](const fs::path& shot) {
        return shows_note(Pixel(shot, POPUP_NOTE.x, POPUP_NOTE.y));
    }));
    WaitForStill(x);
    const fs::path pointer = Shot(x, "journal_pointer");
    const std::string note = Pixel(pointer, POPUP_NOTE.x, POPUP_NOTE.y);
    EXPECT_TRUE(shows_note(note)) << note;

    // The journal button opens the journal on the story page with the first comics page.
    EXPECT_TRUE(OpenJournal(x)); // by its log line, not by a screen that changed
    const fs::path story = Shot(x, "journal_story");
    EXPECT_TRUE(IsCream(Pixel(story, LEFT_PAGE.x, LEFT_PAGE.y))) << Pixel(story, LEFT_PAGE.x, LEFT_PAGE.y);
    const std::string comics = Pixel(story, COMICS_PANEL.x, COMICS_PANEL.y);
    EXPECT_GT(Channel(comics, 2), 230) << comics; // the panel's white, not the page's cream
    EXPECT_NE(Pixel(story, POPUP_NOTE.x, POPUP_NOTE.y), note) << "the popup has closed";

    // The hero's word on the journal first, then the replay of the page: its comics play over the game
    // until clicked through.
    Click(x, LEFT_PAGE.x, LEFT_PAGE.y);
    Click(x, REPLAY.x, REPLAY.y);
    EXPECT_TRUE(WaitForLog(std::string("Stage window shown: ") + STUDY_TO_HALL_COMICS)) << Log();
    // The comics cover the wall once shown: a screen that stands still before they come is not enough.
    EXPECT_TRUE(WaitForScreen(x, "the comics over the wall",
                              [](const fs::path& shot) { return !IsWall(Pixel(shot, WALL.x, WALL.y)); }));
    for (int i = 0; i < 30 && !IsWall(Pixel(Shot(x, "journal_replayed"), WALL.x, WALL.y)); ++i)
        Click(x, 512, 740);
    if (!IsCream(Pixel(Shot(x, "journal_replayed"), LEFT_PAGE.x, LEFT_PAGE.y))) {
        // A click after the comics closed the journal.
        EXPECT_TRUE(OpenJournal(x)); // by its log line, not by a screen that changed
    }

    // The pictures tab: the photograph is in progress, one piece of two.
    EXPECT_TRUE(ClickAndSettle(x, PICTURES_TAB.x, PICTURES_TAB.y));
    const fs::path pictures = Shot(x, "journal_pictures");
    EXPECT_FALSE(IsCream(Pixel(pictures, PIECES_COUNT.x, PIECES_COUNT.y)))
        << Pixel(pictures, PIECES_COUNT.x, PIECES_COUNT.y);

    // A click beside the book closes the journal; the game plays on with the second piece.
    EXPECT_TRUE(ClickAndSettle(x, BESIDE_THE_BOOK.x, BESIDE_THE_BOOK.y));
    const fs::path closed = Shot(x, "journal_closed");
    EXPECT_FALSE(IsCream(Pixel(closed, LEFT_PAGE.x, LEFT_PAGE.y))) << Pixel(closed, LEFT_PAGE.x, LEFT_PAGE.y);

    // The petition on the wall reaches the journal at once: its tab opens a page with two signatures.
    ASSERT_TRUE(ClickToTake(x, PETITION.x, PETITION.y, "petition")) << Log();
    WaitForStill(x);
    EXPECT_TRUE(OpenJournal(x)); // by its log line, not by a screen that changed
    EXPECT_TRUE(ClickAndSettle(x, PETITION_TAB.x, PETITION_TAB.y));
    const fs::path petition = Shot(x, "journal_petition");
    // Blue ink darkens the first signature's place; the third place is bare page.
    const std::string first = MeanColour(petition, SIGNATURES.x, SIGNATURES.y, 208, 48);
    const std::string third = MeanColour(petition, SIGNATURES.x, SIGNATURES.y + 112, 208, 48);
    EXPECT_LT(Channel(first, 0) + 8, Channel(third, 0)) << first << " " << third;
    EXPECT_TRUE(ClickAndSettle(x, BESIDE_THE_BOOK.x, BESIDE_THE_BOOK.y));

    ASSERT_TRUE(ClickToTake(x, PHOTO_RIGHT.x, PHOTO_RIGHT.y, "photo_right")) << Log();
    // The journal opens on the completed picture.
    EXPECT_TRUE(WaitForScreen(x, "the completed picture", [](const fs::path& shot) {
        const std::string wall = Pixel(shot, PICTURE_PLACE.x, PICTURE_PLACE.y);
        return Channel(wall, 1) > Channel(wall, 0) && Channel(wall, 1) > Channel(wall, 2);
    }));
    WaitForStill(x);
    const fs::path completed = Shot(x, "journal_completed");
    const std::string wall = Pixel(completed, PICTURE_PLACE.x, PICTURE_PLACE.y);
    EXPECT_GT(Channel(wall, 1), Channel(wall, 0)) << wall; // the photograph's green wall
    EXPECT_GT(Channel(wall, 1), Channel(wall, 2)) << wall;

    // The hero's word on the picture, then the journal closes as before.
    Click(x, LEFT_PAGE.x, LEFT_PAGE.y);
    EXPECT_TRUE(ClickAndSettle(x, BESIDE_THE_BOOK.x, BESIDE_THE_BOOK.y));
    const fs::path after = Shot(x, "journal_after");
    EXPECT_FALSE(IsCream(Pixel(after, LEFT_PAGE.x, LEFT_PAGE.y))) << Pixel(after, LEFT_PAGE.x, LEFT_PAGE.y);
    EXPECT_EQ(Log().find("): Error"), std::string::npos) << Log();
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, WAIT_LIMIT), 0);

    // The saved game holds the completed picture.
    ProfileSystem::Instance()->Init(new GameProfileFormat(ProgramPath(UserFolder())));
    const PlayerProfile* saved = GetCurrentPlayerProfile();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->m_progress.m_pictures_done, std::vector<int32_t>{0});
    EXPECT_EQ(saved->m_progress.m_comics_pages, std::vector<int32_t>{0});
}
