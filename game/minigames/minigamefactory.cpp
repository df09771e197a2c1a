#include "game/minigames/minigamefactory.h"

#include "game/minigames/puzzles/minigamebreakwindow.h"
#include "game/minigames/puzzles/minigamegetthroughrays.h"
#include "game/minigames/puzzles/minigamelock.h"
#include "game/minigames/puzzles/minigamemusicbox.h"
#include "game/minigames/puzzles/minigameroundpuzzle.h"
#include "game/minigames/puzzles/minigamesafe.h"

namespace {

using Creator = MiniGame* (*)(GUIWindow* parent);

struct FactoryRow {
    const char* key;
    // A puzzle: its constructor takes only the parent. Null for a document or a puzzle not in this build.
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
    {"clock", nullptr, nullptr, nullptr},
    {"foodmachine", nullptr, nullptr, nullptr},
    {"lock", &New<MiniGameLock>, nullptr, nullptr},
    {"musicbox", &New<MiniGameMusicBox>, nullptr, nullptr},
    {"safe", &New<MiniGameSafe>, nullptr, nullptr},
    {"cashregister", nullptr, nullptr, nullptr},
    {"phone", nullptr, nullptr, nullptr},
    {"letter", nullptr, "minigames\\location_2\\letter\\letter", "lawyer_letter"},
    {"notebook_chief", nullptr, nullptr, nullptr},
    {"document_smuggler", nullptr, "minigames\\location_12\\document_smuggler\\document_smuggler", "document_smuggler"},
    {"journal", nullptr, "minigames\\location_12\\journal\\journal", "journal"},
    {"papers", nullptr, "minigames\\location_12\\papers\\papers", "papers_chief"},
    {"gridlock", nullptr, nullptr, nullptr},
    {"break_window", &New<MiniGameBreakWindow>, nullptr, nullptr},
    {"circles", nullptr, nullptr, nullptr},
    {"collect_details", nullptr, nullptr, nullptr},
    {"get_through_rays", &New<MiniGameGetThroughRays>, nullptr, nullptr},
    {"remember_pictures", nullptr, nullptr, nullptr},
    {"round_puzzle", &New<MiniGameRoundPuzzle>, nullptr, nullptr},
    {"signalling", nullptr, nullptr, nullptr},
    {"slingshot", nullptr, nullptr, nullptr},
    {"evidence", nullptr, "minigames\\location_13\\evidence\\evidence", "evidence"},
    {"smuggler_file", nullptr, "minigames\\location_13\\smuggler_file\\smuggler_file", "smuggler_file"},
    {"papers_chief", nullptr, "minigames\\location_12\\papers\\papers", "lawyer_chief_letter"},
    {"switches", nullptr, nullptr, nullptr},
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
