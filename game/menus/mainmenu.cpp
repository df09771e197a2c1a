/*
 * Drives the main menu dialog: it builds the four sub-screen holders and turns button clicks into
 * child states, the new-game delegate or questions to the player. Show starts the music and sees
 * that a profile is made current or asked for. While the menu is visible, Update repeats a
 * postponed question and keeps the greeting in step with the profile list. AskNewProfile and
 * OnNewProfileAccepted set m_ask_profile, and Update acts on it. The functions at the end read a
 * link file and pass its web address to a launcher.
 */
#include "game/menus/mainmenu.h"

#include "engine/core/files/directorylisting.h"
#include "engine/core/files/fileutil.h"
#include "engine/core/inputsystem.h"
#include "engine/core/log/config.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/model/modelinstance.h"
#include "engine/sound/soundresource.h"
#include "engine/sound/soundsystem.h"
#include "engine/texture/textureresource.h"
#include "game/Sources/profile/playerprofile.h"
#include "game/Sources/profile/profilelist.h"
#include "game/Sources/profile/profilesystem.h"
#include "game/Sources/screen/windowstate.h"
#include "game/menus/dialogtexts.h"
#include "game/menus/gameentername.h"
#include "game/menus/gameoptions.h"
#include "game/menus/gameprofile.h"
#include "game/menus/gamerecords.h"
#include "game/menus/messagebox.h"
#include "gui/include/guieditbox.h"
#include "gui/include/guievents.h"
#include "gui/include/guiformresource.h"
#include "gui/include/guimodelutil.h"
#include "gui/include/guistatic.h"
#include "gui/include/guisystem.h"
#include "gui/sources/application.h"
#include "gui/sources/win32/win32file.h"
#include "platform/system/process.h"

#include <algorithm>
#include <sstream>

namespace {

std::function<void(const std::string&)> g_url_launcher;

// The result is null when there is no profile system or it has no list.
ProfileList* Profiles() {
    ProfileSystem* system = ProfileSystem::Instance();
    return system ? system->GetProfileList() : nullptr;
}

// Tests for a texture by getting it; the reference is released at once, so the check keeps
// nothing.
bool TextureExists(const char* name) {
    TextureResource* texture = cResourceManager::Instance()->GetTexture(name);
    if (!texture)
        return false;
    ReleaseResource(texture);
    return true;
}

void HideElement(GUIWindow* window) {
    if (window)
        window->SetVisible(false);
}

template <class T> cDelegatePtr Method(T* target, void (T::*handler)(uintptr_t)) {
    return cDelegatePtr(new cMethodDelegate<T>(target, handler));
}

} // namespace

MainMenu::MainMenu(cGameState* owner_state) : GUIDialog("MainMenu"), m_owner_state(owner_state) {
    cResourceManager* resources = cResourceManager::Instance();
    cGUIFormResource* form = resources->GetForm(FORM);
    AttachForm(form);
    ReleaseResourceRef(form);
    m_music = resources->GetSound(MUSIC);

    m_logo_a = FindChild("logo_a");
    m_logo_na = FindChild("logo_na");
    HideElement(m_logo_a);
    HideElement(m_logo_na);
    // The logo needs both elements and all four textures. If one is missing, both pointers are set
    // to null, which makes ProcessInput skip the logo, and the elements stay hidden as set above.
    bool logo = m_logo_a && m_logo_na;
    for (const char* texture : {"logo_a", "logo_na", "logo_na_alpha", "logo_a_alpha"})
        logo = logo && TextureExists(texture);
    if (logo) {
        m_logo_a->SetVisible(true);
    } else {
        m_logo_a = nullptr;
        m_logo_na = nullptr;
    }

    // The sub-screens belong to the window tree; each holder shows and hides its window as a child state
    // of the owner state.
    const cGameStateOwner parent(owner_state);
    m_profile_holder = std::make_unique<cWindowState>(new GameProfile(owner_state), parent);
    m_options_holder = std::make_unique<cWindowState>(new GameOptions(OPTIONS_FORM, owner_state), parent);
    m_records_holder = std::make_unique<cWindowState>(new GameRecords(owner_state), parent);
    m_help_holder = std::make_unique<cWindowState>(new GameHelp(owner_state), parent);

    BindChildEvent(this, "start_game_btn", GUI_EVENT_CLICK, this, &MainMenu::OnStartGame);
    BindChildEvent(this, "profile_btn", GUI_EVENT_CLICK, this, &MainMenu::OnProfile);
    BindChildEvent(this, "options_btn", GUI_EVENT_CLICK, this, &MainMenu::OnOptions);
    BindChildEvent(this, "records_btn", GUI_EVENT_CLICK, this, &MainMenu::OnRecords);
    BindChildEvent(this, "help_btn", GUI_EVENT_CLICK, this, &MainMenu::OnHelp);
    BindChildEvent(this, "exit_btn", GUI_EVENT_CLICK, this, &MainMenu::OnExit);
    if (GUIWindow* profile = FindChild("profile_btn"))
        profile->SetProperty("never_select", "true");
}

