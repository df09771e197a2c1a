// The sample game played through in the real program under Xvfb, as a player plays it: the first start on
// an empty user folder shows the logo, the main menu asks for a name (its buttons answer the cursor) and a
// new game starts the study; the player reads the opening phrases, spends a hint on what its arrow shows,
// dials the telephone and sets the clock to the hour the hero names, reads the notebook on the desk, walks
// the rays board of the prism on the window sill by the rule the hero gives, takes the six finds, wins
// the i-spy search that the book's lens offers, skips the stone puzzle for three hints, gives the feather to the cat
// and puts the book back on its shelf, opens the drawer with the key, which stays in its lock, and takes the note; the
// comics and the transition map lead to the garden hall, where the vase gives a hint card, the till opens
// to the sum the hero reads, the cup goes back on the tea tray, the apple sends the hedgehog off the soil
// and the shovel digs up the gem, which opens the letter behind the door; in the attic the painting's
// close-up gives the number of the wall safe, the candle lights the dark cupboard, whose money box takes
// the coin, the ring opens the chest and the crown ends the game with a closing strip and the credits,
// after which the player leaves through the menu's question.
// The program is left and started again halfway through the hall, where the small map and the game menu
// open and close, and the saved game goes on. After each level the log holds no error entry and the saved
// profile, read with the program's own reader, stands in the next level with what was taken; after the
// credits it holds a new game.
// The same play runs from packs, and a shorter one from packs ends the study by a termination signal
// halfway and continues it up to the hall.
#include "e2e_points.h"
#include "e2e_support.h"
#include "engine/core/files/memorystream.h"
#include "game/Sources/profile/playerprofile.h"
#include "game/minigames/puzzles/minigamegetthroughrays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace {

using namespace e2e;

// Window pixels (y down) of what the player clicks, as the sample's models place them, beside those the
// end-to-end tests share (e2e_points.h).
using Point = ScreenPoint;
Point Slot(int i) {
    return {FIRST_SLOT.x + SLOT_STEP * i, FIRST_SLOT.y};
}
constexpr Point MENU_LEAVE{512, 620};
// The study.
constexpr Point TELEPHONE{135, 275};
constexpr Point CAT{190, 530};
constexpr Point SHELF_GAP{842, 262};
// The garden hall, with the old shop till on its stand.
constexpr Point VASE{204, 412};
constexpr Point TILL{830, 418};
constexpr Point SHOVEL{840, 540};
constexpr Point SOIL{500, 574};
constexpr Point GEM{500, 568};
constexpr Point DOOR{680, 408};
constexpr Point HEDGEHOG{500, 549};
constexpr Point TEA_TABLE{336, 508}; // its leg, so that its tooltip stays below the cup
constexpr Point TEA_CUP_BAND{366, 454};
constexpr Point BESIDE_LETTER{900, 300};
constexpr Point PHOTO_LEFT{324, 620};
constexpr Point LEFT_PAGE{200, 630};
constexpr Point BESIDE_THE_BOOK{1000, 380};
constexpr Point MIDDLE{512, 400};
// The game menu's "back to the game".
constexpr Point BACK_TO_GAME{512, 456};
constexpr Point GAME_MENU_BOARD{790, 570};
// The attic.
constexpr Point DARK_CUPBOARD{176, 512};
constexpr Point MONEY_BOX{186, 530};

// The study's finds in the order they fly into the inventory, so that slot i holds STUDY_ITEMS[i], and
// the drawer's after them; the slots close up as items are used. The feather and the book are used in
// the study, the key in the drawer: then the cup, the apple, the candle, the coin and the ring are left,
// and the shovel takes the next slot.
constexpr const char* STUDY_ITEMS[] = {"key", "cup", "book", "apple", "feather", "candle", "coin", "ring"};
constexpr int FEATHER_SLOT = 4;
constexpr int BOOK_SLOT = 2; // once the feather is gone
constexpr int SHOVEL_SLOT = 5;

// The notebook on the desk, the prism on the window sill, a click beside the notebook's page, and the
// tiles of the rays board (five rows of five, 104 apart).
constexpr Point NOTEBOOK{671, 423};
constexpr Point PRISM{207, 288};
constexpr Point OUTSIDE{60, 100};
// A point of the notebook page's sketch, which its ink draws, and the red of the bare paper.
constexpr Point NOTEBOOK_INK{352, 348};
constexpr int NOTEBOOK_PAPER_RED = 244;
Point RaysTile(int i) {
    return {310 + 104 * (i % 5), 190 + 104 * (i / 5)};
}
// The till's keys: 0 to 4 in the upper row, 5 to 9 below, 82 apart; and the register's number.
Point TillKey(char digit) {
    const int d = digit - '0';
    return {349 + 82 * (d % 5), d < 5 ? 401 : 491};
}
constexpr const char* TILL_NUMBER = "2813"; // the tag the hero reads
constexpr ScreenRect TILL_DISPLAY{342, 98, 682, 198};

// The phone's number, from the notebook's page.
constexpr const char* PHONE_NUMBER = "8120943";

// The clock on the wall and the middle of its dial; the hour hand where the minute hand does not cover it,
// both standing at twelve; the hour the hero names, seven, is reached by a drag of 139 degrees round the
// dial, as a hand turns one and a half times as far as the cursor.
constexpr Point CLOCK{640, 150};
constexpr Point DIAL{512, 384};
constexpr Point HOUR_HAND{521, 338};
constexpr double SEVEN_O_CLOCK_DRAG = 139.0;
constexpr double SEVEN_O_CLOCK_SPAN = 12.0; // either side of it

// The carved stone disc on the wall, whose puzzle is skipped for three hints by the panel's skip button.
constexpr Point STONE_RINGS{434, 268};
constexpr Point SKIP_BUTTON{750, 740};

// The number the painting's label gives for the safe, entered.
constexpr const char* SAFE_NUMBER = "6038E";

constexpr const char* PLAYER = "Player";
constexpr const char* PLAYER_FILE = "8010897121101114.prf";

