// DiaryWindow: the player's journal, a form window "diary" on "gui\diary\diary_back" with a comics viewer
// and five pages reached through tabs. The game panel creates the one journal, opens it with its journal
// button and hands it the cards the scripts give out; the content lives in the current profile.
#pragma once

#include "game/Sources/journal/journalcomics.h"
#include "game/Sources/journal/journalentries.h"
#include "gui/include/guiformwindow.h"

#include <memory>
#include <string>
#include <vector>

class DiaryHost;
class GUIParticleEffect;
class ParticleResource;
class cSoundResource;
struct GameProgress;

class DiaryWindow : public GUIFormWindow {
public:
    explicit DiaryWindow(DiaryHost* host = nullptr);
    ~DiaryWindow() override;

    // Opens on the history page with the newest comics page, and draws the pages from the profile.
    void Show() override;
    // Disappears and gives the input back; while a completed picture's effect lives the hide waits for it.
    void Hide() override;
    // The hero's phrases that are due, the effect's end, the fade of a completed picture, then the form.
    bool Update() override;
    // A press outside "history_back" closes the journal.
    bool ProcessInput(const cVector3& point, bool button) override;

    // Prepares the journal for the current profile (a new or resumed game).
    void LoadFromProfile();

    void OnPetitionTab(uintptr_t sender);
    void OnPictureTab(uintptr_t sender);
    void OnSchemeTab(uintptr_t sender);
    void OnHistoryTab(uintptr_t sender);
    // The comics arrows and the view button; any other sender redraws the shown comics page.
    void OnComicsButton(uintptr_t sender);

    // Records a journal card in the profile and shows what it changed.
    void ShowPage(const std::string& card);
    bool IsPictureFound(const std::string& name) const;
    // Draws the picture page; true when any picture is found or in progress.
    bool RefreshPictures();
    void RefreshPetition();
    void RefreshScheme();

    // Who plays the comics and speaks the hero's phrases; null for none.
    void SetHost(DiaryHost* host) { m_host = host; }
    // The journal's tutorial pointer holds the location script until the journal hides.
    void HoldForTutorialPointer() { m_tutorial_pointer = true; }
    bool IsHeldForTutorialPointer() const { return m_tutorial_pointer; }

    JournalComics m_journal_comics;
    cSoundResource* m_completed_sound = nullptr;
    cSoundResource* m_page_sound = nullptr;
    ParticleResource* m_appear_particles = nullptr;
    GUIFormWindow* m_petition_page = nullptr;
    GUIFormWindow* m_picture_page = nullptr;
    GUIFormWindow* m_scheme_page = nullptr;
    GUIFormWindow* m_history_page = nullptr;
    GUIFormWindow* m_goals_page = nullptr;
    GUIWindow* m_petition_tab = nullptr;
    GUIWindow* m_picture_tab = nullptr;
    GUIWindow* m_scheme_tab = nullptr;
    GUIWindow* m_history_tab = nullptr;
    GUIWindow* m_goals_tab = nullptr;
    GUIWindow* m_comics_left = nullptr;
    GUIWindow* m_comics_view = nullptr;
    GUIWindow* m_comics_right = nullptr;
    std::unique_ptr<GUIParticleEffect> m_appear_effect;
    GUIFormWindow* m_comics_page = nullptr;
    std::vector<GUIWindow*> m_comics_windows;
    int m_comics_index = 0;
    bool m_picture_completed = false;
    std::vector<GUIWindow*> m_comics_texts;
    std::vector<GUIWindow*> m_pictures;
    std::vector<GUIWindow*> m_picture_strokes;
    std::vector<GUIWindow*> m_picture_stroke_texts;
    float m_fade_timer = 0.0f;
    GUIWindow* m_fading_picture = nullptr;
    // A hide asked for while the appear effect lived: done once the effect has ended.
    bool m_hide_pending = false;

private:
    DiaryHost* m_host = nullptr; // not owned
    bool m_tutorial_pointer = false;

    GUIFormWindow* MakePage(const std::string& name);
    // Shows one page and the comics viewer or not; the tab of the page is disabled, the others enabled.
    void OpenPage(GUIFormWindow* page, GUIWindow* tab, bool comics);
    void PlayPageSound() const;
    static GameProgress* Progress();
};
