/*
 * Implements the node of the window tree: a window owns its children, its visual and its draw
 * group, and is built from XML by creating the child elements first and applying its own
 * attributes afterwards. World matrices are worked out from the parent down, and UpdatePlacement
 * then hands them, scaled by the window size, to the visuals. Updates, placement and input walk
 * the children while their code may delete windows or reorder the list; guards and
 * m_child_list_changed keep these walks valid. Visibility and colour spread from a window to its
 * descendants.
 */
#include "gui/include/guiwindow.h"

#include "engine/core/log/logger.h"
#include "engine/core/propertyaccessor.h"
#include "engine/core/xml/xmlnode.h"
#include "engine/model/modelinstance.h"
#include "gui/include/guielementfactory.h"
#include "gui/include/guivaluecurve.h"
#include "gui/include/guiwindowmanager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

cDelegatePtr WindowDelegate(GUIWindow* window, void (GUIWindow::*method)(uintptr_t)) {
    return cDelegatePtr(new cMethodDelegate<GUIWindow>(window, method));
}

// The value is the address of a T, which has to match the kind of property registered with the
// delegate.
template <class T> T& ValueAt(uintptr_t value) {
    return *reinterpret_cast<T*>(value);
}

// The nesting of the GUIWindow::Load calls in progress (main thread only).
int g_load_depth = 0;

// A property whose value reads numbers from its text.
bool IsNumericProperty(const cPropertyValue* value) {
    // A null value fails all the casts and answers false. Bool and string properties are not
    // listed, so Load does not check their text for a number.
    return dynamic_cast<const cIntAccessor*>(value) || dynamic_cast<const cFloatAccessor*>(value) ||
           dynamic_cast<const cVector2Accessor*>(value) || dynamic_cast<const cVector3Accessor*>(value) ||
           dynamic_cast<const cColorAccessor*>(value) || dynamic_cast<const cMatrixAccessor*>(value) ||
           dynamic_cast<const cIntValue*>(value) || dynamic_cast<const cFloatValue*>(value);
}

// True when the text starts with a number, after white space.
bool StartsWithNumber(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // Without a number strtof leaves end at the beginning, as for "abc" or empty text. Only the
    // start counts: "10,20" passes.
    std::strtof(begin, &end);
    return end != begin;
}

// Any letter other than l and c, and also a missing one, means right.
uint32_t HorizontalOffsetBits(char letter) {
    return letter == 'l' ? GUI_ALIGN_LEFT : letter == 'c' ? GUI_ALIGN_HCENTER : GUI_ALIGN_RIGHT;
}

// Any letter other than t and c, and also a missing one, means bottom.
uint32_t VerticalOffsetBits(char letter) {
    return letter == 't' ? GUI_ALIGN_TOP : letter == 'c' ? GUI_ALIGN_VCENTER : GUI_ALIGN_BOTTOM;
}

// Visits the window's children in order until visit answers false; the walk stops early when a child
// changes the child list, and false when the window itself was deleted during the walk.
template <typename Visit> bool WalkChildren(GUIWindow& window, Visit visit) {
    // A visit may delete the window, so the guard is asked before the window's members are read
    // again. When visit answers false the walk returns true without asking, so the caller must not
    // take that as proof that the window still exists.
    const GUIWindowGuard self(&window);
    for (size_t i = 0; i < window.m_children.size(); ++i) {
        if (!visit(window.m_children[i]))
            return true;
        if (!self.Alive())
            return false;
        // The index no longer fits a changed list. Callers clear the flag before the walk; a
        // change left over from earlier would end it after the first child.
        if (window.m_child_list_changed)
            break;
    }
    return true;
}

} // namespace

GUIWindowGuard::GUIWindowGuard(GUIWindow* window) : m_window(window) {
    if (!window)
        return;
    // The guard becomes the head of a list that runs through the guards themselves, so several
    // guards can watch one window.
    m_next = window->m_guards;
    window->m_guards = this;
}

GUIWindowGuard::~GUIWindowGuard() {
    // A window destroyed earlier has already emptied this pointer, and there is no list left to
    // leave.
    if (!m_window)
        return;
    // Walking the links rather than the guards lets the head and a guard further down be taken out
    // in the same way.
    for (GUIWindowGuard** link = &m_window->m_guards; *link; link = &(*link)->m_next)
        if (*link == this) {
            *link = m_next;
            return;
        }
}