// A saved game as the program reads it; false when it cannot be read.
bool ReadSavedGame(const std::string& bytes, PlayerProfile& profile) {
    cMemoryStream stream;
    stream.Write(bytes.data(), uint32_t(bytes.size()));
    stream.Seek(0, 0);
    return !bytes.empty() && ReadPlayerFileHeader(stream, PROFILE_MAGIC, PROFILE_VERSION) && profile.Read(stream);
}

// The player's saved game as the program reads it, once the save is complete and readable; an empty
// current location when it cannot be read.
PlayerProfile SavedGame() {
    const fs::path file = UserFolder() / "usersdata" / "profiles" / PLAYER_FILE;
    PlayerProfile profile;
    EXPECT_TRUE(WaitForSave(file, [](const std::string& bytes) {
        PlayerProfile readable;
        return ReadSavedGame(bytes, readable);
    }));
    if (!ReadSavedGame(ReadWholeFile(file), profile))
        profile.m_current_location.clear();
    return profile;
}

int ItemCountOf(const PlayerProfile& profile, const std::string& name) {
    for (const ItemCount& item : profile.m_progress.m_items)
        if (item.m_name == name)
            return item.m_count;
    return 0;
}

// The saved state of a scene object of a location or of its open close-ups, or null.
const ObjectState* SavedObject(const LocationState& location, const std::string& name) {
    for (const ObjectState& object : location.m_objects)
        if (object.m_name == name)
            return &object;
    for (const auto& [child_name, child] : location.m_children)
        if (const ObjectState* object = SavedObject(child, name))
            return object;
    return nullptr;
}
// The same in any location of a level's folder (the level and its close-ups).
const ObjectState* SavedObject(const PlayerProfile& profile, const std::string& level, const std::string& name) {
    for (const LocationState& location : profile.m_locations)
        if (location.m_folder == level)
            if (const ObjectState* object = SavedObject(location, name))
                return object;
    return nullptr;
}

class PlayThrough : public ::testing::Test {
protected:
    void SetUp() override {
        E2E_NEEDS_X_AND_THE_SAMPLE_GAME();
        m_x = std::make_unique<XServer>();
        ASSERT_TRUE(m_x->m_ready) << m_x->m_failure;
        UseXServer(*m_x);
    }
    void TearDown() override {
        if (m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0) {
            kill(m_pid, SIGKILL);
            WaitForExit(m_pid, seconds(10));
        }
    }

    void Start() {
        SetLogsAside();
        m_pid = StartGame(m_launch);
        ASSERT_GT(m_pid, 0);
    }
    void At(Point point) { Click(*m_x, point.x, point.y); }
    fs::path Look(const std::string& name) { return Shot(*m_x, name); }
    static testing::AssertionResult Logged(const std::string& text, milliseconds limit = WAIT_LIMIT) {
        return WaitForLog(text, limit);
    }
    // Clicks until the log tells that the object took the click: the script takes none while a find
    // flies or a close-up opens.
    void Take(Point point, const std::string& name) { ASSERT_TRUE(ClickToTake(*m_x, point.x, point.y, name)) << Log(); }
    // Takes the item of a slot into the hand and uses it on a scene object: the hand lets go of the item
    // at the button's release, so a click that the script does not take starts again from the slot.
    void Use(int slot, const std::string& item, Point target, const std::string& name) {
        const std::string hand = "Hand: " + item + "<BR>", click = "Click: " + name + "<BR>";
        const size_t clicks = LogCount(click);
        for (int tries = 0; tries < 6 && LogCount(click) == clicks; ++tries) {
            const size_t held = LogCount(hand);
            ASSERT_TRUE(ClickUntil(*m_x, Slot(slot).x, Slot(slot).y, "the log line \"" + hand + "\"", [&] {
                return LogCount(hand) > held;
            })) << Log();
            At(target);
            WaitUntil([&] { return LogCount(click) > clicks; }, milliseconds(1500));
        }
        ASSERT_GT(LogCount(click), clicks) << "the " << item << " on the " << name << "\n" << Log();
    }
    std::string SlotPixel(int slot) { return Pixel(Look("slot"), Slot(slot).x, Slot(slot).y); }
    // Takes a find whose flight ends in an empty slot, and gives it the time to land there: the script
    // takes no click meanwhile.
    void TakeIntoSlot(Point point, const std::string& name, int slot) {
        const std::string empty = SlotPixel(slot);
        ASSERT_NO_FATAL_FAILURE(Take(point, name));
        EXPECT_TRUE(WaitFor("the slot filled", [&] { return SlotPixel(slot) != empty; }));
        Still(); // the flight fades out
    }
    static void ExpectNoErrorEntry() {
        const std::string log = Log();
        EXPECT_EQ(log.find("): Error"), std::string::npos) << log;
        EXPECT_EQ(log.find("PROGRAM ABORTING"), std::string::npos) << log;
    }
    // Until the screen stands still.
    void Still() { WaitForStill(*m_x); }
    // A click there, and what it starts finished: the screen changes and then stands still.
    void AtSettled(Point point) { EXPECT_TRUE(ClickAndSettle(*m_x, point.x, point.y)); }
    // Takes a thing, and what that starts finished.
    void TakeSettled(Point point, const std::string& name) {
        ASSERT_TRUE(TakeAndSettle(*m_x, point.x, point.y, name)) << Log();
    }
    // Until a screenshot shows what the condition asks, then until the screen stands still.
    template <typename Condition> void Until(const std::string& what, Condition condition) {
        EXPECT_TRUE(WaitForScreen(*m_x, what, condition));
        Still();
    }
    // The hero's phrases when a puzzle opens, each clicked on once it shows; the puzzle waits for them.
    void ReadPhrases(int count) { EXPECT_TRUE(e2e::ReadPhrases(*m_x, EMPTY_FLOOR.x, EMPTY_FLOOR.y, count)); }

