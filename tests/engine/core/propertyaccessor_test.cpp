/*
 * Checks properties whose values are reached through getter and setter delegates instead of a
 * variable's address. SetText parses the text into a typed value and passes its address to the
 * setter; GetText asks the getter for a value and formats it. Either delegate may be empty:
 * without a setter, text changes nothing, and without a getter, a value last set, or the stored
 * text for a plain string, answers reads. Registering a name that already has a value hands that
 * value on as the new owner's start.
 */
#include "engine/core/propertyaccessor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An owner whose values are reached through getters and setters, counting the setter calls.
struct Owner {
    cColor color;
    cMatrix4 matrix;
    cVector2 uv;
    cVector3 size;
    std::string model = "box";
    std::u16string name;
    char16_t key = 0;
    int sets = 0;

    // The integer carries the address of a value: a getter writes through it and a setter reads
    // from it. The casts check nothing, so each method's type has to match the register function
    // it is passed to.
    void GetColor(uintptr_t p) { *reinterpret_cast<cColor*>(p) = color; }
    void SetColor(uintptr_t p) { color = *reinterpret_cast<cColor*>(p), ++sets; }
    void GetMatrix(uintptr_t p) { *reinterpret_cast<cMatrix4*>(p) = matrix; }
    void SetMatrix(uintptr_t p) { matrix = *reinterpret_cast<cMatrix4*>(p), ++sets; }
    void SetUv(uintptr_t p) { uv = *reinterpret_cast<cVector2*>(p), ++sets; }
    void SetSize(uintptr_t p) { size = *reinterpret_cast<cVector3*>(p), ++sets; }
    void GetModel(uintptr_t p) { *reinterpret_cast<std::string*>(p) = model; }
    void SetModel(uintptr_t p) { model = *reinterpret_cast<std::string*>(p), ++sets; }
    void GetName(uintptr_t p) { *reinterpret_cast<std::u16string*>(p) = name; }
    void SetName(uintptr_t p) { name = *reinterpret_cast<std::u16string*>(p), ++sets; }
    void GetKey(uintptr_t p) { *reinterpret_cast<char16_t*>(p) = key; }
    void SetKey(uintptr_t p) { key = *reinterpret_cast<char16_t*>(p), ++sets; }

    // The delegate is given this, so in the tests the owner is declared before the map and is
    // destroyed after it.
    cDelegatePtr Method(void (Owner::*method)(uintptr_t)) {
        return cDelegatePtr(new cMethodDelegate<Owner>(this, method));
    }
};

TEST(Accessors, ColorTextReachesSetter) {
    Owner owner;
    cPropertyMap map;
    RegisterColorProperty(owner.Method(&Owner::GetColor), owner.Method(&Owner::SetColor), map, "color");
    map["color"].SetText("1 0.5 0 1");
    EXPECT_EQ(owner.color, cColor(1, 0.5f, 0, 1));
    // The owner is changed directly, so the right text can come only from calling the getter
    // again, not from the text set before.
    owner.color = cColor(0.25f, 1, 1, 0);
    EXPECT_EQ(map["color"].GetText(), "0.250000 1.000000 1.000000 0.000000");
}

TEST(Accessors, MatrixTextGivesRowsAndFourthColumn) {
    Owner owner;
    cPropertyMap map;
    RegisterMatrixProperty(owner.Method(&Owner::GetMatrix), owner.Method(&Owner::SetMatrix), map, "matrix");
    owner.matrix.At(0, 3) = 7.0f; // replaced by the fourth column of the parsed matrix
    // The twelve numbers are four rows of three: 100 50 0 is the translation row. The missing
    // fourth column is filled with 0, 0, 0, 1, which wipes out the 7.
    map["matrix"].SetText("2 0 0 0 2 0 0 0 1 100 50 0");
    cMatrix4 expected = cMatrix4::Scaling(cVector3(2, 2, 1));
    expected.At(3, 0) = 100.0f;
    expected.At(3, 1) = 50.0f;
    EXPECT_EQ(owner.matrix, expected);
    EXPECT_EQ(map["matrix"].GetText(), "2.000000 0.000000 0.000000 0.000000 2.000000 0.000000 0.000000 0.000000 "
                                       "1.000000 100.000000 50.000000 0.000000");
}

