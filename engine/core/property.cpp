#include "engine/core/property.h"

#include "engine/core/stringutil.h"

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

void cIntValue::SetText(const std::string& text) {
    *m_variable = std::atoi(text.c_str());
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

void cFloatValue::SetText(const std::string& text) {
    *m_variable = static_cast<float>(std::atof(text.c_str()));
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
