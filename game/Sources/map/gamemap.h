// GameMap: the town map. Nine places, an arrow per location and the routes between places drawn window by
// window. Three instances serve three roles: the panel's travel map ("gui\map\map"), the panel's small
// map ("gui\map\map_small"), which also becomes the hint map that offers the i-spy searches, and the
// transition map that the game logic shows between levels (travel mode). The map records the places
// visited in the current profile and pays the hints of a won i-spy search.
#pragma once
#include "gui/include/guiformwindow.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class cSoundResource;
class GetHintGame;
class GUIStatic;

// Whose music the map switches.
class GameMapOwner {
public:
    virtual ~GameMapOwner() = default;
    virtual void PlayBetweenMusic() = 0;
    virtual void ResumeMusic(bool between) = 0;
};

class GameMap : public GUIFormWindow {
public:
    static constexpr int LOCATIONS = 15;
    static constexpr int PLACES = 9;
    static constexpr const char* DEFAULT_FORM = "gui\\map\\map";
    static constexpr const char* SMALL_FORM = "gui\\map\\map_small";
    // Route windows and the end of a route's animation.
    static constexpr float STEP_TIME = 0.1f;

    // An empty form name takes the default form.
    GameMap(const std::string& form, bool travel_mode);
    ~GameMap() override;

    // The arrows, hint markers and counters, routes and places among the children; the constructor's
    // lookup, run again when the elements have changed.
    void FindElements();
    // Marks both places visited and selects the route between them; false when there is none.
    bool RecordVisit(int from, int to);
    // Marks the location's place visited and shows its arrow, with no route.
    void SetCurrentLocation(int index);
    void Show() override;
    void Hide() override;
    bool Update() override;
    bool ProcessInput(const cVector3& point, bool button) override;

    // Hint map.
    // Offers two or three i-spy searches among the locations reached up to index current.
    void ShowHintMap(int current);
    void OnArrowClick(uintptr_t sender);
    // The objects the offered searches hide.
    int OfferedTargets() const;
    // The counters; true when the search is over and its reward has been paid.
    bool Refresh();
    void ReopenHintMap();
    bool IsSearchStarted() const;

    // The place number (1 to 9) of a zero-based location index, or 0 for an index off the map.
    static int PlaceOf(int index);
    // The locations the hint map offers from those reached up to index current, drawn in order.
    static std::vector<int> PickOffers(int current);

    // Whose music the map switches as it shows and hides; null for none.
    void SetOwner(GameMapOwner* owner) { m_owner = owner; }
    GameMapOwner* GetOwner() const { return m_owner; }
    // A route was recorded and is to be animated when the map shows.
    bool IsTravelling() const { return m_travelling; }
    // The recorded route is not animated: the map shows the current location's arrow.
    void StopTravel() { m_travelling = false; }
    // The map's tutorial pointer holds the location script until the map hides.
    void HoldForTutorialPointer() { m_tutorial_pointer = true; }
    bool IsHeldForTutorialPointer() const { return m_tutorial_pointer; }

    cSoundResource* m_open_sound = nullptr;
    cSoundResource* m_won_sound = nullptr;
    cSoundResource* m_fail_sound = nullptr;
    std::map<int, std::map<int, std::vector<GUIWindow*>>> m_routes;
    std::vector<GUIWindow*> m_paths;
    std::array<GUIWindow*, LOCATIONS> m_arrows{};
    std::array<GUIWindow*, PLACES> m_places{};
    std::array<GUIWindow*, LOCATIONS> m_hint_locations{};
    std::array<GUIWindow*, LOCATIONS> m_hint_texts{};
    GetHintGame* m_chosen_game = nullptr;
    GUIStatic* m_tooltip = nullptr;              // a child
    std::map<int, GetHintGame*> m_offered_games; // owned
    // Watch the offers, which the window tree may destroy first (at exit).
    std::map<int, std::unique_ptr<GUIWindowGuard>> m_offer_guards;
    float m_step_timer = 0.0f;
    const std::vector<GUIWindow*>* m_route = nullptr;
    int m_step = 0;
    int m_close_countdown = 0;
    int m_current_location = 0;
    bool m_hint_mode = false;
    bool m_default_form = false;
    bool m_travel_mode = false;
    GUIStatic* m_press_key = nullptr; // a child
    int m_offers_with_items = 0;

private:
    GameMapOwner* m_owner = nullptr; // not owned
    bool m_travelling = false;
    bool m_tutorial_pointer = false;

    void VisitPlace(int place);
    void StartMoving(GUIWindow* window);
    void UpdateTooltip();
    void AnimateRoute(float dt);
    void DeleteOffers();
    // Forgets the offers already destroyed elsewhere.
    void DropDestroyedOffers();
    void SetHintWindowsVisible(int index, bool visible);
};
