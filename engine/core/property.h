// Named properties read and written as text: the property core shared by the configuration store and
// every GUI window. A property holds a value object (a plain text or a binder over a variable of its
// owner) and a cached text that is refreshed from the value only when a reader asks for it.
#pragma once

#include "engine/core/sharedptr.h"

#include <map>
#include <string>

// The value behind a property.
class cPropertyValue {
public:
    virtual ~cPropertyValue() = default;
    // Takes a value from text.
    virtual void SetText(const std::string& text) = 0;
    // Writes the value as text.
    virtual void GetText(std::string& text) = 0;
};

using cPropertyValuePtr = cSharedPtr<cPropertyValue>;

class cProperty {
public:
    // Gives the property a plain text value when it has none, then hands the text to its value. The
    // cached text is not changed.
    void SetText(const std::string& text);
    // Installs a new value and carries the state over: when there was a value, its text goes to the
    // new one; otherwise the new value receives nothing (a bound variable keeps its own value).
    void Bind(const cPropertyValuePtr& value);
    // Refreshes the cached text from the value (when there is one) and returns it.
    const std::string& GetText();

    cPropertyValuePtr m_value;
    std::string m_text;
};

// Names compare byte by byte; operator[] creates an empty property for a missing name.
using cPropertyMap = std::map<std::string, cProperty>;

// A plain text.
class cTextValue : public cPropertyValue {
public:
    cTextValue() = default;
    explicit cTextValue(std::string text) : m_text(std::move(text)) {}
    void SetText(const std::string& text) override { m_text = text; }
    void GetText(std::string& text) override { text = m_text; }

    std::string m_text;
};

// An int variable of the owner: atoi in (a number outside the int range changes nothing), "%i" out.
class cIntValue : public cPropertyValue {
public:
    explicit cIntValue(int* variable) : m_variable(variable) {}
    void SetText(const std::string& text) override;
    void GetText(std::string& text) override;

    int* m_variable;
};

// A bool variable of the owner: true only from "1" or "true"; written "true" or "false".
class cBoolValue : public cPropertyValue {
public:
    explicit cBoolValue(bool* variable) : m_variable(variable) {}
    void SetText(const std::string& text) override;
    void GetText(std::string& text) override;

    bool* m_variable;
};

// A float variable of the owner: atof in (NaN, infinities and numbers beyond the float range change
// nothing), "%f" out.
class cFloatValue : public cPropertyValue {
public:
    explicit cFloatValue(float* variable) : m_variable(variable) {}
    void SetText(const std::string& text) override;
    void GetText(std::string& text) override;

    float* m_variable;
};

// Bind a variable of the owner to map[name] (created when absent). The owner outlives the binding.
void BindIntProperty(cPropertyMap& map, const std::string& name, int* variable);
void BindBoolProperty(cPropertyMap& map, const std::string& name, bool* variable);
void BindFloatProperty(cPropertyMap& map, const std::string& name, float* variable);