TEST(Accessors, ParseMatrixCountsFieldsAndZeroesTheRest) {
    // The start value is one the parser should not leave behind, which proves the count is written
    // even when it is 0.
    int read = -1;
    // Reading ends at "x", so the 6 is lost. 1 2 3 fill the first row and 4 starts the second;
    // elements not read become 0, not identity values, so At(1, 1) is 0.
    const cMatrix4 m = ParseMatrix("1 2 3 4 x 6", &read);
    EXPECT_EQ(read, 4);
    EXPECT_EQ(m.At(0, 0), 1.0f);
    EXPECT_EQ(m.At(1, 0), 4.0f);
    EXPECT_EQ(m.At(1, 1), 0.0f);
    EXPECT_EQ(m.At(2, 2), 0.0f);
    EXPECT_EQ(m.At(3, 3), 1.0f);
    ParseMatrix("", &read);
    EXPECT_EQ(read, 0);
}

TEST(Accessors, VectorsScanUntilFirstNonNumber) {
    Owner owner;
    cPropertyMap map;
    RegisterVec2Property({}, owner.Method(&Owner::SetUv), map, "uv");
    RegisterVec3Property({}, owner.Method(&Owner::SetSize), map, "size");
    map["uv"].SetText("0.5 0.25");
    EXPECT_EQ(owner.uv, cVector2(0.5f, 0.25f));
    // A missing number counts as 0 and does not keep the old component.
    map["size"].SetText("100 50");
    EXPECT_EQ(owner.size, cVector3(100, 50, 0));
    // Only blanks separate numbers; the comma ends the scan after the 1.
    map["size"].SetText("1,2,3");
    EXPECT_EQ(owner.size, cVector3(1, 0, 0));
    EXPECT_EQ(FormatVector2(cVector2(1, -2)), "1.000000 -2.000000");
    EXPECT_EQ(FormatVector3(cVector3(1, 2, 3)), "1.000000 2.000000 3.000000");
}

TEST(Accessors, WithoutGetterReadsLastValueSetAndStringKeepsText) {
    Owner owner;
    cPropertyMap map;
    RegisterVec2Property({}, owner.Method(&Owner::SetUv), map, "uv");
    RegisterStringProperty({}, owner.Method(&Owner::SetModel), map, "shader");
    RegisterWideStringProperty({}, owner.Method(&Owner::SetName), map, "text");
    // Before the first set the remembered vector is zero, so a read gives valid text and not an
    // empty one.
    EXPECT_EQ(map["uv"].GetText(), "0.000000 0.000000");
    map["uv"].SetText("1 2");
    EXPECT_EQ(map["uv"].GetText(), "1.000000 2.000000");
    // The two string kinds differ without a getter: the plain one leaves m_text standing, while
    // the wide one rebuilds it from its own value, still empty here, and so loses "dropped".
    map["shader"].m_text = "kept";
    EXPECT_EQ(map["shader"].GetText(), "kept");
    map["text"].m_text = "dropped";
    EXPECT_EQ(map["text"].GetText(), "");
}