MainMenu::~MainMenu() {
    // The new-game delegate goes first, then the holders in the reverse of the order they were
    // made, and last the music reference taken in the constructor.
    m_on_new_game.Reset();
    m_help_holder.reset();
    m_records_holder.reset();
    m_options_holder.reset();
    m_profile_holder.reset();
    if (m_music)
        ReleaseResource(m_music);
}

void MainMenu::BindEvent(const std::string& name, const cDelegatePtr& delegate) {
    if (name == EVENT_NEW_GAME)
        m_on_new_game = delegate;
}

void MainMenu::Show() {
    GUIDialog::Show();
    if (m_music)
        cSoundSystem::Instance()->PlayMusic(m_music);
    LoopAnimation("working");
    ProfileList* profiles = Profiles();
    if (!profiles)
        return;
    // An empty list leads to the name question, and a list that already has a current profile
    // needs nothing here.
    if (profiles->m_profiles.empty()) {
        AskNewProfile();
    } else if (!profiles->m_current) {
        // Profiles but none current (a list cut short, or its current name unlisted): the first in order.
        if (!profiles->SetCurrentProfile(profiles->m_profiles.begin()->first))
            ReportSaveFailure();
    }
}

bool MainMenu::Update() {
    // A hidden menu neither asks nor greets, so a pending question waits until the menu is visible
    // again; an open message box postpones it too.
    if (m_effective_visible) {
        if (m_ask_profile && !IsMessageBoxOpen())
            AskNewProfile();
        if (const ProfileList* profiles = Profiles())
            Greet(profiles->m_current);
    }
    return GUIDialog::Update();
}

// Update calls this only after Profiles() has returned a list, and the list is read here without a
// null check.
void MainMenu::Greet(const PlayerProfile* current) {
    const ProfileList* profiles = Profiles();
    // The same pointer is not enough to skip the work, because the name inside the profile can
    // change: with "Ann" greeted and m_name now "Eve", the text is built again. The empty-list and
    // null tests stand before the name test, so in those cases m_name is not read through the
    // pointer.
    if (current == m_welcome_profile &&
        (profiles->m_profiles.empty() || !m_welcome_profile || m_welcome_profile->m_name == m_welcome_name))
        return;
    m_welcome_profile = current;
    if (!current)
        return;
    m_welcome_name = current->m_name;
    std::u16string ending = GameText("profile_welcome_1");
    if (ending.empty())
        ending = u"!";
    // Only the displayed name is run through ReverseRightToLeftRuns. m_welcome_name keeps the
    // plain form, which must stay comparable with m_name on the next Update.
    SetWindowName(FindChild("profile"), GameText("profile_welcome") + u" ", ReverseRightToLeftRuns(m_welcome_name),
                  ending);
}

bool MainMenu::ProcessInput(const cVector3& point, bool button) {
    // The visibility of logo_a doubles as the hover flag: it is shown under the pointer and
    // logo_na elsewhere, and SetVisible is called only when the pointer crosses the edge. The hit
    // test uses logo_a's model even while logo_a is hidden. Outside the working state the logo
    // does not react.
    if (m_logo_a && m_logo_na && m_state == FORM_STATE_WORKING) {
        if (IsModelUnderCursor(m_logo_a->m_visual.m_main)) {
            if (!m_logo_a->m_effective_visible) {
                m_logo_a->SetVisible(true);
                m_logo_na->SetVisible(false);
            }
            if (LeftButtonWentDown())
                OpenWithShell("website.url");
        } else if (m_logo_a->m_effective_visible) {
            m_logo_a->SetVisible(false);
            m_logo_na->SetVisible(true);
        }
    }
    return GUIDialog::ProcessInput(point, button);
}

void MainMenu::OnStartGame(uintptr_t) {
    // No game without a player: the first-profile question comes back instead.
    const ProfileList* profiles = Profiles();
    if (!profiles || !profiles->m_current) {
        AskNewProfile();
        return;
    }
    InvokeDelegate(m_on_new_game, reinterpret_cast<uintptr_t>(this));
}

void MainMenu::OpenSubScreen(cWindowState* holder) {
    // A sub-screen without its form would hold the input with no way back.
    if (holder && holder->m_window && holder->m_window->m_form && m_owner_state)
        m_owner_state->SetChild(holder);
}

void MainMenu::OnProfile(uintptr_t) {
    OpenSubScreen(m_profile_holder.get());
}
void MainMenu::OnOptions(uintptr_t) {
    OpenSubScreen(m_options_holder.get());
}
void MainMenu::OnRecords(uintptr_t) {
    OpenSubScreen(m_records_holder.get());
}
void MainMenu::OnHelp(uintptr_t) {
    OpenSubScreen(m_help_holder.get());
}

