/*
 * Checks the list of players and how it stays in step with their game files. Each test writes a
 * list into a scratch user folder or starts without one, opens a ProfileList, which reads the list
 * as a program start does, and then compares the names in memory, the current profile and the
 * bytes on disk. Adding, choosing, deleting and renaming each write the list again, so the file is
 * checked after the change. The later tests break a rename between its steps, by failing writes
 * and by killing a child process, and expect the next start to give every name its own game again.
 */
#include "engine/support/failing_renames.h"
#include "game/Sources/profile/profilelist.h"

#include "game/Sources/profile/player_files_fixture.h"
#include "game/Sources/profile/playerprofile.h"
#include "game/Sources/profile/profileformat.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <set>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using namespace fields;

namespace {

// Nine bytes, five letters and a 32-bit version. The count of names follows at 9 and the first
// name at 13, the offsets at which the damage cases cut.
const std::string HEADER = "ZKPMF" + U32(112);
const std::string LIST = "usersdata/profiles.pmf";

// Builds the bytes of a list: the header, the count, the names in the order given and the current
// name, which is empty when there is none. It does not sort, so it can also produce lists that the
// program would not write.
std::string ListFile(const std::vector<std::u16string>& names, const std::u16string& current) {
    std::string out = HEADER + U32(static_cast<uint32_t>(names.size()));
    for (const std::u16string& name : names)
        out += Wide(name);
    return out + Wide(current);
}

std::string ProfileFile(const std::u16string& name) {
    return "usersdata/profiles/" + Profile::FileNameOf(name);
}

// The format object is kept apart from the list because the list holds a plain pointer to it. It
// is made once per test and outlasts each list opened with it, so a test can stand for several
// program starts.
class ProfileListTest : public PlayerFilesTest {
protected:
    void SetUp() override {
        PlayerFilesTest::SetUp();
        m_format = std::make_unique<GameProfileFormat>(Root());
    }
    void TearDown() override {
        // The list and its profiles go while the singletons still exist, since the base class
        // destroys those next.
        m_list.reset();
        PlayerFilesTest::TearDown();
    }
    ProfileList& Open() {
        // The old list is destroyed before the new one is built. Assigning alone would construct
        // the new list first, and two lists would work on the same files for a moment. References
        // from an earlier call are invalid from here on.
        m_list.reset();
        m_list = std::make_unique<ProfileList>(m_format.get());
        return *m_list;
    }
    // Reads only the keys, so asking for the names does not create the profiles behind them.
    std::vector<std::u16string> Names() const {
        std::vector<std::u16string> names;
        for (const auto& [name, profile] : m_list->m_profiles)
            names.push_back(name);
        return names;
    }
    std::u16string Current() const { return m_list->m_current ? m_list->m_current->m_name : u"(none)"; }

    std::unique_ptr<GameProfileFormat> m_format;
    std::unique_ptr<ProfileList> m_list;
};

} // namespace

TEST_F(ProfileListTest, FirstStartWritesAnEmptyList) {
    ProfileList& list = Open();
    EXPECT_TRUE(list.m_profiles.empty());
    EXPECT_EQ(list.m_current, nullptr);
    EXPECT_EQ(Read(LIST), HEADER + U32(0) + U32(0));
    // The header's 9 bytes, a count of 0 and the length 0 of the current name, 4 bytes each.
    EXPECT_EQ(Read(LIST).size(), 17u);
}

TEST_F(ProfileListTest, NamesAreOrderedByCodeUnit) {
    ProfileList& list = Open();
    for (const std::u16string name : {u"adam", u"\u00c9mile", u"Zoe", u"Zo", u"\uFF21"})
        ASSERT_NE(list.AddProfile(name), nullptr);
    // The order is plain numeric: capitals come before small letters (Z is 0x5A, a is 0x61), a
    // shorter name before a longer one that starts with it, and accented and full-width letters
    // follow by value. No locale is involved, so the file is the same on each machine.
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Zo", u"Zoe", u"adam", u"\u00c9mile", u"\uFF21"}));
    EXPECT_EQ(Read(LIST), ListFile(Names(), u""));
}

