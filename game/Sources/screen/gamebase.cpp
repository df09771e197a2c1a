/*
 * Drives the game object from start-up to the frame loop. The constructor settles a language and
 * registers the font handler before Init walks the start-up document, because the lang blocks are
 * matched against the current language and their select elements need a handler. Font selections
 * pass through the handler map into the GUI's font table, with m_font_count carrying the next id
 * from one to the next. After that, Update passes the frame time to whichever state SetState
 * installed.
 */
#include "game/Sources/screen/gamebase.h"

#include "engine/core/files/fileutil.h"
#include "engine/core/languagemanager.h"
#include "engine/core/log/config.h"
#include "engine/core/log/logger.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/core/stringutil.h"
#include "engine/core/xml/xmldocument.h"
#include "engine/core/xml/xmlresource.h"
#include "game/Sources/screen/gamestate.h"
#include "gui/include/guifont.h"
#include "gui/include/guifontresource.h"
#include "gui/include/guisystem.h"
#include "gui/include/guitextresource.h"

namespace {

constexpr const char* GAME_INIT = "game_init\\game_init";

} // namespace

cGameBase::cGameBase() {
    CreateDirectories(cConfig::Instance()->Get("engine_directory"));
    cLanguageManager* languages = cLanguageManager::Instance();
    if (!languages->m_current)
        languages->SetDefaultLanguage();
    m_select_handlers["font"] = cDelegatePtr(new cMethodDelegate<cGameBase>(this, &cGameBase::OnFontSelect));
}

void cGameBase::Init(void*) {
    GUISystem::Instance()->SetScreenSize(1024, 768);
    cXmlResource* game_init = cResourceManager::Instance()->GetXml(GAME_INIT);
    if (game_init) {
        const cXmlNode& root = game_init->m_document.GetRoot();
        // Elements take effect in document order: an active_language element has to stand before
        // the lang blocks it is meant to choose, since each block is compared with the code that
        // is current at that moment.
        for (const cXmlNode* child = root.GetFirstChild(); child; child = child->GetNext()) {
            if (child->m_name == "active_language")
                cLanguageManager::Instance()->SetLanguage(GetXmlAttribute(child, "lang", "en"));
            else if (child->m_name == "lang")
                ReadLanguageBlock(child);
        }
    }
    // Without a font no text shows and no name can be typed.
    if (m_font_count == 0)
        QV_LOG_ERROR("%s: no font is chosen for the language %s; the document is missing, empty or damaged", GAME_INIT,
                     cLanguageManager::Instance()->GetCurrentCode().c_str());
    // Also without a start-up description: the texts of the current language are needed either way.
    InstallTextTable();
    ReleaseResourceRef(game_init);
}

void cGameBase::ReadLanguageBlock(const cXmlNode* block) {
    if (GetXmlAttribute(block, "name", "") != cLanguageManager::Instance()->GetCurrentCode())
        return;
    for (const cXmlNode* select = block->GetFirstChild(); select; select = select->GetNext()) {
        if (select->m_name != "select")
            continue;
        // An unknown type makes operator[] add an empty entry, which the test below passes over.
        // The handler gets the node pointer as an integer and should copy what it needs, because
        // Init gives up its reference to the document when it ends.
        const cDelegatePtr handler = m_select_handlers[GetXmlAttribute(select, "type", "default")];
        if (handler)
            handler->Invoke(reinterpret_cast<uintptr_t>(select));
    }
}

void cGameBase::InstallTextTable() {
    GUISystem* gui = GUISystem::Instance();
    if (!gui->m_text_table)
        return;
    cGUITextResource* texts = cResourceManager::Instance()->GetText(cLanguageManager::Instance()->GetCurrentCode());
    gui->m_text_table->Assign(texts);
    // The table holds its own reference.
    ReleaseResourceRef(texts);
}

void cGameBase::OnFontSelect(uintptr_t argument) {
    const cXmlNode* element = reinterpret_cast<const cXmlNode*>(argument);
    const std::string name = GetXmlAttribute(element, "name", "default");
    const std::string id = GetXmlAttribute(element, "id", "");
    // Without an id the running count is the index, and selections with an id count too: an id of
    // 5 followed by an element without one gives indices 5 and 1.
    const int index = id.empty() ? m_font_count : StringToInt(id);
    cGUIFontResource* resource = cResourceManager::Instance()->GetFont(name);
    GUIFont* font = new GUIFont(resource);
    // The font holds its own reference.
    ReleaseResourceRef(resource);
    GUISystem* gui = GUISystem::Instance();
    if (gui->m_font_table)
        gui->m_font_table->SetFont(index, font); // refuses an id out of range and deletes the font
    else
        delete font;
    m_font_count += 1;
}

void cGameBase::SetState(cGameState* next) {
    if (next == m_state)
        return;
    if (m_state)
        m_state->OnLeave();
    // Stored before OnEnter runs, so a state that asks the game for its current state while
    // entering finds itself.
    m_state = next;
    if (m_state)
        m_state->OnEnter();
}

void cGameBase::Update(float dt) {
    // Applied before the state's update, so a request made during that update waits for the next
    // frame. The request is cleared even when there is no state, so it does not carry over to a
    // later one.
    if (m_pause_requested) {
        if (m_state)
            m_state->m_paused = m_pause_value;
        m_pause_requested = false;
    }
    if (m_state && !m_state->m_paused)
        m_state->Update(dt);
}
