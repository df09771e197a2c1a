// The panel's inventory: nine slots with counters, the item in the hand, the flights into the slots and
// the cards, and the panel's part of the saved game.
#include "engine/core/inputsystem.h"
#include "engine/core/logger.h"
#include "engine/core/matrix4.h"
#include "engine/core/random.h"
#include "engine/model/modelinstance.h"
#include "game/Sources/hints/hintwindow.h"
#include "game/Sources/journal/diarywindow.h"
#include "game/Sources/map/gamemap.h"
#include "game/Sources/panel/flyitem.h"
#include "game/Sources/panel/gamepanel.h"
#include "game/Sources/profile/playerprofile.h"
#include "game/Sources/texts/locationtexts.h"
#include "gui/include/guicursor.h"
#include "gui/include/guiformwindow.h"
#include "gui/include/guimodelutil.h"
#include "gui/include/guistatic.h"
#include "gui/include/guisystem.h"
#include "gui/include/sceneresource.h"
#include "platform/input/dinput.h"

#include <algorithm>

namespace {

// The held item hangs below and to the right of the pointer.
const cVector3 HAND_OFFSET(40.0f, -40.0f, 0.0f);
constexpr float HAND_SCALE = 0.8f;
constexpr float HIGHLIGHT_FADE = 5.0f;

std::u16string CountText(int32_t count) {
    if (count <= 1)
        return u"";
    const std::string digits = std::to_string(count);
    return std::u16string(digits.begin(), digits.end());
}

cVector3 CursorPosition() {
    GUISystem* gui = GUISystem::Existing();
    return gui ? gui->GetCursorPosition() : cVector3();
}

} // namespace

ModelInstance* GamePanel::FindSceneModel(const std::string& name) const {
    if (!m_inventory_scene || name.empty())
        return nullptr;
    for (ModelInstance* instance : m_inventory_scene->m_instances)
        if (instance->m_name == name)
            return instance;
    return nullptr;
}

std::string GamePanel::MissingModelText(const std::string& name) const {
    if (!m_inventory_scene)
        return "the inventory scene is not loaded";
    return "the inventory scene " + std::string(m_inventory_scene->GetName()) + " has no model " + name;
}

int GamePanel::SlotOf(const std::string& name) const {
    auto it = std::find(m_slot_names.begin(), m_slot_names.end(), name);
    return it == m_slot_names.end() ? -1 : static_cast<int>(it - m_slot_names.begin());
}

cVector3 GamePanel::SlotCentre(int slot) const {
    GUIWindow* window = Child("inventory_" + std::to_string(slot));
    if (!window)
        return cVector3();
    if (window->m_visual.m_main)
        return window->m_visual.m_main->m_bounds.m_center;
    return cVector3(window->m_world.At(3, 0), window->m_world.At(3, 1), 0.0f);
}

uint32_t GamePanel::GetHandCount() const {
    return static_cast<uint32_t>(m_hand_count);
}

void GamePanel::AddInventoryItem(const ProgressEntry& record) {
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const InventoryEntry& entry) { return entry.m_name == record.m_name; });
    if (it == m_entries.end()) {
        ModelInstance* model = FindSceneModel(record.m_name);
        if (!model) {
            QV_LOG_ERROR("the item %s has no inventory model: %s", record.m_name.c_str(),
                         MissingModelText(record.m_name).c_str());
            return;
        }
        if (m_entries.size() >= SLOTS) {
            QV_LOG_ERROR("the item %s finds no free slot", record.m_name.c_str());
            return;
        }
        InventoryEntry entry{record.m_name, model, FindSceneModel(record.m_name + "_a"), 0};
        if (entry.m_highlight)
            entry.m_highlight->m_colour = cColor{1.0f, 1.0f, 1.0f, 0.0f};
        m_entries.push_back(entry);
        it = m_entries.end() - 1;
    }
    if (PlayerProfile* profile = GetCurrentPlayerProfile())
        profile->AddItem(record.m_name, record.m_value);
    it->m_model->m_colour = cColor{1.0f, 1.0f, 1.0f, 1.0f};
    it->m_count = AddToCount(it->m_count, record.m_value);
    LayoutInventory();
    if (SlotOf(record.m_name) < 0)
        m_slot_names.push_back(record.m_name);
}