// The visual registers its properties in m_properties and keeps the address of m_draw_group, so
// both members must be constructed before it.
GUIWindow::GUIWindow(const std::string& name, GUIWindow* parent)
    : m_draw_group(name), m_visual(m_properties, &m_draw_group), m_name(name) {
    SetParent(parent);
    RegisterProperties();
}

GUIWindow::~GUIWindow() {
    // The guards are told first, so that walks further up the call stack see the window as gone
    // and do not touch it again.
    for (GUIWindowGuard* guard = m_guards; guard; guard = guard->m_next)
        guard->m_window = nullptr;
    m_guards = nullptr;
    // A window deleted by its own code must not stay behind in the registry.
    if (GUIWindowManager* windows = GUIWindowManager::Existing())
        windows->ForgetWindow(this);
    // Leaving the parent also ends an input capture that runs through this window.
    if (m_parent) {
        m_parent->RemoveChild(this);
        m_parent = nullptr;
    }
    // Each child is let go before it is destroyed, so that nothing it does reaches back into this list.
    while (!m_children.empty()) {
        // The front is read afresh each round, because destroying one child may take others out of
        // the list. Children are owned here and freed with delete, so they must come from new.
        GUIWindow* child = m_children.front();
        RemoveChild(child);
        // With its parent emptied, the child's destructor does not call RemoveChild on this window
        // again.
        if (child->m_parent == this)
            child->m_parent = nullptr;
        delete child;
    }
}

// The delegates keep the address of this window, so a window must stay where it was constructed.
// Properties registered with an empty first delegate can be set but have no getter.
void GUIWindow::RegisterProperties() {
    RegisterBoolProperty(WindowDelegate(this, &GUIWindow::GetVisibleProperty),
                         WindowDelegate(this, &GUIWindow::SetVisibleProperty), m_properties, "visible");
    RegisterMatrixProperty(WindowDelegate(this, &GUIWindow::GetMatrixProperty),
                           WindowDelegate(this, &GUIWindow::SetMatrixProperty), m_properties, "matrix");
    RegisterVec3Property(WindowDelegate(this, &GUIWindow::GetSizeProperty),
                         WindowDelegate(this, &GUIWindow::SetSizeProperty), m_properties, "size");
    RegisterBoolProperty({}, WindowDelegate(this, &GUIWindow::SetMoveToFrontProperty), m_properties, "move_to_front");
    RegisterColorProperty(WindowDelegate(this, &GUIWindow::GetColorProperty),
                          WindowDelegate(this, &GUIWindow::SetColorProperty), m_properties, "color");
    RegisterBoolProperty(WindowDelegate(this, &GUIWindow::GetEnableProperty),
                         WindowDelegate(this, &GUIWindow::SetEnableProperty), m_properties, "enable");
    RegisterStringProperty({}, WindowDelegate(this, &GUIWindow::SetAlignmentProperty), m_properties, "alignment");
    RegisterStringProperty({}, WindowDelegate(this, &GUIWindow::SetAlphaProperty), m_properties, "alpha");
}

// --- tree ---

void GUIWindow::SetParent(GUIWindow* parent) {
    // A window under itself or its own descendant would make the tree a cycle that every walk follows.
    for (const GUIWindow* above = parent; above; above = above->m_parent)
        if (above == this) {
            QV_LOG_ERROR("GUIWindow: window %s cannot be placed under %s, which lies inside it", m_name.c_str(),
                         parent->m_name.c_str());
            return;
        }
    // The old parent is left while m_parent still names it, before the new one takes the window
    // in.
    if (m_parent)
        m_parent->RemoveChild(this);
    m_parent = parent;
    if (parent) {
        parent->AddChild(this);
        m_draw_group.SetParentGroup(&parent->m_draw_group);
    } else {
        m_draw_group.SetParentGroup(nullptr);
    }
    ApplyVisibility(m_visible);
}

