/*
 * Checks the registry that maps names to windows: what a lookup of an unknown name gives, and that
 * an entry disappears together with its window. Entries have to go on either path, DestroyWindow
 * or a plain delete, since one left behind would point to freed memory.
 */
#include "gui/include/guiwindowmanager.h"

#include "gui_fixture.h"

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// Runs without the fixture, so that user does not exist yet, and therefore sets up and destroys
// the singletons itself.
TEST(GUIWindowManager, UnknownNamesLogAndGiveNull) {
    InitSingletonList();
    cLogger::Instance();
    GUIWindowManager* windows = GUIWindowManager::Instance();
    ASSERT_NE(windows->GetWindow("root"), nullptr);
    EXPECT_EQ(windows->GetWindow("root")->m_parent, nullptr);
    CaptureStderr();
    EXPECT_EQ(windows->GetWindow("user"), nullptr); // before the GUI system made it
    const std::string log = GetCapturedStderr();
    EXPECT_NE(log.find("GUIWindowManager: window user not found "), std::string::npos) << log;
    DestroyAllSingletons();
    EXPECT_FALSE(GUIWindowManager::IsAlive());
}

using GUIWindowManagerTest = GUITest;

TEST_F(GUIWindowManagerTest, DestroyWindowTakesTheSubtreeAndItsEntries) {
    GUIWindowManager* windows = GUIWindowManager::Instance();
    auto* panel = new GUIWindow("panel", user);
    auto* inner = new GUIWindow("inner", panel);
    windows->RegisterWindow("panel", panel);
    windows->RegisterWindow("inner", inner);
    auto* other = new GUIWindow("other", user);
    windows->RegisterWindow("inner", other); // replaces the entry
    EXPECT_EQ(windows->GetWindow("inner"), other);
    // The entry points into the subtree of panel again, so destroying panel has to remove it along
    // with the entry of panel itself.
    windows->RegisterWindow("inner", inner);
    windows->DestroyWindow("panel");
    EXPECT_EQ(user->FindChild("panel"), nullptr);
    EXPECT_EQ(windows->m_windows.count("panel"), 0u);
    EXPECT_EQ(windows->m_windows.count("inner"), 0u);
    windows->DestroyWindow("never");
    EXPECT_EQ(user->m_children, (std::vector<GUIWindow*>{other}));
}

TEST_F(GUIWindowManagerTest, AWindowDeletedByItsOwnCodeLeavesTheRegistry) {
    GUIWindowManager* windows = GUIWindowManager::Instance();
    auto* panel = new GUIWindow("panel", user);
    windows->RegisterWindow("panel", panel);
    windows->RegisterWindow("inner", new GUIWindow("inner", panel));
    delete panel;
    EXPECT_EQ(windows->m_windows.count("panel"), 0u);
    EXPECT_EQ(windows->m_windows.count("inner"), 0u);
    // The lookup below logs the missing name; capturing keeps that expected message out of the
    // test output.
    CaptureStderr();
    EXPECT_EQ(windows->GetWindow("panel"), nullptr);
    GetCapturedStderr();
    EXPECT_EQ(windows->GetWindow("user"), user);
}

} // namespace
