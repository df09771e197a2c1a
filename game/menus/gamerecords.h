// GameRecords and GameHelp: the main menu's records and help screens. Each shows its form as it is and
// closes with one button by making the owner state its result.
#pragma once

#include "gui/include/guidialog.h"

class cGameState;

class GameRecords : public GUIDialog {
public:
    explicit GameRecords(cGameState* owner);
    // GUI_EVENT_CLICK of "ok_btn".
    void OnOk(uintptr_t sender);

    cGameState* m_owner = nullptr; // not owned
};

class GameHelp : public GUIDialog {
public:
    explicit GameHelp(cGameState* owner);
    // GUI_EVENT_CLICK of "return_btn".
    void OnReturn(uintptr_t sender);

    cGameState* m_owner = nullptr; // not owned
};