void GamePanel::RemoveInventoryItem(const std::string& name, int32_t count) {
    bool held = false;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->m_name != name) {
            ++it;
            continue;
        }
        held = true;
        it->m_count = AddToCount(it->m_count, -int64_t{count});
        if (it->m_count != 0) {
            ++it;
            continue;
        }
        it->m_model->SetVisible(false);
        if (it->m_highlight)
            it->m_highlight->SetVisible(false);
        const int slot = SlotOf(name);
        if (slot >= 0)
            m_slot_names.erase(m_slot_names.begin() + slot);
        it = m_entries.erase(it);
    }
    LayoutInventory();
    if (held)
        if (PlayerProfile* profile = GetCurrentPlayerProfile())
            profile->RemoveItem(name, count);
}

bool GamePanel::HasItem(const std::string& name, int32_t count) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const InventoryEntry& entry) {
        return entry.m_name == name && (count == -1 || entry.m_count >= count);
    });
}

void GamePanel::LayoutInventory() {
    if (m_inventory_scene)
        for (ModelInstance* instance : m_inventory_scene->m_instances)
            instance->SetVisible(false);
    const bool shown = m_form->m_effective_visible;
    for (int slot = 0; slot < SLOTS; ++slot) {
        GUIWindow* counter = Child("inventory_count_" + std::to_string(slot));
        auto* text = dynamic_cast<GUIStatic*>(counter);
        if (slot >= static_cast<int>(m_entries.size())) {
            if (text)
                text->SetText(u"");
            continue;
        }
        InventoryEntry& entry = m_entries[slot];
        cMatrix4 matrix = entry.m_model->m_base;
        cMatrix4::Translate(matrix, SlotCentre(slot));
        entry.m_model->m_world = matrix;
        entry.m_model->UpdateBoundingBox();
        entry.m_model->SetVisible(shown);
        if (entry.m_highlight) {
            entry.m_highlight->m_world = matrix;
            entry.m_highlight->UpdateBoundingBox();
            entry.m_highlight->SetVisible(shown);
        }
        if (text)
            text->SetText(CountText(entry.m_count));
    }
}

void GamePanel::ShowInventory(bool show) {
    if (show) {
        LayoutInventory();
    } else {
        for (const InventoryEntry& entry : m_entries)
            entry.m_model->SetVisible(false);
    }
    SetChildVisible("inventory", show);
    for (int slot = 0; slot < SLOTS; ++slot) {
        SetChildVisible("inventory_" + std::to_string(slot), show);
        SetChildVisible("inventory_count_" + std::to_string(slot), show);
    }
}

void GamePanel::SetItemInHand(const std::string& name, uint32_t count) {
    m_hand_item = name;
    m_hand_count = static_cast<int32_t>(count);
    if (m_hand_model) {
        m_cursor_window->m_visual.RemoveObject(m_hand_model.get());
        m_hand_model.reset();
    }
    const ModelInstance* model = FindSceneModel(name);
    if (!model)
        return;
    m_hand_model = std::make_unique<ModelInstance>(*model);
    m_cursor_window->m_visual.AddObject(m_hand_model.get());
    m_hand_model->SetVisible(true);
    m_cursor_window->MoveToFront(false);
    // The centre of the item's own box, not of where its slot has placed it.
    BoundingBox at_rest = model->m_bounds;
    at_rest.SetTransform(model->m_base);
    cMatrix4 base = cMatrix4::Translation(-at_rest.m_center);
    cMatrix4::MultiplyInPlace(base, cMatrix4::Scaling(cVector3(HAND_SCALE, HAND_SCALE, 1.0f)));
    m_hand_model->m_base = base;
    const cVector3 cursor = CursorPosition();
    cMatrix4 world = base;
    cMatrix4::Translate(world, cVector3(cursor.x, cursor.y, 0.0f));
    m_hand_model->m_world = world;
}

