// GameLogic: the screen of the running game. It plays the levels of "levels\stage" in order: builds the
// current level's top-level location, drives it and the game panel every frame, shows the stage windows
// between levels (comics, the transition map, the credits), switches the music, saves the game into the
// current profile at its save points and returns to the main menu at the end of the game or on request.
#pragma once
#include "game/Sources/location/locationnames.h"
#include "game/Sources/map/gamemap.h"
#include "game/Sources/panel/gamepanel.h"
#include "game/Sources/screen/gamestate.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class cSoundResource;
class GUIFormWindow;
class GUIParticleEffect;
class GUIWindowGuard;
class Location;
class ModelInstance;
class ParticleResource;

// One level of "levels\stage".
struct LevelInfo {
    std::string m_name; // the top-level location, also its folder under "levels\"
    std::vector<std::string> m_start;
    std::vector<std::string> m_stop;
    std::string m_music;
    bool m_skip = false;
};

class GameLogic : public cGameState, public GamePanelOwner, public GameMapOwner {
public:
    static constexpr const char* STAGE_RESOURCE = ::STAGE_RESOURCE;
    static constexpr const char* CREDITS = "gui\\credits\\credits";
    // The marker of the music that plays while stage windows are shown.
    static constexpr const char* COMICS_MUSIC = "comics";
    static constexpr const char* HINT_PARTICLES = "particle systems\\hint_effect";
    // Seconds the hint effect emits.
    static constexpr float HINT_EFFECT_TIME = 2.0f;

    enum : uint32_t {
        STATE_LOAD = 0,
        STATE_ENTER = 1,
        STATE_PLAY = 2,
        STATE_ISPY = 3,
        STATE_STAGE = 4,
        STATE_TRAVEL = 5,
        STATE_FINISHED = 6,
        STATE_NEXT = 7,
        STATE_END = 8,
        STATE_EXIT = 9,
    };

    // Reads the levels and takes their music; the first level is current, no location yet.
    GameLogic(const cGameStateOwner& owner, cGameState* menu_state);
    ~GameLogic() override;

    // The level of the current profile (a new game's profile made ready for it) becomes current, unless
    // PrepareLevel has chosen and built it already.
    void OnEnter() override;
    void OnLeave() override;
    // Before the screen switches to the game, while it still shows the menu: what OnEnter and the first
    // update would do, choosing the level and building its location, hidden; the switch then enters it.
    // Nothing while a location stands, or without a level to play.
    void PrepareLevel();
    void Update(float dt) override;

    // The location's states, the panel's flights, then the profile's file; nothing after a level ended. A
    // file that cannot be written shows the player the box that says so, once until a save succeeds.
    void SaveGame() override;
    void ExitToMenu();
    void FadeToMenu() override;
    // Queues stage windows; the state after them is the present one.
    void PlayStage(const std::vector<std::string>& entries, bool last) override;
    // One stage window, made ready and not yet shown; null for an entry without a window.
    GUIFormWindow* CreateStageWindow(const std::string& entry, bool last);
    void StartISpy() override;
    // The particles at the first target of the item search in the current location (or the close-up it
    // waits on), inside window; the panel is handed the item to use and the target. Nothing while an
    // effect runs; without a target the location's "service_no_hint" and false.
    bool ShowHintEffect(GUIWindow* window, cVector3& target) override;
    void AskYesNo(const std::string& title_id, const std::string& text_id, const cDelegatePtr& on_yes) override;
    GameMapOwner* GetMapOwner() override { return this; }
    void PlayBetweenMusic() override;
    // The between-levels music, or the music last started by the game logic.
    void ResumeMusic(bool between) override;
    int CurrentLocationIndex() const override;
    Location* GetLocation() const override { return m_location.get(); }
    // The tutorial popup of the menus.
    GUIFormWindow* CreateHelpPopup() override;
    void ShowHelpText(GUIFormWindow* popup, const std::string& text_id, int placement, ModelInstance* target) override;

    // "location_N" gives N - 1; -1 without "_".
    static int LocationIndexFromName(const std::string& name);
    // The levels of a "levels\stage" document's root.
    static std::vector<LevelInfo> ReadLevels(const class cXmlNode& root);

    // The level of that name, or the end of the list.
    size_t FindLevel(const std::string& name) const;
    bool HasLevel() const { return m_level < m_levels.size(); }

    std::vector<cSoundResource*> m_level_music; // one reference each
    cSoundResource* m_between_music = nullptr;
    cSoundResource* m_ispy_music = nullptr;
    std::string m_music_name;
    ParticleResource* m_hint_particles = nullptr; // one reference
    std::unique_ptr<GUIParticleEffect> m_hint_effect;
    std::unique_ptr<GUIWindowGuard> m_hint_window; // the effect's window, which the GUI may delete first
    bool m_keep_last_window = false;
    bool m_travel = false;
    bool m_level_ended = false;
    // PrepareLevel built m_location; the next load takes it as it is.
    bool m_prepared = false;
    // A failed save has been shown to the player; the next failure is shown only after a save succeeded.
    bool m_save_failure_shown = false;
    std::vector<LevelInfo> m_levels;
    size_t m_level = 0;
    GUIFormWindow* m_stage_window = nullptr;  // owned
    std::deque<GUIFormWindow*> m_stage_queue; // owned
    cGameState* m_menu_state = nullptr;       // not owned
    std::unique_ptr<Location> m_location;
    uint32_t m_state = STATE_LOAD;
    uint32_t m_state_after_stage = STATE_PLAY;
    GamePanel* m_panel = nullptr; // not owned

private:
    // Deletes the hint effect once its particles are over, or when the game is not playing.
    void UpdateHintEffect();
    void DeleteHintEffect();
    // The transition map of a "map_A_B" entry, or null when the entry names no locations of the map.
    GUIFormWindow* CreateTransitionMap(const std::string& entry);
    void UpdateLoad();
    // OnEnter's choice of the level.
    void ChooseLevel();
    // The current level's location, hidden, the profile's current location naming it.
    void BuildLocation();
    void UpdateEnter();
    // The location takes the screen again: the maps close, the location runs and takes input, and so
    // does the panel.
    void ResumePlay();
    void UpdatePlay(float dt);
    void UpdateISpy(float dt);
    void UpdateStage();
    void UpdateFinished();
    void UpdateNext();
    void UpdateEnd();
    void PutAwayLocationAndPanel();
    // The game is over: the profile is cleared for a new game and written, so that the next game starts
    // anew and no saved game is left that cannot be finished.
    void StoreFinishedGame();
    void DeleteStageWindow();
    void ClearStageQueue();
    void PlayMusic(cSoundResource* music);
    // The held music of the level that names it, or null.
    cSoundResource* FindLevelMusic(const std::string& name) const;
    void OnFadeCovered(uintptr_t unused);
};
