#include "engine/core/xml.h"

#include "engine/core/memorystream.h"
#include "engine/core/xmlnode.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

enum class State { Outside, Opened, InTag, Closing };

enum : uint8_t { CLASS_WHITESPACE = 1, CLASS_DELIMITER = 2 };

struct CharClasses {
    uint8_t of[256] = {};
    constexpr CharClasses() {
        for (unsigned char c : {'\0', '\t', '\n', '\r', ' '})
            of[c] |= CLASS_WHITESPACE;
        for (unsigned char c : {'\t', ' ', '"', '/', '<', '=', '>'})
            of[c] |= CLASS_DELIMITER;
    }
};
constexpr CharClasses CLASSES;

// Every byte value once, so that a one-byte token is a view of its own byte.
struct ByteValues {
    char of[256] = {};
    constexpr ByteValues() {
        for (int i = 0; i < 256; ++i)
            of[i] = static_cast<char>(i);
    }
};
constexpr ByteValues BYTE_VALUES;

inline bool HasClass(char c, uint8_t mask) {
    return (CLASSES.of[static_cast<unsigned char>(c)] & mask) != 0;
}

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

// The first c in data[from, to), or null (also for an empty range of an empty input).
const void* Find(const char* data, uint32_t from, uint32_t to, char c) {
    return from < to ? std::memchr(data + from, c, to - from) : nullptr;
}

// A token the reader ends with when nothing but white space is left.
bool OnlyWhitespace(std::string_view token) {
    for (char c : token)
        if (!HasClass(c, CLASS_WHITESPACE))
            return false;
    return true;
}

void AssignTrimmed(const char* begin, const char* end, std::string& out) {
    while (begin < end && static_cast<unsigned char>(*begin) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(end[-1]) <= 32)
        --end;
    out.assign(begin, end);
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
    m_stream_start = stream.Tell();
    if (auto* memory = dynamic_cast<cMemoryStream*>(&stream)) {
        m_data = reinterpret_cast<const char*>(memory->GetData());
        m_size = memory->GetSize();
        m_position = m_stream_start;
        m_stream_start = 0;
    } else {
        const uint32_t size = stream.GetSize();
        m_copy.resize(size > m_stream_start ? size - m_stream_start : 0);
        m_copy.resize(m_copy.empty() ? 0 : stream.Read(m_copy.data(), static_cast<uint32_t>(m_copy.size())));
        m_data = m_copy.data();
        m_size = static_cast<uint32_t>(m_copy.size());
    }
}

const std::string& Xml::GetToken() const {
    m_token = std::string(m_view);
    return m_token;
}

bool Xml::IsWhitespace(char c) {
    return HasClass(c, CLASS_WHITESPACE);
}

bool Xml::IsDelimiter(char c) {
    return HasClass(c, CLASS_DELIMITER);
}

bool Xml::Next() {
    if (AtEnd())
        return false;
    m_current = m_data[m_position++];
    return true;
}

void Xml::SyncStream() {
    m_stream.Seek(static_cast<int32_t>(m_stream_start + m_position), SEEK_ORIGIN_BEGIN);
}

inline __attribute__((always_inline)) void Xml::SkipInline() {
    if (!HasClass(m_current, CLASS_WHITESPACE))
        return;
    uint32_t position = m_position;
    while (position < m_size && HasClass(m_data[position], CLASS_WHITESPACE))
        ++position;
    // The current character becomes the first byte that is not white space, or the last byte read.
    if (position < m_size)
        ++position;
    if (position > m_position)
        m_current = m_data[position - 1];
    m_position = position;
}

std::string_view Xml::TakeSpan(uint32_t end, std::string& storage) const {
    // The current character is normally the byte before the position; then the piece is contiguous.
    if (m_position > 0 && m_data[m_position - 1] == m_current)
        return std::string_view(m_data + m_position - 1, end - (m_position - 1));
    storage.assign(1, m_current);
    storage.append(m_data + m_position, m_data + end);
    return storage;
}

inline __attribute__((always_inline)) bool Xml::ReadTokenInline() {
    SkipInline();
    if (HasClass(m_current, CLASS_DELIMITER)) {
        m_view = std::string_view(&BYTE_VALUES.of[static_cast<unsigned char>(m_current)], 1);
        Next();
        return !AtEnd();
    }
    // Bytes are taken up to a delimiter; the byte that arrives with the end of the input is not part of
    // the token.
    const uint32_t position = m_position;
    if (position == m_size) {
        m_view = TakeSpan(position, m_storage);
        return false;
    }
    const char* data = m_data;
    const uint32_t last = m_size - 1;
    uint32_t end = position;
    while (end < last && !HasClass(data[end], CLASS_DELIMITER))
        ++end;
    if (position > 0 && data[position - 1] == m_current)
        m_view = std::string_view(data + position - 1, end - position + 1);
    else
        m_view = TakeSpan(end, m_storage);
    m_current = data[end];
    m_position = end + 1;
    return m_position != m_size;
}

void Xml::SkipWhitespace() {
    SkipInline();
}

bool Xml::ReadToken() {
    return ReadTokenInline();
}

void Xml::ReadQuotedInto(std::string& value) {
    SkipInline();
    value.clear();
    bool open = true;
    if (m_current != '"') {
        const void* quote = Find(m_data, m_position, m_size, '"');
        if (quote) {
            m_position = static_cast<uint32_t>(static_cast<const char*>(quote) - m_data) + 1;
            m_current = '"';
        } else {
            m_position = m_size;
            open = false;
        }
    }
    if (open) {
        const void* quote = Find(m_data, m_position, m_size, '"');
        const uint32_t end = quote ? static_cast<uint32_t>(static_cast<const char*>(quote) - m_data) : m_size;
        value.assign(m_data + m_position, m_data + end);
        m_position = quote ? end + 1 : m_size;
    }
    m_current = 0;
}

