/*
 * Drives the journal window from the current profile: it draws the tabbed pages, steps through the
 * found comics pages and passes replays and phrases to the host. ShowPage is the way in for new
 * content: it has RecordJournalCard change the profile, then redraws only what the result names. A
 * completed picture also starts a fade and a particle effect and opens the window on the picture
 * page. Update ends that effect, and a Hide asked for meanwhile is carried out only then.
 */
#include "game/Sources/journal/diarywindow.h"

#include "engine/core/inputsystem.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/core/timermanager.h"
#include "engine/model/modelinstance.h"
#include "engine/particle/particleresource.h"
#include "engine/particle/particlesystem.h"
#include "engine/sound/soundplayer.h"
#include "engine/sound/soundresource.h"
#include "game/Sources/journal/diaryhost.h"
#include "game/Sources/profile/gameprogress.h"
#include "game/Sources/profile/playerprofile.h"
#include "gui/include/guievents.h"
#include "gui/include/guiformresource.h"
#include "gui/include/guimodelutil.h"
#include "gui/include/guiparticleeffect.h"

#include <algorithm>

namespace {

// The reference from GetForm is given back here, after AttachForm has used the form; releasing it
// earlier could leave the attach with a dead form.
void AttachNamedForm(GUIFormWindow* window, const std::string& name) {
    cGUIFormResource* form = cResourceManager::Instance()->GetForm(name);
    window->AttachForm(form);
    ReleaseResourceRef(form);
}

// Accepts null so that callers can pass a FindChild result unchecked when the form has no such
// child.
void SetShown(GUIWindow* window, bool visible) {
    if (window)
        window->SetVisible(visible);
}

// "00" to "09", then "10", "11", ...
std::string TwoDigits(int number) {
    return (number < 10 ? "0" : "") + std::to_string(number);
}

} // namespace

// The background form is attached first because the button and tab lookups below search its
// children. Numbered windows are collected until a number is missing, so a gap in a form's
// numbering ends that list.
DiaryWindow::DiaryWindow(DiaryHost* host) : GUIFormWindow("diary", nullptr), m_host(host) {
    AttachNamedForm(this, "gui\\diary\\diary_back");
    m_journal_comics = LoadJournalComics();
    m_appear_particles = cResourceManager::Instance()->GetParticle("particle systems\\appear_card");

    m_comics_left = FindChild("comics_arrow_left");
    m_comics_view = FindChild("comics_view");
    m_comics_right = FindChild("comics_arrow_right");
    for (GUIWindow* button : {m_comics_left, m_comics_view, m_comics_right}) {
        SetShown(button, false);
        // All three buttons share one handler, which tells them apart by the sender's address.
        BindClick(button, this, &DiaryWindow::OnComicsButton);
    }

    m_comics_page = MakePage("comics");
    // Names count from 1 but the list from 0, so "comics_1" is entry 0. The length of this list is
    // later the highest page number a card may unlock.
    for (int number = 1;; ++number) {
        GUIWindow* comics = m_comics_page->FindChild("comics_" + std::to_string(number));
        if (!comics)
            break;
        comics->SetVisible(false);
        m_comics_windows.push_back(comics);
    }

    m_petition_page = MakePage("petition");
    m_picture_page = MakePage("picture");
    m_scheme_page = MakePage("scheme");
    m_history_page = MakePage("history");
    m_goals_page = MakePage("goals");

    // The tabs of the background form come first among the children, before the pages of their names.
    m_petition_tab = FindChild("petition");
    m_picture_tab = FindChild("picture");
    // The scheme tab is called "history03" in the background form, unlike the others, which carry
    // their page's name.
    m_scheme_tab = FindChild("history03");
    m_history_tab = FindChild("history");
    m_goals_tab = FindChild("goals");
    BindClick(m_petition_tab, this, &DiaryWindow::OnPetitionTab);
    BindClick(m_picture_tab, this, &DiaryWindow::OnPictureTab);
    BindClick(m_scheme_tab, this, &DiaryWindow::OnSchemeTab);
    BindClick(m_history_tab, this, &DiaryWindow::OnHistoryTab);

    // These stay hidden until the profile has something for them; the Refresh methods and Show
    // decide that. The history tab is left out, so the journal has a page to open on from the
    // start.
    for (GUIWindow* hidden : {m_goals_tab, m_petition_tab, m_picture_tab, m_scheme_tab, FindChild("button_picture"),
                              FindChild("button_petition"), FindChild("button_scheme")})
        SetShown(hidden, false);
    for (GUIFormWindow* page : {m_petition_page, m_picture_page, m_scheme_page, m_history_page})
        page->Hide();
    for (const char* name : {"button_history", "button_picture", "button_petition", "button_scheme"})
        if (GUIWindow* button = FindChild(name))
            button->MoveToFront(false);

    // Unlike the comics windows, the texts count from "00". OnComicsButton writes the page's text
    // into the first one and empties the others.
    for (int number = 0;; ++number) {
        GUIWindow* text = m_comics_page->FindChild("comics_text_" + TwoDigits(number));
        if (!text)
            break;
        m_comics_texts.push_back(text);
    }
    // The lists are ordered by picture index, while the names use the window number: index 1 is
    // "picture_11". A missing window is kept as null so that later entries don't shift.
    for (int index = 0; index < JOURNAL_PICTURES; ++index) {
        const std::string number = std::to_string(JournalPictureWindow(index));
        m_pictures.push_back(m_picture_page->FindChild("picture_" + number));
        m_picture_strokes.push_back(m_picture_page->FindChild("picture_stroke_" + number));
        m_picture_stroke_texts.push_back(m_picture_page->FindChild("picture_stroke_text_" + number));
    }
    m_completed_sound = cResourceManager::Instance()->GetSound("audio\\game\\success2");
    m_page_sound = cResourceManager::Instance()->GetSound("audio\\game\\paper02");
}

