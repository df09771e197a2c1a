// GUIWindow: the base of every element of the GUI. A window is a node of the tree under "root": it owns
// its children, lies in its parent by a local matrix, a size and an alignment, exposes its settings as
// named properties set from text, raises named events through delegates, shows itself through its
// visual and orders its instances for drawing through its draw group.
//
// GUI space: x to the right, y upward, in units of the GUI's virtual screen, origin bottom left.
#pragma once

#include "engine/core/delegate.h"
#include "engine/core/maths/matrix4.h"
#include "engine/core/maths/vector3.h"
#include "engine/core/property.h"
#include "gui/include/guichildlist.h"
#include "gui/include/guidrawgroup.h"
#include "gui/include/guivisual.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class cXmlNode;
class GUIValueCurve;

// Alignment bits: horizontal in bits 0 to 3, vertical in bits 4 to 7.
constexpr uint32_t GUI_ALIGN_LEFT = 0x1;
constexpr uint32_t GUI_ALIGN_HCENTER = 0x2;
constexpr uint32_t GUI_ALIGN_RIGHT = 0x3;
constexpr uint32_t GUI_ALIGN_TOP = 0x10;
constexpr uint32_t GUI_ALIGN_VCENTER = 0x20;
constexpr uint32_t GUI_ALIGN_BOTTOM = 0x30;

// Element nesting that GUIWindow::Load follows; deeper elements are skipped with an error entry.
constexpr int GUI_MAX_LOAD_DEPTH = 64;

class GUIWindow;

// Watches a window for the length of a scope: Alive() turns false once the window is destroyed. The
// passes hold one on their window, so that a handler, a delegate or an update that destroys the window,
// its parent or a sibling never leaves a pass reading freed memory.
class GUIWindowGuard {
public:
    explicit GUIWindowGuard(GUIWindow* window);
    ~GUIWindowGuard();
    GUIWindowGuard(const GUIWindowGuard&) = delete;
    GUIWindowGuard& operator=(const GUIWindowGuard&) = delete;

    bool Alive() const { return m_window != nullptr; }

private:
    friend class GUIWindow;
    GUIWindow* m_window;
    GUIWindowGuard* m_next = nullptr;
};

class GUIWindow {
public:
    // Attached to the parent (which may be null), then the window's properties are registered.
    GUIWindow(const std::string& name, GUIWindow* parent);
    GUIWindow(const GUIWindow&) = delete;
    GUIWindow& operator=(const GUIWindow&) = delete;

    // The parent's size, or the window's own without a parent.
    virtual cVector3 GetParentSize() const;
    // Effective visibility = flag and own visibility, passed to the visual's instance and every child.
    virtual void ApplyVisibility(bool flag);
    // Child windows from the child elements (document order, created through the element factory),
    // then the element's attributes as properties.
    virtual void Load(cXmlNode* element);
    virtual std::string GetTypeName() const { return "window"; }
    // Leaves the parent, then destroys every child.
    virtual ~GUIWindow();
    // A window may be destroyed by anything its passes call (a handler, a delegate, its own or a child's
    // update). Each pass then returns at once and says so: ProcessInput with true (the input was used),
    // Update and UpdatePlacement with false, so that an override that stops on that result never touches
    // a destroyed window. A walk over the children stops after a child that changed the child list.

    // The alpha curve, then every effectively visible child (or one updated while hidden), in list
    // order; stops after a child whose update changed the child list.
    virtual bool Update();
    // Offers the input (a GUI-space point and the held left button) to the capture, or else to the
    // enabled, effectively visible children in list order; true when some window took it.
    virtual bool ProcessInput(const cVector3& point, bool button);
    // The world matrix scaled to the size goes into the main instance; then the visible children.
    virtual bool UpdatePlacement();
    virtual void SetEnabled(bool enabled);
    // The visual's colour, then every child's.
    virtual void SetColor(float r, float g, float b, float a);
    // The segment against the main instance's box; false without one.
    virtual bool IntersectsBox(const cVector3& origin, const cVector3& vector) const;

