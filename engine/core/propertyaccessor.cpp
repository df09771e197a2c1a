/*
 * Converts property texts to typed values and back for accessors whose value lives behind
 * delegates. On a write, SetText parses the text, and Apply remembers the value before handing its
 * address to the setter. On a read, GetText calls Fetch, which starts from the remembered value
 * and lets the getter overwrite it, then formats the result. The two string accessors have no such
 * memory and call Get and Set directly. Vectors, colours and matrices share one number scanner, so
 * short texts are handled alike.
 */
#include "engine/core/propertyaccessor.h"

#include "engine/core/stringutil.h"
#include "engine/core/textconv.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Reads up to count numbers separated by white space, stopping at the first text that is not one.
// Numbers not read stay as they are; returns how many were read.
int ScanFloats(const std::string& text, float* values, int count) {
    // strtof skips leading white space itself, so p may rest on the blank after a number. With "1
    // 2 x" and a count of 3, this stores 1 and 2, stops at "x" and returns 2.
    const char* p = text.c_str();
    int read = 0;
    while (read < count) {
        char* end = nullptr;
        const float value = std::strtof(p, &end);
        // strtof sets end to its starting point when nothing converts, which also ends the loop
        // when the text runs out.
        if (end == p)
            break;
        values[read++] = value;
        p = end;
    }
    return read;
}

template <class Accessor>
void Register(const cDelegatePtr& getter, const cDelegatePtr& setter, cPropertyMap& map, const std::string& name) {
    // When the entry already holds a value, Bind passes that value's text to the new accessor's
    // SetText, so the setter can run during registration. On a first registration neither delegate
    // is called.
    map[name].Bind(cPropertyValuePtr(new Accessor(getter, setter)));
}

} // namespace

void cBoolAccessor::SetText(const std::string& text) {
    Apply(StringToBool(text));
}

void cBoolAccessor::GetText(std::string& text) {
    text = BoolToString(Fetch());
}

void cIntAccessor::SetText(const std::string& text) {
    Apply(std::atoi(text.c_str()));
}

void cIntAccessor::GetText(std::string& text) {
    IntToText(Fetch(), text);
}

void cFloatAccessor::SetText(const std::string& text) {
    Apply(static_cast<float>(std::atof(text.c_str())));
}

void cFloatAccessor::GetText(std::string& text) {
    FloatToText(Fetch(), text);
}

void cStringAccessor::SetText(const std::string& text) {
    // The setter gets the address of a string it may modify, so it works on a copy and not on the
    // caller's text.
    std::string value = text;
    Set(value);
}

void cStringAccessor::GetText(std::string& text) {
    std::string value;
    // Without a getter the caller's text stays as it was; for cProperty::GetText that is its
    // cached text.
    if (Get(value))
        text = value;
}

void cWideStringAccessor::SetText(const std::string& text) {
    std::u16string value = Utf8ToWide(text);
    Set(value);
}

void cWideStringAccessor::GetText(std::string& text) {
    std::u16string value;
    // Unlike cStringAccessor, a missing getter clears the text here.
    text = Get(value) ? WideToUtf8(value) : std::string();
}

void cWideCharAccessor::SetText(const std::string& text) {
    const std::u16string wide = Utf8ToWide(text);
    // Units after the first are dropped, so "abc" applies 'a'. An empty text applies 0, which
    // GetText turns back into an empty text.
    Apply(wide.empty() ? u'\0' : wide[0]);
}

void cWideCharAccessor::GetText(std::string& text) {
    const char16_t value = Fetch();
    text = value ? WideToUtf8(std::u16string(1, value)) : std::string();
}

void cVector2Accessor::SetText(const std::string& text) {
    // Zeroed first because ScanFloats leaves unread slots alone: "5" applies (5, 0).
    float numbers[2] = {};
    ScanFloats(text, numbers, 2);
    Apply(cVector2(numbers[0], numbers[1]));
}

void cVector2Accessor::GetText(std::string& text) {
    text = FormatVector2(Fetch());
}

void cVector3Accessor::SetText(const std::string& text) {
    float numbers[3] = {};
    ScanFloats(text, numbers, 3);
    Apply(cVector3(numbers[0], numbers[1], numbers[2]));
}

void cVector3Accessor::GetText(std::string& text) {
    text = FormatVector3(Fetch());
}

void cColorAccessor::SetText(const std::string& text) {
    // The zero default covers alpha too, so "1 1 1" gives a colour with an alpha of 0.
    float numbers[4] = {};
    ScanFloats(text, numbers, 4);
    Apply(cColor(numbers[0], numbers[1], numbers[2], numbers[3]));
}

void cColorAccessor::GetText(std::string& text) {
    text = FormatColor(Fetch());
}

void cMatrixAccessor::SetText(const std::string& text) {
    // The count of numbers read is not asked for, so a short text still replaces the whole matrix.
    Apply(ParseMatrix(text));
}

void cMatrixAccessor::GetText(std::string& text) {
    text = FormatMatrix(Fetch());
}

// An empty text also selects vertical, so binding over an entry whose earlier value was an empty
// text sets the variable to 1.
void cOrientationValue::SetText(const std::string& text) {
    *m_variable = text == "GUI_ORIENTATION_HORIZONTAL" ? GUI_ORIENTATION_HORIZONTAL : GUI_ORIENTATION_VERTICAL;
}