// Registering a setter-only name again hands the new binder the value last set, not an empty text that
// would read as false or 0.
TEST(Accessors, SetterOnlyValuesCarryOverWhenRegisteredAgain) {
    struct Flags {
        bool visible = true;
        int count = 0;
        cMatrix4 matrix;
        void SetVisible(uintptr_t p) { visible = *reinterpret_cast<bool*>(p); }
        void SetCount(uintptr_t p) { count = *reinterpret_cast<int*>(p); }
        void SetMatrix(uintptr_t p) { matrix = *reinterpret_cast<cMatrix4*>(p); }
        cDelegatePtr Method(void (Flags::*method)(uintptr_t)) {
            return cDelegatePtr(new cMethodDelegate<Flags>(this, method));
        }
    } first, second;
    cPropertyMap map;
    RegisterBoolProperty({}, first.Method(&Flags::SetVisible), map, "visible");
    RegisterIntProperty({}, first.Method(&Flags::SetCount), map, "count");
    RegisterMatrixProperty({}, first.Method(&Flags::SetMatrix), map, "matrix");
    map["visible"].SetText("true");
    map["count"].SetText("7");
    // The default is true, so it is cleared first; a true afterwards can only have come from the
    // first registration.
    second.visible = false;
    RegisterBoolProperty({}, second.Method(&Flags::SetVisible), map, "visible");
    RegisterIntProperty({}, second.Method(&Flags::SetCount), map, "count");
    // A mark that must vanish: the matrix was never set through the map, so the remembered
    // identity is handed over and overwrites it.
    second.matrix.At(3, 0) = 5.0f;
    RegisterMatrixProperty({}, second.Method(&Flags::SetMatrix), map, "matrix");
    EXPECT_TRUE(second.visible);
    EXPECT_EQ(second.count, 7);
    EXPECT_EQ(second.matrix, IDENTITY_MATRIX); // never set: identity
}

TEST(Accessors, WithoutSetterChangesNothing) {
    Owner owner;
    cPropertyMap map;
    RegisterStringProperty(owner.Method(&Owner::GetModel), {}, map, "model");
    // The text is swallowed without an error, and reading still goes through the getter to "box".
    map["model"].SetText("sphere");
    EXPECT_EQ(owner.model, "box");
    EXPECT_EQ(map["model"].GetText(), "box");
}

TEST(Accessors, TextSetBeforeRegistrationCarriesOver) {
    Owner owner;
    cPropertyMap map;
    map["model"].SetText("gui\\button");
    RegisterStringProperty(owner.Method(&Owner::GetModel), owner.Method(&Owner::SetModel), map, "model");
    EXPECT_EQ(owner.model, "gui\\button");
    // One call exactly: registration passes the waiting text on once, and setters with side
    // effects do not run twice.
    EXPECT_EQ(owner.sets, 1);
}

TEST(Accessors, RegisteringAgainStartsFromPreviousText) {
    Owner owner;
    Owner other;
    cPropertyMap map;
    RegisterColorProperty(owner.Method(&Owner::GetColor), owner.Method(&Owner::SetColor), map, "color");
    owner.color = cColor(1, 0, 0, 1);
    // The old getter is called at this moment to obtain the start text, so the previous owner must
    // still be alive. The new entry has no getter of its own.
    RegisterColorProperty({}, other.Method(&Owner::SetColor), map, "color");
    EXPECT_EQ(other.color, cColor(1, 0, 0, 1));
}

TEST(Accessors, WideTextAndCharacter) {
    Owner owner;
    cPropertyMap map;
    RegisterWideStringProperty(owner.Method(&Owner::GetName), owner.Method(&Owner::SetName), map, "text");
    RegisterWideCharProperty(owner.Method(&Owner::GetKey), owner.Method(&Owner::SetKey), map, "char");
    // The text holds a backslash and an n as two characters, which become one line break. Reading
    // back does not restore the escape, so text with line breaks comes back in another form than
    // it was written.
    map["text"].SetText("line\\nnext \xc3\xa9");
    EXPECT_EQ(owner.name, u"line\nnext \u00e9");
    EXPECT_EQ(map["text"].GetText(), "line\nnext \xc3\xa9");
    // The first three bytes are one character in UTF-8. It alone is kept and the "!" is dropped.
    map["char"].SetText("\xe2\x82\xac!");
    EXPECT_EQ(owner.key, u'\u20ac');
    EXPECT_EQ(map["char"].GetText(), "\xe2\x82\xac");
    // Empty text clears the key to the zero character instead of keeping the old one.
    map["char"].SetText("");
    EXPECT_EQ(owner.key, u'\0');
}