    // Tree.
    // Leaves the old parent, joins the new one (null: detached) and re-applies the own visibility. A new
    // parent inside the window's own subtree is refused with an error entry.
    void SetParent(GUIWindow* parent);
    // Appends the child (and its draw group) unless present; the child's parent is not set.
    void AddChild(GUIWindow* child);
    // Removes the child (and its draw group); a capture that pointed at it is released up the chain.
    void RemoveChild(GUIWindow* child);
    // The first direct child of that name, or null.
    GUIWindow* FindChild(const std::string& name) const;
    // true: first among the siblings (drawn beneath them, offered the input first); false: last.
    void MoveToFront(bool flag);

    // Placement.
    void SetSize(const cVector3& size);
    // Two letters: "l", "c" or other (right); "t", "c" or other (bottom).
    void SetAlignment(const std::string& text);
    void UpdateAlignment(const cVector3& size);
    // Places the window at a world matrix; the local matrix is derived from the parent's world matrix,
    // whose inverse is kept while that matrix stays the same bit for bit.
    void SetMatrix(const cMatrix4& matrix);
    // World = alignment offset x local x parent's world, then every effectively visible child.
    void UpdateWorldMatrix();

    // Visibility.
    void SetVisible(bool visible);

    // Properties and events.
    // The property gets the text (a plain text value when it has none yet).
    void SetProperty(const std::string& name, const std::string& text);
    // The property's text as its value reports it; empty for a missing property.
    std::string GetProperty(const std::string& name);
    // Enters an event with an empty slot (an existing name keeps its slot) and returns the slot.
    cDelegatePtr& AddEvent(const std::string& name);
    // Binds a delegate to an event the window has; other names change nothing.
    void SetEventHandler(const std::string& name, const cDelegatePtr& handler);
    // Invokes the slot's delegate with this window as argument.
    void RaiseEvent(const cDelegatePtr& slot);

    // Input capture: every input reaching window goes to target, and every input reaching an ancestor
    // goes down the chain to window. A null target releases the chain upward.
    static void SetCapture(GUIWindow* window, GUIWindow* target);

    // "pos,percent": a key (pos, percent / 100) of the alpha curve.
    void AddAlphaKey(const std::string& text);

    cMatrix4 m_world;
    cMatrix4 m_local;
    cVector3 m_alignment_offset;
    GUIWindow* m_parent = nullptr;
    GUIWindow* m_capture = nullptr;
    cPropertyMap m_properties;
    // Declared before the visual, which removes its quad from the group when it is destroyed.
    GUIDrawGroup m_draw_group;
    GUIVisual m_visual;
    GUIChildList<GUIWindow> m_children; // owned
    std::string m_name;
    cVector3 m_size{1.0f, 1.0f, 1.0f};
    uint32_t m_alignment = 0;
    std::map<std::string, cDelegatePtr> m_events;
    std::unique_ptr<GUIValueCurve> m_alpha_curve;
    bool m_visible = true;
    bool m_effective_visible = true;
    bool m_enabled = true;
    bool m_hover = false;
    bool m_update_while_hidden = false;
    bool m_child_list_changed = false;
    // Kept by the child lists that hold the window.
    GUIListing m_listing;

private:
    friend class GUIWindowGuard;

    void RegisterProperties();
    // Loads one child element: its window, then its own children.
    void LoadChild(cXmlNode* child);

    // Property delegates: the argument is the address of the value.
    void GetVisibleProperty(uintptr_t value);
    void SetVisibleProperty(uintptr_t value);
    void GetMatrixProperty(uintptr_t value);
    void SetMatrixProperty(uintptr_t value);
    void GetSizeProperty(uintptr_t value);
    void SetSizeProperty(uintptr_t value);
    void SetMoveToFrontProperty(uintptr_t value);
    void GetColorProperty(uintptr_t value);
    void SetColorProperty(uintptr_t value);
    void GetEnableProperty(uintptr_t value);
    void SetEnableProperty(uintptr_t value);
    void SetAlignmentProperty(uintptr_t value);
    void SetAlphaProperty(uintptr_t value);

    // The guards watching this window, newest first.
    GUIWindowGuard* m_guards = nullptr;

    // The parent world matrix SetMatrix last inverted, and its inverse (when it has one).
    struct ParentInverse {
        bool valid = false;
        bool invertible = false;
        cMatrix4 of;
        cMatrix4 inverse;
    };
    ParentInverse m_parent_inverse;
};