    // A first start: the logo (its log line), then the menu asks for the first name and makes its profile.
    void FirstStart() {
        ASSERT_FALSE(fs::exists(UserFolder() / "usersdata")) << "the user folder is not empty";
        Start();
        ASSERT_TRUE(Logged("Logo window shown: ")) << Log(); // the logo lasts seconds only
        ASSERT_TRUE(WaitForMenu(*m_x));
        EXPECT_TRUE(ShowsDialog(Look("first_name")));
        ASSERT_TRUE(EnterFirstName(*m_x, PLAYER));
        EXPECT_TRUE(WaitForSave(UserFolder() / "usersdata" / "profiles" / PLAYER_FILE));
        Still();
        EXPECT_FALSE(ShowsDialog(Look("menu")));
        // A menu button under the cursor shows its hover look.
        const Point button{404, MENU_NEW_GAME_Y + 12}; // the plate beside its text
        m_x->Tool("xdotool mousemove 900 100");
        Still();
        const std::string plain = Pixel(Look("menu_plain"), button.x, button.y);
        m_x->Tool("xdotool mousemove " + std::to_string(button.x) + " " + std::to_string(button.y));
        Still();
        EXPECT_NE(Pixel(Look("menu_hover"), button.x, button.y), plain) << "the button shows no hover";
    }
    // The menu's first button starts the game, or continues the current player's.
    void EnterGame(const std::string& level) { ASSERT_TRUE(EnterLevel(*m_x, level)) << Log(); }

