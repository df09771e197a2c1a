/*
 * Exercises the window tree: ownership and order of children, alignment and matrices, properties,
 * visibility, input, events, loading from XML, and the destruction of windows while a pass walks
 * over them. The order of the child list matters throughout: input is offered along it, and the
 * children's draw groups follow the same order. World matrices and model boxes are brought up to
 * date by a placement pass, so tests run one before reading them. Helper windows record the input
 * offered, count destructions or delete a window in mid-pass. Windows made with new belong to
 * their parent, which deletes them.
 */
#include "gui/include/guiwindow.h"

#include "engine/model/modelmanager.h"
#include "gui/include/guievents.h"
#include "gui/include/guivaluecurve.h"
#include "gui_fixture.h"

#include <algorithm>
#include <cstring>
#include <utility>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// A window that records the input it is offered and takes it when told to.
class Taker : public GUIWindow {
public:
    // Keeps the address of the slot AddEvent returns, so a handler set later through
    // SetEventHandler is found there when the event is raised. The list of names is held by
    // reference and has to outlive the window's last input.
    Taker(const std::string& name, GUIWindow* parent, std::vector<std::string>& offered, bool takes = false)
        : GUIWindow(name, parent), m_offered(offered), m_takes(takes) {
        m_on_input = &AddEvent("on_input");
    }
    // The base call goes first and walks the children, so a child's name is recorded before its
    // parent's. While another window holds the capture, the call is only passed on and nothing is
    // recorded; a window that captured for itself takes the normal path. on_input is raised only
    // when the base call did not report the input as taken.
    bool ProcessInput(const cVector3& point, bool button) override {
        if (m_capture && m_capture != this)
            return GUIWindow::ProcessInput(point, button);
        const bool taken = GUIWindow::ProcessInput(point, button);
        m_offered.push_back(m_name);
        if (!taken)
            RaiseEvent(*m_on_input);
        return taken || m_takes;
    }
    std::vector<std::string>& m_offered;
    bool m_takes;
    cDelegatePtr* m_on_input;
};

// Counts its destructions.
class Counted : public GUIWindow {
public:
    Counted(const std::string& name, GUIWindow* parent, int& destroyed)
        : GUIWindow(name, parent), m_destroyed(destroyed) {}
    ~Counted() override { ++m_destroyed; }
    int& m_destroyed;
};

std::vector<std::string> Names(const GUIWindow* window) {
    std::vector<std::string> names;
    for (const GUIWindow* child : window->m_children)
        names.push_back(child->m_name);
    return names;
}

// The passes of a frame in which a window may be destroyed.
enum class Pass { Input, Update, Placement, Render };

// Destroys its victim (itself, its parent or a sibling) when its pass reaches it, as a game window that
// closes itself or its screen does; after destroying itself or its parent it touches nothing of its own.
class Destroyer : public GUIWindow {
public:
    Destroyer(const std::string& name, GUIWindow* parent, Pass pass) : GUIWindow(name, parent), m_pass(pass) {}
    // After destroying itself or its parent this object is freed, so the short circuit returns
    // true at once and the base class is not entered. With a sibling as victim, Strike returns
    // false and the pass goes on normally.
    bool ProcessInput(const cVector3& point, bool button) override {
        return Strike(m_pass == Pass::Input) || GUIWindow::ProcessInput(point, button);
    }
    bool Update() override { return !Strike(m_pass == Pass::Update) && GUIWindow::Update(); }
    // Placement and Render both strike here, as the class has no override of its own for drawing.
    bool UpdatePlacement() override {
        return !Strike(m_pass == Pass::Placement || m_pass == Pass::Render) && GUIWindow::UpdatePlacement();
    }
    // True when the window itself went.
    bool Strike(bool now) {
        if (!now || !m_victim)
            return false;
        // m_victim is emptied before the delete, since afterwards the member itself may be freed
        // memory. It also makes the window strike only once.
        GUIWindow* victim = std::exchange(m_victim, nullptr);
        // Worked out before the delete because it reads m_parent. Deleting the parent counts as
        // well, as a parent destroys its children.
        const bool gone = victim == this || victim == m_parent;
        delete victim;
        return gone;
    }
    Pass m_pass;
    GUIWindow* m_victim = nullptr;
};