// The effect was built from the template of m_appear_particles, so it goes before that resource is
// released. The two sounds give back the references taken in the constructor.
DiaryWindow::~DiaryWindow() {
    m_appear_effect.reset();
    ReleaseResourceRef(m_appear_particles);
    ReleaseResourceRef(m_completed_sound);
    ReleaseResourceRef(m_page_sound);
}

// One name serves as both the window's name and the end of its form's path: "scheme" attaches
// "gui\diary\diary_scheme". The page becomes a child of the journal.
GUIFormWindow* DiaryWindow::MakePage(const std::string& name) {
    auto* page = new GUIFormWindow(name, this);
    AttachNamedForm(page, "gui\\diary\\diary_" + name);
    return page;
}

// Asked for anew at each use and not stored, so a change of profile leaves no old pointer behind.
// Null when there is no current profile, which callers must check.
GameProgress* DiaryWindow::Progress() {
    PlayerProfile* profile = GetCurrentPlayerProfile();
    return profile ? &profile->m_progress : nullptr;
}

void DiaryWindow::PlayPageSound() const {
    if (cSoundPlayer* player = cSoundPlayer::Instance())
        player->Play(m_page_sound, false);
}

void DiaryWindow::OpenPage(GUIFormWindow* page, GUIWindow* tab, bool comics) {
    if (comics)
        m_comics_page->Show();
    else
        m_comics_page->Hide();
    // Disabling the open page's tab marks it as current and leaves the other tabs to choose from.
    // The goals page has no tab in this list but is still hidden below with the rest.
    for (GUIWindow* other : {m_petition_tab, m_picture_tab, m_scheme_tab, m_history_tab})
        if (other)
            other->SetEnabled(other != tab);
    for (GUIFormWindow* other : {m_petition_page, m_picture_page, m_scheme_page, m_history_page, m_goals_page})
        if (other != page)
            other->Hide();
    page->Show();
}

void DiaryWindow::OnPetitionTab(uintptr_t) {
    OpenPage(m_petition_page, m_petition_tab, false);
    PlayPageSound();
}

void DiaryWindow::OnPictureTab(uintptr_t) {
    OpenPage(m_picture_page, m_picture_tab, false);
    PlayPageSound();
    // Pieces may have been collected since the page was last drawn, so the counts are drawn again
    // on each opening.
    RefreshPictures();
}

void DiaryWindow::OnSchemeTab(uintptr_t) {
    OpenPage(m_scheme_page, m_scheme_tab, false);
    PlayPageSound();
}

void DiaryWindow::OnHistoryTab(uintptr_t) {
    OpenPage(m_history_page, m_history_tab, true);
    // Passing the journal itself matches none of the three buttons, so the page is redrawn without
    // moving. A zero sender would equal a button pointer that is null. The page sound comes from
    // this call too, so it isn't played separately here.
    OnComicsButton(reinterpret_cast<uintptr_t>(this));
    SetShown(FindChild("button_comics_view"), true);
}

