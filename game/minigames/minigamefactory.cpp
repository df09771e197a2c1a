#include "game/minigames/minigamefactory.h"

#include "game/minigames/puzzles/minigamebreakwindow.h"
#include "game/minigames/puzzles/minigamecashregister.h"
#include "game/minigames/puzzles/minigamecircles.h"
#include "game/minigames/puzzles/minigameclock.h"
#include "game/minigames/puzzles/minigamecollectdetails.h"
#include "game/minigames/puzzles/minigamefoodmachine.h"
#include "game/minigames/puzzles/minigamegetthroughrays.h"
#include "game/minigames/puzzles/minigamegridlock.h"
#include "game/minigames/puzzles/minigamelock.h"
#include "game/minigames/puzzles/minigamemusicbox.h"
#include "game/minigames/puzzles/minigamenotebookchief.h"
#include "game/minigames/puzzles/minigamephone.h"
#include "game/minigames/puzzles/minigamerememberpictures.h"
#include "game/minigames/puzzles/minigameroundpuzzle.h"
#include "game/minigames/puzzles/minigamesafe.h"
#include "game/minigames/puzzles/minigamesignalling.h"
#include "game/minigames/puzzles/minigameslingshot.h"
#include "game/minigames/puzzles/minigameswitches.h"

namespace {

using Creator = MiniGame* (*)(GUIWindow* parent);

struct FactoryRow {
    const char* key;
    // A puzzle: its constructor takes only the parent. Null for a document or a
    // puzzle not in this build.
    Creator create;
    // A document: its form and the text id of its "text_0".
    const char* form;
    const char* text_id;
};

template <class T> MiniGame* New(GUIWindow* parent) {
    return new T(parent);
}

// In the order the names are compared; the first match wins.
const FactoryRow FACTORY[] = {
    {"clock", &New<MiniGameClock>, nullptr, nullptr},
    {"foodmachine", &New<MiniGameFoodMachine>, nullptr, nullptr},
    {"lock", &New<MiniGameLock>, nullptr, nullptr},
    {"musicbox", &New<MiniGameMusicBox>, nullptr, nullptr},
    {"safe", &New<MiniGameSafe>, nullptr, nullptr},
    {"cashregister", &New<MiniGameCashRegister>, nullptr, nullptr},
    {"phone", &New<MiniGamePhone>, nullptr, nullptr},
    {"letter", nullptr, "minigames\\location_2\\letter\\letter", "lawyer_letter"},
    {"notebook_chief", &New<MiniGameNotebookChief>, nullptr, nullptr},
    {"document_smuggler", nullptr, "minigames\\location_12\\document_smuggler\\document_smuggler", "document_smuggler"},
    {"journal", nullptr, "minigames\\location_12\\journal\\journal", "journal"},
    {"papers", nullptr, "minigames\\location_12\\papers\\papers", "papers_chief"},
    {"gridlock", &New<MiniGameGridlock>, nullptr, nullptr},
    {"break_window", &New<MiniGameBreakWindow>, nullptr, nullptr},
    {"circles", &New<MiniGameCircles>, nullptr, nullptr},
    {"collect_details", &New<MiniGameCollectDetails>, nullptr, nullptr},
    {"get_through_rays", &New<MiniGameGetThroughRays>, nullptr, nullptr},
    {"remember_pictures", &New<MiniGameRememberPictures>, nullptr, nullptr},
    {"round_puzzle", &New<MiniGameRoundPuzzle>, nullptr, nullptr},
    {"signalling", &New<MiniGameSignalling>, nullptr, nullptr},
    {"slingshot", &New<MiniGameSlingshot>, nullptr, nullptr},
    {"evidence", nullptr, "minigames\\location_13\\evidence\\evidence", "evidence"},
    {"smuggler_file", nullptr, "minigames\\location_13\\smuggler_file\\smuggler_file", "smuggler_file"},
    {"papers_chief", nullptr, "minigames\\location_12\\papers\\papers", "lawyer_chief_letter"},
    {"switches", &New<MiniGameSwitches>, nullptr, nullptr},
};

} // namespace

MiniGame* CreateMiniGame(const std::string& name, GUIWindow* parent) {
    for (const FactoryRow& row : FACTORY) {
        if (name != row.key)
            continue;
        if (row.form)
            return new MiniGameDocument(parent, row.form, row.text_id);
        if (row.create)
            return row.create(parent);
        break;
    }
    return new MiniGame(name, parent);
}

bool IsMiniGameName(const std::string& name) {
    for (const FactoryRow& row : FACTORY)
        if (name == row.key)
            return row.create || row.form;
    return false;
}

MiniGameDocument::MiniGameDocument(GUIWindow* parent, const std::string& form, const std::string& text_id)
    : MiniGame("text", parent) {
    AttachFormByName(form);
    if (GUIWindow* text = FindChild("text_0"))
        text->SetProperty("text_id", text_id);
}

void MiniGameDocument::Show() {
    MiniGame::Show();
    GetMiniGameHost()->SetExitMode(false, "CANCEL_MINI_GAME", cDelegatePtr());
}

void MiniGameDocument::Finish(const std::string& result) {
    MiniGame::Finish(result == MINI_GAME_WIN ? MINI_GAME_CLOSE : result);
}

bool MiniGameDocument::IsWon() const {
    return m_result == MINI_GAME_CLOSE;
}