TEST_F(ProfileListTest, AddingWritesTheListButNoProfileFile) {
    ProfileList& list = Open();
    PlayerProfile* ann = list.AddProfile(u"Ann");
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->m_root, Root());
    // A name already listed gives null and not the existing profile, so callers can tell a new
    // player from an old one.
    EXPECT_EQ(list.AddProfile(u"Ann"), nullptr);
    EXPECT_EQ(list.m_current, nullptr);
    EXPECT_FALSE(Exists(ProfileFile(u"Ann")));
    EXPECT_EQ(Read(LIST), ListFile({u"Ann"}, u""));

    // The game file appears only now, when the profile is chosen. Adding a name records it in the
    // list alone, which also keeps a game already saved under that name from being overwritten.
    ASSERT_TRUE(list.SetCurrentProfile(u"Ann"));
    EXPECT_EQ(Read(ProfileFile(u"Ann")).size(), 151u);
    EXPECT_EQ(GetCurrentPlayerProfile(), ann);
    EXPECT_EQ(Read(LIST), ListFile({u"Ann"}, u"Ann"));
    EXPECT_FALSE(list.SetCurrentProfile(u"Bob"));
    // An unknown name is refused before anything changes, so the earlier choice stands.
    EXPECT_EQ(list.m_current, ann);
}

TEST_F(ProfileListTest, StoredListIsReadWithItsCurrentProfile) {
    Write(LIST, ListFile({u"Anna", u"Boris", u"Anna"}, u"Boris"));
    ProfileList& list = Open();
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Anna", u"Boris"}));
    EXPECT_EQ(Current(), u"Boris");
    EXPECT_EQ(GetCurrentPlayerProfile(), list.m_current);
    EXPECT_TRUE(Exists(ProfileFile(u"Boris")));

    // A current name that is not listed leaves none current.
    m_list.reset();
    Write(LIST, ListFile({u"Anna", u"Boris"}, u"Clara"));
    Open();
    EXPECT_EQ(Names().size(), 2u);
    EXPECT_EQ(Current(), u"(none)");
}

// A start writes the list only when what it would write differs from the file: a list out of order, with
// a name twice, a name left out or bytes after its end is written as the list holds it, one as the file
// holds it is left alone.
TEST_F(ProfileListTest, AStartRewritesTheListOnlyWhenItChanges) {
    const std::filesystem::path path = m_dir.System("user/" + LIST);
    // A time one day back makes a rewrite visible even when the bytes come out the same, and
    // however coarse the file system's clock is.
    const auto long_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    const std::u16string first = {40, 250};
    const std::u16string second = {402, 50}; // also "40250.prf"
    const std::string ordered = ListFile({u"Anna", u"Boris"}, u"Boris");
    const struct {
        std::string stored;
        std::string written;
    } cases[] = {
        {ListFile({u"Boris", u"Anna"}, u"Boris"), ordered},
        {ListFile({u"Anna", u"Anna", u"Boris"}, u"Boris"), ordered},
        {ListFile({u"", u"Anna", u"Boris"}, u"Boris"), ordered},
        {ListFile({first, u"Anna", u"Boris", second}, u"Boris"), ListFile({first, u"Anna", u"Boris"}, u"Boris")},
        {ordered + "x", ordered},
        {ordered, ordered},
    };
    for (const auto& c : cases) {
        m_list.reset();
        Write(LIST, c.stored);
        std::filesystem::last_write_time(path, long_ago);
        Open();
        EXPECT_EQ(Current(), u"Boris");
        EXPECT_EQ(Read(LIST), c.written);
        // True on both sides or false on both: the file keeps its old time exactly when its
        // content was already what the list would write.
        EXPECT_EQ(std::filesystem::last_write_time(path) == long_ago, c.stored == c.written);
    }
    // The next change is written.
    ASSERT_NE(m_list->AddProfile(u"Clara"), nullptr);
    EXPECT_EQ(Read(LIST), ListFile({u"Anna", u"Boris", u"Clara"}, u"Boris"));
    // A load into a list that holds names already writes the names it adds to them.
    Write(LIST, ListFile({u"Dora"}, u"Dora"));
    // Dora is added to the three names already held and becomes current, as the file says. Names
    // missing from the file are not dropped from memory.
    ASSERT_TRUE(m_list->Load());
    EXPECT_EQ(Read(LIST), ListFile({u"Anna", u"Boris", u"Clara", u"Dora"}, u"Dora"));
    // A load keeps the profiles in use, with what they hold in memory.
    PlayerProfile* anna = m_list->FindProfile(u"Anna");
    // The value is set in memory and not saved, so it lasts through the next load only if that
    // load keeps the existing profile object.
    anna->m_progress.m_hints = 3;
    ASSERT_TRUE(m_list->Load());
    EXPECT_EQ(m_list->FindProfile(u"Anna")->m_progress.m_hints, 3);
    EXPECT_EQ(GetCurrentPlayerProfile(), m_list->m_current);
    // The first change after a start that chose no profile is written.
    m_list.reset();
    // An empty current name leaves the start with nothing to choose, so the addition that follows
    // is the first reason to write.
    Write(LIST, ListFile({u"Anna"}, u""));
    Open();
    ASSERT_NE(m_list->AddProfile(u"Eve"), nullptr);
    EXPECT_EQ(Read(LIST), ListFile({u"Anna", u"Eve"}, u""));
}

