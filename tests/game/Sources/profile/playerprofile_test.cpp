/*
 * Checks a player's saved game from its file name to what is left after a crash. Expected files
 * are built field by field, put in a scratch user folder and compared byte for byte with what
 * PlayerProfile reads and writes. A file is a nine-byte header, two progress records, the location
 * states and the current location's name, and the constants at the top hold these parts for the
 * tests to combine or patch by offset. Failures come from a replaced rename, a switch for the
 * folder flush, a plain file standing where a folder belongs and child processes killed while
 * saving.
 */
#include "game/Sources/profile/playerprofile.h"

#include "engine/core/files/memorystream.h"
#include "engine/core/files/serialize.h"
#include "engine/core/log/config.h"
#include "engine/support/failing_folder_flush.h"
#include "game/Sources/profile/player_files_fixture.h"
#include "gui/sources/application.h"
#include "platform/window/window.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

using namespace fields;

// Fault injection: the test's own definitions take the place of the C library's for this program.
namespace {
// While true, moving a file aside fails. The flag belongs to the whole process, so the test that
// sets it has to clear it before a move can work again.
bool g_fail_move_aside = false;
} // namespace

// Looks at the target only: a name holding ".bad-" is a file being moved aside, and with the flag
// set that fails with EACCES, as missing write permission would. The rename of a temporary file
// over the real one still goes through, so a test can fail one step and leave the other working.
extern "C" int rename(const char* from, const char* to) {
    if (g_fail_move_aside && std::string(to).find(".bad-") != std::string::npos) {
        errno = EACCES;
        return -1;
    }
    // Goes to the kernel directly, since calling rename here would enter this same function again.
    // AT_FDCWD makes relative paths count from the working directory, and syscall sets errno on
    // failure, so callers see the usual behaviour.
    return static_cast<int>(syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}

namespace {

// A progress record with nothing in it, 67 bytes long. Tests patch it by offset: two flags and
// seven 32-bit fields put the hint count at 30, three more flags and the count of visited places
// put the six tutorial bytes at 41, the flight count follows at 47, the help text at 51 and the
// petition at 55. A field added or moved here shifts those offsets.
const std::string EMPTY_PROGRESS = Byte(0) + Byte(0) + U32(0) + U32(0) + U32(0) + U32(0) + U32(0) + U32(0) + U32(0) +
                                   I32(0) + Byte(0) + Byte(0) + Byte(0) + U32(0) + std::string(6, '\0') + U32(0) +
                                   Text("") + I32(0) + I32(0) + U32(0);
// Five letters and a 32-bit version make nine bytes, so the damage cases cut at 5 to swap the
// version and at 9 to keep the body.
const std::string HEADER = "ZKPRF" + U32(102);

// A progress record with every field set, in the file's order.
const std::string FULL_PROGRESS = Byte(1) + Byte(0) +                                         // map, get_hint
                                  U32(1) + I32(3) +                                           // pictures done
                                  U32(2) + I32(1) + I32(2) +                                  // picture pieces
                                  U32(2) + I32(9) + I32(9) +                                  // picture sizes
                                  U32(1) + Text("key") + I32(2) +                             // items
                                  U32(1) + I32(0) +                                           // comics pages
                                  U32(7) + U32(8) + I32(4) +                                  // reserved, hints
                                  Byte(1) + Byte(0) + Byte(1) +                               // amulet, medallion
                                  U32(1) + I32(5) +                                           // visited places
                                  Byte(1) + Byte(0) + Byte(1) + Byte(0) + Byte(1) + Byte(0) + // tutorial
                                  U32(1) + I32(0) + Text("coin") + Text("chest") + I32(3) +   // flights
                                  Text("ispy1_ispy") + I32(2) + I32(1) +                      // help, petition, scheme
                                  U32(1) + Text("find the map");                              // aims

// Enabled comes before visible. The records built with this give the two flags opposite values, so
// a reader that swaps them is noticed.
std::string ObjectRecord(const std::string& name, bool enabled, bool visible, float fade, uint32_t state) {
    return Text(name) + Byte(enabled) + Byte(visible) + F32(fade) + U32(state);
}

// A location state with a child state and a value key beyond ASCII.
const std::string CHILD_STATE = Text("closeup") + Text("loc1") + U32(0) + U32(0) + U32(0) + U32(3) + Text("") +
                                Text("") + Text("") + Text("") + Byte(1) + Byte(1);
// The second value key starts with byte 0xC3. It sorts after "clock" (0x63) only when bytes
// compare as unsigned; as a signed value it would be negative and come first, and the file would
// not be written back unchanged. Of the four texts after the script node, the second is the hint
// dialog, and the last two bytes are the active and modal flags.
const std::string LOCATION_STATE = Text("room") + Text("loc1") + //
                                   U32(2) + Text("clock") + Text("win") + Text("\xC3\xA9t\xC3\xA9") + Text("x") +
                                   U32(1) + Text("closeup") + CHILD_STATE +              //
                                   U32(2) + ObjectRecord("door", true, false, 0.5f, 2) + //
                                   ObjectRecord("key", false, true, 1.0f, 0) +           //
                                   U32(17) + Text("closeup") + Text("hint_a") + Text("clock") + Text("true") + Byte(1) +
                                   Byte(0);

// The first progress record is full and the second empty, so reading one in place of the other, or
// writing one of them twice, breaks the byte comparison.
const std::string FULL_FILE = HEADER + FULL_PROGRESS + EMPTY_PROGRESS + U32(1) + LOCATION_STATE + Text("room");

class PlayerProfileTest : public PlayerFilesTest {
protected:
    // Returns the fixture's one profile on each call, so a test may go on with m_profile directly.
    // The root and the name together decide which file is used and are set before anything touches
    // the disk.
    PlayerProfile& Make(const std::u16string& name) {
        m_profile.m_root = Root();
        m_profile.SetName(name);
        return m_profile;
    }
    static std::string FileOf(const std::u16string& name) { return "usersdata/profiles/" + Profile::FileNameOf(name); }

    // Activate leaves a global pointer to the profile. It is cleared while m_profile still exists
    // and before the singletons go; otherwise it would point into a fixture that is gone when the
    // next test starts.
    void TearDown() override {
        SetCurrentPlayerProfile(nullptr);
        PlayerFilesTest::TearDown();
    }

    PlayerProfile m_profile;
};

} // namespace

TEST_F(PlayerProfileTest, FileNameIsTheDecimalCodeUnits) {
    // Each code unit is written in decimal without padding or separator: 65, 110, 110 becomes
    // 65110110. Dots and slashes turn into digits too, so a name such as "../x" cannot lead out of
    // the profiles folder.
    const std::pair<std::u16string, std::string> cases[] = {
        {u"Ann", "65110110.prf"},
        {u"\u00e9\u4e2d", "23320013.prf"},
        {u"a\U0001F600", "975535756832.prf"}, // a surrogate pair is two units
        {u"../x", "464647120.prf"},
    };
    for (const auto& [name, file] : cases)
        EXPECT_EQ(Profile::FileNameOf(name), file);
    // The program's own form of the path uses backslashes, unlike the relative paths the fixture's
    // helpers take.
    EXPECT_EQ(Make(u"Ann").GetFileName(), Root() + "\\usersdata\\profiles\\65110110.prf");
}

TEST_F(PlayerProfileTest, NewProfileWritesAnEmptyGameAndBecomesCurrent) {
    PlayerProfile& profile = Make(u"Ann");
    profile.Activate();
    EXPECT_EQ(Read(FileOf(u"Ann")), HEADER + EMPTY_PROGRESS + EMPTY_PROGRESS + U32(0) + Text(""));
    // 9 bytes of header, twice 67 of progress, 4 for the count of locations and 4 for the length
    // of the empty location name.
    EXPECT_EQ(Read(FileOf(u"Ann")).size(), 151u);
    EXPECT_EQ(GetCurrentPlayerProfile(), &profile);
    EXPECT_FALSE(profile.m_cheat_mode);
}

TEST_F(PlayerProfileTest, ResetForNewGameFillsBothRecords) {
    PlayerProfile& profile = Make(u"Ann");
    // Items, locations and the current location have to be gone after the reset, while the flight
    // and the help text have to outlast it, so each is filled first.
    profile.m_progress.m_items = {{"key", 1}};
    profile.m_progress.m_flights = {{"coin", 1, "", 0}};
    profile.m_progress.m_help_text = "ispy1_ispy";
    profile.m_locations.resize(2);
    profile.m_current_location = "room";
    profile.ResetForNewGame();
    ASSERT_TRUE(profile.Save());

    std::string reset = EMPTY_PROGRESS;
    // Bytes 30 to 33 are the hint count, which a new game starts at 2; bytes 41 to 46 are the six
    // tutorial flags, which it starts as set.
    reset.replace(30, 4, I32(2));               // hints
    reset.replace(41, 6, std::string(6, '\1')); // tutorial
    // Flights and the help text stay.
    const std::string kept = reset.substr(0, 47) + U32(1) + I32(0) + Text("coin") + Text("") + I32(1) +
                             Text("ispy1_ispy") + reset.substr(55);
    // The same record stands twice because the reset fills both. In it, bytes 47 to 54 of the
    // empty record, a flight count of zero and an empty help text, have given way to the flight
    // and the text that were kept.
    EXPECT_EQ(Read(FileOf(u"Ann")), HEADER + kept + kept + U32(0) + Text(""));
}

TEST_F(PlayerProfileTest, HandWrittenFileReadsAndWritesBackByteForByte) {
    Write(FileOf(u"Ann"), FULL_FILE);
    PlayerProfile& profile = Make(u"Ann");
    // A file exists for this name, so activation loads it instead of writing a new one, and the
    // values checked below can only have come from the file.
    profile.Activate();

    const GameProgress& p = profile.m_progress;
    EXPECT_TRUE(p.m_map_found);
    EXPECT_FALSE(p.m_get_hint_found);
    EXPECT_EQ(p.m_picture_pieces, (std::vector<int32_t>{1, 2}));
    ASSERT_EQ(p.m_items.size(), 1u);
    EXPECT_EQ(p.m_items[0].m_name, "key");
    EXPECT_EQ(p.m_items[0].m_count, 2);
    EXPECT_EQ(p.m_reserved[1], 8u);
    EXPECT_EQ(p.m_hints, 4);
    EXPECT_TRUE(p.m_medallion_full);
    EXPECT_EQ(p.m_tutorial, (std::array<bool, 6>{true, false, true, false, true, false}));
    ASSERT_EQ(p.m_flights.size(), 1u);
    EXPECT_EQ(p.m_flights[0].m_kind, 0);
    EXPECT_EQ(p.m_flights[0].m_name, "coin");
    EXPECT_EQ(p.m_flights[0].m_text, "chest");
    EXPECT_EQ(p.m_flights[0].m_value, 3);
    EXPECT_EQ(p.m_scheme, 1);
    EXPECT_EQ(p.m_aims, std::vector<std::string>{"find the map"});

    ASSERT_EQ(profile.m_locations.size(), 1u);
    const LocationState& room = profile.m_locations[0];
    EXPECT_EQ(room.m_values.at("clock"), "win");
    // The child's own script node is 3 and its parent's is 17, so this also shows that the fields
    // after the nested record went to the right state.
    EXPECT_EQ(room.m_children.at("closeup").m_script_node, 3u);
    ASSERT_EQ(room.m_objects.size(), 2u);
    EXPECT_TRUE(room.m_objects[0].m_enabled);
    EXPECT_FALSE(room.m_objects[0].m_visible);
    EXPECT_FLOAT_EQ(room.m_objects[0].m_fade, 0.5f);
    EXPECT_EQ(room.m_objects[0].m_state, 2u);
    EXPECT_EQ(room.m_script_node, 17u);
    EXPECT_EQ(room.m_hint_dialog, "hint_a");
    EXPECT_TRUE(room.m_active);
    EXPECT_FALSE(room.m_modal);
    EXPECT_EQ(profile.m_current_location, "room");
    // The lookup goes from the current location's name to the state of that name and then to its
    // values, so it needs all three to have been read.
    EXPECT_EQ(profile.GetLocationValue("clock", "none"), "win");

    // Written back with the child state and the keys in byte order unchanged.
    ASSERT_TRUE(profile.Save());
    EXPECT_EQ(Read(FileOf(u"Ann")), FULL_FILE);
}

// The engine's container readers take the game's own records, in the file's order.
TEST(SavedRecordsTest, ContainerReadersUseTheGamesRecordLayout) {
    cMemoryStream in;
    // Two lists stand back to back in one stream. The second reader starts where the first
    // stopped, so an object record read one byte too short or too long spoils the flights as well.
    const std::string bytes = U32(1) + ObjectRecord("door", true, false, 0.5f, 2) + //
                              U32(1) + I32(4) + Text("coin") + Text("chest") + I32(3);
    in.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // Back to the first byte, because the readers take what the write above put there.
    in.Seek(0, SEEK_ORIGIN_BEGIN);
    std::vector<ObjectState> objects;
    std::vector<ProgressEntry> flights;
    ASSERT_TRUE(ReadFlagEntryVector(objects, in));
    ASSERT_TRUE(ReadProgressEntryVector(flights, in));
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_TRUE(objects[0].m_enabled);
    EXPECT_FALSE(objects[0].m_visible);
    EXPECT_EQ(objects[0].m_state, 2u);
    ASSERT_EQ(flights.size(), 1u);
    EXPECT_EQ(flights[0].m_kind, 4);
    EXPECT_EQ(flights[0].m_name, "coin");
    EXPECT_EQ(flights[0].m_value, 3);

    cMemoryStream out;
    WriteFlagEntryVector(objects, out);
    WriteProgressEntryVector(flights, out);
    // The lists were written in the order they were read, so the output has to equal the input,
    // including the fields not checked one by one, such as the fade.
    EXPECT_EQ(std::string(out.GetData(), out.GetData() + out.GetSize()), bytes);
}

TEST_F(PlayerProfileTest, LocationValuesNeedTheCurrentLocationsState) {
    PlayerProfile& profile = Make(u"Ann");
    profile.m_current_location = "room";
    EXPECT_EQ(profile.GetLocationValue("clock", "none"), "none");
    // No state is named "room" yet, so the value is dropped: setting one does not create the state
    // it would belong to.
    profile.SetLocationValue("clock", "win");
    EXPECT_EQ(profile.FindLocationState(), nullptr);

    // The current location is put second, which shows that its state is found by name and not
    // simply taken from the front.
    profile.m_locations.resize(2);
    profile.m_locations[0].m_name = "hall";
    profile.m_locations[1].m_name = "room";
    profile.SetLocationValue("clock", "win");
    EXPECT_EQ(profile.m_locations[1].m_values.at("clock"), "win");
    EXPECT_EQ(profile.GetLocationValue("clock", "none"), "win");
}

TEST_F(PlayerProfileTest, ItemsAddInPlaceAndLeaveAtExactlyZero) {
    PlayerProfile& profile = Make(u"Ann");
    profile.AddItem("key", 1);
    profile.AddItem("coin", 2);
    profile.AddItem("map", 1);
    profile.AddItem("key", 2);
    std::vector<std::pair<std::string, int>> items;
    // Copies the items into pairs that compare directly. The vector is cleared on each call
    // because the list is taken before and after the removals.
    const auto list = [&] {
        items.clear();
        for (const ItemCount& item : profile.m_progress.m_items)
            items.emplace_back(item.m_name, item.m_count);
        return items;
    };
    EXPECT_EQ(list(), (std::vector<std::pair<std::string, int>>{{"key", 3}, {"coin", 2}, {"map", 1}}));
    // The coins go from 2 to 0 and their entry disappears, the stone was never held and changes
    // nothing, and the keys go from 3 to 2 and stay in first place.
    profile.RemoveItem("coin", 2);
    profile.RemoveItem("stone", 1);
    profile.RemoveItem("key", 1);
    EXPECT_EQ(list(), (std::vector<std::pair<std::string, int>>{{"key", 2}, {"map", 1}}));
}

// A stored hint count outside what a game can hold is read at the nearest limit.
TEST_F(PlayerProfileTest, StoredHintsAreReadWithinTheirLimit) {
    // The limits are 0 and 5. Besides the extremes of the type, 6 and -1 test the first value
    // beyond either end, and 3 shows that a count within them is left alone.
    const std::pair<int32_t, int32_t> cases[] = {{INT32_MAX, 5}, {6, 5}, {3, 3}, {-1, 0}, {INT32_MIN, 0}};
    for (const auto& [stored, read] : cases) {
        // Two flags and seven 32-bit fields precede the hint count, and the empty record continues
        // at offset 34 behind it, so the file differs from an empty game in these four bytes only.
        const std::string progress = Byte(0) + Byte(0) + U32(0) + U32(0) + U32(0) + U32(0) + U32(0) + U32(0) + U32(0) +
                                     I32(stored) + EMPTY_PROGRESS.substr(2 + 7 * 4 + 4);
        Write(FileOf(u"Ann"), HEADER + progress + EMPTY_PROGRESS + U32(0) + Text(""));
        PlayerProfile& profile = Make(u"Ann");
        ASSERT_TRUE(profile.Load()) << stored;
        EXPECT_EQ(profile.m_progress.m_hints, read) << stored;
    }
}

TEST_F(PlayerProfileTest, CheatModeNeedsTheWholeConfiguredName) {
    // One digit more and one digit less than the full name are both refused, which rules out a
    // comparison by prefix in either direction.
    const std::pair<std::u16string, bool> cases[] = {
        {u"90571946", true}, {u"905719460", false}, {u"9057194", false}, {u"Ann", false}};
    for (const auto& [name, cheat] : cases) {
        PlayerProfile profile;
        profile.m_root = Root();
        profile.SetName(name);
        profile.Activate();
        EXPECT_EQ(profile.m_cheat_mode, cheat);
    }
    // The loop ran on the name used when nothing is configured. A configured one replaces it
    // instead of being added to it, so the earlier name has to stop working.
    cConfig::Instance()->Set(CHEAT_PROFILE_KEY, "letmein");
    PlayerProfile profile;
    profile.m_root = Root();
    profile.SetName(u"90571946");
    profile.Activate();
    EXPECT_FALSE(profile.m_cheat_mode);
    profile.SetName(u"letmein");
    profile.Activate();
    EXPECT_TRUE(profile.m_cheat_mode);
    // The profiles of this test are locals, and the last one is still current, so the global
    // pointer is cleared before that profile goes out of scope.
    SetCurrentPlayerProfile(nullptr);
}

TEST_F(PlayerProfileTest, ActivationSetsTheWindowTitle) {
    ASSERT_TRUE(RegisterWindowClass("profile test", &DefWindowProc, nullptr));
    HWND window = CreatePlatformWindow(0, "profile test", "profile test", WS_POPUP, nullptr);
    ASSERT_NE(window, nullptr);
    // Activation reaches the window through the application singleton, so a real window has to be
    // stored there before a profile is activated.
    cApplication::Instance()->m_hwnd = window;
    cConfig::Instance()->Set("application_name", "Quorvel: Velmarch");

    Make(u"90571946").Activate();
    EXPECT_STREQ(SDL_GetWindowTitle(PlatformWindowSdl(window)), "Cheat mode enabled");
    // The next player's activation writes the configured title again, so the cheat title does not
    // outlast the profile it belongs to.
    Make(u"Ann").Activate();
    EXPECT_STREQ(SDL_GetWindowTitle(PlatformWindowSdl(window)), "Quorvel: Velmarch");

    // The singleton lets go of the handle before the window is destroyed, so it does not keep one
    // that no longer names a window.
    cApplication::Instance()->m_hwnd = nullptr;
    DestroyPlatformWindow(window);
}

TEST_F(PlayerProfileTest, UnreadableFileIsMovedAsideNeverOverwritten) {
    // The contents fail at different points: the letters, a version on either side of 102, a body
    // three bytes short, and an item count that claims 1,073,741,824 entries. That count is at
    // offset 34 of the record, behind two flags and lists of 8, 12 and 12 bytes. A reader that
    // reserved memory by the count before checking it would fail there.
    const std::pair<const char*, std::string> cases[] = {
        {"version 101", HEADER.substr(0, 5) + U32(101) + FULL_FILE.substr(9)},
        {"version 103", HEADER.substr(0, 5) + U32(103) + FULL_FILE.substr(9)},
        {"other magic", "ZKPMF" + FULL_FILE.substr(5)},
        {"cut body", FULL_FILE.substr(0, FULL_FILE.size() - 3)},
        {"huge item count", HEADER + FULL_PROGRESS.substr(0, 34) + U32(0x40000000) + FULL_PROGRESS.substr(38)},
        {"short magic", "ZK"},
        {"empty", ""}, // no save leaves an empty file
    };
    for (const auto& [name, content] : cases) {
        // Each case starts from an empty folder, so the one file found aside later is the one this
        // case produced.
        std::filesystem::remove_all(m_dir.System("user"));
        Write(FileOf(u"Ann"), content);
        PlayerProfile profile;
        profile.m_root = Root();
        profile.SetName(u"Ann");
        // FULL_FILE holds 4 hints, so a value taken from a half-read file would show up against
        // this 5.
        profile.m_progress.m_hints = 5;
        testing::internal::CaptureStderr();
        profile.Activate();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("the profile cannot be read; moved aside"), std::string::npos) << name << log;
        // The profile in memory is untouched and written as a new file; the old one is kept aside.
        EXPECT_EQ(profile.m_progress.m_hints, 5) << name;
        // The hint count takes four bytes whatever its value, so the new file is exactly as long
        // as that of an empty game.
        EXPECT_EQ(Read(FileOf(u"Ann")).size(), 151u) << name;
        const std::vector<std::string> aside = MovedAside(FileOf(u"Ann"));
        ASSERT_EQ(aside.size(), 1u) << name;
        EXPECT_EQ(Read("usersdata/profiles/" + aside[0]), content) << name;
    }
    SetCurrentPlayerProfile(nullptr);
}

