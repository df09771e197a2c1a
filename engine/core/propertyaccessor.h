// Property values that reach the owner through a getter and a setter instead of a variable, the
// orientation value, and the text forms of vectors, colours and matrices.
//
// A getter or setter is a delegate invoked with the address of a value of the accessor's type
// (bool, int, float, std::string, std::u16string, char16_t, cVector2, cVector3, cColor, cMatrix4): the
// getter fills it, the setter applies it. Either may be empty. The value lives only in the owner.
//   RegisterColorProperty(cDelegatePtr(new cMethodDelegate<cWidget>(this, &cWidget::GetColorValue)),
//                         cDelegatePtr(new cMethodDelegate<cWidget>(this, &cWidget::SetColorValue)),
//                         m_properties, "color");
// Numbers that a text does not give are 0. An accessor without a getter reads as the value it was last
// set to (0, false, or identity for a matrix, before any set), so that registering a name again hands the
// new binder a defined value; the string accessor leaves the text as it was and the wide-string accessor
// reads as an empty text.
#pragma once

#include "engine/core/delegate.h"
#include "engine/core/maths/color.h"
#include "engine/core/maths/matrix4.h"
#include "engine/core/maths/vector2.h"
#include "engine/core/maths/vector3.h"
#include "engine/core/property.h"

#include <string>

// Slider orientations.
enum : int { GUI_ORIENTATION_HORIZONTAL = 0, GUI_ORIENTATION_VERTICAL = 1 };

class cAccessorValue : public cPropertyValue {
public:
    cAccessorValue(const cDelegatePtr& getter, const cDelegatePtr& setter) : m_getter(getter), m_setter(setter) {}

    cDelegatePtr m_getter;
    cDelegatePtr m_setter;

protected:
    // Invoke the delegate with the value's address; false when the delegate is empty.
    template <class T> bool Get(T& value) const { return Call(m_getter, &value); }
    template <class T> bool Set(T& value) const { return Call(m_setter, &value); }

private:
    static bool Call(const cDelegatePtr& delegate, void* value) {
        if (!delegate)
            return false;
        delegate->Invoke(reinterpret_cast<uintptr_t>(value));
        return true;
    }
};

// An accessor of a number-like type: without a getter it reports the value it was last set to.
template <class T> class cTypedAccessor : public cAccessorValue {
public:
    using cAccessorValue::cAccessorValue;

protected:
    // The getter's value, or the last value set when there is no getter.
    T Fetch() {
        T value = m_last_set;
        Get(value);
        return value;
    }
    void Apply(T value) {
        m_last_set = value;
        Set(value);
    }

    T m_last_set{};
};

// StringToBool in, "true" or "false" out.
class cBoolAccessor : public cTypedAccessor<bool> {
public:
    using cTypedAccessor::cTypedAccessor;
    void SetText(const std::string& text) override;
    void GetText(std::string& text) override;
};

// atoi in, "%i" out.
class cIntAccessor : public cTypedAccessor<int> {
public:
    using cTypedAccessor::cTypedAccessor;
    void SetText(const std::string& text) override;
    void GetText(std::string& text) override;
};

// atof in, "%f" out.
class cFloatAccessor : public cTypedAccessor<float> {
public:
    using cTypedAccessor::cTypedAccessor;
    void SetText(const std::string& text) override;
    void GetText(std::string& text) override;
};

// The text unchanged both ways.
class cStringAccessor : public cAccessorValue {
public:
    using cAccessorValue::cAccessorValue;
    void SetText(const std::string& text) override;
    void GetText(std::string& text) override;
};

// Utf8ToWide in (backslash-n becomes a newline), UTF-8 out.
class cWideStringAccessor : public cAccessorValue {
public:
    using cAccessorValue::cAccessorValue;
    void SetText(const std::string& text) override;
    void GetText(std::string& text) override;
};