// Enters the child in the list and the draw group only. The child's m_parent is set by SetParent,
// which is the call for moving a window in the tree.
void GUIWindow::AddChild(GUIWindow* child) {
    if (!child)
        return;
    m_draw_group.AddChildGroup(&child->m_draw_group);
    if (m_children.AppendUnique(child))
        m_child_list_changed = true;
}

void GUIWindow::RemoveChild(GUIWindow* child) {
    if (!child)
        return;
    m_draw_group.RemoveChildGroup(&child->m_draw_group);
    // The capture is a chain from the root down to the capturing window. When the removed child is
    // a link of it, the link is cleared here and then in the ancestors, so that no input is sent
    // to a window that has left.
    if (m_capture == child) {
        m_capture = nullptr;
        SetCapture(m_parent, nullptr);
    }
    if (m_children.Remove(child))
        m_child_list_changed = true;
}

GUIWindow* GUIWindow::FindChild(const std::string& name) const {
    for (GUIWindow* child : m_children)
        if (child->m_name == name)
            return child;
    return nullptr;
}

void GUIWindow::MoveToFront(bool flag) {
    if (!m_parent)
        return;
    // Checked before the draw group is moved, so that drawing order and child order change
    // together or not at all.
    if (!m_parent->m_children.Contains(this))
        return;
    if (flag)
        m_draw_group.MoveToFront();
    else
        m_draw_group.MoveToBack();
    if (!m_parent->m_children.MoveWithin(this, flag))
        return;
    // This window's own flag is set too: if the move comes from one of its children during a walk,
    // the walk over its children and the one over its siblings both stop.
    m_child_list_changed = true;
    m_parent->m_child_list_changed = true;
}

// --- placement ---

cVector3 GUIWindow::GetParentSize() const {
    return m_parent ? m_parent->m_size : m_size;
}

void GUIWindow::SetSize(const cVector3& size) {
    m_size = cVector3(size.x, size.y, 1.0f);
    // Recomputes the offset of this window, not that of its children.
    UpdateAlignment(m_size);
}

void GUIWindow::SetAlignment(const std::string& text) {
    // The first letter is horizontal, the second vertical: "ct" is centred at the top. With "c"
    // alone the second is missing and counts as bottom.
    const char first = text.size() > 0 ? text[0] : '\0';
    const char second = text.size() > 1 ? text[1] : '\0';
    m_alignment = HorizontalOffsetBits(first) + VerticalOffsetBits(second);
    UpdateAlignment(m_size);
}

void GUIWindow::UpdateAlignment(const cVector3& size) {
    // Zero is the answer for left, for bottom, for no alignment and for a window without a parent,
    // so the switches handle only the other cases.
    m_alignment_offset = cVector3();
    if (!m_parent || m_alignment == 0)
        return;
    const cVector3 parent = GetParentSize();
    // The low four bits hold the horizontal choice, the next four the vertical one. In a parent
    // 800 wide, a window 200 wide gets x = 300 when centred and x = 600 at the right.
    switch (m_alignment & 0x0F) {
    case GUI_ALIGN_HCENTER:
        m_alignment_offset.x = (parent.x - size.x) * 0.5f;
        break;
    case GUI_ALIGN_RIGHT:
        m_alignment_offset.x = parent.x - size.x;
        break;
    default:
        break;
    }
    switch (m_alignment & 0xF0) {
    case GUI_ALIGN_TOP:
        // Top is the far end of y: in a parent 600 high, a window 100 high gets y = 500, while
        // bottom stays at 0.
        m_alignment_offset.y = parent.y - size.y;
        break;
    case GUI_ALIGN_VCENTER:
        m_alignment_offset.y = (parent.y - size.y) * 0.5f;
        break;
    default:
        break;
    }
}

void GUIWindow::SetMatrix(const cMatrix4& matrix) {
    // The argument is a world matrix. The local one is derived from it as world times the inverse
    // of the parent's world, which UpdateWorldMatrix reverses by multiplying with the parent
    // again.
    m_world = matrix;
    m_local = matrix;
    if (!m_parent)
        return;
    // The inverse is a function of the parent's matrix alone: kept while that matrix is the same bits.
    const cMatrix4& parent = m_parent->m_world;
    ParentInverse& cached = m_parent_inverse;
    if (!cached.valid || std::memcmp(cached.of.m, parent.m, sizeof parent.m) != 0) {
        cached.of = parent;
        cached.inverse = parent;
        cached.invertible = cMatrix4::Invert(cached.inverse);
        cached.valid = true;
    }
    // A parent that cannot be inverted leaves the local matrix equal to the world matrix.
    if (cached.invertible)
        cMatrix4::Multiply(m_local, matrix, cached.inverse);
}