// A file far larger than any save is refused before it is read, and kept aside: one of 4 GiB and a save's
// bytes must not read as the save, nor one of more than the bound be read into memory.
TEST_F(PlayerProfileTest, FileLargerThanAnySaveIsMovedAsideUnread) {
    // The first size is one byte over the limit. The second has FULL_FILE's length in its low 32
    // bits, so a size cut to 32 bits would look like a complete, valid save.
    for (const uintmax_t size : {uintmax_t{PLAYER_FILE_MAX_SIZE} + 1, (uintmax_t{1} << 32) + FULL_FILE.size()}) {
        std::filesystem::remove_all(m_dir.System("user"));
        Write(FileOf(u"Ann"), FULL_FILE);
        std::filesystem::resize_file(m_dir.System("user/" + FileOf(u"Ann")), size); // sparse
        PlayerProfile profile;
        profile.m_root = Root();
        profile.SetName(u"Ann");
        testing::internal::CaptureStderr();
        profile.Activate();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("is larger than any saved file"), std::string::npos) << size << log;
        // FULL_FILE begins both oversized files and holds 4 hints, so a count of 0 shows that
        // nothing of it reached the profile.
        EXPECT_EQ(profile.m_progress.m_hints, 0) << size;
        const std::vector<std::string> aside = MovedAside(FileOf(u"Ann"));
        ASSERT_EQ(aside.size(), 1u) << size;
        EXPECT_EQ(std::filesystem::file_size(m_dir.System("user/usersdata/profiles/" + aside[0])), size);
    }
    SetCurrentPlayerProfile(nullptr);
}