// Works in three steps: clear every comics window and text, act on the button, then draw the page
// at m_comics_index. That index is a position in the profile's list of found pages, not a page
// number.
void DiaryWindow::OnComicsButton(uintptr_t sender) {
    const GameProgress* progress = Progress();
    // Gives the reference below something to bind to for the whole call when there is no profile.
    const std::vector<int32_t> none;
    const std::vector<int32_t>& pages = progress ? progress->m_comics_pages : none;
    const int count = static_cast<int>(pages.size());
    PlayPageSound();
    for (GUIWindow* comics : m_comics_windows)
        comics->SetVisible(false);
    for (GUIWindow* text : m_comics_texts)
        text->SetProperty("text", "");

    const auto* button = reinterpret_cast<const GUIWindow*>(sender);
    if (button == m_comics_left) {
        m_comics_index = std::max(0, m_comics_index - 1);
    } else if (button == m_comics_right) {
        // With 3 pages and index 2, min(2, 3) stays on 2. With no pages the inner result is -1,
        // and the outer max makes it 0.
        m_comics_index = std::max(0, std::min(count - 1, m_comics_index + 1));
    } else if (button == m_comics_view && count > 0 && m_host) {
        // With no found page there is nothing to replay.
        const auto found = m_journal_comics.find(pages[std::clamp(m_comics_index, 0, count - 1)] + 1);
        // The profile counts pages from 0 and the comics file from 1, so stored page 4 replays
        // entry 5. A page the file doesn't list sends an empty list to the host.
        m_host->PlayStage(found != m_journal_comics.end() ? found->second : std::vector<std::string>());
    }
    if (count > 0) {
        // Show leaves the index at -1 when nothing is found, and the list may have changed since,
        // so it is brought into range before use.
        m_comics_index = std::clamp(m_comics_index, 0, count - 1);
        const int page = pages[m_comics_index];
        // The page number comes from the profile and may lie beyond the windows this form has.
        if (page >= 0 && page < static_cast<int>(m_comics_windows.size()))
            m_comics_windows[page]->SetVisible(true);
        // Text ids count from 1 without padding: stored page 0 takes "comics_text_1".
        if (!m_comics_texts.empty())
            m_comics_texts.front()->SetProperty("text_id", "comics_text_" + std::to_string(page + 1));
    }
    SetShown(m_comics_left, count > 0 && m_comics_index != 0);
    SetShown(m_comics_view, true);
    // Each arrow disappears at its end of the list; with a single page both are hidden. This must
    // follow the index change above.
    SetShown(m_comics_right, count > 0 && m_comics_index + 1 != count);
}

// The index is set before OnHistoryTab, which draws the page it points to; the last entry is the
// newest. An earlier pending hide is dropped, or Update would close the reopened window once the
// effect ended.
void DiaryWindow::Show() {
    const GameProgress* progress = Progress();
    m_comics_index = progress ? static_cast<int>(progress->m_comics_pages.size()) - 1 : -1;
    m_tutorial_pointer = false;
    m_hide_pending = false;
    CaptureInput();
    OnHistoryTab(0);
    m_shown = true;
    m_next_state = nullptr;
    SetState(FORM_STATE_APPEAR);
    // The result also counts unfinished pictures, so the tab appears with the first piece of one.
    const bool pictures = RefreshPictures();
    SetShown(m_picture_tab, pictures);
    SetShown(FindChild("button_picture"), pictures);
    RefreshPetition();
    RefreshScheme();
}

void DiaryWindow::Hide() {
    // Update calls Hide again after the effect has been reset, and that call gets past this test.
    if (m_appear_effect) {
        m_hide_pending = true;
        return;
    }
    m_hide_pending = false;
    // The parent's input is freed only if the journal still holds it; a window that has taken it
    // since keeps it.
    if (m_parent && m_parent->m_capture == this)
        SetCapture(m_parent, nullptr);
    m_shown = false;
    SetState(FORM_STATE_DISAPPEAR);
    m_picture_completed = false;
}

// Children get input only in the working state, so buttons don't react while the form appears or
// disappears. A press off "history_back" closes the journal in any state while it is visible.
bool DiaryWindow::ProcessInput(const cVector3& point, bool button) {
    if (m_state == FORM_STATE_WORKING && m_effective_visible)
        GUIWindow::ProcessInput(point, button);
    // Tested again because a handler run by the call above may have changed the visibility.
    if (!m_effective_visible)
        return false;
    const GUIWindow* back = FindChild("history_back");
    // When the form has no "history_back", any left press closes the journal.
    if (LeftButtonWentDown() && !(back && back->m_hover)) {
        Hide();
        return true;
    }
    // While visible the journal reports input as handled even when no child used it.
    return true;
}