// The first UTF-16 unit of the text (0 for an empty text) in, UTF-8 of that character out.
class cWideCharAccessor : public cTypedAccessor<char16_t> {
public:
    using cTypedAccessor::cTypedAccessor;
    void SetText(const std::string& text) override;
    void GetText(std::string& text) override;
};

// "%f %f".
class cVector2Accessor : public cTypedAccessor<cVector2> {
public:
    using cTypedAccessor::cTypedAccessor;
    void SetText(const std::string& text) override;
    void GetText(std::string& text) override;
};

// "%f %f %f".
class cVector3Accessor : public cTypedAccessor<cVector3> {
public:
    using cTypedAccessor::cTypedAccessor;
    void SetText(const std::string& text) override;
    void GetText(std::string& text) override;
};

// "%f %f %f %f": r g b a.
class cColorAccessor : public cTypedAccessor<cColor> {
public:
    using cTypedAccessor::cTypedAccessor;
    void SetText(const std::string& text) override;
    void GetText(std::string& text) override;
};

// ParseMatrix in, FormatMatrix out.
class cMatrixAccessor : public cTypedAccessor<cMatrix4> {
public:
    using cTypedAccessor::cTypedAccessor;
    void SetText(const std::string& text) override;
    void GetText(std::string& text) override;
};

// An int variable of the owner: 0 only for exactly "GUI_ORIENTATION_HORIZONTAL", otherwise 1; reads as
// "GUI_ORIENTATION_VERTICAL" when the variable is not 0.
class cOrientationValue : public cPropertyValue {
public:
    explicit cOrientationValue(int* variable) : m_variable(variable) {}
    void SetText(const std::string& text) override;
    void GetText(std::string& text) override;

    int* m_variable;
};

// Make the accessor over the two delegates (either may be empty) and bind it to map[name], created when
// absent. The previous value's text is handed to the new one.
void RegisterBoolProperty(const cDelegatePtr& getter, const cDelegatePtr& setter, cPropertyMap& map,
                          const std::string& name);
void RegisterIntProperty(const cDelegatePtr& getter, const cDelegatePtr& setter, cPropertyMap& map,
                         const std::string& name);
void RegisterFloatProperty(const cDelegatePtr& getter, const cDelegatePtr& setter, cPropertyMap& map,
                           const std::string& name);
void RegisterStringProperty(const cDelegatePtr& getter, const cDelegatePtr& setter, cPropertyMap& map,
                            const std::string& name);
void RegisterWideStringProperty(const cDelegatePtr& getter, const cDelegatePtr& setter, cPropertyMap& map,
                                const std::string& name);
void RegisterWideCharProperty(const cDelegatePtr& getter, const cDelegatePtr& setter, cPropertyMap& map,
                              const std::string& name);
void RegisterVec2Property(const cDelegatePtr& getter, const cDelegatePtr& setter, cPropertyMap& map,
                          const std::string& name);
void RegisterVec3Property(const cDelegatePtr& getter, const cDelegatePtr& setter, cPropertyMap& map,
                          const std::string& name);
void RegisterColorProperty(const cDelegatePtr& getter, const cDelegatePtr& setter, cPropertyMap& map,
                           const std::string& name);
void RegisterMatrixProperty(const cDelegatePtr& getter, const cDelegatePtr& setter, cPropertyMap& map,
                            const std::string& name);
void BindOrientationProperty(cPropertyMap& map, const std::string& name, int* variable);

// Through FormatString (at most 199 characters).
std::string FormatVector2(const cVector2& value);
std::string FormatVector3(const cVector3& value);
std::string FormatColor(const cColor& value);
// The first three elements of each row, rows in order: 12 numbers "%f" separated by single blanks.
std::string FormatMatrix(const cMatrix4& value);
// Reads the 12 numbers of FormatMatrix; the fourth column becomes (0, 0, 0, 1) and elements the text
// does not give are 0. fields_read gets the count of numbers read.
cMatrix4 ParseMatrix(const std::string& text, int* fields_read = nullptr);

// Removes the characters up to code 32 from both ends.
void TrimWideString(std::u16string& text);