TEST_F(PlayerProfileTest, DeeplyNestedStatesAreRefused) {
    // A state nested as deep as allowed reads; one more level is refused.
    const auto nested = [&](int depth) {
        // The innermost state counts as depth 1 and the loop wraps it depth - 1 times: depth 3
        // gives a state in a state in a state. Each wrapper has no values, one child under the key
        // "c" and no objects.
        std::string state = CHILD_STATE;
        for (int i = 1; i < depth; ++i)
            state = Text("s") + Text("f") + U32(0) + U32(1) + Text("c") + state + U32(0) + U32(0) + Text("") +
                    Text("") + Text("") + Text("") + Byte(0) + Byte(0);
        return HEADER + EMPTY_PROGRESS + EMPTY_PROGRESS + U32(1) + state + Text("");
    };
    Write(FileOf(u"Ann"), nested(LocationState::MAX_DEPTH));
    EXPECT_TRUE(Make(u"Ann").Load());
    Write(FileOf(u"Ann"), nested(LocationState::MAX_DEPTH + 1));
    // Make has already set the root and the name, so the same profile reads the deeper file. The
    // limit keeps a recursive reader from going as deep as a file tells it to.
    EXPECT_FALSE(m_profile.Load());
}

TEST_F(PlayerProfileTest, FailedSaveIsReported) {
    // The profiles folder cannot be made: a file stands in its way.
    Write("usersdata/profiles", "in the way");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Make(u"Ann").Save());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Could not write"), std::string::npos);

    testing::internal::CaptureStderr();
    // The file is still in the folder's place, so a false result alone would prove little here;
    // the message shows that this refusal comes from the length of the name.
    EXPECT_FALSE(Make(std::u16string(PROFILE_NAME_MAX + 1, u'a')).Save());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be saved"), std::string::npos);
}

