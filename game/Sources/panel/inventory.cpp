/*
 * Holds the player's items, draws each at the slot matching its index in the entry list, and lets
 * a click lift one into the hand. An item usually comes in through FlyItemToSlot, which reserves a
 * slot name and starts a flight; its completion runs AddItem, which creates or raises the entry,
 * tells the profile and lays the slots out again. Entries point at instances belonging to the
 * inventory scene, while the hand draws a copy of its own. In a frame UpdateHand has to run before
 * UpdateSlots: both react to the same button release, so in the other order an item would be
 * dropped as soon as it was picked up.
 */
#include "game/Sources/panel/inventory.h"

#include "engine/core/inputsystem.h"
#include "engine/core/log/logger.h"
#include "engine/core/maths/matrix4.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/model/modelinstance.h"
#include "game/Sources/panel/flightlist.h"
#include "game/Sources/panel/flyitem.h"
#include "game/Sources/profile/playerprofile.h"
#include "game/Sources/texts/locationtexts.h"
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

// A single item carries no number: 1 or less gives an empty label, 12 gives "12". The digits are
// plain ASCII, so widening them one by one yields valid UTF-16.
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

Inventory::Inventory(GUIFormWindow& form, GUIWindow* holder, FlightList& flights)
    : m_form(form), m_flights(flights), m_scene(cResourceManager::Instance()->GetScene(SCENE)) {
    if (m_scene) {
        if (GUIWindow* inventory = Child("inventory"))
            m_scene->AddToWindow(inventory);
        m_scene->Hide();
    }
    m_tooltip = new GUIStatic("game_panel_tooltip", &m_form);
    m_tooltip->SetProperty("font_id", "13");
    m_tooltip->SetVisible(false);
    m_cursor_window = new GUIWindow("game_panel_cursor_window", holder);
    // AddItem is reached through this handler when a flight of this kind lands; FlyItemToSlot
    // itself never changes an entry.
    FlyItemHandlers()[FLY_ADD_ITEM] = [this](const ProgressEntry& record) { AddItem(record); };
}

Inventory::~Inventory() {
    // Emptying the hand takes its copy out of the cursor window's draw list before the copy is
    // freed; destroying the member alone would leave the window drawing a dead object.
    SetItemInHand("", 0);
    m_entries.clear();
    // The scene's instances leave the slots' draw list before the scene deletes them.
    if (m_scene)
        if (GUIWindow* inventory = Child("inventory"))
            for (ModelInstance* instance : m_scene->m_instances)
                inventory->m_visual.RemoveObject(instance);
    ReleaseResourceRef(m_scene);
}

GUIWindow* Inventory::Child(const std::string& name) const {
    return m_form.FindChild(name);
}

// An empty name gives null before any search, which is what lets SetItemInHand("", 0) stand for an
// empty hand.
ModelInstance* Inventory::FindSceneModel(const std::string& name) const {
    if (!m_scene || name.empty())
        return nullptr;
    for (ModelInstance* instance : m_scene->m_instances)
        if (instance->m_name == name)
            return instance;
    return nullptr;
}

std::string Inventory::MissingModelText(const std::string& name) const {
    if (!m_scene)
        return "the inventory scene is not loaded";
    return "the inventory scene " + std::string(m_scene->GetName()) + " has no model " + name;
}

// The index is into the reserved names, not the entries: a name can have a slot here while its
// first flight is still under way and no entry exists.
int Inventory::SlotOf(const std::string& name) const {
    auto it = std::find(m_slot_names.begin(), m_slot_names.end(), name);
    return it == m_slot_names.end() ? -1 : static_cast<int>(it - m_slot_names.begin());
}

// The pointer leads into the entry vector, so it holds only until an entry is added or removed.
const InventoryEntry* Inventory::FindEntry(const std::string& name) const {
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const InventoryEntry& candidate) { return candidate.m_name == name; });
    return entry == m_entries.end() ? nullptr : &*entry;
}

cVector3 Inventory::SlotCentre(int slot) const {
    GUIWindow* window = Child("inventory_" + std::to_string(slot));
    if (!window)
        return cVector3();
    // The model's bounds are preferred because they give the visual middle; without a model the
    // window's own translation, row 3 of its world matrix, is used. A missing window gives the
    // origin.
    if (window->m_visual.m_main)
        return window->m_visual.m_main->m_bounds.m_center;
    return cVector3(window->m_world.At(3, 0), window->m_world.At(3, 1), 0.0f);
}

