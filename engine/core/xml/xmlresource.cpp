/*
 * Reads a resource's source into memory and moves that buffer into the document's parser while a
 * capture collects the messages; when the parse fails, the first message goes to the log.
 */
#include "engine/core/xml/xmlresource.h"

#include "engine/core/files/memorystream.h"
#include "engine/core/log/logger.h"
#include "engine/core/xml/xml.h"

#include <utility>

cXmlResource::cXmlResource(const std::string& name, const cResourceSource& source)
    : cTypedResource(name, source), m_document("default") {}

bool cXmlResource::Load() {
    cMemoryStream text;
    if (!m_source.ReadAll(text))
        return false;
    std::string messages;
    bool parsed = false;
    {
        // The inner block ends the capture before a failure is logged.
        cXmlMessageCapture capture(messages, true);
        parsed = m_document.Parse(std::move(text));
    }
    if (!parsed)
        LogXmlParseError("XML document", m_name, m_source.m_path, messages);
    return true;
}

void LogXmlParseError(const char* what, const std::string& name, const std::string& path, const std::string& messages) {
    // Without a newline, find gives npos and substr keeps the whole text.
    const std::string first = messages.substr(0, messages.find('\n'));
    QV_LOG_ERROR("%s \"%s\" (%s) does not parse: %s", what, name.c_str(), path.empty() ? "a pack entry" : path.c_str(),
                 first.empty() ? "no element" : first.c_str());
}