TEST_F(ProfileListTest, DeletingTheCurrentProfileChoosesANeighbour) {
    struct Case {
        std::vector<std::u16string> names;
        std::u16string deleted;
        std::u16string current;
    };
    // The profile after the deleted one is chosen, else the one before it, else none. Deleting
    // Boris from Anna, Boris, Clara makes Clara current; without Clara it is Anna.
    const Case cases[] = {{{u"Anna", u"Boris", u"Clara"}, u"Boris", u"Clara"},
                          {{u"Anna", u"Boris"}, u"Boris", u"Anna"},
                          {{u"Anna"}, u"Anna", u"(none)"}};
    for (const Case& c : cases) {
        std::filesystem::remove_all(m_dir.System("user"));
        Write(LIST, ListFile(c.names, c.deleted));
        ProfileList& list = Open();
        // The deleted name is stored as the current one, so the start has activated it and written
        // its file. Without that, the later check that the file is gone would prove nothing.
        ASSERT_TRUE(Exists(ProfileFile(c.deleted)));
        ASSERT_TRUE(list.DeleteProfile(c.deleted));
        EXPECT_EQ(Current(), c.current);
        EXPECT_FALSE(Exists(ProfileFile(c.deleted)));
        std::vector<std::u16string> left = c.names;
        std::erase(left, c.deleted);
        EXPECT_EQ(Names(), left);
        EXPECT_EQ(Read(LIST), ListFile(left, c.current == u"(none)" ? u"" : c.current));
        if (c.current == u"(none)") {
            EXPECT_EQ(GetCurrentPlayerProfile(), nullptr);
        }
    }
    // Deleting a name that is not listed is reported as a failure.
    EXPECT_FALSE(m_list->DeleteProfile(u"Nobody"));
}