    // The hero's two opening phrases and the pointer at the inventory.
    void ReadOpening() { EXPECT_TRUE(PassTheStudyIntro(*m_x)); }
    // The study's finds, from one to another of FINDS.
    void StudyFinds(size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const Find& find = FINDS[i];
            ASSERT_NO_FATAL_FAILURE(
                TakeSettled({find.x, find.y}, find.name)); // the find fades out and flies into its slot
        }
    }
    // The telephone on the sill opens the phone; its number dialled wins it and takes the telephone away.
    void Phone() {
        ASSERT_NO_FATAL_FAILURE(TakeSettled(TELEPHONE, "telephone"));   // the phone appears and its first input passes
        EXPECT_TRUE(ReadThePhrase(*m_x, EMPTY_FLOOR.x, EMPTY_FLOOR.y)); // the phrase on the number, once it shows
        const fs::path open = Look("phone");
        EXPECT_EQ(Pixel(open, 510, 210), "122,31,31") << "the phone's red body";
        for (char digit : std::string(PHONE_NUMBER))
            ASSERT_TRUE(TypeKey(*m_x, PhoneKey(digit), PHONE_DISPLAY, std::string("the digit ") + digit)) << Log();
        Until("the phone gone", [](const fs::path& shot) { return Pixel(shot, 510, 210) != "122,31,31"; });
        const fs::path after = Look("phone_won");
        EXPECT_NE(Pixel(after, 510, 210), "122,31,31") << "the phone is still open";
        EXPECT_NE(Pixel(after, TELEPHONE.x, TELEPHONE.y), Pixel(open, TELEPHONE.x, TELEPHONE.y))
            << "the telephone is still there";
    }
    // The first hint button spends a hint: its arrow stands on a find, which a click there takes.
    void Hint() {
        const std::string panel = ScreenBytes(*m_x);
        At(FIRST_HINT);
        ASSERT_TRUE(Logged("Hint: ")) << Log();
        EXPECT_TRUE(WaitForChangeThenStill(*m_x, panel)); // the arrow fades in
        Look("hint_arrow");
        const std::string value = LastLogValue("Hint: ");
        char name[64] = {};
        int x = 0, y = 0;
        ASSERT_EQ(std::sscanf(value.c_str(), "%63s at %d %d", name, &x, &y), 3) << value;
        EXPECT_TRUE(std::any_of(std::begin(FINDS), std::end(FINDS), [&](const Find& find) {
            return find.name == std::string(name);
        })) << name;
        ASSERT_NO_FATAL_FAILURE(TakeSettled({x, 768 - y}, name));
    }
    // The lens the book gave offers the i-spy search on the town map; at the gate every thing of its
    // picture is clicked (the ones not asked for are misses), which wins the search.
    void ISpy() {
        Still();
        const std::string panel = ScreenBytes(*m_x);
        ASSERT_TRUE(ClickUntil(*m_x, LENS.x, LENS.y, "the i-spy search offered", [] {
            return LogHas("I-spy search offered: ");
        })) << Log();
        const std::string form = LastLogValue("I-spy search offered: ");
        EXPECT_TRUE(WaitForChangeThenStill(*m_x, panel)); // the map opens
        Look("ispy_map");
        EXPECT_TRUE(ReadThePhrase(*m_x, EMPTY_FLOOR.x, EMPTY_FLOOR.y)); // the hero's phrase on the map, once it shows
        if (Logged("Tutorial pointer: ispyexit_ispy2", seconds(3))) {
            AtSettled(EMPTY_FLOOR); // the pointer at the button that leaves the search
        }
        AtSettled(GATE_MARKER); // the picture sweeps in
        ClickAwayTutorialSteps(*m_x);
        Look("ispy_search");
        const std::vector<Thing> things = SearchThings(form);
        ASSERT_FALSE(things.empty()) << form;
        SearchClicks clicks;
        for (const Thing& thing : things) {
            clicks.Click(*m_x, thing.x, thing.y);
            Still();
        }
        const std::string search = ScreenBytes(*m_x);
        ASSERT_TRUE(Logged("I-spy search won")) << Log();
        EXPECT_TRUE(WaitForChangeThenStill(*m_x, search)); // the window sweeps out, the hints fly in
        Look("ispy_won");
    }
    // The map button shows the small map with the arrow over the house; a click closes it.
    void SmallMap() {
        AtSettled(MAP_BUTTON);
        const std::string arrow = Pixel(Look("small_map"), HOUSE_ARROW.x, HOUSE_ARROW.y);
        EXPECT_GT(Channel(arrow, 0), 200) << arrow;
        EXPECT_LT(Channel(arrow, 2), 120) << arrow;
        AtSettled(MIDDLE);
        EXPECT_NE(Pixel(Look("small_map_closed"), HOUSE_ARROW.x, HOUSE_ARROW.y), arrow) << "the small map stays";
    }
    // The hall's till opens the register; after the hero reads its tag, the number typed wins it and takes
    // the till away.
    void Till() {
        const std::string token = Pixel(Look("before_till"), TILL.x, TILL.y);
        ASSERT_NO_FATAL_FAILURE(TakeSettled(TILL, "till"));
        Look("till");
        AtSettled(EMPTY_FLOOR); // the hero reads the tag with the number
        for (char digit : std::string(TILL_NUMBER))
            ASSERT_TRUE(TypeKey(*m_x, TillKey(digit), TILL_DISPLAY, std::string("the digit ") + digit)) << Log();
        // A second, then the register disappears.
        Until("the till gone", [&](const fs::path& shot) { return Pixel(shot, TILL.x, TILL.y) != token; });
        EXPECT_NE(Pixel(Look("till_won"), TILL.x, TILL.y), token) << "the till is still there";
    }
    // The clock on the wall opens the clock puzzle, whose hands stand at twelve; after the hero's two phrases on his
    // tea time, the hour hand is dragged round to seven, which wins the clock and takes it off the wall.
    void Clock() {
        const std::string token = Pixel(Look("before_clock"), CLOCK.x, CLOCK.y);
        ASSERT_NO_FATAL_FAILURE(TakeSettled(CLOCK, "hall_clock"));
        for (int i = 0; i < 2; ++i) {
            AtSettled(EMPTY_FLOOR);
        }
        Look("clock");
        const double dx = HOUR_HAND.x - DIAL.x, dy = DIAL.y - HOUR_HAND.y;
        const double radius = std::hypot(dx, dy), start = std::atan2(dx, dy);
        const auto move = [&](double degrees) {
            const double angle = start + degrees * M_PI / 180.0;
            m_x->Tool("xdotool mousemove " + std::to_string(int(std::lround(DIAL.x + radius * std::sin(angle)))) + " " +
                      std::to_string(int(std::lround(DIAL.y - radius * std::cos(angle)))));
            std::this_thread::sleep_for(milliseconds(40)); // a frame or two for each step
        };
        // A frame that sees several steps at once turns the hand by at most a quarter, and one that sees
        // them near seven can pass over it: each step waits until a frame has drawn it (the dial changed),
        // and the span about seven is swept back and forth until the clock is won.
        const size_t ended = LogCount("Mini-game ended: win");
        const auto won = [&] { return LogCount("Mini-game ended: win") > ended; };
        const auto dial_changed = [&](const std::string& before) {
            const std::string now = ScreenBytes(*m_x);
            if (now.size() != before.size() || now.size() < size_t(3 * 1024 * 768))
                return true;
            for (int y = DIAL.y - 150; y < DIAL.y + 150; ++y)
                if (now.compare(size_t(3 * (y * 1024 + DIAL.x - 150)), 3 * 300, before,
                                size_t(3 * (y * 1024 + DIAL.x - 150)), 3 * 300) != 0)
                    return true;
            return false;
        };
        const auto step = [&](double degrees) {
            const std::string before = ScreenBytes(*m_x);
            move(degrees);
            WaitUntil([&] { return won() || dial_changed(before); }, milliseconds(3000));
        };
        move(0);
        m_x->Tool("xdotool mousedown 1");
        Still();
        for (double degrees = 3; degrees < SEVEN_O_CLOCK_DRAG - SEVEN_O_CLOCK_SPAN; degrees += 3)
            step(degrees);
        const double first = SEVEN_O_CLOCK_DRAG - SEVEN_O_CLOCK_SPAN, last = SEVEN_O_CLOCK_DRAG + SEVEN_O_CLOCK_SPAN;
        for (int sweep = 0; sweep < 6 && !won(); ++sweep) {
            if (sweep % 2 == 0)
                for (double degrees = first; degrees <= last && !won(); degrees += 1)
                    step(degrees);
            else
                for (double degrees = last; degrees >= first && !won(); degrees -= 1)
                    step(degrees);
        }
        Still();
        m_x->Tool("xdotool mouseup 1");
        Until("the clock gone", [&](const fs::path& shot) { return Pixel(shot, CLOCK.x, CLOCK.y) != token; });
        EXPECT_NE(Pixel(Look("clock_won"), CLOCK.x, CLOCK.y), token) << "the clock is still on the wall";
    }
    // With four hints the stone puzzle is skipped: the panel's skip button asks, and the yes leaves the
    // puzzle won for three hints.
    void SkipStoneRings() {
        const std::string token = Pixel(Look("before_stone_rings"), STONE_RINGS.x, STONE_RINGS.y);
        ASSERT_NO_FATAL_FAILURE(TakeSettled(STONE_RINGS, "stone_rings"));
        ReadPhrases(2); // the hero tells how the rings turn and which way is up
        const std::string plate = Pixel(Look("stone_rings"), SKIP_BUTTON.x, SKIP_BUTTON.y);
        m_x->Tool("xdotool mousemove " + std::to_string(SKIP_BUTTON.x) + " " + std::to_string(SKIP_BUTTON.y));
        Still();
        EXPECT_NE(Pixel(Look("skip_hover"), SKIP_BUTTON.x, SKIP_BUTTON.y), plate) << "the skip button shows no hover";
        AtSettled(SKIP_BUTTON);
        EXPECT_TRUE(ShowsDialog(Look("skip_question")));
        AtSettled({DIALOG_LEFT_BUTTON_X, DIALOG_BUTTON_Y}); // the puzzle disappears
        EXPECT_NE(Pixel(Look("stone_rings_skipped"), STONE_RINGS.x, STONE_RINGS.y), token)
            << "the stone disc is still on the wall";
    }
    // The notebook's page is read once its ink has come, and closed by a click beside it.
    void Notebook() {
        const std::string token = Pixel(Look("before_notebook"), NOTEBOOK.x, NOTEBOOK.y);
        ASSERT_NO_FATAL_FAILURE(TakeSettled(NOTEBOOK, "notebook"));
        ReadPhrases(2); // the hero on the ink and on putting the page down
        // The ink comes after a pause in which the screen stands still, and fades in: the page is read once
        // the sketch shows and has stopped darkening; a page put down before its ink has come stays unread.
        EXPECT_TRUE(WaitForScreen(*m_x, "the ink on the page", [&](const fs::path& shot) {
            return Channel(Pixel(shot, NOTEBOOK_INK.x, NOTEBOOK_INK.y), 0) < NOTEBOOK_PAPER_RED - 3;
        }));
        std::string ink = Pixel(Look("notebook"), NOTEBOOK_INK.x, NOTEBOOK_INK.y);
        EXPECT_TRUE(WaitFor("the ink to have come whole", [&] {
            std::this_thread::sleep_for(milliseconds(700));
            std::string now = Pixel(Look("notebook"), NOTEBOOK_INK.x, NOTEBOOK_INK.y);
            const bool whole = now == ink;
            ink = std::move(now);
            return whole;
        }));
        AtSettled(OUTSIDE);
        EXPECT_NE(Pixel(Look("notebook_read"), NOTEBOOK.x, NOTEBOOK.y), token) << "the notebook is still there";
    }
    // The prism on the sill opens the rays board, walked from its start tile to its goal along the arrows.
    void Rays() {
        const std::string token = Pixel(Look("before_rays"), PRISM.x, PRISM.y);
        ASSERT_NO_FATAL_FAILURE(TakeSettled(PRISM, "prism"));
        ReadPhrases(2); // the hero tells the arrows' rule
        Look("rays");
        for (int at = RAYS_START_TILE, steps = 0; at != RAYS_GOAL_TILE && steps < RAYS_TILE_COUNT; ++steps) {
            at = RaysTarget(at, RAYS_BOARD[at]);
            ASSERT_TRUE(at >= 0 && at < RAYS_TILE_COUNT) << at;
            At(RaysTile(at));
        }
        // The win's delay, then the board disappears.
        Until("the prism gone", [&](const fs::path& shot) { return Pixel(shot, PRISM.x, PRISM.y) != token; });
        EXPECT_NE(Pixel(Look("rays_won"), PRISM.x, PRISM.y), token) << "the prism is still there";
    }
    // The feather goes to the cat, and the red book back into its gap on the shelf, which pays a hint card.
    void StudyUses() {
        ASSERT_NO_FATAL_FAILURE(Use(FEATHER_SLOT, "feather", CAT, "cat"));
        Still();
        Look("cat_feather");
        AtSettled(EMPTY_FLOOR); // the hero on the cat's game
        const std::string gap = Pixel(Look("shelf_gap"), SHELF_GAP.x, SHELF_GAP.y);
        ASSERT_NO_FATAL_FAILURE(Use(BOOK_SLOT, "book", SHELF_GAP, "shelf_gap"));
        Still();
        const std::string book = Pixel(Look("book_back"), SHELF_GAP.x, SHELF_GAP.y);
        EXPECT_NE(book, gap) << "the book is not on the shelf";
        EXPECT_GT(Channel(book, 0), 150) << "the red book: " << book;
        AtSettled(EMPTY_FLOOR); // the hero on the book, then the card flies
    }
    // The key from its slot opens the drawer; the coin and the ring fly into the inventory, the drawer
    // closes with the key left in its lock and the note on the desk ends the level.
    void StudyDrawerAndNote() {
        ASSERT_NO_FATAL_FAILURE(Use(0, "key", DRAWER, "drawer"));
        Still();
        ASSERT_NO_FATAL_FAILURE(TakeSettled(COIN, "coin"));
        ASSERT_NO_FATAL_FAILURE(Take(RING, "ring"));
        ASSERT_NO_FATAL_FAILURE(Take(NOTE, "note"));
        // The comics between the levels, then the transition map's way to the hall.
        ASSERT_TRUE(Logged(std::string("Stage window shown: ") + STUDY_TO_HALL_COMICS)) << Log();
        Still();
        Look("comics");
        ASSERT_TRUE(ClickThroughStage(*m_x, STUDY_TO_HALL_COMICS, "Stage window shown: gui\\map\\map")) << Log();
        EXPECT_TRUE(LogHas("Transition map from location 1 to 2")) << Log();
        Still(); // the route is drawn
        Look("transition_map");
        ASSERT_TRUE(ClickThroughStage(*m_x, "gui\\map\\map", "Location loaded: location_2\\location_2")) << Log();
        Still();
        Look("hall");
    }
    // The study is saved as won at the hall's entry: its finds are held but for the used ones and the key
    // left in the drawer, the won puzzles' objects are gone, and the map is found.
    void ExpectStudySaved(int hints, bool puzzles_won, const std::vector<std::string>& used) {
        const PlayerProfile saved = SavedGame();
        EXPECT_EQ(saved.m_current_location, "location_2");
        for (const char* item : STUDY_ITEMS) {
            const bool gone = item == std::string("key") || std::count(used.begin(), used.end(), item);
            EXPECT_EQ(ItemCountOf(saved, item), gone ? 0 : 1) << item;
        }
        EXPECT_EQ(saved.m_progress.m_hints, hints);
        EXPECT_TRUE(saved.m_progress.m_map_found);
        EXPECT_TRUE(saved.m_progress.m_get_hint_found) << "the lens";
        if (puzzles_won)
            for (const char* token : {"telephone", "hall_clock", "stone_rings", "notebook", "prism"}) {
                const ObjectState* object = SavedObject(saved, "location_1", token);
                ASSERT_NE(object, nullptr) << token;
                EXPECT_FALSE(object->m_enabled) << token;
            }
    }

    // The first piece of the torn photograph goes to the journal, whose button then opens it; after the
    // hero's word on it, a click beside the book closes it.
    void Journal() {
        ASSERT_NO_FATAL_FAILURE(TakeSettled(PHOTO_LEFT, "photo_left"));
        Look("journal_pointer");
        AtSettled(JOURNAL_BUTTON);
        const std::string page = Pixel(Look("journal"), LEFT_PAGE.x, LEFT_PAGE.y);
        EXPECT_GT(Channel(page, 0), 220) << "no journal page: " << page;
        At(LEFT_PAGE);
        AtSettled(BESIDE_THE_BOOK);
        EXPECT_NE(Pixel(Look("journal_closed"), LEFT_PAGE.x, LEFT_PAGE.y), page) << "the journal stays";
    }
    // The hall's phrase, the vase's hint card and the shovel into the last slot.
    void HallVaseAndShovel() {
        const std::string wall = Pixel(Look("hall_wall"), 600, 250);
        EXPECT_GT(Channel(wall, 1), 90) << "the hall's green wall is not seen (the transition map stays over it): "
                                        << wall;
        At(EMPTY_FLOOR);
        ASSERT_NO_FATAL_FAILURE(TakeSettled(VASE, "vase")); // the card flies to the hint buttons
        ASSERT_NO_FATAL_FAILURE(TakeIntoSlot(SHOVEL, "shovel", SHOVEL_SLOT));
        Look("hall_shovel");
    }
    // The cup from the study goes back on the tea tray, which pays a hint card. The shovel cannot dig while
    // the hedgehog sleeps on the soil; the apple sends it off, and the shovel digs up the gem. The door
    // wants a gem in its socket; the gem used on it opens its letter, and closing the letter leads upstairs.
    void HallGemAndLetter() {
        // The door's lock is an empty socket, as the hero says.
        ASSERT_NO_FATAL_FAILURE(TakeSettled(DOOR, "door"));
        EXPECT_FALSE(LogHas("Mini-game shown: letter")) << "the door opened without the gem";
        AtSettled(EMPTY_FLOOR);
        ASSERT_NO_FATAL_FAILURE(TakeSettled(TEA_TABLE, "tea_table"));
        AtSettled(EMPTY_FLOOR); // the hero misses the cup
        ASSERT_NO_FATAL_FAILURE(Use(0, "cup", TEA_TABLE, "tea_table"));
        Still();
        const std::string band = Pixel(Look("tea_cup"), TEA_CUP_BAND.x, TEA_CUP_BAND.y);
        EXPECT_TRUE(Channel(band, 0) < 90 && Channel(band, 2) > 180) << "no blue-banded cup on the saucer: " << band;
        AtSettled(EMPTY_FLOOR); // the cup on its saucer, then the card flies
        // The apple now has the first slot, and the shovel the fourth; the shovel does not dig under the
        // hedgehog.
        const int shovel_slot = SHOVEL_SLOT - 1;
        const std::string hedgehog = Pixel(Look("hedgehog"), HEDGEHOG.x, HEDGEHOG.y);
        ASSERT_NO_FATAL_FAILURE(Use(shovel_slot, "shovel", SOIL, "soil"));
        Still();
        AtSettled(EMPTY_FLOOR); // not with a hedgehog on top
        EXPECT_EQ(Pixel(Look("soil_not_dug"), HEDGEHOG.x, HEDGEHOG.y), hedgehog) << "the hedgehog went";
        ASSERT_NO_FATAL_FAILURE(Use(0, "apple", HEDGEHOG, "hedgehog"));
        Still();
        AtSettled(EMPTY_FLOOR); // the hedgehog trundles off
        EXPECT_NE(Pixel(Look("hedgehog_gone"), HEDGEHOG.x, HEDGEHOG.y), hedgehog) << "the hedgehog stays";
        ASSERT_NO_FATAL_FAILURE(Use(shovel_slot - 1, "shovel", SOIL, "soil"));
        Still();
        ASSERT_NO_FATAL_FAILURE(TakeIntoSlot(GEM, "gem", shovel_slot - 1));
        Look("gem");
        // The gem goes where the hero said a gem would fit: into the door's socket.
        ASSERT_NO_FATAL_FAILURE(Use(shovel_slot - 1, "gem", DOOR, "door"));
        ASSERT_TRUE(WaitForLog("Mini-game shown: letter")) << Log();
        Still();
        Look("letter");
        At(BESIDE_LETTER);
        // The hero speaks of the gem set in the door; a click moves on to the town map, which draws the way
        // up to the attic before it loads.
        ASSERT_TRUE(ClickUntil(*m_x, EMPTY_FLOOR.x, EMPTY_FLOOR.y, "the town map", [] {
            return LogHas("Stage window shown: gui\\map\\map");
        })) << Log();
        ASSERT_TRUE(ClickThroughStage(*m_x, "gui\\map\\map", "Location loaded: location_3\\location_3")) << Log();
        Still();
        Look("attic");
    }
    void ExpectHallSaved() {
        const PlayerProfile saved = SavedGame();
        EXPECT_EQ(saved.m_current_location, "location_3");
        EXPECT_EQ(ItemCountOf(saved, "gem"), 0) << "the gem stays in the door";
        EXPECT_EQ(ItemCountOf(saved, "shovel"), 0) << "the shovel stays in the soil";
        for (const char* item : {"cup", "apple"})
            EXPECT_EQ(ItemCountOf(saved, item), 0) << item;
        for (const char* item : {"candle", "coin", "ring"})
            EXPECT_EQ(ItemCountOf(saved, item), 1) << item;
        EXPECT_EQ(saved.m_progress.m_hints, 4) << "the vase's card and the tea tray's";
    }

    // The panel's button opens the game menu, whose "back to the game" closes it.
    void GameMenu() {
        AtSettled(PANEL_MENU);
        const std::string board = Pixel(Look("game_menu"), GAME_MENU_BOARD.x, GAME_MENU_BOARD.y);
        AtSettled(BACK_TO_GAME);
        EXPECT_NE(Pixel(Look("game_menu_closed"), GAME_MENU_BOARD.x, GAME_MENU_BOARD.y), board)
            << "the game menu stays";
    }

    // The painting's close-up shows the safe's number and its arrow closes it; the number opens the wall
    // safe, which holds a hint card; the candle lights the dark cupboard, and the coin goes into the money
    // box found there, which pays a hint card; the ring opens the chest and the crown in it ends the game.
    void Attic() {
        At(EMPTY_FLOOR);
        ASSERT_NO_FATAL_FAILURE(TakeSettled(PAINTING, "painting"));
        Look("painting");
        ASSERT_NO_FATAL_FAILURE(TakeSettled(CLOSE_UP_BACK, "back"));
        ASSERT_NO_FATAL_FAILURE(TakeSettled(SAFE, "safe")); // the safe appears and its first input passes
        const std::string door = Pixel(Look("safe"), SAFE_DOOR.x, SAFE_DOOR.y);
        for (char key : std::string(SAFE_NUMBER))
            ASSERT_TRUE(TypeKey(*m_x, SafeKey(key), SAFE_DISPLAY, std::string("the key ") + key)) << Log();
        // The safe disappears, and its card flies out of the open wall safe to the hint buttons.
        Until("the safe gone and the wall safe open", [&](const fs::path& shot) {
            return Pixel(shot, SAFE_DOOR.x, SAFE_DOOR.y) != door && WallSafeOpen(shot);
        });
        const fs::path opened = Look("safe_opened");
        EXPECT_NE(Pixel(opened, SAFE_DOOR.x, SAFE_DOOR.y), door) << "the safe is still shown";
        EXPECT_TRUE(WallSafeOpen(opened)) << "the wall safe stands open";
        const std::string dark = Pixel(opened, MONEY_BOX.x, MONEY_BOX.y);
        EXPECT_LT(Channel(dark, 0), 40) << "the cupboard is not dark: " << dark;
        ASSERT_NO_FATAL_FAILURE(Use(0, "candle", DARK_CUPBOARD, "dark"));
        Still();
        const std::string lit = Pixel(Look("corner_lit"), MONEY_BOX.x, MONEY_BOX.y);
        EXPECT_GT(Channel(lit, 0), 150) << "no pink money box in the light: " << lit;
        AtSettled(EMPTY_FLOOR); // the hero sees the money box
        ASSERT_NO_FATAL_FAILURE(Use(0, "coin", MONEY_BOX, "money_box"));
        Still();
        AtSettled(EMPTY_FLOOR); // the coin drops in, then the card flies
        ASSERT_NO_FATAL_FAILURE(Use(0, "ring", CHEST, "chest"));
        Still();
        ASSERT_NO_FATAL_FAILURE(Take(CROWN, "crown"));
    }
    // The closing strip after the last level, clicked through, then the credits' starry night; a click
    // closes them into the main menu.
    void Credits() {
        ASSERT_TRUE(Logged("Stage window shown: gui\\comics\\comics_end", seconds(20))) << Log();
        Still();
        Look("closing_strip");
        ASSERT_TRUE(ClickThroughStage(*m_x, "gui\\comics\\comics_end", "Stage window shown: gui\\credits\\credits"))
            << Log();
        ASSERT_TRUE(WaitForScreen(*m_x, "the credits",
                                  [](const fs::path& shot) { return Channel(Pixel(shot, 40, 40), 2) < 40; }));
        // The lines, then the prompt, after which a click closes them.
        EXPECT_TRUE(ClickUntil(*m_x, 900, 700, "the menu after the credits",
                               [&] { return Channel(Pixel(Look("menu_after_credits"), 40, 40), 2) >= 40; }));
        Still();
        const std::string wall = Pixel(Look("menu_after_credits"), 40, 40);
        EXPECT_GE(Channel(wall, 2), 40) << "the credits stay: " << wall;
        EXPECT_FALSE(ShowsDialog(Look("menu_after_credits")));
    }
    // The exit question, answered yes: the program ends with the game saved.
    void AnswerYesToLeave(const std::string& shot) {
        EXPECT_TRUE(WaitForScreen(*m_x, "the exit question", ShowsDialog));
        Still();
        EXPECT_TRUE(ShowsDialog(Look(shot)));
        At({DIALOG_LEFT_BUTTON_X, DIALOG_BUTTON_Y});
        EXPECT_EQ(WaitForExit(m_pid, WAIT_LIMIT), 0);
        m_pid = -1;
    }
    // Leaving through the menu's button.
    void LeaveThroughMenu() {
        At(MENU_LEAVE);
        AnswerYesToLeave("leave_question");
    }
    // Alt+F4 in the game asks as well.
    void LeaveThroughAltF4() {
        m_x->Tool("xdotool key alt+F4");
        AnswerYesToLeave("exit_question");
    }
    // A start with a current player: past the logo, straight to the menu.
    void StartAgain() {
        Start();
        ASSERT_TRUE(WaitForMenu(*m_x));
        EXPECT_FALSE(ShowsDialog(Look("menu_again"))) << "the menu asks for a name again";
    }

    // The whole game from the first start to the credits and out through the menu's question.
    void PlayToTheCredits() {
        ASSERT_NO_FATAL_FAILURE(FirstStart());
        ASSERT_NO_FATAL_FAILURE(EnterGame("location_1"));
        ASSERT_NO_FATAL_FAILURE(ReadOpening());
        ASSERT_NO_FATAL_FAILURE(Hint());
        ASSERT_NO_FATAL_FAILURE(Phone());
        ASSERT_NO_FATAL_FAILURE(Clock());
        ASSERT_NO_FATAL_FAILURE(Notebook());
        ASSERT_NO_FATAL_FAILURE(Rays());
        ASSERT_NO_FATAL_FAILURE(StudyFinds(0, std::size(FINDS)));
        ASSERT_NO_FATAL_FAILURE(ISpy());
        ASSERT_NO_FATAL_FAILURE(SkipStoneRings());
        ASSERT_NO_FATAL_FAILURE(StudyUses());
        ASSERT_NO_FATAL_FAILURE(StudyDrawerAndNote());
        ExpectNoErrorEntry();
        // Two, less the one spent, one from the cup, two from the search, less three, one from the book.
        ExpectStudySaved(2, true, {"feather", "book"});

        // Halfway through the hall the player leaves, and the next start goes on from the save.
        ASSERT_NO_FATAL_FAILURE(HallVaseAndShovel());
        ASSERT_NO_FATAL_FAILURE(Till());
        ASSERT_NO_FATAL_FAILURE(Journal());
        ASSERT_NO_FATAL_FAILURE(LeaveThroughAltF4());
        ExpectNoErrorEntry();
        {
            const PlayerProfile saved = SavedGame();
            EXPECT_EQ(saved.m_current_location, "location_2");
            EXPECT_EQ(ItemCountOf(saved, "shovel"), 1);
            const ObjectState* vase = SavedObject(saved, "location_2", "vase");
            ASSERT_NE(vase, nullptr);
            EXPECT_FALSE(vase->m_enabled) << "the vase gave its card";
            const ObjectState* till = SavedObject(saved, "location_2", "till");
            ASSERT_NE(till, nullptr);
            EXPECT_FALSE(till->m_enabled) << "the till is won";
        }
        ASSERT_NO_FATAL_FAILURE(StartAgain());
        ASSERT_NO_FATAL_FAILURE(EnterGame("location_2"));
        EXPECT_FALSE(LogHas("Location loaded: location_1\\location_1"));
        Look("hall_again");
        ASSERT_NO_FATAL_FAILURE(SmallMap());
        ASSERT_NO_FATAL_FAILURE(GameMenu());
        ASSERT_NO_FATAL_FAILURE(HallGemAndLetter());
        ExpectNoErrorEntry();
        ExpectHallSaved();

        ASSERT_NO_FATAL_FAILURE(Attic());
        ASSERT_NO_FATAL_FAILURE(Credits());
        ExpectNoErrorEntry();
        ASSERT_NO_FATAL_FAILURE(LeaveThroughMenu());
        ExpectNoErrorEntry();
        EXPECT_EQ(SavedGame().m_current_location, "") << "the finished game starts anew";
    }
    // The packs in the folders' places for the starts that follow.
    void UsePacks() {
        // "-pack" writes "data" and "localization" as packs in a scratch program folder, and the packs take
        // the folders' places. The program is copied, since it finds its folder through its own path.
        const fs::path built(QV_BIN_DIR);
        m_scratch = std::make_unique<ScratchDir>();
        const fs::path folder = fs::path(m_scratch->System()) / "program";
        fs::create_directories(folder);
        fs::copy_file(built / "qvlmar", folder / "qvlmar");
        for (const char* group : {"data", "localization", "fsdata"})
            fs::create_directory_symlink(built / group, folder / group);
        m_launch.program = (folder / "qvlmar").string();
        m_launch.arguments = {"-pack"};
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        const pid_t packer = StartProgram(m_launch);
        ASSERT_GT(packer, 0);
        ASSERT_EQ(WaitForExit(packer, std::chrono::minutes(2)), 0) << ReadWholeFile(m_launch.error_file);
        for (const char* group : {"data", "localization"}) {
            ASSERT_GT(fs::file_size(folder / (std::string("my_") + group)), 0u) << group;
            fs::remove(folder / group);
            fs::rename(folder / (std::string("my_") + group), folder / group);
            ASSERT_TRUE(fs::is_regular_file(folder / group));
        }
        fs::remove_all(UserFolder());
        m_launch.arguments.clear();
        UseXServer(*m_x);
    }

    std::unique_ptr<ScratchDir> m_scratch; // the program folder of the packs
    std::unique_ptr<XServer> m_x;
    ProgramLaunch m_launch = HomeLaunch();
    pid_t m_pid = -1;
};

} // namespace

