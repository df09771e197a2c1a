#include "engine/core/property.h"

#include "engine/core/stringutil.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

void cProperty::SetText(const std::string& text) {
    if (!m_value)
        m_value.Reset(new cTextValue());
    m_value->SetText(text);
}

void cProperty::Bind(const cPropertyValuePtr& value) {
    if (!m_value) {
        m_value = value;
        return;
    }
    const std::string text = GetText();
    m_value = value;
    if (m_value)
        m_value->SetText(text);
}

const std::string& cProperty::GetText() {
    if (m_value)
        m_value->GetText(m_text);
    return m_text;
}

// atoi's reading (white space, sign, digits up to the first other character, 0 when none), but a number
// outside the int range leaves the variable as it was instead of being undefined.
void cIntValue::SetText(const std::string& text) {
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return;
    *m_variable = static_cast<int>(value);
}
void cIntValue::GetText(std::string& text) {
    IntToText(*m_variable, text);
}

void cBoolValue::SetText(const std::string& text) {
    *m_variable = StringToBool(text);
}
void cBoolValue::GetText(std::string& text) {
    text = BoolToString(*m_variable);
}

// atof's reading, but NaN, the infinities and numbers beyond the float range leave the variable as it
// was: every user of a float setting expects a finite value. A number too small for a float reads 0.
void cFloatValue::SetText(const std::string& text) {
    const double value = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX)
        return;
    *m_variable = static_cast<float>(value);
}
void cFloatValue::GetText(std::string& text) {
    FloatToText(*m_variable, text);
}

void BindIntProperty(cPropertyMap& map, const std::string& name, int* variable) {
    map[name].Bind(cPropertyValuePtr(new cIntValue(variable)));
}

void BindBoolProperty(cPropertyMap& map, const std::string& name, bool* variable) {
    map[name].Bind(cPropertyValuePtr(new cBoolValue(variable)));
}

void BindFloatProperty(cPropertyMap& map, const std::string& name, float* variable) {
    map[name].Bind(cPropertyValuePtr(new cFloatValue(variable)));
}