TEST_F(ProfileListTest, RenameKeepsTheGameAndRefusesTakenNames) {
    Write(LIST, ListFile({u"Anna", u"Boris"}, u"Anna"));
    ProfileList& list = Open();
    list.m_current->m_progress.m_hints = 3;
    ASSERT_TRUE(list.m_current->Save());
    const std::string anna_file = Read(ProfileFile(u"Anna"));

    // The new name comes first and the old one second. Renaming to the same name succeeds and
    // changes nothing, although the name is taken, by itself.
    EXPECT_TRUE(list.RenameProfile(u"Anna", u"Anna"));
    EXPECT_FALSE(list.RenameProfile(u"Boris", u"Anna"));
    EXPECT_FALSE(list.RenameProfile(u"Cleo", u"Nobody")); // unlisted: nothing renamed
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Anna", u"Boris"}));

    ASSERT_TRUE(list.RenameProfile(u"Cleo", u"Anna"));
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Boris", u"Cleo"}));
    EXPECT_EQ(Current(), u"Cleo");
    EXPECT_FALSE(Exists(ProfileFile(u"Anna")));
    // The current profile had been saved before the rename and not changed since, so its file has
    // to arrive with the same bytes.
    EXPECT_EQ(Read(ProfileFile(u"Cleo")), anna_file);
    EXPECT_EQ(Read(LIST), ListFile({u"Boris", u"Cleo"}, u"Cleo"));

    // A profile that was never made current keeps its file as it is.
    Write(ProfileFile(u"Boris"), "Boris's game");
    // The content is not a valid profile. It survives because the file of a profile that is not in
    // use is carried over without being loaded and written again.
    ASSERT_TRUE(list.RenameProfile(u"Bert", u"Boris"));
    EXPECT_EQ(Read(ProfileFile(u"Bert")), "Boris's game");
}

TEST_F(ProfileListTest, NamesThatShareAFileOrAreTooLongAreRefused) {
    ProfileList& list = Open();
    // The units 40 and 250 and the units 402 and 50 both read 40250 once written in decimal, so
    // these different names would share one game file.
    const std::u16string first = {40, 250};
    const std::u16string second = {402, 50}; // also "40250.prf"
    ASSERT_NE(list.AddProfile(first), nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(list.AddProfile(second), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("conflicts"), std::string::npos);
    ASSERT_NE(list.AddProfile(u"Ann"), nullptr);
    EXPECT_FALSE(list.RenameProfile(second, u"Ann"));
    // The profile that owns the file name may take the other spelling.
    EXPECT_TRUE(list.RenameProfile(second, first));

    testing::internal::CaptureStderr();
    EXPECT_EQ(list.AddProfile(std::u16string(PROFILE_NAME_MAX + 1, u'x')), nullptr);
    EXPECT_EQ(list.AddProfile(u""), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("1 to 40 characters"), std::string::npos);
    // A name at the limit is accepted even with the largest unit: 40 units of 65535 give 200
    // digits, the longest file name a player's name can lead to.
    EXPECT_NE(list.AddProfile(std::u16string(PROFILE_NAME_MAX, u'\uFFFF')), nullptr);
    EXPECT_FALSE(list.RenameProfile(std::u16string(PROFILE_NAME_MAX + 1, u'x'), u"Ann"));
    // The renamed first profile, Ann and the longest name are left; the refused calls have added
    // nothing.
    EXPECT_EQ(Names().size(), 3u);
}

TEST_F(ProfileListTest, DamagedListIsMovedAsideAndTheGamesStayReachable) {
    Write(LIST, ListFile({u"Anna", u"Boris"}, u"Anna"));
    {
        ProfileList& list = Open();
        list.m_current->m_progress.m_hints = 4;
        ASSERT_TRUE(list.m_current->Save());
        m_list.reset();
    }
    const std::string good = Read(LIST);
    // The cases lose part of the current name, claim 1000 names where two follow, or carry a wrong
    // version, the letters of a profile file or nothing at all. In each of them the whole list is
    // given up instead of keeping the names that could still be read.
    const std::pair<const char*, std::string> cases[] = {
        {"cut", good.substr(0, good.size() - 3)},
        {"count beyond the file", HEADER + U32(1000) + good.substr(13)},
        {"other version", "ZKPMF" + U32(111) + good.substr(9)},
        {"other magic", "ZKPRF" + good.substr(5)},
        {"empty", ""},
    };
    for (const auto& [name, content] : cases) {
        // Only the list and its moved copies are removed between cases. Anna's game file has to
        // stay, because finding it again is what each case ends with.
        std::filesystem::remove(m_dir.System("user/" + LIST));
        for (const std::string& aside : MovedAside(LIST))
            std::filesystem::remove(m_dir.System("user/usersdata/" + aside));
        Write(LIST, content);
        testing::internal::CaptureStderr();
        ProfileList& list = Open();
        EXPECT_NE(testing::internal::GetCapturedStderr().find("the profile list cannot be read; moved aside"),
                  std::string::npos)
            << name;
        EXPECT_TRUE(list.m_profiles.empty()) << name;
        EXPECT_EQ(Read(LIST), HEADER + U32(0) + U32(0)) << name;
        const std::vector<std::string> aside = MovedAside(LIST);
        ASSERT_EQ(aside.size(), 1u) << name;
        EXPECT_EQ(Read("usersdata/" + aside[0]), content) << name;

        // The player's own file is untouched: adding the name again finds the saved game.
        ASSERT_NE(list.AddProfile(u"Anna"), nullptr);
        // Choosing the profile loads the file found under its name, so the 4 hints return although
        // the list that named the player was lost.
        ASSERT_TRUE(list.SetCurrentProfile(u"Anna"));
        EXPECT_EQ(list.m_current->m_progress.m_hints, 4) << name;
    }
}

// One bit flipped in a listed name: the list reads, under the other name, and the game saved under the
// real one is named in a warning and left as it is, for the name given again.
TEST_F(ProfileListTest, GameThatNoListedNameGivesIsNamedAndKept) {
    Write(LIST, ListFile({u"Anna"}, u"Anna"));
    {
        ProfileList& list = Open();
        list.m_current->m_progress.m_hints = 4;
        ASSERT_TRUE(list.m_current->Save());
        m_list.reset();
    }
    const std::string game = Read(ProfileFile(u"Anna"));
    Write(LIST, ListFile({u"Cnna"}, u"Cnna")); // 'A' (0x41) with its second bit flipped
    testing::internal::CaptureStderr();
    ProfileList& list = Open();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(Profile::FileNameOf(u"Anna") + " is a saved game that no listed player names"),
              std::string::npos)
        << log;
    // Cnna is current, so the start has made a file for that name as well. It belongs to a listed
    // player and must not be reported.
    EXPECT_EQ(log.find(Profile::FileNameOf(u"Cnna") + " is a saved game"), std::string::npos) << log;
    EXPECT_EQ(Read(ProfileFile(u"Anna")), game);
    ASSERT_NE(list.AddProfile(u"Anna"), nullptr);
    ASSERT_TRUE(list.SetCurrentProfile(u"Anna"));
    EXPECT_EQ(list.m_current->m_progress.m_hints, 4);
}