bool DiaryWindow::Update() {
    GameProgress* progress = Progress();
    if (progress && progress->m_tutorial[TUTORIAL_DIARY_PHRASE]) {
        // Cleared before the host is asked, so each setting of the flag gives one phrase at most;
        // without a host it is dropped.
        progress->m_tutorial[TUTORIAL_DIARY_PHRASE] = false;
        if (m_host)
            m_host->ShowHintPhrase("diary_hint");
    }
    if (m_appear_effect) {
        const ParticleSystem* system = m_appear_effect->m_particle_system.get();
        // The effect is over when it no longer emits and its last particle has died. A missing
        // system counts as over too, otherwise a pending hide would never be carried out.
        if (!system || (!system->m_emitting && system->m_live_count == 0)) {
            // The reset must come before Hide, which would only postpone itself again. The hint
            // also comes first, because Hide clears m_picture_completed.
            m_appear_effect.reset();
            if (m_picture_completed) {
                if (m_host)
                    m_host->ShowHintPhrase("picture_hint");
                m_picture_completed = false;
            }
            if (m_hide_pending)
                Hide();
        }
    }
    if (m_fading_picture) {
        const cTimerManager* timers = cTimerManager::Instance();
        m_fade_timer -= timers ? timers->m_frame_time : 0.0f;
        // The timer runs from 1 down and opacity is its complement: 0.25 left gives 0.75. Once it
        // falls below 0 the clamp sets full opacity, and the picture is then let go.
        m_fading_picture->SetColor(1.0f, 1.0f, 1.0f, std::clamp(1.0f - m_fade_timer, 0.0f, 1.0f));
        if (m_fade_timer < 0.0f)
            m_fading_picture = nullptr;
    }
    return GUIFormWindow::Update();
}

void DiaryWindow::LoadFromProfile() {
    m_tutorial_pointer = false;
    GameProgress* progress = Progress();
    // Hiding all pictures first removes those drawn for a previously loaded profile, even when
    // there is no profile now.
    for (GUIWindow* picture : m_pictures)
        SetShown(picture, false);
    if (!progress)
        return;
    for (const int32_t index : progress->m_pictures_done)
        if (index >= 0 && index < JOURNAL_PICTURES)
            SetShown(m_pictures[index], true);
    SizePictureLists(*progress);
    // Only finished pictures count here; Show later decides again through RefreshPictures, which
    // includes those in progress.
    const bool pictures = !progress->m_pictures_done.empty();
    SetShown(m_picture_tab, pictures);
    SetShown(FindChild("button_picture"), pictures);
    SetShown(FindChild("button_petition"), false);
    SetShown(FindChild("button_scheme"), false);
}

// The profile is changed first and the pages are redrawn from it afterwards, so a redraw always
// sees the new state. Cards that complete no picture leave the journal closed.
void DiaryWindow::ShowPage(const std::string& card) {
    GameProgress* progress = Progress();
    if (!progress)
        return;
    const JournalCardResult result = RecordJournalCard(*progress, card, static_cast<int>(m_comics_windows.size()));
    if (result.news && m_host)
        m_host->SetJournalNews();
    if (result.petition_changed)
        RefreshPetition();
    if (result.scheme_changed)
        RefreshScheme();
    if (result.completed_picture < 0)
        return;
    // RecordPicture reports only indices from 0 to 14, and m_pictures has an entry for each,
    // though it may be null.
    GUIWindow* picture = m_pictures[result.completed_picture];
    if (picture) {
        m_fading_picture = picture;
        m_fade_timer = 1.0f;
        // The picture starts fully transparent, and Update brings it in as the timer runs down.
        picture->SetColor(1.0f, 1.0f, 1.0f, 0.0f);
        m_appear_effect = std::make_unique<GUIParticleEffect>(
            m_appear_particles ? m_appear_particles->m_template : nullptr, picture, 1.0f);
        const ModelInstance* model = picture->m_visual.m_main;
        // The effect starts at the centre of the picture's model, or at the origin when it has
        // none.
        const cVector3 at = model ? model->m_bounds.m_center : cVector3();
        m_appear_effect->Start(at.x, at.y, 0.0f);
    }
    m_picture_completed = true;
    // Show opens the history page, so OnPictureTab has to follow it to bring the picture page
    // forward.
    Show();
    if (cSoundPlayer* player = cSoundPlayer::Instance())
        player->Play(m_completed_sound, false);
    OnPictureTab(0);
}

bool DiaryWindow::IsPictureFound(const std::string& name) const {
    const GameProgress* progress = Progress();
    // The leading "::" picks the function from journalentries; without it the name would find this
    // method, which takes one argument.
    return progress && ::IsPictureFound(*progress, name);
}