// A known name only has its count raised; a new one needs a scene model and a free slot. Both
// checks return before the profile is touched, so a refused item is not recorded there.
void Inventory::AddItem(const ProgressEntry& record) {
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
        // The highlight is an optional second model named after the item with "_a" added; it
        // starts fully transparent and becomes opaque under the pointer.
        InventoryEntry entry{record.m_name, model, FindSceneModel(record.m_name + "_a"), 0};
        if (entry.m_highlight)
            entry.m_highlight->m_colour = cColor{1.0f, 1.0f, 1.0f, 0.0f};
        m_entries.push_back(entry);
        // Adding to the vector may move its storage, so the iterator is taken afresh before the
        // shared code below uses it.
        it = m_entries.end() - 1;
    }
    if (PlayerProfile* profile = GetCurrentPlayerProfile())
        profile->AddItem(record.m_name, record.m_value);
    it->m_model->m_colour = cColor{1.0f, 1.0f, 1.0f, 1.0f};
    it->m_count = AddToCount(it->m_count, record.m_value);
    Layout();
    // A flown item already reserved its name in FlyItemToSlot; one that comes straight from Reload
    // gets it here.
    if (SlotOf(record.m_name) < 0)
        m_slot_names.push_back(record.m_name);
}

void Inventory::RemoveItem(const std::string& name, int32_t count) {
    bool held = false;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->m_name != name) {
            ++it;
            continue;
        }
        held = true;
        // The count is widened before it is negated, so even the smallest 32-bit value cannot
        // overflow.
        it->m_count = AddToCount(it->m_count, -int64_t{count});
        if (it->m_count != 0) {
            ++it;
            continue;
        }
        it->m_model->SetVisible(false);
        if (it->m_highlight)
            it->m_highlight->SetVisible(false);
        // The reserved name goes together with the entry. Later names and entries both move down
        // one place, so with slots a, b, c, removing a leaves b at 0 and c at 1.
        const int slot = SlotOf(name);
        if (slot >= 0)
            m_slot_names.erase(m_slot_names.begin() + slot);
        it = m_entries.erase(it);
    }
    Layout();
    // The profile is told only when an entry of that name was found; an unknown name leaves it
    // unchanged.
    if (held)
        if (PlayerProfile* profile = GetCurrentPlayerProfile())
            profile->RemoveItem(name, count);
}

bool Inventory::HasItem(const std::string& name, int32_t count) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const InventoryEntry& entry) {
        return entry.m_name == name && (count == -1 || entry.m_count >= count);
    });
}

// Both lists are emptied first, so counts start from nothing and names are reserved in the order
// given. AddItem writes to the profile while items is being walked, so items must be a list that
// those writes do not alter.
void Inventory::Reload(const std::vector<ItemCount>& items) {
    m_slot_names.clear();
    m_entries.clear();
    for (const ItemCount& item : items)
        AddItem(ProgressEntry{item.m_name, item.m_count, "", FLY_DONE});
}