TEST(Accessors, BoolIntFloatThroughDelegates) {
    struct Values {
        bool b = false;
        int i = 0;
        float f = 0.0f;
        void SetB(uintptr_t p) { b = *reinterpret_cast<bool*>(p); }
        void GetB(uintptr_t p) { *reinterpret_cast<bool*>(p) = b; }
        void SetI(uintptr_t p) { i = *reinterpret_cast<int*>(p); }
        void GetI(uintptr_t p) { *reinterpret_cast<int*>(p) = i; }
        void SetF(uintptr_t p) { f = *reinterpret_cast<float*>(p); }
        void GetF(uintptr_t p) { *reinterpret_cast<float*>(p) = f; }
    } v;
    // Captures v by reference, so v has to outlive the delegates; it is declared before the map
    // for that reason.
    auto make = [&](void (Values::*m)(uintptr_t)) { return cDelegatePtr(new cMethodDelegate<Values>(&v, m)); };
    cPropertyMap map;
    RegisterBoolProperty(make(&Values::GetB), make(&Values::SetB), map, "visible");
    RegisterIntProperty(make(&Values::GetI), make(&Values::SetI), map, "count");
    RegisterFloatProperty(make(&Values::GetF), make(&Values::SetF), map, "speed");
    map["visible"].SetText("true");
    // Same tolerance as the directly bound variables: digits are read up to the first letter.
    map["count"].SetText("12abc");
    map["speed"].SetText("1.5");
    EXPECT_TRUE(v.b);
    EXPECT_EQ(v.i, 12);
    EXPECT_EQ(v.f, 1.5f);
    EXPECT_EQ(map["visible"].GetText(), "true");
    EXPECT_EQ(map["count"].GetText(), "12");
    EXPECT_EQ(map["speed"].GetText(), "1.500000");
    // The variable is true at this point, so the false result shows that the spelling was rejected
    // and the setter was still called.
    map["visible"].SetText("True");
    EXPECT_FALSE(v.b);
}

TEST(Orientation, OnlyExactHorizontalIsZero) {
    // Anything but the exact first name counts as vertical, even its lower-case form. The third
    // column is the text read back, which is one of the two full names whatever was set.
    const struct {
        const char* text;
        int value;
        const char* read_back;
    } cases[] = {
        {"GUI_ORIENTATION_HORIZONTAL", 0, "GUI_ORIENTATION_HORIZONTAL"},
        {"GUI_ORIENTATION_VERTICAL", 1, "GUI_ORIENTATION_VERTICAL"},
        {"gui_orientation_horizontal", 1, "GUI_ORIENTATION_VERTICAL"},
        {"", 1, "GUI_ORIENTATION_VERTICAL"},
    };
    for (const auto& c : cases) {
        // Neither valid value, so the row expecting 0 also proves that the variable was written.
        int orientation = -1;
        cPropertyMap map;
        BindOrientationProperty(map, "orientation", &orientation);
        map["orientation"].SetText(c.text);
        EXPECT_EQ(orientation, c.value) << c.text;
        EXPECT_EQ(map["orientation"].GetText(), c.read_back) << c.text;
    }
}

TEST(TrimWideString, RemovesControlAndBlankAtBothEnds) {
    // Blanks inside the text stay, and the no-break space U+00A0 is not treated as blank even at
    // the edge.
    const struct {
        std::u16string in;
        std::u16string out;
    } cases[] = {
        {u"  name\t", u"name"}, {u"\n a b \r", u"a b"},   {u"   ", u""}, {u"", u""},
        {u"x", u"x"},           {u"\u00a0x", u"\u00a0x"},
    };
    for (const auto& c : cases) {
        // Trimming works in place, so each row is copied first.
        std::u16string text = c.in;
        TrimWideString(text);
        EXPECT_EQ(text, c.out);
    }
}

} // namespace