namespace {

// The stored game of a test profile: its hint count is its number.
int32_t StoredHints(const std::string& root, const std::u16string& name) {
    PlayerProfile profile;
    profile.m_root = root;
    profile.SetName(name);
    return profile.Load() ? profile.m_progress.m_hints : -1;
}

// Renames profiles "<n>.<generation>" round after round until killed; tells the parent through ready once
// the list is open.
[[noreturn]] void RenameForever(ProfileFormat* format, int ready) {
    ProfileList list(format);
    if (write(ready, "r", 1) != 1)
        _exit(1);
    for (uint32_t round = 0;; ++round) {
        const std::u16string old_name = list.m_profiles.begin()->first;
        const std::u16string number = old_name.substr(0, old_name.find(u'.'));
        const std::u16string generation = old_name.substr(old_name.find(u'.') + 1);
        std::u16string next = number + u"." + (generation.size() > 6 ? u"0" : generation + u"1");
        list.RenameProfile(next, old_name);
    }
}

} // namespace

TEST_F(ProfileListTest, EveryListedNameKeepsItsGameThroughKilledRenames) {
    {
        ProfileList& list = Open();
        for (int32_t n = 1; n <= 3; ++n) {
            // The names are 1.0, 2.0 and 3.0, and each game stores its number as its hint count,
            // so a game that ends up under another player's name is recognised.
            const std::u16string name = std::u16string(1, static_cast<char16_t>(u'0' + n)) + u".0";
            ASSERT_NE(list.AddProfile(name), nullptr);
            ASSERT_TRUE(list.SetCurrentProfile(name));
            list.m_current->m_progress.m_hints = n;
            ASSERT_TRUE(list.m_current->Save());
        }
        // No list is open in the parent when it forks; the child opens its own, and the files
        // belong to it alone until it is killed.
        m_list.reset();
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int kills = 0;
    // Ends after 300 kills; the deadline only bounds the time on a slow machine, and the final
    // check fails if it was reached first.
    for (int i = 0; kills < 300 && std::chrono::steady_clock::now() < deadline; ++i) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            RenameForever(m_format.get(), ready[1]);
        char byte = 0;
        // The child writes its byte after its list is open, so the kill falls into the renames and
        // not into the start.
        const bool opened = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        close(ready[1]);
        // The waits run over 0 to 3999 microseconds, beginning with 0, 3919 and 3838, so the kills
        // reach different steps of a rename.
        std::this_thread::sleep_for(std::chrono::microseconds((i * 7919) % 4000));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        // Comes after the child has been waited for, so a failure does not leave it renaming
        // files.
        ASSERT_TRUE(opened);
        ++kills;

        // The next start finds three profiles, each with its own game, and no other profile file.
        ProfileList& list = Open();
        ASSERT_EQ(list.m_profiles.size(), 3u) << "after kill " << kills;
        std::set<int32_t> numbers;
        for (const auto& [name, profile] : list.m_profiles) {
            const int32_t hints = StoredHints(Root(), name);
            // The first character of the name is the number the game was saved with. A missing or
            // unreadable file gives -1 and fails here too.
            ASSERT_EQ(hints, name[0] - u'0') << "after kill " << kills;
            numbers.insert(hints);
        }
        ASSERT_EQ(numbers.size(), 3u);
        size_t files = 0;
        // A fourth file would be a copy left under the old or the new name, and fewer than three a
        // lost game. Temporary files have another extension and are not counted.
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.System("user/usersdata/profiles")))
            files += entry.path().extension() == ".prf";
        ASSERT_EQ(files, 3u) << "after kill " << kills;
        ASSERT_FALSE(Exists("usersdata/profiles.rename"));
        m_list.reset();
    }
    EXPECT_GE(kills, 300);
}

