// MiniGame: the base of every puzzle window and of the document viewer. While it runs it is a modal form
// window over its location; the location's script waits until its result is no longer "wait". The base
// keeps the result in the location's saved state under the window's name, speaks the hero's phrases when
// the game opens (and pauses the game meanwhile), ignores the first input dispatches after opening,
// closes the game on a click outside its elements and offers the skip for three hints through the panel's
// exit button. Puzzles add their board logic in IsWorkingDone and, as needed, ProcessInput, Show and
// Finish (calling the base's).
#pragma once

#include "game/minigames/minigamehost.h"
#include "gui/include/guiformwindow.h"
#include "gui/include/guimodelutil.h"

#include <memory>
#include <string>

// Input dispatches ignored after Show.
constexpr int MINI_GAME_INPUT_GUARD = 10;

class MiniGame : public GUIFormWindow {
public:
    // Under parent (null: "user"); the result starts as the value stored under name. No form is attached:
    // each puzzle attaches its own.
    MiniGame(const std::string& name, GUIWindow* parent);
    ~MiniGame() override;

    // The guard, the form's elements in the working state, the panel's exit button, then a press outside
    // every element closes the game.
    bool ProcessInput(const cVector3& point, bool button) override;
    // Starts the game: result "wait", input captured, skip offered, phrases started, guard set. A game
    // whose form lacks a required element does not start: its result stays empty.
    void Show() override;
    // Ends the game with the result: stored, capture released, skip withdrawn, disappearing.
    virtual void Finish(const std::string& result);
    virtual bool IsWon() const;

    std::string GetResult() const { return m_result; }
    // Every frame for the game the location waits for (and at the input of a paused game): paused while
    // the hero speaks, working after with the input guard spent.
    void UpdateHintPause();
    // The panel's exit button: asks whether to skip for hints, or tells that there are too few.
    void OnSkipClicked(uintptr_t sender);
    // The skip was confirmed: the hints are paid and the game is won.
    void OnSkipConfirmed(uintptr_t sender);

    // Attaches the named form resource; false with an error entry when it does not exist.
    bool AttachFormByName(const std::string& resource);
    // The direct child of that name; when it is missing an error entry names it and the game will not
    // start.
    GUIWindow* RequireChild(const std::string& name);

    std::string m_result;
    std::unique_ptr<MiniGamePhrases> m_phrases;
    int m_input_guard = 0;
    // A required element of the form is missing.
    bool m_incomplete = false;

protected:
    // The exit button's handler bound to this game.
    cDelegatePtr MakeSkipDelegate();
    // The first direct child whose model the GUI pick ray hits, or null.
    GUIWindow* ChildUnderCursor() const;
};
