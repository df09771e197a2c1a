// cGameState: a screen state of the game object. One state is current at a time; a state may have one
// child state. States are owned by whoever created them; the game object and the states hold plain
// pointers. cGameStateOwner names where a state sits: a screen of the game object or the child of another
// state.
#pragma once

class cGameBase;
class cGameState;
class GUIFormWindow;

class cGameStateOwner {
public:
    cGameStateOwner() = default;
    explicit cGameStateOwner(cGameBase* game) : m_game(game) {}
    explicit cGameStateOwner(cGameState* state) : m_state(state) {}

    // The game object's SetState, or the parent state's SetChild; nothing without an owner.
    void SwitchTo(cGameState* next) const;

    cGameBase* m_game = nullptr;
    cGameState* m_state = nullptr;
};

class cGameState {
public:
    explicit cGameState(const cGameStateOwner& owner);

    virtual bool IsValid() const { return true; }
    virtual ~cGameState() = default;
    // Updates the child, when there is one.
    virtual void Update(float dt);
    // The state becomes current.
    virtual void OnEnter() = 0;
    // The state stops being current.
    virtual void OnLeave() = 0;
    // Nothing in the base.
    virtual void SetWindow(GUIFormWindow* window);
    // Switches the child: the old one leaves, the new one enters; passing this state clears the child.
    virtual void SetChild(cGameState* next);

    // While paused the game object does not update the state.
    void SetPaused(bool paused) { m_paused = paused; }

    cGameStateOwner m_owner;
    cGameState* m_child = nullptr; // not owned
    bool m_paused = false;
};