void cOrientationValue::GetText(std::string& text) {
    // A variable holding 5 reads as vertical and becomes 1 once that text is set again.
    text = *m_variable ? "GUI_ORIENTATION_VERTICAL" : "GUI_ORIENTATION_HORIZONTAL";
}

// The delegates must take their argument as the address of a bool. Nothing checks this, since the
// address travels as an integer; the same holds for the other Register functions and their types.
void RegisterBoolProperty(const cDelegatePtr& getter, const cDelegatePtr& setter, cPropertyMap& map,
                          const std::string& name) {
    Register<cBoolAccessor>(getter, setter, map, name);
}

void RegisterIntProperty(const cDelegatePtr& getter, const cDelegatePtr& setter, cPropertyMap& map,
                         const std::string& name) {
    Register<cIntAccessor>(getter, setter, map, name);
}

void RegisterFloatProperty(const cDelegatePtr& getter, const cDelegatePtr& setter, cPropertyMap& map,
                           const std::string& name) {
    Register<cFloatAccessor>(getter, setter, map, name);
}

void RegisterStringProperty(const cDelegatePtr& getter, const cDelegatePtr& setter, cPropertyMap& map,
                            const std::string& name) {
    Register<cStringAccessor>(getter, setter, map, name);
}

void RegisterWideStringProperty(const cDelegatePtr& getter, const cDelegatePtr& setter, cPropertyMap& map,
                                const std::string& name) {
    Register<cWideStringAccessor>(getter, setter, map, name);
}

void RegisterWideCharProperty(const cDelegatePtr& getter, const cDelegatePtr& setter, cPropertyMap& map,
                              const std::string& name) {
    Register<cWideCharAccessor>(getter, setter, map, name);
}

void RegisterVec2Property(const cDelegatePtr& getter, const cDelegatePtr& setter, cPropertyMap& map,
                          const std::string& name) {
    Register<cVector2Accessor>(getter, setter, map, name);
}

void RegisterVec3Property(const cDelegatePtr& getter, const cDelegatePtr& setter, cPropertyMap& map,
                          const std::string& name) {
    Register<cVector3Accessor>(getter, setter, map, name);
}

void RegisterColorProperty(const cDelegatePtr& getter, const cDelegatePtr& setter, cPropertyMap& map,
                           const std::string& name) {
    Register<cColorAccessor>(getter, setter, map, name);
}

void RegisterMatrixProperty(const cDelegatePtr& getter, const cDelegatePtr& setter, cPropertyMap& map,
                            const std::string& name) {
    Register<cMatrixAccessor>(getter, setter, map, name);
}

void BindOrientationProperty(cPropertyMap& map, const std::string& name, int* variable) {
    // The binder writes straight into the variable, with no delegates between. An entry that had
    // no value leaves the variable unchanged.
    map[name].Bind(cPropertyValuePtr(new cOrientationValue(variable)));
}

std::string FormatVector2(const cVector2& value) {
    char buffer[FORMAT_STRING_SIZE];
    // "%f" keeps six decimals, so 0.1234567 reads back as 0.123457.
    FormatString(buffer, "%f %f", value.x, value.y);
    return buffer;
}

std::string FormatVector3(const cVector3& value) {
    char buffer[FORMAT_STRING_SIZE];
    FormatString(buffer, "%f %f %f", value.x, value.y, value.z);
    return buffer;
}

std::string FormatColor(const cColor& value) {
    char buffer[FORMAT_STRING_SIZE];
    FormatString(buffer, "%f %f %f %f", value.r, value.g, value.b, value.a);
    return buffer;
}

std::string FormatMatrix(const cMatrix4& value) {
    char buffer[FORMAT_STRING_SIZE];
    // The fourth column is left out because ParseMatrix rebuilds it; other values in that column
    // do not survive a round trip.
    FormatString(buffer, "%f %f %f %f %f %f %f %f %f %f %f %f", value.At(0, 0), value.At(0, 1), value.At(0, 2),
                 value.At(1, 0), value.At(1, 1), value.At(1, 2), value.At(2, 0), value.At(2, 1), value.At(2, 2),
                 value.At(3, 0), value.At(3, 1), value.At(3, 2));
    return buffer;
}

cMatrix4 ParseMatrix(const std::string& text, int* fields_read) {
    float numbers[12] = {};
    const int read = ScanFloats(text, numbers, 12);
    cMatrix4 matrix;
    for (int row = 0; row < 4; ++row) {
        // Element (2, 1) comes from numbers[7], the eighth number in the text.
        for (int column = 0; column < 3; ++column)
            matrix.At(row, column) = numbers[row * 3 + column];
        // Fixed whatever the text holds, so even an empty text gives 1 at (3, 3).
        matrix.At(row, 3) = row == 3 ? 1.0f : 0.0f;
    }
    if (fields_read)
        *fields_read = read;
    return matrix;
}

void TrimWideString(std::u16string& text) {
    std::size_t start = 0;
    // The test is on the code alone, so tabs and newlines go along with blanks, while a no-break
    // space (160) stays.
    while (start < text.size() && text[start] <= 32)
        ++start;
    std::size_t end = text.size();
    // Stopping at start matters for a text of blanks only: both ends then equal the size, and
    // substr yields an empty text.
    while (end > start && text[end - 1] <= 32)
        --end;
    text = text.substr(start, end - start);
}