void GUIWindow::UpdateWorldMatrix() {
    cMatrix4 within = m_local;
    // Uses the parent's world matrix as it stands, so the parent has to be up to date first; the
    // recursion below keeps this order.
    if (m_parent)
        cMatrix4::Multiply(within, m_local, m_parent->m_world);
    // The alignment offset is multiplied in front of the local matrix, so it is a shift in the
    // window's own space and is scaled and turned with the window.
    if (m_alignment_offset.x == 0.0f && m_alignment_offset.y == 0.0f && m_alignment_offset.z == 0.0f)
        m_world = within;
    else
        cMatrix4::Multiply(m_world, cMatrix4::Translation(m_alignment_offset), within);
    for (GUIWindow* child : m_children)
        if (child->m_effective_visible)
            child->UpdateWorldMatrix();
}

bool GUIWindow::UpdatePlacement() {
    // Scales a copy, so that children do not inherit the window's size. Scaling the first two rows
    // applies the size before the world matrix: with size 200 by 50, the quad corner (1, 1)
    // becomes (200, 50) in window space. UpdateWorldMatrix or SetMatrix has to have set m_world
    // before.
    cMatrix4 placed = m_world;
    for (int column = 0; column < 3; ++column) {
        placed.At(0, column) *= m_size.x;
        placed.At(1, column) *= m_size.y;
    }
    if (m_visual.m_main && m_visual.m_apply_placement)
        PlaceModelInstance(m_visual.m_main, placed);
    m_child_list_changed = false;
    bool result = true;
    const bool alive = WalkChildren(*this, [&](GUIWindow* child) {
        if (child->m_effective_visible) {
            // A child that deletes itself during the call is not counted as a failure.
            const GUIWindowGuard watched(child);
            if (!child->UpdatePlacement() && watched.Alive())
                result = false;
        }
        return true;
    });
    // If this window was deleted in the walk, only local variables are read here and the answer is
    // false.
    return alive && result;
}

// --- visibility, enable, colour ---

void GUIWindow::SetVisible(bool visible) {
    m_visible = visible;
    // The window's own wish is kept in m_visible even under a hidden parent, and takes effect when
    // the parent is shown and passes its state down.
    ApplyVisibility(m_parent ? m_parent->m_effective_visible && visible : visible);
}

void GUIWindow::ApplyVisibility(bool flag) {
    // The flag from above is combined with the window's own wish, so a child hidden by itself
    // stays hidden when its parent is shown again.
    m_effective_visible = flag && m_visible;
    // Also stored in the visual, because a model or quad attached later takes its visibility from
    // there.
    m_visual.m_visible = m_effective_visible;
    if (m_visual.m_main)
        m_visual.m_main->SetVisible(m_effective_visible);
    for (GUIWindow* child : m_children)
        child->ApplyVisibility(m_effective_visible);
}

void GUIWindow::SetEnabled(bool enabled) {
    // Only the flag changes. The parent's ProcessInput reads it and leaves out a disabled child
    // with everything below it, except when input reaches the child through a capture.
    m_enabled = enabled;
}

void GUIWindow::SetColor(float r, float g, float b, float a) {
    m_visual.SetColor(cColor(r, g, b, a));
    // Replaces the colours of all descendants; nothing is multiplied with what they had.
    for (GUIWindow* child : m_children)
        child->SetColor(r, g, b, a);
}

// --- properties and events ---

void GUIWindow::SetProperty(const std::string& name, const std::string& text) {
    // An unregistered name gets a new entry with a plain text value, so unknown XML attributes are
    // kept.
    m_properties[name].SetText(text);
}

std::string GUIWindow::GetProperty(const std::string& name) {
    return m_properties[name].GetText();
}

cDelegatePtr& GUIWindow::AddEvent(const std::string& name) {
    return m_events[name];
}