TEST_F(PlayerProfileTest, RenameMovesTheFileAndKeepsItWhenTheTargetIsTaken) {
    Write(FileOf(u"Ann"), FULL_FILE);
    PlayerProfile& profile = Make(u"Ann");
    // Not current: the file moves as it is, nothing of memory is written.
    ASSERT_TRUE(profile.Rename(u"Bo"));
    EXPECT_EQ(profile.m_name, u"Bo");
    EXPECT_FALSE(Exists(FileOf(u"Ann")));
    EXPECT_EQ(Read(FileOf(u"Bo")), FULL_FILE);

    // This is no readable game, yet the name counts as taken: a file being there is enough to
    // refuse, and both files have to stay as they are.
    Write(FileOf(u"Cy"), "another player's game");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(profile.Rename(u"Cy"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("exists"), std::string::npos);
    EXPECT_EQ(profile.m_name, u"Bo");
    EXPECT_EQ(Read(FileOf(u"Bo")), FULL_FILE);
    EXPECT_EQ(Read(FileOf(u"Cy")), "another player's game");

    // Current: saved under the new name after the move.
    profile.Activate();
    // The file that was just loaded holds 4 hints. Finding 1 under the new name later proves that
    // memory was saved after the move, since moving the file alone would have kept the 4.
    profile.m_progress.m_hints = 1;
    ASSERT_TRUE(profile.Rename(u"Di"));
    EXPECT_FALSE(Exists(FileOf(u"Bo")));
    PlayerProfile saved;
    saved.m_root = Root();
    saved.SetName(u"Di");
    ASSERT_TRUE(saved.Load());
    EXPECT_EQ(saved.m_progress.m_hints, 1);
}

// Saves the profile without end, alternating between two contents, until it is killed; tells the parent
// through ready once the first save is done.
[[noreturn]] void SaveForever(PlayerProfile& profile, int ready) {
    for (int round = 0;; ++round) {
        profile.m_progress.m_hints = round % 2;
        profile.Save();
        if (round == 0 && write(ready, "s", 1) != 1)
            _exit(1);
    }
}

TEST_F(PlayerProfileTest, KilledSaveLeavesTheOldOrTheNewFileWhole) {
    PlayerProfile& profile = Make(u"Ann");
    // A long list gives a kill more time to land inside a write, and its length is a simple check
    // that a loaded file is whole.
    for (int i = 0; i < 300; ++i)
        profile.m_progress.m_items.push_back({"item " + std::to_string(i), 1});
    ASSERT_TRUE(profile.Save());

    // Until 25 kills, one of them during a save, have been survived (a fraction of a second in a plain
    // build); the deadline is for slow sanitizer builds only.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int kills = 0;
    int interrupted = 0; // kills that came while a temporary file was being written
    for (int i = 0; (kills < 25 || interrupted == 0) && std::chrono::steady_clock::now() < deadline; ++i) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            SaveForever(profile, ready[1]);
        char byte = 0;
        // Blocks until the child's first save is complete, so that the kill meets a later save,
        // one that replaces an existing file.
        const bool saving = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        close(ready[1]);
        // Spreads the kills over 0 to 2999 microseconds without random numbers: the first waits
        // are 0, 1919, 838 and 2757. As 7919 and 3000 share no factor, no wait repeats within 3000
        // rounds.
        std::this_thread::sleep_for(std::chrono::microseconds((i * 7919) % 3000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Checked only after the child has been killed and waited for, so a failure here does not
        // leave a process that saves forever.
        ASSERT_TRUE(saving);
        ++kills;
        // A finished save has renamed its temporary file away, so one that is still there means
        // the kill came before that rename.
        if (Exists(FileOf(u"Ann") + ".tmp"))
            ++interrupted;

        PlayerProfile loaded;
        loaded.m_root = Root();
        loaded.SetName(u"Ann");
        ASSERT_TRUE(loaded.Load()) << "after kill " << kills;
        ASSERT_EQ(loaded.m_progress.m_items.size(), 300u);
        // The child writes 0 and 1 in turn, so either is a complete save, the one before the kill
        // or the one it interrupted; nothing else may be read.
        ASSERT_TRUE(loaded.m_progress.m_hints == 0 || loaded.m_progress.m_hints == 1);
    }
    EXPECT_GE(kills, 25);
    EXPECT_GT(interrupted, 0);
}

TEST_F(PlayerProfileTest, DamagedFileThatCannotBeMovedAsideIsNeverReplaced) {
    Write(FileOf(u"Ann"), "a damaged game");
    g_fail_move_aside = true;
    testing::internal::CaptureStderr();
    // Activation normally ends by writing a new file. With the damaged one still in place it has
    // to report failure instead, and the direct save after it has to refuse for the same reason.
    EXPECT_FALSE(Make(u"Ann").Activate());
    EXPECT_FALSE(m_profile.Save());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("could not be moved aside; it is not replaced"), std::string::npos) << log;
    EXPECT_EQ(Read(FileOf(u"Ann")), "a damaged game");

    // Once it can be moved, the next save moves it aside and writes the game.
    g_fail_move_aside = false;
    m_profile.m_progress.m_hints = 2;
    testing::internal::CaptureStderr();
    // No new activation is needed: the save itself moves the damaged file out of the way before it
    // writes.
    EXPECT_TRUE(m_profile.Save());
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(MovedAside(FileOf(u"Ann")).size(), 1u);
    EXPECT_EQ(Read("usersdata/profiles/" + MovedAside(FileOf(u"Ann"))[0]), "a damaged game");
    EXPECT_TRUE(m_profile.Load());
    EXPECT_EQ(m_profile.m_progress.m_hints, 2);
}

// The first file of a name replaces nothing, so its folder is not flushed; a later save replaces it.
TEST_F(PlayerProfileTest, FolderFlushFailingAfterTheRenameKeepsTheSave) {
    PlayerProfile& profile = Make(u"Ann");
    FailFolderFlush() = true;
    testing::internal::CaptureStderr();
    const bool first_saved = profile.Save();
    const std::string first_log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(first_saved);
    EXPECT_EQ(first_log.find("could not be flushed"), std::string::npos) << first_log;
    profile.m_progress.m_hints = 4;
    testing::internal::CaptureStderr();
    const bool saved = profile.Save();
    // Switched off before the checks, because it applies to the whole process and an early return
    // would carry the failure into later tests.
    FailFolderFlush() = false;
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(saved);
    EXPECT_NE(log.find("Warning: " + ProgramPath(m_dir.System("user/" + FileOf(u"Ann"))) +
                       " is written, but its folder could not be flushed error: 5"),
              std::string::npos)
        << log;
    // The rename had already happened when the flush failed, so the new content is in place and no
    // temporary file remains. That is why the save succeeds with only a warning.
    EXPECT_FALSE(Exists(FileOf(u"Ann") + ".tmp"));
    PlayerProfile loaded;
    loaded.m_root = Root();
    loaded.SetName(u"Ann");
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.m_progress.m_hints, 4);
}