void GamePanel::UpdateHand(float) {
    if (m_hand_model) {
        const cVector3 cursor = CursorPosition();
        cMatrix4 world = m_hand_model->m_base;
        cMatrix4::Translate(world, cVector3(cursor.x, cursor.y, 0.0f) + HAND_OFFSET);
        m_hand_model->m_world = world;
        m_hand_model->UpdateBoundingBox();
    }
    if (cInputSystem::Instance()->WentUp(INPUT_MOUSE, MOUSE_LEFT))
        SetItemInHand("", 0);
}

void GamePanel::UpdateSlots(float dt, bool over_panel) {
    const bool released = cInputSystem::Instance()->WentUp(INPUT_MOUSE, MOUSE_LEFT);
    for (size_t i = 0; i < m_entries.size() && i < SLOTS; ++i) {
        InventoryEntry& entry = m_entries[i];
        const bool hit = over_panel && IsModelUnderCursor(entry.m_model);
        if (entry.m_highlight) {
            float& alpha = entry.m_highlight->m_colour.a;
            alpha = hit ? 1.0f : std::max(0.0f, alpha - HIGHLIGHT_FADE * dt);
            entry.m_highlight->SetVisible(entry.m_model->IsVisible());
        }
        if (!hit)
            continue;
        if (m_tooltip) {
            m_tooltip->SetText(LocationTexts::Instance()->GetInventoryText(entry.m_name));
            const cVector3 cursor = CursorPosition();
            m_tooltip->m_local = cMatrix4::Translation(cVector3(cursor.x, cursor.y + 10.0f, 0.0f));
            m_tooltip->SetVisible(true);
        }
        if (released) {
            // The hand takes a copy: the entry may go while the item is held.
            const std::string name = entry.m_name;
            SetItemInHand(name, static_cast<uint32_t>(entry.m_count));
            QV_LOG_MESSAGE("Hand: %s", name.c_str());
            return;
        }
    }
}

bool GamePanel::FlyItemToInventory(const std::string& name, const cVector3& origin, int32_t count, bool from_slot) {
    auto entry =
        std::find_if(m_entries.rbegin(), m_entries.rend(), [&](const InventoryEntry& e) { return e.m_name == name; });
    const ModelInstance* model = entry != m_entries.rend() ? entry->m_model : FindSceneModel(name);
    if (!model) {
        QV_LOG_ERROR("the item %s has no inventory model: %s", name.c_str(), MissingModelText(name).c_str());
        return false;
    }
    int slot = SlotOf(name);
    if (slot < 0) {
        if (m_slot_names.size() >= SLOTS) {
            QV_LOG_ERROR("the item %s finds no free slot", name.c_str());
            return false;
        }
        m_slot_names.push_back(name);
        slot = static_cast<int>(m_slot_names.size()) - 1;
    }
    const cVector3 destination = SlotCentre(slot);
    ProgressEntry record{name, count, "", FLY_DONE};
    auto flight = std::make_unique<FlyItem>(destination, from_slot ? destination : origin, model, record);
    flight->AttachEffect(m_fly_effect);
    flight->SetKind(FLY_ADD_ITEM);
    m_fly_items.push_back(std::move(flight));
    return true;
}