void GUIWindow::SetEventHandler(const std::string& name, const cDelegatePtr& handler) {
    const auto found = m_events.find(name);
    // Only a slot declared through AddEvent can be bound; a handler for any other name is dropped
    // silently.
    if (found != m_events.end())
        found->second = handler;
}

void GUIWindow::RaiseEvent(const cDelegatePtr& slot) {
    // A copy, so that a handler that rebinds the slot does not delete the delegate it runs in.
    const cDelegatePtr handler = slot;
    // The handler receives the address of this window as its argument.
    InvokeDelegate(handler, reinterpret_cast<uintptr_t>(this));
}

// --- input ---

bool GUIWindow::ProcessInput(const cVector3& point, bool button) {
    // Input follows the capture chain past all other children. A window that captures for itself
    // points to itself, and the second test keeps it from calling itself without end.
    if (m_capture && m_capture != this)
        return m_capture->ProcessInput(point, button);
    m_hover = false;
    m_child_list_changed = false;
    if (const ModelInstance* main = m_visual.m_main) {
        const BoundingBox& box = main->m_bounds;
        // The comparisons are strict: with a box from 0 to 100, a point at 100 does not hover. The
        // box is the one left by the last placement.
        m_hover = box.m_world_min.x < point.x && point.x < box.m_world_max.x && box.m_world_min.y < point.y &&
                  point.y < box.m_world_max.y;
    }
    bool taken = false;
    const bool alive = WalkChildren(*this, [&](GUIWindow* child) {
        // Children are asked in list order whether or not this window is hovered, and the first
        // one to take the input ends the walk.
        taken = child->m_enabled && child->m_effective_visible && child->ProcessInput(point, button);
        return !taken;
    });
    // A window deleted by its own input counts as having taken it, so that its parent does not
    // offer the same input to further children.
    return taken || !alive;
}

void GUIWindow::SetCapture(GUIWindow* window, GUIWindow* target) {
    while (window) {
        // When clearing, the first window without a capture ends the chain, and those above it are
        // left alone.
        if (!target && !window->m_capture)
            return;
        window->m_capture = target;
        if (target && window->m_parent) {
            // Each ancestor points to the next window down. For C captured in B under the root A,
            // B points to C and A to B, so input given to A arrives at C.
            target = window;
            window = window->m_parent;
        } else {
            window = window->m_parent;
            target = nullptr;
        }
    }
}

bool GUIWindow::IntersectsBox(const cVector3& origin, const cVector3& vector) const {
    return m_visual.m_main && m_visual.m_main->m_bounds.IntersectsSegment(origin, vector);
}

// --- per frame ---

bool GUIWindow::Update() {
    if (m_alpha_curve && m_visual.m_main) {
        const AnimationPlayer& player = m_visual.m_main->m_player;
        // The curve is read at m_first plus m_time: 10 and 2.5 look up position 12.5. Evaluate
        // colours the whole subtree, so it runs before the children update, and a child with its
        // own curve can then set its own alpha.
        m_alpha_curve->Evaluate(static_cast<float>(player.m_first) + player.m_time);
    }
    m_child_list_changed = false;
    bool result = true;
    const bool alive = WalkChildren(*this, [&](GUIWindow* child) {
        if (child->m_effective_visible || child->m_update_while_hidden) {
            // A child that destroyed itself does not fail its parent's update.
            const GUIWindowGuard watched(child);
            if (!child->Update() && watched.Alive())
                result = false;
        }
        return true;
    });
    return alive && result;
}

void GUIWindow::AddAlphaKey(const std::string& text) {
    // The text is a position and a percentage: "12,50" puts alpha 0.5 at position 12. Without a
    // comma the whole text is the position and the alpha is 0.
    const size_t comma = text.find(',');
    const float position = static_cast<float>(std::atof(text.substr(0, comma).c_str()));
    const float percent = comma == std::string::npos ? 0.0f : static_cast<float>(std::atof(text.c_str() + comma + 1));
    if (!m_alpha_curve)
        m_alpha_curve = std::make_unique<GUIValueCurve>(this);
    m_alpha_curve->AddKey(position, percent * 0.01f);
}

// --- XML ---