// A step that fails leaves every name with its game, in memory and on the disk.
TEST_F(ProfileListTest, RenameThatCannotWriteChangesNothing) {
    Write(LIST, ListFile({u"Anna", u"Boris"}, u"Anna"));
    ProfileList& list = Open();
    list.m_current->m_progress.m_hints = 3;
    ASSERT_TRUE(list.m_current->Save());
    // Boris is not current, and his file is not a readable profile, so a rename that loaded or
    // rewrote it would be noticed.
    Write(ProfileFile(u"Boris"), "Boris's game");
    // A temporary file that cannot be renamed over its file makes that write fail.
    for (const std::string& blocked : {ProfileFile(u"Cleo") + ".tmp", LIST + ".tmp"}) {
        for (const std::u16string old_name : {u"Anna", u"Boris"}) {
            FailingRenames().insert(m_dir.System("user/" + blocked));
            testing::internal::CaptureStderr();
            EXPECT_FALSE(list.RenameProfile(u"Cleo", old_name)) << blocked;
            testing::internal::GetCapturedStderr();
            // The block is lifted before the checks, so it cannot affect them or the next round.
            FailingRenames().erase(m_dir.System("user/" + blocked));
            EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Anna", u"Boris"}));
            EXPECT_EQ(Current(), u"Anna");
            EXPECT_EQ(StoredHints(Root(), u"Anna"), 3);
            EXPECT_EQ(Read(ProfileFile(u"Boris")), "Boris's game");
            EXPECT_FALSE(Exists(ProfileFile(u"Cleo")));
            EXPECT_FALSE(Exists("usersdata/profiles.rename"));
            EXPECT_EQ(Read(LIST), ListFile({u"Anna", u"Boris"}, u"Anna"));
        }
    }
}