using GUIWindowTest = GUITest;

TEST_F(GUIWindowTest, TreeKeepsInsertionOrderAndOwnsItsChildren) {
    int destroyed = 0;
    auto* parent = new GUIWindow("parent", user);
    new Counted("a", parent, destroyed);
    auto* b = new Counted("b", parent, destroyed);
    new Counted("c", b, destroyed);
    new Counted("d", parent, destroyed);
    EXPECT_EQ(Names(parent), (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(parent->FindChild("b"), b);
    EXPECT_EQ(parent->FindChild("c"), nullptr); // direct children only
    EXPECT_EQ(parent->FindChild("B"), nullptr);

    // Reparenting moves to the end of the new parent's list, draw group included.
    b->SetParent(user);
    EXPECT_EQ(Names(parent), (std::vector<std::string>{"a", "d"}));
    EXPECT_EQ(user->m_children.back(), b);
    EXPECT_EQ(user->m_draw_group.m_children.back(), &b->m_draw_group);
    EXPECT_EQ(b->m_draw_group.m_parent, &user->m_draw_group);

    delete parent;
    // a and d went with the parent. b had moved to user and c is b's child, so both survive until
    // b is deleted, which brings the count to 4.
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(Names(user), (std::vector<std::string>{"b"}));
    delete b;
    EXPECT_EQ(destroyed, 4);
    EXPECT_TRUE(user->m_children.empty());
    EXPECT_TRUE(user->m_draw_group.m_children.empty());
}

TEST_F(GUIWindowTest, AWindowCannotBePlacedInsideItself) {
    auto* a = new GUIWindow("a", user);
    auto* b = new GUIWindow("b", a);
    CaptureStderr();
    a->SetParent(b);
    a->SetParent(a);
    const std::string log = GetCapturedStderr();
    // A refused SetParent leaves both ends as they were: a stays under user and b gets no child.
    // Otherwise a and b would own each other, cut off from the root.
    EXPECT_EQ(a->m_parent, user);
    EXPECT_EQ(b->m_children.size(), 0u);
    EXPECT_NE(log.find("window a cannot be placed under b"), std::string::npos) << log;
}

TEST_F(GUIWindowTest, AlignmentAgainstParentsOfSeveralSizes) {
    struct Case {
        const char* text;
        float pw, ph;
        cVector3 offset;
    };
    // The first letter places the 200 x 100 child across and the second up: l gives 0, c half the
    // free space, r all of it; b gives 0, c half, t all. "cc" in 1024 x 768 is (1024 - 200) / 2 =
    // 412 and (768 - 100) / 2 = 334. Missing or unknown letters act as r and b. A parent smaller
    // than the child gives negative offsets: (100 - 200) / 2 = -50.
    const Case cases[] = {
        {"cc", 1024, 768, {412, 334, 0}}, {"lt", 1024, 768, {0, 668, 0}},  {"rb", 1024, 768, {824, 0, 0}},
        {"c", 1024, 768, {412, 0, 0}},    {"", 1024, 768, {824, 0, 0}},    {"lc", 1280, 720, {0, 310, 0}},
        {"ct", 1280, 720, {540, 620, 0}}, {"xy", 1280, 720, {1080, 0, 0}}, {"cc", 100, 50, {-50, -25, 0}},
        {"rt", 200, 100, {0, 0, 0}},      {"lb", 200, 100, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Both windows are on the stack. child is declared second, so it is destroyed first and
        // leaves the list of parent, whose destructor would otherwise delete it.
        GUIWindow parent("parent", nullptr);
        parent.SetSize(cVector3(c.pw, c.ph, 1));
        GUIWindow child("child", &parent);
        child.SetSize(cVector3(200, 100, 1));
        child.SetProperty("alignment", c.text);
        EXPECT_EQ(child.m_alignment_offset, c.offset) << c.text << " in " << c.pw << " x " << c.ph;
    }
}

TEST_F(GUIWindowTest, AlignmentFollowsSizeButNotTheParentsLaterSize) {
    GUIWindow parent("parent", nullptr);
    parent.SetSize(cVector3(1024, 768, 1));
    GUIWindow child("child", &parent);
    child.SetProperty("alignment", "cc");
    // Setting the size works the offset out again. The starting size of 1 x 1 had given (1024 - 1)
    // / 2 = 511.5 across.
    child.SetProperty("size", "200 100");
    EXPECT_EQ(child.m_alignment_offset, cVector3(412, 334, 0));
    // Resizing a parent does not touch its children's offsets; the child keeps 412, 334 until its
    // own size or alignment is set again.
    parent.SetSize(cVector3(400, 300, 1));
    EXPECT_EQ(child.m_alignment_offset, cVector3(412, 334, 0));
    // Without a parent there is no offset.
    GUIWindow alone("alone", nullptr);
    alone.SetProperty("alignment", "cc");
    alone.SetProperty("size", "10 10");
    EXPECT_EQ(alone.m_alignment_offset, cVector3());
}

TEST_F(GUIWindowTest, WorldMatricesAndPlacementFollowTheTree) {
    GUIWindow* panel = Quad("panel", user, 100, 50, 400, 300);
    GUIWindow* button = Quad("button", panel, 10, 20, 40, 30);
    button->SetProperty("alignment", "rt"); // offset (360, 270) inside the panel
    Place();
    // Panel position, alignment offset and the button's own position add up: 100 + 360 + 10 = 470.
    // The panel's size of 400 scales nothing here; a size goes into the matrix of the window's own
    // instance.
    EXPECT_EQ(button->m_world.At(3, 0), 100 + 360 + 10);
    EXPECT_EQ(button->m_world.At(3, 1), 50 + 270 + 20);
    // The unit quad covers the window's size.
    const BoundingBox& box = button->m_visual.m_main->m_bounds;
    EXPECT_EQ(box.m_world_min, cVector3(470, 340, 0));
    EXPECT_EQ(box.m_world_max, cVector3(510, 370, 0));
    EXPECT_EQ(button->m_visual.m_main->m_world.At(0, 0), 40.0f);
    EXPECT_EQ(button->m_visual.m_main->m_world.At(1, 1), 30.0f);

    // A hidden subtree keeps its last matrices; "apply_placement_matrix" off leaves the instance alone.
    panel->SetVisible(false);
    // Had the hidden panel been placed, the button would be at 0 + 360 + 10 = 370, the value seen
    // once the panel is shown again.
    panel->m_local = cMatrix4::Translation(cVector3(0, 0, 0));
    Place();
    EXPECT_EQ(button->m_world.At(3, 0), 470.0f);
    panel->SetVisible(true);
    button->SetProperty("apply_placement_matrix", "false");
    Place();
    EXPECT_EQ(button->m_world.At(3, 0), 370.0f);
    EXPECT_EQ(button->m_visual.m_main->m_world.At(3, 0), 470.0f);

    // SetMatrix places at an absolute position through the parent's inverse.
    button->SetMatrix(cMatrix4::Translation(cVector3(30, 40, 0)));
    EXPECT_EQ(button->m_local.At(3, 0), 30.0f);
    panel->m_local = cMatrix4::Translation(cVector3(10, 10, 0));
    // SetMatrix works from the parent's world matrix, which the new local one reaches through
    // placement. The button's local position is then 30 - 10 = 20 and 40 - 10 = 30.
    Place();
    button->SetMatrix(cMatrix4::Translation(cVector3(30, 40, 0)));
    EXPECT_EQ(button->m_local.At(3, 0), 20.0f);
    EXPECT_EQ(button->m_local.At(3, 1), 30.0f);
}

// SetMatrix keeps the inverse of the parent's matrix between calls: whatever the parent's matrix became
// since, the local matrix is the one a window placed for the first time gets.
TEST_F(GUIWindowTest, SetMatrixFollowsEveryChangeOfTheParentsMatrix) {
    GUIWindow* parent = new GUIWindow("parent", user);
    GUIWindow* placed = new GUIWindow("placed", parent);
    const cMatrix4 target = cMatrix4::Translation(cVector3(30, 40, 0));
    const cMatrix4 singular = cMatrix4::Scaling(cVector3(0, 1, 1));
    const struct {
        const char* change;
        cMatrix4 parent_world;
    } steps[] = {
        {"first placement", cMatrix4::Translation(cVector3(10, 10, 0))},
        {"same parent matrix", cMatrix4::Translation(cVector3(10, 10, 0))},
        {"parent moved", cMatrix4::Translation(cVector3(12, 10, 0))},
        {"parent scaled", cMatrix4::Scaling(cVector3(2, 4, 1))},
        {"parent without an inverse", singular},
        {"parent invertible again", cMatrix4::Translation(cVector3(10, 10, 0))},
        {"parent's negative zero", cMatrix4::Translation(cVector3(-0.0f, 10, 0))},
    };
    // placed goes through all the steps, so each starts with whatever the one before left in it: a
    // repeat, a change, or a return to an invertible matrix after one without an inverse. An
    // inverse that was not renewed would make it differ from fresh.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        // The world matrix is written directly, without a placement pass, so SetMatrix has to
        // notice the change by itself.
        parent->m_world = step.parent_world;
        placed->SetMatrix(target);
        GUIWindow* fresh = new GUIWindow("fresh", parent);
        fresh->SetMatrix(target);
        // Bytes are compared, so 0.0f and -0.0f differ here although they are equal as floats.
        EXPECT_EQ(std::memcmp(placed->m_local.m, fresh->m_local.m, sizeof fresh->m_local.m), 0);
        EXPECT_EQ(placed->m_world, target);
        delete fresh;
    }
    // Without an inverse the local matrix is the world matrix.
    parent->m_world = singular;
    placed->SetMatrix(target);
    EXPECT_EQ(placed->m_local, target);
}

TEST_F(GUIWindowTest, WindowPropertiesTakeTheirTexts) {
    GUIWindow* window = Quad("window", user, 0, 0, 1, 1);
    GUIWindow* child = new GUIWindow("child", window);

    window->SetProperty("size", "10 20 30");
    EXPECT_EQ(window->m_size, cVector3(10, 20, 1));
    EXPECT_EQ(window->GetProperty("size"), "10.000000 20.000000 1.000000");

    // Twelve numbers give three rows of three and then the translation; the fourth column is not
    // in the text. Here 2, 2, 1 lie on the diagonal and 100, 50, 0 is the position.
    window->SetProperty("matrix", "2 0 0 0 2 0 0 0 1 100 50 0");
    cMatrix4 expected = cMatrix4::Scaling(cVector3(2, 2, 1));
    expected.At(3, 0) = 100.0f;
    expected.At(3, 1) = 50.0f;
    EXPECT_EQ(window->m_local, expected);
    EXPECT_EQ(window->GetProperty("matrix"), "2.000000 0.000000 0.000000 0.000000 2.000000 0.000000 0.000000 "
                                             "0.000000 1.000000 100.000000 50.000000 0.000000");

    // "color" reaches the window's visual, its instance and every descendant.
    window->SetProperty("color", "1 0.5 0 1");
    EXPECT_EQ(window->m_visual.GetColor(), cColor(1, 0.5f, 0, 1));
    EXPECT_EQ(window->m_visual.m_main->m_colour, cColor(1, 0.5f, 0, 1));
    EXPECT_EQ(child->m_visual.GetColor(), cColor(1, 0.5f, 0, 1));
    EXPECT_EQ(window->GetProperty("color"), "1.000000 0.500000 0.000000 1.000000");

    window->SetProperty("enable", "0");
    EXPECT_FALSE(window->m_enabled);
    EXPECT_EQ(window->GetProperty("enable"), "false");
    window->SetProperty("enable", "true");
    EXPECT_TRUE(window->m_enabled);

    window->SetProperty("visible", "no");
    EXPECT_FALSE(window->m_visible);
    EXPECT_FALSE(child->m_effective_visible);
    EXPECT_FALSE(window->m_visual.m_main->m_flags & INSTANCE_VISIBLE);
    window->SetProperty("visible", "1");
    EXPECT_TRUE(child->m_effective_visible);
    EXPECT_TRUE(window->m_visual.m_main->m_flags & INSTANCE_VISIBLE);

    // Each "alpha" text adds a key as position,percent: "50,40" gives 50 and 0.4. A text without a
    // comma gives the value 0, and a second key at an equal position is kept after the first.
    window->SetProperty("alpha", "50,40");
    window->SetProperty("alpha", "50");
    ASSERT_TRUE(window->m_alpha_curve);
    ASSERT_EQ(window->m_alpha_curve->m_keys.size(), 2u);
    EXPECT_EQ(window->m_alpha_curve->m_keys[0].position, 50.0f);
    EXPECT_FLOAT_EQ(window->m_alpha_curve->m_keys[0].value, 0.4f);
    EXPECT_EQ(window->m_alpha_curve->m_keys[1].value, 0.0f);

    // The visual's own properties.
    window->SetProperty("uv", "2 1");
    const auto* vertices = static_cast<const Vertex*>(window->m_visual.m_main->m_vertex_buffer->m_buffer->Lock(0, 4));
    // "2 1" stretches the unit coordinates: vertex 1, the corner (1, 1), gets (2, 1), while vertex
    // 2 at the origin stays at 0.
    EXPECT_EQ(vertices[1].u, 2.0f);
    EXPECT_EQ(vertices[1].v, 1.0f);
    EXPECT_EQ(vertices[2].u, 0.0f);
    // The empty shader removes the quad, so vertices must not be read after this line.
    window->SetProperty("shader", "");
    EXPECT_EQ(window->m_visual.m_main, nullptr);

    // A name nothing registered keeps its text.
    window->SetProperty("link", "next");
    EXPECT_EQ(window->GetProperty("link"), "next");
    EXPECT_EQ(window->GetProperty("missing"), "");
}

TEST_F(GUIWindowTest, VisibilityIsAppliedDownTheTree) {
    GUIWindow* parent = Quad("parent", user, 0, 0, 10, 10);
    parent->SetVisible(false);
    // A child made under a hidden parent starts visible until the parent applies its state again.
    GUIWindow* child = Quad("child", parent, 0, 0, 5, 5);
    EXPECT_TRUE(child->m_effective_visible);
    // The parent is hidden already, yet this call still has to walk the children: SetVisible must
    // not return early when its own flag does not change.
    parent->SetVisible(false);
    EXPECT_FALSE(child->m_effective_visible);
    EXPECT_FALSE(child->m_visual.m_main->m_flags & INSTANCE_VISIBLE);

    // Reparenting applies the window's own flag, not the new parent's state.
    child->SetParent(parent); // still under the hidden parent
    EXPECT_TRUE(child->m_effective_visible);
    child->SetParent(user);
    EXPECT_TRUE(child->m_effective_visible);
    child->SetVisible(false);
    child->SetParent(user);
    EXPECT_FALSE(child->m_effective_visible);
}

TEST_F(GUIWindowTest, InputIsOfferedInListOrderAndStopsAtTheTaker) {
    std::vector<std::string> offered;
    auto* a = new Taker("a", user, offered);
    auto* b = new Taker("b", user, offered, true);
    new Taker("b1", b, offered);
    new Taker("c", user, offered);
    EXPECT_TRUE(root->ProcessInput(cVector3(1, 1, 0), false));
    // Children before their parent's own logic; earlier siblings first; nothing after the taker.
    EXPECT_EQ(offered, (std::vector<std::string>{"a", "b1", "b"}));

    // Disabled or hidden windows and their subtrees are skipped.
    offered.clear();
    b->SetEnabled(false);
    a->SetVisible(false);
    EXPECT_FALSE(root->ProcessInput(cVector3(1, 1, 0), false));
    EXPECT_EQ(offered, (std::vector<std::string>{"c"}));
}

TEST_F(GUIWindowTest, HoverIsStrictlyInsideTheModelRectangle) {
    GUIWindow* window = Quad("window", user, 100, 100, 50, 50);
    // Hover is tested against the box that placement leaves on the quad, so the window has to be
    // placed first.
    Place();
    const struct {
        float x, y;
        bool hover;
    } points[] = {{125, 125, true}, {100, 125, false}, {150, 125, false}, {125, 150, false}, {149.5f, 100.5f, true}};
    for (const auto& p : points) {
        root->ProcessInput(cVector3(p.x, p.y, 0), false);
        EXPECT_EQ(window->m_hover, p.hover) << p.x << ", " << p.y;
    }
    EXPECT_TRUE(window->IntersectsBox(cVector3(125, 125, -100), cVector3(0, 0, 1100)));
    EXPECT_FALSE(window->IntersectsBox(cVector3(10, 10, -100), cVector3(0, 0, 1100)));
    EXPECT_FALSE(user->IntersectsBox(cVector3(125, 125, -100), cVector3(0, 0, 1100)));
}

TEST_F(GUIWindowTest, CaptureChainRoutesAndReleases) {
    std::vector<std::string> offered;
    auto* a = new Taker("a", user, offered);
    auto* b = new Taker("b", a, offered);
    auto* w = new Taker("w", b, offered);
    new Taker("sibling", user, offered);

    // Each ancestor points to its child on the way to w, and w points to itself, so input goes
    // down one branch step by step: root, user, a, b, w.
    GUIWindow::SetCapture(w, w);
    EXPECT_EQ(w->m_capture, w);
    EXPECT_EQ(b->m_capture, w);
    EXPECT_EQ(a->m_capture, b);
    EXPECT_EQ(user->m_capture, a);
    EXPECT_EQ(root->m_capture, user);
    // a and b have another window in m_capture, so Taker passes the call on without recording it.
    // w has itself there and is recorded.
    root->ProcessInput(cVector3(), false);
    // The capturing window processes its input normally; nothing else is offered any.
    EXPECT_EQ(offered, (std::vector<std::string>{"w"}));

    // Releasing from w's parent clears upward until a clear capture.
    GUIWindow::SetCapture(b, nullptr);
    EXPECT_EQ(b->m_capture, nullptr);
    EXPECT_EQ(a->m_capture, nullptr);
    EXPECT_EQ(root->m_capture, nullptr);
    EXPECT_EQ(w->m_capture, w);

    // Removing the captured child releases the chain; with no window above, nothing is dereferenced.
    GUIWindow::SetCapture(user, user);
    root->RemoveChild(user);
    EXPECT_EQ(root->m_capture, nullptr);
    GUIWindow::SetCapture(nullptr, nullptr);
    user->SetParent(root);
}

TEST_F(GUIWindowTest, HandlerThatChangesTheListStopsTheWalk) {
    std::vector<std::string> offered;
    auto* a = new Taker("a", user, offered);
    auto* b = new Taker("b", user, offered);
    new Taker("c", user, offered);
    struct Remover {
        GUIWindow* victim;
        void Remove(uintptr_t) {
            // This runs while a is still inside its own ProcessInput, so the list of user changes
            // under the loop that called a.
            delete victim;
            victim = nullptr;
        }
    } remover{b};
    a->SetEventHandler("on_input", cDelegatePtr(new cMethodDelegate<Remover>(&remover, &Remover::Remove)));
    user->ProcessInput(cVector3(), false);
    EXPECT_EQ(offered, (std::vector<std::string>{"a"}));
    offered.clear();
    a->SetEventHandler("on_input", {});
    user->ProcessInput(cVector3(), false);
    EXPECT_EQ(offered, (std::vector<std::string>{"a", "c"}));
}

TEST_F(GUIWindowTest, EventsReachTheirDelegates) {
    std::vector<std::string> offered;
    auto* window = new Taker("w", user, offered);
    EventLog log;
    window->SetEventHandler("on_input", log.Handler());
    window->SetEventHandler(GUI_EVENT_CLICK, log.Handler()); // not an event of this window: ignored
    // SetEventHandler fills slots and does not create them; that is left to AddEvent. The check
    // uses count because indexing with [] would itself insert the name.
    EXPECT_EQ(window->m_events.count(GUI_EVENT_CLICK), 0u);
    window->ProcessInput(cVector3(), false);
    EXPECT_EQ(log.raised, (std::vector<GUIWindow*>{window}));
    // The base window has no events; an empty slot raises nothing.
    EXPECT_TRUE(user->m_events.empty());
    window->SetEventHandler("on_input", {});
    window->ProcessInput(cVector3(), false);
    EXPECT_EQ(log.raised.size(), 1u);
    // AddEvent keeps an existing slot.
    window->SetEventHandler("on_input", log.Handler());
    window->AddEvent("on_input");
    EXPECT_TRUE(window->m_events["on_input"]);
}

TEST_F(GUIWindowTest, MoveToFrontReordersChildrenAndDrawGroups) {
    auto* a = new GUIWindow("a", user);
    auto* b = new GUIWindow("b", user);
    auto* c = new GUIWindow("c", user);
    user->m_child_list_changed = false;
    a->SetProperty("move_to_front", "true");
    // a is already first, so the move changes nothing and does not mark the list.
    EXPECT_FALSE(user->m_child_list_changed);
    c->MoveToFront(true);
    EXPECT_EQ(Names(user), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(user->m_draw_group.m_children.front(), &c->m_draw_group);
    EXPECT_TRUE(user->m_child_list_changed);
    EXPECT_TRUE(c->m_child_list_changed);
    c->MoveToFront(false);
    EXPECT_EQ(Names(user), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(user->m_draw_group.m_children.back(), &c->m_draw_group);
    (void)b;
}

TEST_F(GUIWindowTest, AlphaCurveOverridesTheColourEveryUpdate) {
    GUIWindow* window = Quad("window", user, 0, 0, 10, 10);
    // Keys are position,percent: alpha runs from 0 at time 0 to 1 at time 10, so time 5 gives 0.5.
    // The time is read from the player of the window's main instance.
    window->SetProperty("alpha", "0,0");
    window->SetProperty("alpha", "10,100");
    window->SetProperty("color", "1 0 0 1");
    window->m_visual.m_main->m_player.m_time = 5.0f;
    window->Update();
    // The red set by "color" is lost: the curve replaces the whole colour with white and its own
    // alpha.
    EXPECT_EQ(window->m_visual.GetColor(), cColor(1, 1, 1, 0.5f));
    window->m_visual.m_main->m_player.m_time = 20.0f;
    root->Update();
    EXPECT_EQ(window->m_visual.m_main->m_colour, cColor(1, 1, 1, 1));
}

TEST_F(GUIWindowTest, LoadBuildsChildrenInDocumentOrderThenSetsAttributes) {
    const auto document = ParseXml(R"(<window name="panel" size="300 200" alignment="cc" extra="x">
        <window name="first" size="10 10"><window visible="false"/></window>
        <window size="20 20"/>
    </window>)");
    auto* panel = new GUIWindow("holder", user);
    // The element is loaded into the window it is called on, so the root element makes no new
    // window; the elements below it do.
    panel->Load(&document->GetRoot());
    // The element's own "name" is set as a plain property after the children exist.
    EXPECT_EQ(panel->m_name, "holder");
    EXPECT_EQ(panel->GetProperty("name"), "panel");
    EXPECT_EQ(panel->GetProperty("extra"), "x");
    EXPECT_EQ(Names(panel), (std::vector<std::string>{"first", "default"}));
    EXPECT_EQ(panel->m_size, cVector3(300, 200, 1));
    // (1 - 300) / 2 = -149.5 and (1 - 200) / 2 = -99.5.
    EXPECT_EQ(panel->m_alignment_offset, cVector3(-149.5f, -99.5f, 0)); // against "user" of size 1 x 1
    GUIWindow* first = panel->FindChild("first");
    ASSERT_EQ(first->m_children.size(), 1u);
    EXPECT_EQ(first->m_children[0]->m_name, "default");
    EXPECT_FALSE(first->m_children[0]->m_visible);
    EXPECT_EQ(panel->m_children[1]->m_size, cVector3(20, 20, 1));
}

TEST_F(GUIWindowTest, LoadSkipsWhatIsNotValidAndSaysSo) {
    const auto document = ParseXml(R"(<window>
        <gadget name="unknown"><window name="inside"/></gadget>
        <window name="bad" size="wide" color="red" matrix="x" alpha="5,50"/>
        <window name="a" link="b"/><window name="b" link="a"/>
    </window>)");
    auto* holder = new GUIWindow("holder", user);
    CaptureStderr();
    holder->Load(&document->GetRoot());
    const std::string log = GetCapturedStderr();
    // gadget is left out with everything below it, so inside is missing too, while the siblings
    // after it still load.
    EXPECT_EQ(Names(holder), (std::vector<std::string>{"bad", "a", "b"}));
    EXPECT_NE(log.find("unknown element gadget (unknown) under holder"), std::string::npos) << log;
    EXPECT_NE(log.find("skips size=\"wide\""), std::string::npos) << log;
    EXPECT_NE(log.find("skips color=\"red\""), std::string::npos) << log;
    EXPECT_NE(log.find("skips matrix=\"x\""), std::string::npos) << log;
    GUIWindow* bad = holder->FindChild("bad");
    // A text that does not parse leaves the value as constructed. A valid attribute of the same
    // element, alpha here, is still applied.
    EXPECT_EQ(bad->m_size, cVector3(1, 1, 1));
    EXPECT_EQ(bad->m_visual.GetColor(), cColor(1, 1, 1, 1));
    EXPECT_EQ(bad->m_local, IDENTITY_MATRIX);
    ASSERT_TRUE(bad->m_alpha_curve);
    // Names that point at each other are plain texts: nothing follows them.
    EXPECT_EQ(holder->FindChild("a")->GetProperty("link"), "b");
}

TEST_F(GUIWindowTest, LoadStopsAtTheNestingLimit) {
    std::string text;
    // The first element goes into holder itself, so without a limit there would be depth - 1
    // levels, 39 more than allowed.
    const int depth = GUI_MAX_LOAD_DEPTH + 40;
    for (int i = 0; i < depth; ++i)
        text += "<window name=\"w" + std::to_string(i) + "\">";
    for (int i = 0; i < depth; ++i)
        text += "</window>";
    const auto document = ParseXml(text);
    auto* holder = new GUIWindow("holder", user);
    CaptureStderr();
    holder->Load(&document->GetRoot());
    const std::string log = GetCapturedStderr();
    int levels = 0;
    for (GUIWindow* w = holder; !w->m_children.empty(); w = w->m_children[0])
        ++levels;
    EXPECT_EQ(levels, GUI_MAX_LOAD_DEPTH);
    EXPECT_NE(log.find("nested deeper than"), std::string::npos) << log;
}

TEST_F(GUIWindowTest, AWindowMayDestroyItselfItsParentOrASiblingInEveryPass) {
    struct Case {
        const char* victim;
        std::vector<std::string> parent_after; // empty: the parent went too
    };
    // Deleting "before" shifts the windows behind it one place down the list, while "after" takes
    // away one the walk has yet to reach. In these two cases the destroyer lives on and finishes
    // its own pass.
    const Case cases[] = {
        {"itself", {"before", "after"}},
        {"parent", {}},
        {"before", {"destroyer", "after"}},
        {"after", {"before", "destroyer"}},
    };
    const std::pair<Pass, const char*> passes[] = {
        {Pass::Input, "input"}, {Pass::Update, "update"}, {Pass::Placement, "placement"}, {Pass::Render, "render"}};
    for (const auto& [pass, pass_name] : passes)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(pass_name) + " pass, destroying " + c.victim);
            auto* grand = Quad("grand", user, 0, 0, 400, 400);
            auto* parent = Quad("parent", grand, 10, 10, 300, 300);
            auto* before = Quad("before", parent, 20, 20, 50, 50);
            auto* destroyer = new Destroyer("destroyer", parent, pass);
            destroyer->SetSize(cVector3(50, 50, 1));
            destroyer->m_visual.SetShader(PlainShader());
            auto* after = Quad("after", parent, 200, 20, 50, 50);
            const std::string victim = c.victim;
            destroyer->m_victim = victim == "itself"   ? static_cast<GUIWindow*>(destroyer)
                                  : victim == "parent" ? parent
                                  : victim == "before" ? before
                                                       : after;
            Place();
            // By the second frame the victim is gone and a surviving destroyer has no victim left,
            // so the pass runs over the reduced tree.
            for (int frame = 0; frame < 2; ++frame) {
                switch (pass) {
                case Pass::Input:
                case Pass::Update:
                    gui->Update();
                    break;
                case Pass::Placement:
                    root->UpdatePlacement();
                    break;
                case Pass::Render:
                    Place();
                    graphics->m_model_manager->Render();
                    break;
                }
            }
            // If the parent went, the destroyer and both its siblings went with it and grand has
            // no children. Otherwise the names left are checked together with their order.
            if (c.parent_after.empty())
                EXPECT_TRUE(grand->m_children.empty());
            else
                EXPECT_EQ(Names(grand->FindChild("parent")), c.parent_after);
            // Every later pass runs over what is left.
            gui->Update();
            Place();
            graphics->m_model_manager->Render();
            delete grand;
        }
}

} // namespace