void MainMenu::OnExit(uintptr_t) {
    // The empty second delegate makes "no" just close the box, since the menu is still there to
    // use. OnNewProfileCancelled passes AskNewProfile in that place instead.
    ShowExitQuestion(Method(this, &MainMenu::OnQuitConfirmed), cDelegatePtr());
}

// m_ask_profile is both the result of the test here and the flag Update polls. While the name
// dialog is visible it becomes true and Update calls this again; once the dialog has gone it
// becomes false and the dialog is shown afresh.
void MainMenu::AskNewProfile(uintptr_t) {
    const GameEnterName* dialog = GameEnterName::Existing();
    // Still on the screen (closing after an answer): asked again once it has gone.
    m_ask_profile = dialog && dialog->m_effective_visible;
    if (m_ask_profile)
        return;
    GameEnterName::Show(GameText("NEW_PROFILE_TITLE"), GameText("ENTER_YOUR_NAME"), u"",
                        Method(this, &MainMenu::OnNewProfileAccepted), Method(this, &MainMenu::OnNewProfileCancelled));
}

void MainMenu::OnNewProfileAccepted(uintptr_t dialog) {
    ProfileList* profiles = Profiles();
    if (!profiles)
        return;
    // Taken as typed: no escape conversion.
    const std::u16string name = GameEnterName::TypedName(reinterpret_cast<GUIWindow*>(dialog));
    // A name already in the list is not an error: AddProfile is skipped and that profile is made
    // current. AddProfile runs only for an unknown name, and its failure is what gets reported as
    // a refusal.
    if (!profiles->FindProfile(name) && !profiles->AddProfile(name)) {
        ReportRefusedName(*profiles, name);
        // A refused name brings the question back only while the list is empty; otherwise the
        // player can go on with a profile that exists.
        m_ask_profile = profiles->m_profiles.empty();
        return;
    }
    if (!profiles->SetCurrentProfile(name))
        ReportSaveFailure();
}

void MainMenu::OnNewProfileCancelled(uintptr_t) {
    // Answering "no" returns to the name question, so a cancelled dialog leads either to quitting
    // or back to entering a name.
    ShowExitQuestion(Method(this, &MainMenu::OnQuitConfirmed), Method(this, &MainMenu::AskNewProfile));
}

void MainMenu::OnQuitConfirmed(uintptr_t) {
    // This only raises the flag and destroys nothing, so the menu and the box whose handler is
    // running are still there on return.
    cApplication::Instance()->m_quit = true;
}

void ShowExitQuestion(const cDelegatePtr& on_yes, const cDelegatePtr& on_no) {
    YesNoMessageBox::Show(GameText("EXIT_TITLE"),
                          GameText("EXIT_TEXT_0") + u" " + GameText("EXIT_TEXT_1") + u" " + GameText("EXIT_TEXT_2"),
                          on_yes, on_no);
}

// The first "URL=" line decides, and later ones are not read: if it holds "mailto:x", the result
// is empty even when a second line names a web address. Upper and lower case count, so a line
// starting "url=" is passed over.
std::string LinkFileUrl(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // getline splits at the line feed only, so the carriage return of a Windows line ending
        // would otherwise stay at the end of the address.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // rfind with position 0 can match only at the start of the line, which makes it a prefix
        // test.
        if (line.rfind("URL=", 0) != 0)
            continue;
        const std::string url = line.substr(4);
        const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
        return web ? url : std::string();
    }
    return std::string();
}

void SetUrlLauncher(std::function<void(const std::string&)> launcher) {
    g_url_launcher = std::move(launcher);
}

void OpenWithShell(const std::string& file_name) {
    // The file name is relative to the program folder, so that folder is current during the
    // listing and the read. A failed push returns without a pop; after a successful one,
    // PopCurrentDir runs before the address is launched.
    if (!PushCurrentDir(cConfig::Instance()->Get("exe_directory")))
        return;
    std::string url;
    if (!cDirectoryListing(file_name).m_files.empty()) {
        // At most 4096 bytes are read, so only the start of a longer file is searched. An invalid
        // file counts as size 0, which leaves the text empty and skips the read.
        cWin32File file(file_name, platform::FILE_ACCESS_READ, 0, platform::FILE_OPEN_EXISTING);
        // A link file is a few lines; anything longer is not one.
        std::string text(std::min<uint32_t>(file.IsValid() ? file.GetSize() : 0, 4096), '\0');
        uint32_t read = 0;
        // The read may deliver fewer bytes than the buffer holds, so only the part that was filled
        // is parsed.
        if (!text.empty() && file.Read(text.data(), static_cast<uint32_t>(text.size()), &read))
            url = LinkFileUrl(text.substr(0, read));
    }
    PopCurrentDir();
    // What goes to the launcher is an address LinkFileUrl accepted, not the file itself; a missing
    // or unreadable file ends here with an empty url.
    if (url.empty())
        return;
    if (g_url_launcher)
        g_url_launcher(url);
    else
        OpenUrlWithDesktop(url);
}