// A start between two steps of a rename finishes it or undoes it, by what the list names.
TEST_F(ProfileListTest, StartFinishesOrUndoesARenameCutShort) {
    // The note that a rename leaves while it runs: the old file name, a line break and the new
    // one.
    const std::string note = Profile::FileNameOf(u"Anna") + "\n" + Profile::FileNameOf(u"Cleo");
    // The list decides. If it still names Anna, the rename is undone and Cleo's copy goes; if it
    // already names Cleo, the rename is finished and Anna's copy goes.
    const std::pair<std::u16string, std::u16string> cases[] = {{u"Anna", u"Cleo"}, {u"Cleo", u"Anna"}};
    for (const auto& [listed, removed] : cases) {
        std::filesystem::remove_all(m_dir.System("user"));
        // No current name is stored, so the start does not activate a profile. It would otherwise
        // try to load "the game", which is no valid profile, and move it aside.
        Write(LIST, ListFile({listed}, u""));
        Write(ProfileFile(u"Anna"), "the game");
        Write(ProfileFile(u"Cleo"), "the game");
        Write("usersdata/profiles.rename", note);
        ProfileList& list = Open();
        EXPECT_EQ(Names(), std::vector<std::u16string>{listed});
        EXPECT_EQ(Read(ProfileFile(listed)), "the game");
        EXPECT_FALSE(Exists(ProfileFile(removed)));
        EXPECT_FALSE(Exists("usersdata/profiles.rename"));
        EXPECT_EQ(list.m_profiles.size(), 1u);
    }
    // A note that names no profile files touches nothing.
    Write(ProfileFile(u"Anna"), "kept");
    // The first line is not the name of a profile file, and the second names a game that is not
    // listed. Were the note followed, that game would be deleted as the leftover of an undone
    // rename; instead only the note goes.
    Write("usersdata/profiles.rename", "..\\profiles.pmf\n" + Profile::FileNameOf(u"Anna"));
    Open();
    EXPECT_EQ(Read(ProfileFile(u"Anna")), "kept");
    EXPECT_TRUE(Exists(LIST));
    EXPECT_FALSE(Exists("usersdata/profiles.rename"));
}

TEST_F(ProfileListTest, StoredNamesSharingAFileKeepTheFirst) {
    const std::u16string first = {40, 250};
    const std::u16string second = {402, 50}; // also "40250.prf"
    Write(LIST, ListFile({second, u"Ann", first}, first));
    testing::internal::CaptureStderr();
    ProfileList& list = Open();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("gives the file 40250.prf of another"), std::string::npos);
    // The order in the file decides which name stays, not the sorted order: 402 comes before 40
    // there and keeps the file name. The current name was the one left out, so no profile is
    // current.
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Ann", second}));
    EXPECT_EQ(list.m_current, nullptr);
}