std::string Xml::ReadQuoted() {
    std::string value;
    ReadQuotedInto(value);
    return value;
}

void Xml::ReadTextInto(std::string& text) {
    SkipInline();
    if (m_current == '<') {
        text.clear();
        return;
    }
    // As for tokens, the byte that arrives with the end of the input is not taken.
    uint32_t end = m_position;
    if (m_position < m_size) {
        const void* open = Find(m_data, m_position, m_size - 1, '<');
        end = open ? static_cast<uint32_t>(static_cast<const char*>(open) - m_data) : m_size - 1;
    }
    std::string raw;
    const std::string_view span = TakeSpan(end, raw);
    AssignTrimmed(span.data(), span.data() + span.size(), text);
    if (m_position < m_size) {
        m_current = m_data[end];
        m_position = end + 1;
    }
}

std::string Xml::ReadText() {
    std::string text;
    ReadTextInto(text);
    return text;
}

std::string Xml::Trim(const std::string& text) {
    std::string result;
    AssignTrimmed(text.data(), text.data() + text.size(), result);
    return result;
}

cXmlNode* Xml::Parse() {
    std::unique_ptr<cXmlNode> result(new cXmlNode());
    return Parse(*result) ? result.release() : nullptr;
}

bool Xml::Parse(cXmlNode& root) {
    const cXmlNodeArenaScope arena;
    cXmlNode* const result = &root;
    cXmlNode* current = nullptr;
    // The last child of every open element and the last attribute of the current one, for appending.
    std::vector<cXmlNode*> last_child{nullptr};
    cXmlNode* last_attribute = nullptr;
    // The tails of the result's lists, kept while it is closed: a further top-level element appends there
    // without walking the lists again.
    cXmlNode* root_last_child = nullptr;
    cXmlNode* root_last_attribute = nullptr;
    State state = State::Outside;

    // The input has ended: what was read stands. A token after which the input ends is not used, unless
    // it completes a tag or is a syntax error on its own.
    auto done = [&]() {
        SyncStream();
        return true;
    };
    auto fail = [&]() {
        SyncStream();
        return false;
    };
    // Skips tokens up to target; false when the input ends first.
    auto skip_to = [&](std::string_view target) __attribute__((always_inline)) {
        while (m_view != target)
            if (!ReadTokenInline())
                return false;
        return true;
    };
    auto close_current = [&]() {
        if (current == result)
            root_last_child = last_child.back();
        current = current->m_parent;
        last_child.pop_back();
        last_attribute = nullptr;
    };

    for (;;) {
        if (!ReadTokenInline())
            return done();
        switch (state) {
        case State::Outside:
            if (TokenIs('<')) {
                state = State::Opened;
            } else if (m_view.substr(0, 3) != "\xEF\xBB\xBF") {
                XmlPrintf("XmlError::Open tag waiting, but found :%s\n", TokenText());
                return fail();
            }
            break;
        case State::Opened:
            if (TokenIs('/')) {
                state = State::Closing;
            } else if (m_view[0] == '?' && m_view == "?xml") {
                if (!skip_to(">"))
                    return done();
                state = State::Outside;
            } else if (m_view[0] == '!' && m_view == "!--") {
                if (!skip_to("--") || !skip_to(">"))
                    return done();
                state = State::Outside;
            } else if (m_view.size() == 1 && IsDelimiter(m_view[0])) {
                // "<>" or "<=": no element can be named by a delimiter (it could not be written back).
                XmlPrintf("Xml::Element name expected but found %s\n", TokenText());
                return fail();
            } else {
                if (!current) {
                    result->m_name.assign(m_view);
                    current = result;
                    // A further top-level element continues the first: append after its last child.
                    last_child.assign(1, root_last_child);
                    last_attribute = root_last_attribute;
                } else {
                    cXmlNode* node = new cXmlNode(m_view.data(), m_view.size());
                    AppendAfter(node, current, current->m_first_child, last_child.back());
                    current = node;
                    last_child.push_back(nullptr);
                    last_attribute = nullptr;
                }
                state = State::InTag;
            }
            break;
        case State::InTag:
            if (TokenIs('/')) {
                if (!ReadTokenInline() && OnlyWhitespace(m_view))
                    return done();
                if (!TokenIs('>')) {
                    XmlPrintf("Xml::Missed close branch in node %s\n", current->m_name.c_str());
                    return fail();
                }
                close_current();
                state = State::Outside;
            } else if (TokenIs('>')) {
                ReadTextInto(current->m_value);
                state = State::Outside;
            } else {
                cXmlNode* attribute = new cXmlNode(m_view.data(), m_view.size());
                AppendAfter(attribute, current, current->m_first_attribute, last_attribute);
                if (current == result)
                    root_last_attribute = attribute;
                if (!ReadTokenInline() && OnlyWhitespace(m_view))
                    return done();
                if (!TokenIs('=')) {
                    XmlPrintf("Xml::Expected '=' but found %s\n", TokenText());
                    return fail();
                }
                ReadQuotedInto(attribute->m_value);
            }
            break;
        case State::Closing:
            if (!current) {
                XmlPrintf("Xml::Close tag %s without an open element\n", TokenText());
                return fail();
            }
            if (m_view != current->m_name) {
                XmlPrintf("Xml::Close tag mismatch: expected %s but found %s\n", current->m_name.c_str(), TokenText());
                return fail();
            }
            if (!skip_to(">"))
                return done();
            close_current();
            state = State::Outside;
            break;
        }
    }
}
