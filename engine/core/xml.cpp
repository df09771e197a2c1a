#include "engine/core/xml.h"

#include "engine/core/stream.h"
#include "engine/core/xmlnode.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

enum class State { Outside, Opened, InTag, Closing };

// Appends node after tail (the last node of the list starting at head, or null), in constant time.
void AppendAfter(cXmlNode* node, cXmlNode* parent, cXmlNode*& head, cXmlNode*& tail) {
    node->m_parent = parent;
    node->m_next = nullptr;
    node->m_previous = tail;
    if (tail)
        tail->m_next = node;
    else
        head = node;
    tail = node;
}

bool IsAllWhitespace(const std::string& text) {
    for (char c : text)
        if (!Xml::IsWhitespace(c))
            return false;
    return true;
}

} // namespace

void XmlPrintf(const char* format, ...) {
    char buffer[4096];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    std::fputs(buffer, stdout);
    std::fflush(stdout);
}

Xml::Xml(cStream& stream) : m_stream(stream) {
    m_token.reserve(1000);
}

bool Xml::IsWhitespace(char c) {
    return c == 0 || c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

bool Xml::IsDelimiter(char c) {
    return c == '\t' || c == ' ' || c == '"' || c == '/' || c == '<' || c == '=' || c == '>';
}

bool Xml::AtEnd() {
    return m_stream.IsEnd();
}

bool Xml::Next() {
    char c;
    if (AtEnd() || m_stream.Read(&c, 1) != 1)
        return false;
    m_current = c;
    return true;
}

void Xml::SkipWhitespace() {
    while (IsWhitespace(m_current) && Next()) {
    }
}

bool Xml::ReadToken() {
    SkipWhitespace();
    m_token.clear();
    if (IsDelimiter(m_current)) {
        m_token = m_current;
        Next();
    } else {
        // The byte that arrives with the end of the stream is not part of the token.
        for (;;) {
            m_token += m_current;
            if (!Next() || AtEnd() || IsDelimiter(m_current))
                break;
        }
    }
    return !AtEnd();
}

std::string Xml::ReadQuoted() {
    SkipWhitespace();
    std::string value;
    bool open = true;
    while (m_current != '"' && (open = Next())) {
    }
    while (open && Next() && m_current != '"')
        value += m_current;
    m_current = 0;
    return value;
}

std::string Xml::ReadText() {
    SkipWhitespace();
    std::string text;
    while (m_current != '<') {
        text += m_current;
        if (!Next() || AtEnd())
            break;
    }
    return Trim(text);
}

std::string Xml::Trim(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32)
        --end;
    return text.substr(begin, end - begin);
}

cXmlNode* Xml::Parse() {
    std::unique_ptr<cXmlNode> result(new cXmlNode());
    cXmlNode* current = nullptr;
    bool started = false; // an element has been opened
    // The last child of every open element and the last attribute of the current one, for appending.
    std::vector<cXmlNode*> last_child{nullptr};
    cXmlNode* last_attribute = nullptr;
    // The tails of the result's lists, kept while it is closed: a further top-level element appends there
    // without walking the lists again.
    cXmlNode* root_last_child = nullptr;
    cXmlNode* root_last_attribute = nullptr;
    State state = State::Outside;
    int steps = 0;

    auto fail = [&]() -> cXmlNode* { return nullptr; };
    // Skips tokens up to target; false when the stream ends first.
    auto skip_to = [&](const char* target) {
        while (m_token != target)
            if (!ReadToken() && m_token != target)
                return false;
        return true;
    };
    auto close_current = [&]() {
        if (!current->m_parent)
            root_last_child = last_child.back();
        current = current->m_parent;
        last_child.pop_back();
        last_attribute = nullptr;
    };

    for (;; ++steps) {
        if (!ReadToken()) {
            // The stream has ended. A complete document stops with its top element closed, or inside
            // the closing tag or the "/>" of the top element, whose last byte arrives with the end.
            const bool top = current && !current->m_parent;
            const bool complete = (started && !current) ||
                                  (top && state == State::Closing && m_token == current->m_name) ||
                                  (top && state == State::InTag && m_token == "/" && m_current == '>') ||
                                  (!started && steps == 0 && IsAllWhitespace(m_token));
            if (!complete) {
                XmlPrintf("XmlError::Unexpected end of document%s%s\n", current ? " in node " : "",
                          current ? current->m_name.c_str() : "");
                return fail();
            }
            return result.release();
        }
        switch (state) {
        case State::Outside:
            if (m_token == "<") {
                state = State::Opened;
            } else if (m_token.compare(0, 3, "\xEF\xBB\xBF") != 0) {
                XmlPrintf("XmlError::Open tag waiting, but found :%s\n", m_token.c_str());
                return fail();
            }
            break;
        case State::Opened:
            if (m_token == "/") {
                state = State::Closing;
            } else if (m_token == "?xml") {
                if (!skip_to(">")) {
                    XmlPrintf("XmlError::Unexpected end of document in declaration\n");
                    return fail();
                }
                state = State::Outside;
            } else if (m_token == "!--") {
                if (!skip_to("--") || !skip_to(">")) {
                    XmlPrintf("XmlError::Unexpected end of document in comment\n");
                    return fail();
                }
                state = State::Outside;
            } else {
                if (!current) {
                    result->m_name = m_token;
                    current = result.get();
                    // A further top-level element continues the first: append after its last child.
                    last_child.assign(1, root_last_child);
                    last_attribute = root_last_attribute;
                } else {
                    cXmlNode* node = new cXmlNode(m_token);
                    AppendAfter(node, current, current->m_first_child, last_child.back());
                    current = node;
                    last_child.push_back(nullptr);
                    last_attribute = nullptr;
                }
                started = true;
                state = State::InTag;
            }
            break;
        case State::InTag:
            if (m_token == "/") {
                ReadToken();
                if (m_token != ">") {
                    XmlPrintf("Xml::Missed close branch in node %s\n", current->m_name.c_str());
                    return fail();
                }
                close_current();
                state = State::Outside;
            } else if (m_token == ">") {
                current->m_value = ReadText();
                state = State::Outside;
            } else {
                cXmlNode* attribute = new cXmlNode(m_token);
                AppendAfter(attribute, current, current->m_first_attribute, last_attribute);
                if (current == result.get())
                    root_last_attribute = attribute;
                ReadToken();
                if (m_token != "=") {
                    XmlPrintf("Xml::Expected '=' but found %s\n", m_token.c_str());
                    return fail();
                }
                attribute->m_value = ReadQuoted();
            }
            break;
        case State::Closing:
            if (!current) {
                XmlPrintf("Xml::Close tag %s without an open element\n", m_token.c_str());
                return fail();
            }
            if (m_token != current->m_name) {
                XmlPrintf("Xml::Close tag mismatch: expected %s but found %s\n", current->m_name.c_str(),
                          m_token.c_str());
                return fail();
            }
            if (!skip_to(">")) {
                XmlPrintf("XmlError::Unexpected end of document in node %s\n", current->m_name.c_str());
                return fail();
            }
            close_current();
            state = State::Outside;
            break;
        }
    }
}