TEST_F(PlayThrough, TheSampleGameFromTheFirstStartToTheCredits) {
    PlayToTheCredits();
}

TEST_F(PlayThrough, TheSampleGameFromPacksToTheCredits) {
    ASSERT_NO_FATAL_FAILURE(UsePacks());
    PlayToTheCredits();
}

TEST_F(PlayThrough, TheStudyFromPacksToTheHall) {
    ASSERT_NO_FATAL_FAILURE(UsePacks());

    ASSERT_NO_FATAL_FAILURE(FirstStart());
    ASSERT_NO_FATAL_FAILURE(EnterGame("location_1"));
    ASSERT_NO_FATAL_FAILURE(ReadOpening());
    const fs::path before = Look("packs_study");
    const std::string wall = Pixel(before, 600, 250);
    EXPECT_GT(Channel(wall, 2), Channel(wall, 1)) << wall; // the study's violet wall
    const std::string key = Pixel(before, 370, 578);
    EXPECT_GT(Channel(key, 0), 200) << key; // the brass key
    // The third find's flight ends in the third slot: a screen that stands still can come before it.
    const Point third_slot{FIRST_SLOT.x + 2 * SLOT_STEP, FIRST_SLOT.y};
    const std::string empty_slot = Pixel(before, third_slot.x, third_slot.y);
    ASSERT_NO_FATAL_FAILURE(StudyFinds(0, 3));
    Until("the third find in its slot",
          [&](const fs::path& shot) { return Pixel(shot, third_slot.x, third_slot.y) != empty_slot; });
    EXPECT_NE(Pixel(Look("packs_three_finds"), 370, 578), key) << "the key is still drawn";

    // A termination signal saves the level as it stands: each find disabled and faded out.
    kill(m_pid, SIGTERM);
    EXPECT_EQ(WaitForExit(m_pid, WAIT_LIMIT), 0);
    m_pid = -1;
    ExpectNoErrorEntry();
    {
        const PlayerProfile saved = SavedGame();
        EXPECT_EQ(saved.m_current_location, "location_1");
        for (size_t i = 0; i < 3; ++i) {
            const ObjectState* find = SavedObject(saved, "location_1", FINDS[i].name);
            ASSERT_NE(find, nullptr) << FINDS[i].name;
            EXPECT_FALSE(find->m_enabled) << FINDS[i].name;
            EXPECT_EQ(find->m_fade, 0.0f) << FINDS[i].name;
            EXPECT_EQ(ItemCountOf(saved, FINDS[i].name), 1) << FINDS[i].name;
        }
    }

    // The next start goes on in the study with the other finds, and the level ends in the hall.
    ASSERT_NO_FATAL_FAILURE(StartAgain());
    ASSERT_NO_FATAL_FAILURE(EnterGame("location_1"));
    ASSERT_NO_FATAL_FAILURE(StudyFinds(3, std::size(FINDS)));
    ASSERT_NO_FATAL_FAILURE(StudyDrawerAndNote());
    ExpectNoErrorEntry();
    ExpectStudySaved(3, false, {}); // two and the cup's
    ASSERT_NO_FATAL_FAILURE(LeaveThroughAltF4());
    ExpectNoErrorEntry();
}
