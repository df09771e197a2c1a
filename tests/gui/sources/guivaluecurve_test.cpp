/*
 * Checks a curve of position and value keys: linear between neighbouring keys, constant beyond the
 * first and last. ValueAt only computes a value, which is why the plain tests can use a curve
 * without an owner; Evaluate also applies the value as alpha to the owning window and its
 * children.
 */
#include "gui/include/guivaluecurve.h"

#include "gui_fixture.h"

#include <cmath>

namespace {

TEST(GUIValueCurve, InterpolatesBetweenKeysAndHoldsOutside) {
    GUIValueCurve curve(nullptr);
    curve.AddKey(0, 0);
    curve.AddKey(10, 1);
    curve.AddKey(20, 0.5f);
    // Worked example: 15 lies halfway between the keys at 10 and 20, so the value is 1 + 0.5 *
    // (0.5 - 1) = 0.75.
    const struct {
        float x, value;
    } table[] = {{-3, 0}, {0, 0}, {2.5f, 0.25f}, {5, 0.5f}, {10, 1}, {15, 0.75f}, {20, 0.5f}, {99, 0.5f}};
    for (const auto& row : table)
        EXPECT_FLOAT_EQ(curve.ValueAt(row.x), row.value) << "at " << row.x;
    // A NaN position falls through to the last value.
    EXPECT_FLOAT_EQ(curve.ValueAt(std::nanf("")), 0.5f);
}

TEST(GUIValueCurve, EqualPositionsKeepInsertionOrder) {
    GUIValueCurve curve(nullptr);
    curve.AddKey(5, 0.1f);
    curve.AddKey(2, 0.2f);
    // A key goes behind those with the same position, so adding order decides which side of the
    // step it forms.
    curve.AddKey(5, 0.3f);
    ASSERT_EQ(curve.m_keys.size(), 3u);
    EXPECT_EQ(curve.m_keys[0].value, 0.2f);
    EXPECT_EQ(curve.m_keys[1].value, 0.1f);
    EXPECT_EQ(curve.m_keys[2].value, 0.3f);
    // A step: up to 5 the first key of 5 is reached, after it the second holds.
    EXPECT_FLOAT_EQ(curve.ValueAt(5), 0.1f);
    EXPECT_FLOAT_EQ(curve.ValueAt(6), 0.3f);
}

TEST(GUIValueCurve, OneKeyIsConstantAndNoKeysGiveOne) {
    GUIValueCurve curve(nullptr);
    // Without keys the result is 1, which as an alpha means fully opaque.
    EXPECT_EQ(curve.ValueAt(3), 1.0f);
    curve.AddKey(50, 0.4f);
    EXPECT_FLOAT_EQ(curve.ValueAt(0), 0.4f);
    EXPECT_FLOAT_EQ(curve.ValueAt(100), 0.4f);
}

using GUIValueCurveTest = GUITest;

TEST_F(GUIValueCurveTest, EvaluateColoursTheOwnerAndItsChildren) {
    GUIWindow* window = Quad("window", user, 0, 0, 1, 1);
    GUIWindow* child = Quad("child", window, 0, 0, 1, 1);
    GUIValueCurve curve(window);
    curve.AddKey(0, 0);
    curve.AddKey(10, 1);
    EXPECT_FLOAT_EQ(curve.Evaluate(5), 0.5f);
    EXPECT_EQ(curve.m_color, cColor(1, 1, 1, 0.5f));
    EXPECT_EQ(window->m_visual.m_main->m_colour, cColor(1, 1, 1, 0.5f));
    EXPECT_EQ(child->m_visual.m_main->m_colour, cColor(1, 1, 1, 0.5f));
}

} // namespace