void Inventory::Layout() {
    // Everything in the scene is hidden first, so models whose entry has gone do not stay on
    // screen; the loop then shows just those that have a slot.
    if (m_scene)
        for (ModelInstance* instance : m_scene->m_instances)
            instance->SetVisible(false);
    const bool shown = m_form.m_effective_visible;
    for (int slot = 0; slot < SLOTS; ++slot) {
        GUIWindow* counter = Child("inventory_count_" + std::to_string(slot));
        auto* text = dynamic_cast<GUIStatic*>(counter);
        if (slot >= static_cast<int>(m_entries.size())) {
            if (text)
                text->SetText(u"");
            continue;
        }
        InventoryEntry& entry = m_entries[slot];
        // The matrix starts from the model's base rather than its last world matrix, so repeated
        // layouts do not add up and an item can change slots freely.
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

// Highlights are not touched here; UpdateSlots gives each one its model's visibility.
void Inventory::ShowItems(bool show) {
    for (const InventoryEntry& entry : m_entries)
        if (entry.m_model)
            entry.m_model->SetVisible(show);
}

void Inventory::Show(bool show) {
    if (show)
        Layout();
    else
        ShowItems(false);
    const auto set_visible = [this](const std::string& name, bool visible) {
        if (GUIWindow* window = Child(name))
            window->SetVisible(visible);
    };
    set_visible("inventory", show);
    for (int slot = 0; slot < SLOTS; ++slot) {
        set_visible("inventory_" + std::to_string(slot), show);
        set_visible("inventory_count_" + std::to_string(slot), show);
    }
}

void Inventory::SetItemInHand(const std::string& name, uint32_t count) {
    m_hand_item = name;
    m_hand_count = static_cast<int32_t>(count);
    // The old copy leaves the draw list before it is freed, and this happens even when the new
    // name has no model. In that case the name and count are still kept, with nothing drawn.
    if (m_hand_model) {
        m_cursor_window->m_visual.RemoveObject(m_hand_model.get());
        m_hand_model.reset();
    }
    const ModelInstance* model = FindSceneModel(name);
    if (!model)
        return;
    // A copy is drawn so that the slot's own instance keeps its place and matrix while the item is
    // held.
    m_hand_model = std::make_unique<ModelInstance>(*model);
    m_cursor_window->m_visual.AddObject(m_hand_model.get());
    m_hand_model->SetVisible(true);
    m_cursor_window->MoveToFront(false);
    // The centre of the item's own box, not of where its slot has placed it.
    BoundingBox at_rest = model->m_bounds;
    at_rest.SetTransform(model->m_base);
    cMatrix4 base = cMatrix4::Translation(-at_rest.m_center);
    cMatrix4::MultiplyInPlace(base, cMatrix4::Scaling(cVector3(HAND_SCALE, HAND_SCALE, 1.0f)));
    // The centring and the scale are stored in the base, so UpdateHand has only to add the
    // pointer's position each frame.
    m_hand_model->m_base = base;
    const cVector3 cursor = CursorPosition();
    cMatrix4 world = base;
    cMatrix4::Translate(world, cVector3(cursor.x, cursor.y, 0.0f));
    m_hand_model->m_world = world;
}

void Inventory::UpdateHand() {
    if (m_hand_model) {
        const cVector3 cursor = CursorPosition();
        cMatrix4 world = m_hand_model->m_base;
        // With the pointer at (400, 300) the offset places the item at (440, 260).
        cMatrix4::Translate(world, cVector3(cursor.x, cursor.y, 0.0f) + HAND_OFFSET);
        m_hand_model->m_world = world;
        m_hand_model->UpdateBoundingBox();
    }
    // A release empties the hand wherever the pointer is, so code that wants to use the held item
    // on that click must read it before this call.
    if (cInputSystem::Instance()->WentUp(INPUT_MOUSE, MOUSE_LEFT))
        SetItemInHand("", 0);
}

// This must come before UpdateSlots, which shows the tooltip but never hides it.
void Inventory::HideTooltip() {
    if (m_tooltip)
        m_tooltip->SetVisible(false);
}

void Inventory::UpdateSlots(float dt, bool over_panel) {
    const bool released = cInputSystem::Instance()->WentUp(INPUT_MOUSE, MOUSE_LEFT);
    for (size_t i = 0; i < m_entries.size() && i < SLOTS; ++i) {
        InventoryEntry& entry = m_entries[i];
        const bool hit = over_panel && IsModelUnderCursor(entry.m_model);
        if (entry.m_highlight) {
            float& alpha = entry.m_highlight->m_colour.a;
            // The highlight appears at once and fades out gradually: with a dt of 0.1, alpha falls
            // from 1 to 0.5, then to 0, where it is held.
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
        // Picking up leaves the entry and its count as they are; the hand just notes the name and
        // the full count. Returning here means one release lifts at most one item.
        if (released) {
            // The hand takes a copy: the entry may go while the item is held.
            const std::string name = entry.m_name;
            SetItemInHand(name, static_cast<uint32_t>(entry.m_count));
            QV_LOG_MESSAGE("Hand: %s", name.c_str());
            return;
        }
    }
}

bool Inventory::FlyItemToSlot(const std::string& name, const cVector3& origin, int32_t count, bool from_slot) {
    auto entry =
        std::find_if(m_entries.rbegin(), m_entries.rend(), [&](const InventoryEntry& e) { return e.m_name == name; });
    // An item not yet held has no entry, so its model is looked up in the scene instead.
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
        // The slot is reserved at take-off, not on landing. With a and b present, c gets slot 2,
        // and d started while c is still flying gets slot 3; a second c would aim at slot 2 again.
        m_slot_names.push_back(name);
        slot = static_cast<int>(m_slot_names.size()) - 1;
    }
    const cVector3 destination = SlotCentre(slot);
    // With from_slot the flight starts and ends at the slot, and origin is ignored. The count
    // travels in the record and is added only on landing, so true means started, not received.
    m_flights.Start(destination, from_slot ? destination : origin, model, ProgressEntry{name, count, "", FLY_DONE},
                    FLY_ADD_ITEM);
    return true;
}
