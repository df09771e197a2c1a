#include "gui/include/guidrawgroup.h"

#include "gui_fixture.h"

namespace {

using GUIDrawGroupTest = GUITest;

std::unique_ptr<ModelInstance> Instance(uint32_t flags = 0) {
    return std::make_unique<ModelInstance>(ModelHandle(), nullptr, flags);
}

TEST_F(GUIDrawGroupTest, DepthsFallThroughTheTreeInPreOrder) {
    GUIDrawGroup top("root");
    GUIDrawGroup a("a"), b("b"), a1("a1");
    a.SetParentGroup(&top);
    b.SetParentGroup(&top);
    a1.SetParentGroup(&a);
    auto ia = Instance(), ib1 = Instance(), ib2 = Instance(), ia1 = Instance();
    a.AddObject(ia.get());
    b.AddObject(ib1.get());
    b.AddObject(ib2.get());
    // Without a1: A's instance at -2, B's at -5 and -6.
    a1.SetParentGroup(nullptr);
    top.AssignDepth(0);
    EXPECT_EQ(ia->m_view_depth, -2.0f);
    EXPECT_EQ(ib1->m_view_depth, -5.0f);
    EXPECT_EQ(ib2->m_view_depth, -6.0f);
    // A child group goes below its parent's instances, whenever they were added, and above later siblings.
    a1.SetParentGroup(&a);
    a1.AddObject(ia1.get());
    auto late = Instance();
    a.AddObject(late.get());
    const float end = top.AssignDepth(0);
    EXPECT_EQ(ia->m_view_depth, -2.0f);
    EXPECT_EQ(late->m_view_depth, -3.0f);
    EXPECT_EQ(ia1->m_view_depth, -6.0f);
    EXPECT_GT(ia1->m_view_depth, ib1->m_view_depth);
    EXPECT_EQ(end, -12.0f); // B starts at -9 with two instances
}

TEST_F(GUIDrawGroupTest, ObjectsGetTheGuiFlagsOnceAndMoveToFront) {
    GUIDrawGroup group("g");
    auto first = Instance(GUI_SORT_FIRST | GUI_DEPTH_TEST | GUI_LIGHTING);
    auto second = Instance();
    group.AddObject(first.get());
    group.AddObject(second.get());
    group.AddObject(first.get());
    ASSERT_EQ(group.m_instances.size(), 2u);
    EXPECT_EQ(first->m_flags & (GUI_SORT_FIRST | GUI_SORT_SECOND | GUI_KEEP_VIEW_DEPTH | GUI_DEPTH_TEST),
              GUI_SORT_SECOND | GUI_KEEP_VIEW_DEPTH);
    EXPECT_TRUE(first->m_flags & GUI_LIGHTING); // lighting is left alone
    group.MoveObjectToFront(second.get());
    EXPECT_EQ(group.m_instances.front(), second.get());
    group.RemoveObject(second.get());
    EXPECT_EQ(group.m_instances, (std::vector<ModelInstance*>{first.get()}));
}

// A scene's instances all go to one window: the list stays free of repeats and in order while it grows
// long and shrinks again.
TEST_F(GUIDrawGroupTest, LongInstanceListsKeepOneOfEachInOrder) {
    GUIDrawGroup group("scene");
    std::vector<std::unique_ptr<ModelInstance>> owned;
    std::vector<ModelInstance*> expected;
    for (int i = 0; i < 100; ++i) {
        owned.push_back(Instance());
        expected.push_back(owned.back().get());
        group.AddObject(owned.back().get());
        group.AddObject(owned.front().get());
    }
    EXPECT_EQ(group.m_instances, expected);
    for (int i = 0; i < 95; ++i) {
        group.RemoveObject(expected[i]);
        group.RemoveObject(expected[i]);
    }
    for (const auto& instance : owned)
        group.AddObject(instance.get());
    expected.erase(expected.begin(), expected.begin() + 95);
    for (int i = 0; i < 95; ++i)
        expected.push_back(owned[i].get());
    EXPECT_EQ(group.m_instances, expected);
}

TEST_F(GUIDrawGroupTest, GroupsMoveWithinTheirParentAndForgetItWhenLetGo) {
    auto* parent = new GUIDrawGroup("p");
    GUIDrawGroup a("a"), b("b"), c("c");
    for (GUIDrawGroup* g : {&a, &b, &c})
        g->SetParentGroup(parent);
    c.MoveToFront();
    EXPECT_EQ(parent->m_children, (std::vector<GUIDrawGroup*>{&c, &a, &b}));
    c.MoveToBack();
    EXPECT_EQ(parent->m_children, (std::vector<GUIDrawGroup*>{&a, &b, &c}));
    parent->RemoveChildGroup(&b);
    EXPECT_EQ(b.m_parent, nullptr);
    // A parent destroyed first lets its children go, so they never reach back into it.
    delete parent;
    EXPECT_EQ(a.m_parent, nullptr);
    EXPECT_EQ(c.m_parent, nullptr);
}

} // namespace