void GamePanel::AddCard(const std::string& name, const cVector3& origin, int32_t count, const ModelInstance* model) {
    if (name.rfind("play_", 0) == 0) {
        // Not a card: the stage window of that name plays over the game.
        if (m_game_logic)
            m_game_logic->PlayStage({name.substr(5)}, false);
        return;
    }
    int32_t kind = FLY_DONE;
    // The map and lens cards fly their button's own picture to it, growing on the way.
    GUIWindow* button = nullptr;
    if (name == "add_map") {
        kind = FLY_MAP;
        button = m_map_button;
        if (m_map_button)
            m_map_button->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    } else if (name == "add_lens") {
        kind = FLY_LENS;
        button = m_lens_button;
    } else if (AddPanelCard(name, origin)) {
        return;
    } else {
        // A picture piece left by a scene object flies to the journal; any other card reaches it now.
        if (name.rfind("picture", 0) != 0 || !model || !FlyPictureCard(name, count, model))
            AddJournalCard(ProgressEntry{"", count, name, FLY_DONE});
        return;
    }
    const ModelInstance* picture = button ? button->m_visual.m_main : nullptr;
    const cVector3 destination = picture ? picture->m_bounds.m_center : cVector3();
    auto flight = std::make_unique<FlyItem>(destination, origin, picture, ProgressEntry{"", 0, "", FLY_DONE});
    flight->m_grow = true;
    flight->AttachEffect(m_fly_effect);
    flight->SetKind(kind);
    m_fly_items.push_back(std::move(flight));
}

bool GamePanel::FlyPictureCard(const std::string& name, int32_t count, const ModelInstance* model) {
    const std::string card = "card" + std::to_string(Random() % 3 + 1);
    const ModelInstance* card_model = FindSceneModel(card);
    const GUIWindow* journal = Child("journal");
    if (!card_model || !journal || !journal->m_visual.m_main) {
        QV_LOG_ERROR("card %s: no model %s or journal button to fly to", name.c_str(), card.c_str());
        return false;
    }
    cVector3 from = model->m_bounds.m_center;
    from.z = 0.0f;
    journal->m_visual.m_main->UpdateBoundingBox();
    cVector3 to = journal->m_visual.m_main->m_bounds.m_center;
    to.z = 0.0f;
    auto flight = std::make_unique<FlyItem>(to, from, card_model, ProgressEntry{"", count, name, FLY_DONE});
    flight->AttachEffect(m_fly_effect);
    flight->SetKind(FLY_JOURNAL_PAGE);
    flight->m_fade = true;
    m_fly_items.push_back(std::move(flight));
    return true;
}

void GamePanel::SaveToProfile() {
    PlayerProfile* profile = GetCurrentPlayerProfile();
    if (!profile)
        return;
    profile->m_progress.m_flights.clear();
    for (const auto& flight : m_fly_items)
        profile->m_progress.m_flights.push_back(flight->m_record);
}

void GamePanel::LoadFromProfile() {
    PlayerProfile* profile = GetCurrentPlayerProfile();
    // A search left for the menu ends here: the map deletes its windows and gives the panel back.
    if (m_small_map)
        m_small_map->Hide();
    HideMaps();
    m_current_search = nullptr;
    m_journal_news = false;
    m_ispy_mode = false;
    m_lens_allowed = true;
    SetItemInHand("", 0);
    std::vector<ItemCount> items;
    if (profile) {
        items = profile->m_progress.m_items;
        profile->m_progress.m_items.clear();
    }
    m_slot_names.clear();
    m_entries.clear();
    for (const ItemCount& item : items)
        AddInventoryItem(ProgressEntry{item.m_name, item.m_count, "", FLY_DONE});
    m_fly_items.clear();
    ShowHintButtonsNow();
    if (m_map_button) {
        m_map_button->SetVisible(profile && profile->m_progress.m_map_found);
        m_map_button->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (m_journal)
        m_journal->LoadFromProfile();
    if (profile) {
        // Delivered once: the records leave the profile as they complete, and the next save writes the
        // flights under way then.
        const std::vector<ProgressEntry> flights = std::move(profile->m_progress.m_flights);
        profile->m_progress.m_flights.clear();
        for (const ProgressEntry& record : flights)
            CompleteFlyRecord(record);
    }
    for (const InventoryEntry& entry : m_entries)
        entry.m_model->SetVisible(false);
    for (const char* name : {"gavro_pennik_0", "gavro_pennik_1"})
        if (GUIWindow* overlay = Child(name))
            overlay->SetColor(1.0f, 1.0f, 1.0f, 0.0f);
}
