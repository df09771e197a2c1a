/*
 * Runs one location at a time, from its creation on entry to its release on leaving or at its end.
 * Update lets the location move only while no hint dialog runs, so speech pauses the level.
 * SaveGame gathers the location's states before writing the profile, which is why it is called
 * while m_location still exists. Once m_level_ended is set, SaveGame does nothing until OnEnter
 * clears the flag.
 */
#include "game/Sources/flow/playstate.h"

#include "engine/core/config.h"
#include "engine/core/logger.h"
#include "engine/core/resourcemanager.h"
#include "engine/core/xmldocument.h"
#include "engine/core/xmlresource.h"
#include "game/Sources/hints/hintwindow.h"
#include "game/Sources/location/location.h"
#include "game/Sources/profile/playerprofile.h"
#include "game/menus/dialogtexts.h"

PlayState::PlayState(const cGameStateOwner& owner, cGameState* menu_state)
    : cGameState(owner), m_menu_state(menu_state) {}

PlayState::~PlayState() = default;

std::string PlayState::FirstLevelName() {
    const std::string configured = cConfig::Instance()->Get(START_LOCATION_KEY);
    if (!configured.empty())
        return configured;
    cXmlResource* stage = cResourceManager::Instance()->GetXml(STAGE_RESOURCE);
    if (!stage)
        return {};
    std::string name;
    const cXmlNode& root = stage->m_document.GetRoot();
    // Stops at the first "location" that yields a name, from its attribute or else from its "name"
    // child; one with neither is passed over.
    for (const cXmlNode* level = root.GetFirstChild(); level && name.empty(); level = level->GetNext()) {
        if (level->m_name != "location")
            continue;
        name = GetXmlAttribute(level, "name", "");
        if (name.empty())
            if (const cXmlNode* child = level->FindChild("name"))
                name = child->m_value;
    }
    ReleaseResource(stage);
    return name;
}

void PlayState::OnEnter() {
    // Entering again with a location still alive keeps it and its progress.
    if (m_location)
        return;
    m_level = FirstLevelName();
    if (m_level.empty()) {
        QV_LOG_ERROR("%s has no level", STAGE_RESOURCE);
        return;
    }
    if (PlayerProfile* profile = GetCurrentPlayerProfile())
        profile->m_current_location = m_level;
    // Must be cleared before the SaveGame below, which returns at once while it is set.
    m_level_ended = false;
    m_location = std::make_unique<Location>(m_level, m_level, nullptr);
    m_location->SetActive(true, true);
    SaveGame();
}

void PlayState::OnLeave() {
    SaveGame();
    if (HintWindow* hints = HintWindow::Current())
        hints->SetDialog(nullptr);
    m_location.reset();
}

void PlayState::Update(float dt) {
    cGameState::Update(dt);
    HintWindow* hints = HintWindow::Instance();
    if (m_location && !hints->m_dialog) {
        m_location->Update(dt);
        // The save comes before the flag, since SaveGame refuses to run once the flag is set, and
        // before the reset, since it reads the location.
        if (!m_location->IsActive() && !m_level_ended) {
            SaveGame();
            m_level_ended = true;
            QV_LOG_MESSAGE("Level ended: %s", m_level.c_str());
            m_location.reset();
        }
    }
    hints->Update();
}

void PlayState::SaveGame() {
    PlayerProfile* profile = GetCurrentPlayerProfile();
    if (m_level_ended || !profile)
        return;
    if (m_location)
        m_location->SaveStates();
    if (!profile->Save()) {
        QV_LOG_ERROR("the profile could not be saved");
        ReportSaveFailure();
    }
}