// Each picture gets one of three looks: outline with a count while pieces are missing, the picture
// itself once done, or nothing.
bool DiaryWindow::RefreshPictures() {
    GameProgress* progress = Progress();
    if (!progress)
        return false;
    // A profile's piece lists may be shorter than the picture list, and the loop below reads all
    // 15 entries.
    SizePictureLists(*progress);
    bool any = !progress->m_pictures_done.empty();
    for (int index = 0; index < JOURNAL_PICTURES; ++index) {
        const int collected = progress->m_picture_pieces[index];
        const int needed = progress->m_picture_sizes[index];
        const bool found = std::find(progress->m_pictures_done.begin(), progress->m_pictures_done.end(), index) !=
                           progress->m_pictures_done.end();
        // A size of 0 means there is no piece count to show. With 2 of 5 pieces the outline reads
        // "2/5". This test comes before the found one, so an incomplete count wins.
        if (needed != 0 && collected < needed) {
            SetShown(m_pictures[index], false);
            SetShown(m_picture_strokes[index], true);
            SetShown(m_picture_stroke_texts[index], true);
            if (m_picture_stroke_texts[index])
                m_picture_stroke_texts[index]->SetProperty("text",
                                                           std::to_string(collected) + "/" + std::to_string(needed));
            any = true;
        } else if (found) {
            SetShown(m_pictures[index], true);
            SetShown(m_picture_strokes[index], false);
            SetShown(m_picture_stroke_texts[index], false);
            any = true;
        } else {
            SetShown(m_pictures[index], false);
            SetShown(m_picture_strokes[index], false);
            SetShown(m_picture_stroke_texts[index], false);
        }
    }
    return any;
}

void DiaryWindow::RefreshPetition() {
    const GameProgress* progress = Progress();
    const int stage = progress ? progress->m_petition : 0;
    // Stages 0 and 6 hide the tab although both have a row in the table below.
    const bool shown = (stage >= 1 && stage <= 5) || stage == 7;
    SetShown(m_petition_tab, shown);
    SetShown(FindChild("button_petition"), shown);
    // Emptied first so that no text of an earlier stage stays in a child the new row doesn't fill.
    for (GUIWindow* child : m_petition_page->m_children) {
        child->SetProperty("text", "");
        child->SetProperty("text_id", "");
    }
    struct Row {
        const char* text;
        const char* additional;
        int signatures;
    };
    // Indexed by stage, 0 to JOURNAL_PETITION_STAGES, so a new stage needs a new row. Stage 4
    // gives the text "petition", the addition "petition_3" and 3 signatures, which shows "sign_0"
    // to "sign_2".
    static const Row ROWS[] = {{"petition", "", 0},           {"petition", "", 2},
                               {"petition", "petition_1", 2}, {"petition", "petition_2", 2},
                               {"petition", "petition_3", 3}, {"petition", "petition_4", 4},
                               {"petition", "", 0},           {"", "petition_5", 5}};
    const Row& row = ROWS[std::clamp(stage, 0, JOURNAL_PETITION_STAGES)];
    GUIWindow* text = m_petition_page->FindChild("petition_text_00");
    if (GUIWindow* main = m_petition_page->FindChild("petition_additional_text_00"))
        main->SetProperty("text_id", "petition_main");
    if (text)
        text->SetProperty("text_id", row.text);
    if (GUIWindow* additional = m_petition_page->FindChild("petition_additional_text_08"))
        additional->SetProperty("text_id", row.additional);
    for (int sign = 0; sign < 5; ++sign)
        SetShown(m_petition_page->FindChild("sign_" + std::to_string(sign)), sign < row.signatures);
}

void DiaryWindow::RefreshScheme() {
    const GameProgress* progress = Progress();
    const int stage = progress ? progress->m_scheme : 0;
    // Empties the numbered texts up to the first missing number; only "scheme_text_00" is filled
    // again, and only at stage 1 or 2.
    for (int number = 0;; ++number) {
        GUIWindow* text = m_scheme_page->FindChild("scheme_text_" + TwoDigits(number));
        if (!text)
            break;
        text->SetProperty("text", "");
    }
    const bool shown = stage == 1 || stage == 2;
    if (shown)
        if (GUIWindow* text = m_scheme_page->FindChild("scheme_text_00"))
            text->SetProperty("text_id", stage == 1 ? "scheme_1" : "scheme_2");
    SetShown(m_scheme_tab, shown);
    SetShown(FindChild("button_scheme"), shown);
}
