// MainMenu: the first screen of the game and the one it returns to. It plays the menu music, greets the
// current player, starts a new game through its EVENT_NEW_GAME delegate, opens its sub-screens as child
// states of its owner state, asks for a first profile when there is none, confirms leaving the program
// and shows a logo that opens the link file "website.url".
#pragma once

#include "engine/core/delegate.h"
#include "gui/include/guidialog.h"

#include <functional>
#include <memory>
#include <string>

class cGameState;
class cSoundResource;
class cWindowState;
class PlayerProfile;

class MainMenu : public GUIDialog {
public:
    static constexpr const char* FORM = "gui\\windows\\main_menu";
    // The delegate that starts a new game.
    static constexpr const char* EVENT_NEW_GAME = "on_new_game";
    static constexpr const char* MUSIC = "audio\\music\\menu";
    static constexpr const char* OPTIONS_FORM = "gui\\windows\\options";

    explicit MainMenu(cGameState* owner_state);
    ~MainMenu() override;

    // Only EVENT_NEW_GAME is known; the game flow binds its new-game handler this way.
    void BindEvent(const std::string& name, const cDelegatePtr& delegate);

    // The greeting follows the current profile; asks again for a first profile when that is pending.
    bool Update() override;
    // The logo's hover and press, then the form window's input.
    bool ProcessInput(const cVector3& point, bool button) override;
    // Appears with the menu music, loops the working animation and asks for a first profile when the list
    // holds none.
    void Show() override;

    void OnStartGame(uintptr_t sender);
    void OnProfile(uintptr_t sender);
    void OnOptions(uintptr_t sender);
    void OnRecords(uintptr_t sender);
    void OnHelp(uintptr_t sender);
    void OnExit(uintptr_t sender);

    // The enter-name dialog for the first profile.
    void AskNewProfile(uintptr_t unused = 0);
    void OnNewProfileAccepted(uintptr_t dialog);
    void OnNewProfileCancelled(uintptr_t dialog);
    void OnQuitConfirmed(uintptr_t sender);

    cGameState* m_owner_state = nullptr; // not owned
    cSoundResource* m_music = nullptr;   // counted
    std::u16string m_welcome_name;
    const PlayerProfile* m_welcome_profile = nullptr; // not owned
    GUIWindow* m_logo_a = nullptr;
    GUIWindow* m_logo_na = nullptr;
    // The sub-screens: profile, options, records and help.
    std::unique_ptr<cWindowState> m_profile_holder;
    std::unique_ptr<cWindowState> m_options_holder;
    std::unique_ptr<cWindowState> m_records_holder;
    std::unique_ptr<cWindowState> m_help_holder;
    cDelegatePtr m_on_new_game;
    // A first-profile question waits for the dialog to finish closing: a Show while it disappears is
    // dropped, so the question is asked again from Update.
    bool m_ask_profile = false;

private:
    void OpenSubScreen(cWindowState* holder);
    void Greet(const PlayerProfile* current);
};

// The exit question: "EXIT_TITLE" and "EXIT_TEXT_0" to "EXIT_TEXT_2" in the yes/no box.
void ShowExitQuestion(const cDelegatePtr& on_yes, const cDelegatePtr& on_no);

// Opens a link file of the program folder ("exe_directory"): its "URL=" line, when it names an "http:" or
// "https:" address, goes to the launcher. Nothing when the file is missing or names anything else.
void OpenWithShell(const std::string& file_name);
// The address of a link file's text: the value of its first "URL=" line when it starts with "http://" or
// "https://", else empty.
std::string LinkFileUrl(const std::string& text);
// Replaces the launcher that opens an address (the desktop's opener by default); null restores it.
void SetUrlLauncher(std::function<void(const std::string&)> launcher);