// A start makes no profile for the names it reads: each is made when first used, and meanwhile its name
// still owns its file name and is never taken for the current profile.
TEST_F(ProfileListTest, NamesReadAtStartActLikeProfilesBeforeFirstUse) {
    const std::u16string first = {40, 250};
    const std::u16string second = {402, 50}; // also "40250.prf"
    Write(LIST, ListFile({u"Bob", first, u"Ann"}, u""));
    Write(ProfileFile(u"Ann"), "Ann's game");
    ProfileList& list = Open();
    ASSERT_EQ(list.m_current, nullptr);

    testing::internal::CaptureStderr();
    EXPECT_EQ(list.AddProfile(second), nullptr);
    EXPECT_FALSE(list.RenameProfile(second, u"Bob"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("conflicts"), std::string::npos);

    // No profile is current and Ann's has not been used yet. If the two were taken for the same,
    // deleting her would choose a neighbour, and Bob or the other name would become current
    // unasked.
    ASSERT_TRUE(list.DeleteProfile(u"Ann"));
    EXPECT_EQ(Current(), u"(none)");
    EXPECT_EQ(GetCurrentPlayerProfile(), nullptr);
    EXPECT_FALSE(Exists(ProfileFile(u"Ann")));
    EXPECT_EQ(Read(LIST), ListFile({first, u"Bob"}, u""));

    // The first search makes the profile, with its name and root set, and the second has to return
    // the same object, since callers keep the pointer.
    PlayerProfile* bob = list.FindProfile(u"Bob");
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(list.FindProfile(u"Bob"), bob);
    EXPECT_EQ(bob->m_name, u"Bob");
    EXPECT_EQ(bob->m_root, Root());
    ASSERT_TRUE(list.SetCurrentProfile(u"Bob"));
    EXPECT_EQ(list.m_current, bob);
}

// A name that can never be saved is left out as a damaged entry, and an empty current name makes none
// current even when the list holds an empty name.
TEST_F(ProfileListTest, StoredNamesThatCannotBeSavedAreLeftOut) {
    const std::u16string longest(PROFILE_NAME_MAX, u'x');
    const std::u16string too_long(PROFILE_NAME_MAX + 1, u'x');
    const struct {
        std::vector<std::u16string> stored;
        std::u16string current;
        std::vector<std::u16string> names;
        std::u16string chosen;
    } cases[] = {
        {{u"", u"Ann"}, u"", {u"Ann"}, u"(none)"},
        {{too_long, u"Ann"}, too_long, {u"Ann"}, u"(none)"},
        {{longest, u"Ann"}, longest, {u"Ann", longest}, longest},
    };
    for (const auto& c : cases) {
        Write(LIST, ListFile(c.stored, c.current));
        testing::internal::CaptureStderr();
        Open();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(Current(), c.chosen);
        // A name missing from the result has to have been reported, and a list taken over whole
        // must not cause the message, so the flag is compared both ways.
        const bool dropped = c.names.size() < c.stored.size();
        EXPECT_EQ(log.find("units cannot be saved; it is left out") != std::string::npos, dropped) << log;
    }
}

TEST_F(ProfileListTest, LeftoversOfInterruptedWritesAreRemovedAtStart) {
    Write(LIST + ".tmp", "half a list");
    Write("usersdata/topscores.hsf.tmp", "half a table");
    Write(ProfileFile(u"Ann") + ".tmp", "half a game");
    // It ends in .tmp as well, but belongs to none of the program's files. The cleaning goes by
    // the known names and not by the ending alone.
    Write("usersdata/notes.tmp", "not ours");
    Open();
    EXPECT_FALSE(Exists(LIST + ".tmp"));
    EXPECT_FALSE(Exists("usersdata/topscores.hsf.tmp"));
    EXPECT_FALSE(Exists(ProfileFile(u"Ann") + ".tmp"));
    EXPECT_TRUE(Exists("usersdata/notes.tmp"));
}

TEST_F(ProfileListTest, AddAndChooseReportAListThatCannotBeWritten) {
    ProfileList& list = Open();
    ASSERT_NE(list.AddProfile(u"Ann"), nullptr);
    // Blocks the last step of writing the list, so the old file stays and the write is reported as
    // failed.
    FailingRenames().insert(m_dir.System("user/" + LIST + ".tmp"));
    testing::internal::CaptureStderr();
    EXPECT_EQ(list.AddProfile(u"Bob"), nullptr);
    // Bob is taken out of memory again when the list cannot be written; otherwise the player would
    // exist until the program ends and be missing at the next start.
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"Ann"});
    EXPECT_FALSE(list.SetCurrentProfile(u"Ann"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Could not write"), std::string::npos);
    FailingRenames().erase(m_dir.System("user/" + LIST + ".tmp"));

    // A new profile whose own file cannot be written.
    ASSERT_NE(list.AddProfile(u"Cleo"), nullptr);
    // Here the list can be written and the game file cannot, so the failure has to come from the
    // activation of the profile.
    FailingRenames().insert(m_dir.System("user/" + ProfileFile(u"Cleo") + ".tmp"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(list.SetCurrentProfile(u"Cleo"));
    testing::internal::GetCapturedStderr();
    FailingRenames().erase(m_dir.System("user/" + ProfileFile(u"Cleo") + ".tmp"));
    // The failed attempt leaves Cleo listed and usable, so the same call works once her file can
    // be written.
    EXPECT_TRUE(list.SetCurrentProfile(u"Cleo"));
}