void GUIWindow::Load(cXmlNode* element) {
    if (!element)
        return;
    ++g_load_depth;
    // Children are created before the window's own attributes are applied, so that attributes such
    // as color and visible spread over them. A color given here therefore replaces the colours the
    // children loaded.
    for (cXmlNode* child = element->GetFirstChild(); child; child = child->GetNext())
        LoadChild(child);
    --g_load_depth;
    for (cXmlNode* attribute = element->GetFirstAttribute(); attribute; attribute = attribute->GetNext()) {
        // A number the text does not give would be read as 0: such an attribute is skipped.
        const cProperty* property = nullptr;
        // Searched with find, since a lookup by index would add an entry for a name that is only
        // being checked.
        if (const auto found = m_properties.find(attribute->m_name); found != m_properties.end())
            property = &found->second;
        if (property && IsNumericProperty(property->m_value.Get()) && !StartsWithNumber(attribute->m_value)) {
            QV_LOG_ERROR("GUIWindow: window %s skips %s=\"%s\", which is not a number", m_name.c_str(),
                         attribute->m_name.c_str(), attribute->m_value.c_str());
            continue;
        }
        SetProperty(attribute->m_name, attribute->m_value);
    }
}

void GUIWindow::LoadChild(cXmlNode* child) {
    const cXmlNode* name_attribute = child->FindAttribute("name");
    const std::string name = name_attribute ? name_attribute->m_value : "default";
    // The outermost Load has raised the depth to 1, so with a limit of N, elements N levels below
    // it are still created and the next level is skipped. This bounds the recursion between Load
    // and LoadChild.
    if (g_load_depth > GUI_MAX_LOAD_DEPTH) {
        QV_LOG_ERROR("GUIWindow: element %s (%s) under %s is nested deeper than %d levels and is skipped",
                     child->m_name.c_str(), name.c_str(), m_name.c_str(), GUI_MAX_LOAD_DEPTH);
        return;
    }
    GUIWindow* window = GUIElementFactory::Instance()->Create(child->m_name, name, this);
    if (!window) {
        QV_LOG_ERROR("GUIWindow: unknown element %s (%s) under %s is skipped", child->m_name.c_str(), name.c_str(),
                     m_name.c_str());
        return;
    }
    window->Load(child);
}

// --- property delegates ---

void GUIWindow::GetVisibleProperty(uintptr_t value) {
    // Answers with the window's own wish, which can be true while a hidden parent keeps it from
    // showing.
    ValueAt<bool>(value) = m_visible;
}
void GUIWindow::SetVisibleProperty(uintptr_t value) {
    SetVisible(ValueAt<bool>(value));
}
void GUIWindow::GetMatrixProperty(uintptr_t value) {
    ValueAt<cMatrix4>(value) = m_local;
}
void GUIWindow::SetMatrixProperty(uintptr_t value) {
    // The property is the local matrix, unlike the argument of SetMatrix, and reaches m_world at
    // the next UpdateWorldMatrix.
    m_local = ValueAt<cMatrix4>(value);
}
void GUIWindow::GetSizeProperty(uintptr_t value) {
    ValueAt<cVector3>(value) = m_size;
}
void GUIWindow::SetSizeProperty(uintptr_t value) {
    SetSize(ValueAt<cVector3>(value));
}
void GUIWindow::SetMoveToFrontProperty(uintptr_t value) {
    MoveToFront(ValueAt<bool>(value));
}
void GUIWindow::GetColorProperty(uintptr_t value) {
    ValueAt<cColor>(value) = m_visual.GetColor();
}
void GUIWindow::SetColorProperty(uintptr_t value) {
    const cColor& c = ValueAt<cColor>(value);
    SetColor(c.r, c.g, c.b, c.a);
}
void GUIWindow::GetEnableProperty(uintptr_t value) {
    ValueAt<bool>(value) = m_enabled;
}
void GUIWindow::SetEnableProperty(uintptr_t value) {
    SetEnabled(ValueAt<bool>(value));
}
void GUIWindow::SetAlignmentProperty(uintptr_t value) {
    SetAlignment(ValueAt<std::string>(value));
}
void GUIWindow::SetAlphaProperty(uintptr_t value) {
    // Setting the property again adds a further key instead of replacing the earlier ones.
    AddAlphaKey(ValueAt<std::string>(value));
}
