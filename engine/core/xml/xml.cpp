#include "engine/core/xml/xml.h"

#include "engine/core/files/memorystream.h"
#include "engine/core/xml/xmlnode.h"
#include "engine/core/xml/xmlnodearena.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

#define XML_INLINE inline __attribute__((always_inline))

enum : uint8_t { CLASS_WHITESPACE = 1, CLASS_DELIMITER = 2 };

struct CharClasses {
    uint8_t of[256] = {};
    constexpr CharClasses() {
        for (unsigned char c : {'\0', '\t', '\n', '\r', ' '})
            of[c] |= CLASS_WHITESPACE;
        // Line ends end a token too, so that a name broken onto the next line stays a name.
        for (unsigned char c : {'\t', '\n', '\r', ' ', '"', '/', '<', '=', '>'})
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

// The first c in data[from, to): the first 16 bytes (most values) compared at once, inline.
XML_INLINE const void* FindShort(const char* data, uint32_t from, uint32_t to, char c) {
#ifdef __SSE2__
    if (to - from >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))));
        if (mask)
            return data + from + __builtin_ctz(mask);
        return Find(data, from + 16, to, c);
    }
#endif
    return Find(data, from, to, c);
}

// The index of the first delimiter among the 16 bytes at data, or 16 when there is none.
XML_INLINE uint32_t DelimiterIn16(const char* data) {
#ifdef __SSE2__
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
    auto is = [&](char c) __attribute__((always_inline)) {
        return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c));
    };
    // TAB and LF are 9 and 10; '<', '=' and '>' are 60 to 62: each pair or run is one unsigned range test.
    const __m128i low = _mm_cmpeq_epi8(_mm_max_epu8(bytes, _mm_set1_epi8(9)), _mm_min_epu8(bytes, _mm_set1_epi8(10)));
    const __m128i angle =
        _mm_cmpeq_epi8(_mm_max_epu8(bytes, _mm_set1_epi8(60)), _mm_min_epu8(bytes, _mm_set1_epi8(62)));
    const __m128i found = _mm_or_si128(_mm_or_si128(_mm_or_si128(low, angle), _mm_or_si128(is('\r'), is(' '))),
                                       _mm_or_si128(is('"'), is('/')));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(found));
    return mask ? static_cast<uint32_t>(__builtin_ctz(mask)) : 16;
#else
    uint32_t i = 0;
    while (i < 16 && !HasClass(data[i], CLASS_DELIMITER))
        ++i;
    return i;
#endif
}

// Byte-exact equality, inline for the short names of close tags.
XML_INLINE bool SameBytes(std::string_view token, const cXmlText& name) {
    if (token.size() != name.size())
        return false;
    for (size_t i = 0; i < token.size(); ++i)
        if (token[i] != name[i])
            return false;
    return true;
}

// A token as a string, for messages.
std::string TokenText(std::string_view token) {
    return std::string(token);
}

// The line, counted from 1, on which the byte at index offset stands.
uint32_t LineAt(const char* data, uint32_t offset) {
    uint32_t line = 1;
    for (const char* at = data; (at = static_cast<const char*>(Find(data, uint32_t(at - data), offset, '\n'))); ++at)
        ++line;
    return line;
}

// The first occurrence of pattern in data[from, size), as an index; size when there is none.
uint32_t Search(const char* data, uint32_t from, uint32_t size, std::string_view pattern) {
    const std::string_view rest = from < size ? std::string_view(data + from, size - from) : std::string_view();
    const size_t found = rest.find(pattern);
    return found == std::string_view::npos ? size : from + static_cast<uint32_t>(found);
}

// A token the reader ends with when nothing but white space is left.
bool OnlyWhitespace(std::string_view token) {
    for (char c : token)
        if (!HasClass(c, CLASS_WHITESPACE))
            return false;
    return true;
}

// The bytes of [begin, end) without bytes 0 to 32 at either end.
XML_INLINE std::string_view Trimmed(const char* begin, const char* end) {
    while (begin < end && static_cast<unsigned char>(*begin) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(end[-1]) <= 32)
        --end;
    return std::string_view(begin, size_t(end - begin));
}

XML_INLINE bool AtEnd(const cXmlCursor& c) {
    return c.position == c.size;
}

XML_INLINE bool TokenIs(const cXmlCursor& c, char ch) {
    return c.view.size() == 1 && c.view[0] == ch;
}

// Reads the next byte into the current character; false at the end of the input.
XML_INLINE bool Next(cXmlCursor& c) {
    if (AtEnd(c))
        return false;
    c.current = c.data[c.position++];
    return true;
}

XML_INLINE void SkipAt(cXmlCursor& c) {
    if (!HasClass(c.current, CLASS_WHITESPACE))
        return;
    uint32_t position = c.position;
    while (position < c.size && HasClass(c.data[position], CLASS_WHITESPACE))
        ++position;
    // The current character becomes the first byte that is not white space, or the last byte read.
    if (position < c.size)
        ++position;
    if (position > c.position)
        c.current = c.data[position - 1];
    c.position = position;
}

// The current character followed by the bytes up to index end, as one piece of the input where it is
// one, else copied into storage.
std::string_view TakeSpan(const cXmlCursor& c, uint32_t end, std::string& storage) {
    // The current character is normally the byte before the position; then the piece is contiguous.
    if (c.position > 0 && c.data[c.position - 1] == c.current)
        return std::string_view(c.data + c.position - 1, end - (c.position - 1));
    storage.assign(1, c.current);
    storage.append(c.data + c.position, c.data + end);
    return storage;
}

// Reads one token; true while the input is not at its end after it.
XML_INLINE bool ReadTokenAt(cXmlCursor& c, std::string& storage) {
    SkipAt(c);
    if (HasClass(c.current, CLASS_DELIMITER)) {
        c.view = std::string_view(&BYTE_VALUES.of[static_cast<unsigned char>(c.current)], 1);
        Next(c);
        return !AtEnd(c);
    }
    // Bytes are taken up to a delimiter; the byte that arrives with the end of the input is not part of
    // the token.
    const uint32_t position = c.position;
    if (position == c.size) {
        c.view = TakeSpan(c, position, storage);
        return false;
    }
    const char* data = c.data;
    const uint32_t last = c.size - 1;
    uint32_t end = position;
    while (end < last && !HasClass(data[end], CLASS_DELIMITER))
        ++end;
    if (position > 0 && data[position - 1] == c.current)
        c.view = std::string_view(data + position - 1, end - position + 1);
    else
        c.view = TakeSpan(c, end, storage);
    c.current = data[end];
    c.position = end + 1;
    return c.position != c.size;
}

// Reads a value in double or single quotes. False when something other than a quote stands where the
// value should begin; the input ending there is not an error (the value is then empty).
XML_INLINE bool ReadQuotedAt(cXmlCursor& c, std::string_view& value) {
    SkipAt(c);
    value = std::string_view();
    const char quote = c.current;
    if (quote != '"' && quote != '\'') {
        c.current = 0;
        if (!AtEnd(c) || !HasClass(quote, CLASS_WHITESPACE | CLASS_DELIMITER))
            return false;
        return true;
    }
    const void* end_quote = Find(c.data, c.position, c.size, quote);
    const uint32_t end = end_quote ? static_cast<uint32_t>(static_cast<const char*>(end_quote) - c.data) : c.size;
    value = std::string_view(c.data + c.position, end - c.position);
    c.position = end_quote ? end + 1 : c.size;
    c.current = 0;
    return true;
}

// Reads text up to the next '<', trimmed: a piece of the input, or of storage.
XML_INLINE std::string_view ReadTextAt(cXmlCursor& c, std::string& storage) {
    SkipAt(c);
    if (c.current == '<')
        return std::string_view();
    // As for tokens, the byte that arrives with the end of the input is not taken.
    uint32_t end = c.position;
    if (c.position < c.size) {
        const void* open = Find(c.data, c.position, c.size - 1, '<');
        end = open ? static_cast<uint32_t>(static_cast<const char*>(open) - c.data) : c.size - 1;
    }
    const std::string_view span = TakeSpan(c, end, storage);
    if (c.position < c.size) {
        c.current = c.data[end];
        c.position = end + 1;
    }
    return Trimmed(span.data(), span.data() + span.size());
}

} // namespace

namespace {
thread_local std::string* g_xml_capture = nullptr;
thread_local bool g_xml_echo = false;
} // namespace

void XmlPrintf(const char* format, ...) {
    char buffer[4096];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    if (g_xml_capture) {
        g_xml_capture->append(buffer);
        if (!g_xml_echo)
            return;
    }
    std::fputs(buffer, stdout);
    std::fflush(stdout);
}

cXmlMessageCapture::cXmlMessageCapture(std::string& text, bool echo)
    : m_previous(g_xml_capture), m_previous_echo(g_xml_echo) {
    g_xml_capture = &text;
    g_xml_echo = echo;
}

cXmlMessageCapture::~cXmlMessageCapture() {
    g_xml_capture = m_previous;
    g_xml_echo = m_previous_echo;
}

Xml::Xml(cStream& stream) : m_stream(stream) {
    m_stream_start = stream.Tell();
    if (auto* memory = dynamic_cast<cMemoryStream*>(&stream)) {
        m_cursor.data = reinterpret_cast<const char*>(memory->GetData());
        m_cursor.size = memory->GetSize();
        m_cursor.position = m_stream_start;
        m_stream_start = 0;
    } else {
        const uint32_t size = stream.GetSize();
        m_copy.resize(size > m_stream_start ? size - m_stream_start : 0);
        m_copy.resize(m_copy.empty() ? 0 : stream.Read(m_copy.data(), static_cast<uint32_t>(m_copy.size())));
        m_cursor.data = m_copy.data();
        m_cursor.size = static_cast<uint32_t>(m_copy.size());
    }
}

Xml::Xml(cMemoryStream& stream, TakeInput) : m_stream(stream) {
    m_stream_start = stream.Tell();
    m_cursor.size = stream.GetSize();
    m_cursor.position = m_stream_start;
    m_taken = reinterpret_cast<char*>(stream.TakeData());
    // An empty stream has no block: its nothing is read as a copy.
    m_cursor.data = m_taken ? m_taken : "";
    m_stream_start = 0;
}

Xml::~Xml() {
    std::free(m_taken);
}

const std::string& Xml::GetToken() const {
    m_token = std::string(m_cursor.view);
    return m_token;
}

bool Xml::IsWhitespace(char c) {
    return HasClass(c, CLASS_WHITESPACE);
}

bool Xml::IsDelimiter(char c) {
    return HasClass(c, CLASS_DELIMITER);
}

void Xml::SyncStream() {
    m_stream.Seek(static_cast<int32_t>(m_stream_start + m_cursor.position), SEEK_ORIGIN_BEGIN);
}

void Xml::SkipWhitespace() {
    SkipAt(m_cursor);
}

bool Xml::ReadToken() {
    return ReadTokenAt(m_cursor, m_storage);
}

std::string Xml::ReadQuoted() {
    std::string_view value;
    ReadQuotedAt(m_cursor, value);
    return std::string(value);
}

std::string Xml::ReadText() {
    return std::string(ReadTextAt(m_cursor, m_storage));
}

std::string Xml::Trim(const std::string& text) {
    return std::string(Trimmed(text.data(), text.data() + text.size()));
}

namespace {

// How a step of the parse ends: the parse goes on, the input has ended (what was read stands), or a syntax
// error was printed.
enum class Step { ON, END, ERROR };

// One parse into a root. The nodes go into one arena that keeps a copy of the input: their names and
// values are views of it, each ended by a NUL written over the byte after it once the tag is read, or
// copied when that byte is a line end (lines are counted for messages).
class cTreeReader {
public:
    // With taken, the input's own block (which the arena frees then) is read in place.
    cTreeReader(const cXmlCursor& cursor, char* taken, cXmlNode& root, std::string& storage)
        : m_nodes(*new cXmlNodeArena()), m_root(root), m_storage(storage), m_at(cursor) {
        m_copy = taken ? m_nodes.AdoptInput(taken) : m_nodes.CopyInput(m_at.data, m_at.size);
        m_at.data = m_copy;
        m_last_child.reserve(XML_MAX_DEPTH + 2);
    }

    // Each step reads the next token and acts on it; the input ending before a step ends the parse. False
    // on a syntax error. A token after which the input ends is not used, unless it completes a tag or is a
    // syntax error on its own.
    bool Run();
    // The cursor where the parse stopped, over input (the text the copy was taken from).
    cXmlCursor CursorOver(const char* input) const {
        cXmlCursor over = m_at;
        over.data = input;
        if (m_at.view.data() >= m_copy && m_at.view.data() <= m_copy + m_at.size)
            over.view = std::string_view(input + (m_at.view.data() - m_copy), m_at.view.size());
        return over;
    }
    // Ends the parse; the reader is not used afterwards.
    void Finish() { m_nodes.FinishParse(m_root); }

private:
    Step ReadDirectly();
    // The token from the current byte at index p: where it begins, the first byte that is not white space
    // (or the last byte), and where it ends, a delimiter alone or a name up to a delimiter; the last byte of
    // the input ends a name and is not part of it, unless the name begins there.
    XML_INLINE uint32_t TokenStart(uint32_t p) const {
        while (p < m_at.size && HasClass(m_at.data[p], CLASS_WHITESPACE))
            ++p;
        return p < m_at.size ? p : m_at.size - 1;
    }
    XML_INLINE uint32_t TokenEnd(uint32_t n) const {
        const char* const data = m_at.data;
        if (HasClass(data[n], CLASS_DELIMITER) || n + 1 >= m_at.size)
            return n + 1;
        const uint32_t last = m_at.size - 1;
        uint32_t p = n + 1;
        if (p + 16 <= last) {
            const uint32_t end = DelimiterIn16(data + p);
            if (end < 16)
                return p + end;
            p += 16;
        }
        while (p < last && !HasClass(data[p], CLASS_DELIMITER))
            ++p;
        return p;
    }
    void TokenAt(uint32_t n, uint32_t next);
    Step ReadCloseTag(uint32_t p, uint32_t& after);
    // The declaration, another processing instruction or a comment.
    Step SkipMarkup();
    // A start tag after its "<": the element, its attributes and its text.
    Step ReadElement();
    Step ReadAttributes();

    // A text of node read by the token steps: a view of the copy of the input when it lies there, else a
    // copy into the arena; the root's text is its own copy.
    void SetText(cXmlNode* node, cXmlText& text, std::string_view value, cXmlText::Block block) {
        if (node == &m_root) {
            text.assign(value);
            return;
        }
        text.SetView(m_nodes.CopyText(value), static_cast<uint32_t>(value.size()), block);
    }
    // Ends a view of the copy with a NUL in place, or copies it into the arena when the byte after it is a
    // line end.
    XML_INLINE void Seal(cXmlText& text, cXmlText::Block block) {
        char* const after = m_copy + (text.data() - m_copy) + text.size();
        if (*after != '\n')
            *after = 0;
        else
            text.SetView(m_nodes.CopyText(text.View()), static_cast<uint32_t>(text.size()), block);
    }
    // The line of the last token, for messages.
    uint32_t Line() const {
        const bool in_input = m_at.view.data() >= m_at.data && m_at.view.data() <= m_at.data + m_at.size;
        return LineAt(m_at.data, in_input ? static_cast<uint32_t>(m_at.view.data() - m_at.data) : m_at.position);
    }
    // Moves past the first pattern from index from; false when the input ends first.
    bool SkipPast(uint32_t from, std::string_view pattern) {
        const uint32_t found = Search(m_at.data, from, m_at.size, pattern);
        if (found == m_at.size)
            return false;
        m_at.position = found + static_cast<uint32_t>(pattern.size());
        m_at.current = 0;
        return true;
    }
    XML_INLINE void CloseCurrent() {
        if (m_current == &m_root)
            m_root_last_child = m_last_child.back();
        m_current = m_current->m_parent;
        m_last_child.pop_back();
        m_last_attribute = nullptr;
    }

    cXmlNodeArena& m_nodes;
    cXmlNode& m_root;
    std::string& m_storage;
    cXmlCursor m_at; // over the copy
    char* m_copy = nullptr;
    cXmlNode* m_current = nullptr;
    // The last child of every open element and the last attribute of the current one, for appending.
    std::vector<cXmlNode*> m_last_child{nullptr};
    cXmlNode* m_last_attribute = nullptr;
    // The tails of the root's lists, kept while it is closed: a further top-level element appends there
    // without walking the lists again.
    cXmlNode* m_root_last_child = nullptr;
    cXmlNode* m_root_last_attribute = nullptr;
};

// Reads the common constructs (start tags below the top element with quoted values, their text, close tags)
// straight from the input: start tags as the token steps would read them, while they lie wholly before the
// last bytes of the input, where the rules for its end apply; close tags by ReadCloseTag, which keeps those
// rules. Anything else is left to the token steps, which read it from where it starts; a start tag left half
// read is taken back first. Not ON when a close tag ends the parse.
Step cTreeReader::ReadDirectly() {
    uint32_t q; // the next byte to look at
    if (m_at.position > 0 && m_at.data[m_at.position - 1] == m_at.current)
        q = m_at.position - 1;
    else if (m_at.current == 0)
        q = m_at.position;
    else
        return Step::ON;
    if (m_at.size < 2 || q >= m_at.size - 2 || !m_current)
        return Step::ON;
    const char* const data = m_at.data;
    char* const copy = m_copy;
    cXmlNodeArena& nodes = m_nodes;
    // The innermost open element in a local, so that it stays in a register across the stores below.
    cXmlNode* open_element = m_current;
    const uint32_t limit = m_at.size - 2; // every scan stops before this index, and q stays at or before it
    auto skip_whitespace = [&](uint32_t p) __attribute__((always_inline)) {
        while (p < limit && HasClass(data[p], CLASS_WHITESPACE))
            ++p;
        return p;
    };
    auto name_end = [&](uint32_t p) __attribute__((always_inline)) {
        if (p + 16 <= limit) {
            const uint32_t end = DelimiterIn16(data + p);
            if (end < 16)
                return p + end;
            p += 16;
        }
        while (p < limit && !HasClass(data[p], CLASS_DELIMITER))
            ++p;
        return p;
    };
    // An element whose text runs up to the '<' at q, not yet ended by a NUL: a copy ends it unless its
    // close tag follows.
    cXmlNode* unended = nullptr;
    auto end_late = [&] {
        if (unended) {
            unended->m_value.SetView(nodes.CopyText(unended->m_value.View()),
                                     static_cast<uint32_t>(unended->m_value.size()), cXmlText::BLOCK_VALUE);
            unended = nullptr;
        }
    };
    while (open_element) {
        q = skip_whitespace(q);
        if (q >= limit || data[q] != '<')
            break;
        uint32_t p = skip_whitespace(q + 1);
        if (p >= limit)
            break;
        if (data[p] == '/') {
            m_current = open_element;
            cXmlNode* const closing = open_element;
            const Step step = ReadCloseTag(p + 1, q);
            if (step != Step::ON) {
                end_late();
                return step;
            }
            if (unended == closing) {
                copy[unended->m_value.data() - data + unended->m_value.size()] = 0;
                unended = nullptr;
            }
            open_element = m_current;
            continue;
        }
        end_late();
        if (HasClass(data[p], CLASS_DELIMITER) || data[p] == '?' || data[p] == '!' ||
            m_last_child.size() > size_t(XML_MAX_DEPTH))
            break;
        const uint32_t name_stop = name_end(p);
        if (name_stop >= limit)
            break;
        cXmlNode*& tail = m_last_child.back();
        cXmlNode* const previous = tail;
        cXmlNode* const node = nodes.MakeNode(data + p, name_stop - p);
        AppendAfter(node, open_element, open_element->m_first_child, tail);
        cXmlNode* attribute_tail = nullptr;
        p = name_stop;
        int finished = 0; // 1: the element is closed, 2: it is open
        for (;;) {
            p = skip_whitespace(p);
            if (p >= limit)
                break;
            const char ch = data[p];
            if (ch == '/') {
                p = skip_whitespace(p + 1);
                if (p < limit && data[p] == '>') {
                    q = p + 1;
                    finished = 1;
                }
                break;
            }
            if (ch == '>') {
                const uint32_t text = skip_whitespace(p + 1);
                if (text >= limit)
                    break;
                uint32_t open = text;
                if (data[text] != '<') {
                    const void* found = Find(data, text, limit, '<');
                    if (!found)
                        break;
                    open = static_cast<uint32_t>(static_cast<const char*>(found) - data);
                    const std::string_view value = Trimmed(data + text, data + open);
                    // The byte after the text is '<' or white space before it.
                    if (value.data() + value.size() < data + open && value.data()[value.size()] != '\n') {
                        node->m_value.SetView(value.data(), static_cast<uint32_t>(value.size()), cXmlText::BLOCK_VALUE);
                        copy[value.data() + value.size() - data] = 0;
                    } else if (value.data() + value.size() == data + open) {
                        // Ended over the '<' once the close tag that follows is read.
                        node->m_value.SetView(value.data(), static_cast<uint32_t>(value.size()), cXmlText::BLOCK_VALUE);
                        unended = node;
                    } else {
                        node->m_value.SetView(nodes.CopyText(value), static_cast<uint32_t>(value.size()),
                                              cXmlText::BLOCK_VALUE);
                    }
                }
                q = open;
                finished = 2;
                break;
            }
            if (HasClass(ch, CLASS_DELIMITER))
                break;
            const uint32_t attribute_end = name_end(p);
            const uint32_t equals = skip_whitespace(attribute_end);
            if (equals >= limit || data[equals] != '=')
                break;
            const uint32_t quote = skip_whitespace(equals + 1);
            if (quote >= limit || (data[quote] != '"' && data[quote] != '\''))
                break;
            const void* found = FindShort(data, quote + 1, limit, data[quote]);
            if (!found)
                break;
            const uint32_t value_end = static_cast<uint32_t>(static_cast<const char*>(found) - data);
            cXmlNode* const attribute = nodes.MakeNode(data + p, attribute_end - p);
            attribute->m_value.SetView(data + quote + 1, value_end - quote - 1, cXmlText::BLOCK_VALUE);
            AppendAfter(attribute, node, node->m_first_attribute, attribute_tail);
            p = value_end + 1;
        }
        if (!finished) {
            // Taken back: the token steps read this tag again from its "<".
            if (previous)
                previous->m_next = nullptr;
            else
                open_element->m_first_child = nullptr;
            tail = previous;
            for (cXmlNode* attribute = node->m_first_attribute; attribute;) {
                cXmlNode* const next = attribute->m_next;
                nodes.UnmakeNode(attribute);
                attribute = next;
            }
            node->m_first_attribute = nullptr;
            nodes.UnmakeNode(node);
            break;
        }
        // The tag is read: its names and values end here.
        Seal(node->m_name, cXmlText::BLOCK_NAME);
        for (cXmlNode* attribute = node->m_first_attribute; attribute; attribute = attribute->m_next) {
            Seal(attribute->m_name, cXmlText::BLOCK_NAME);
            copy[attribute->m_value.data() - data + attribute->m_value.size()] = 0; // the closing quote
        }
        if (finished == 2) {
            open_element = node;
            m_last_child.push_back(nullptr);
            m_last_attribute = attribute_tail;
        }
    }
    end_late();
    m_current = open_element;
    m_at.current = data[q];
    m_at.position = q + 1;
    return Step::ON;
}

// The byte at index n begins a token that ends before index next; the reader stands after it.
XML_INLINE void cTreeReader::TokenAt(uint32_t n, uint32_t next) {
    const char c = m_at.data[n];
    // A delimiter is its own byte value, as the token steps read it (its line is that of the position).
    m_at.view = HasClass(c, CLASS_DELIMITER) ? std::string_view(&BYTE_VALUES.of[static_cast<unsigned char>(c)], 1)
                                             : std::string_view(m_at.data + n, next - n);
    m_at.current = m_at.data[next < m_at.size ? next : m_at.size - 1];
    m_at.position = next < m_at.size ? next + 1 : m_at.size;
}

// A close tag from index p, the byte after its "</". The input ending after its name or after the token
// that follows ends the parse.
XML_INLINE Step cTreeReader::ReadCloseTag(uint32_t p, uint32_t& after) {
    const char* const data = m_at.data;
    const uint32_t size = m_at.size;
    const uint32_t name = TokenStart(p);
    const uint32_t end = TokenEnd(name);
    if (end + 1 >= size) {
        TokenAt(name, end);
        return Step::END;
    }
    if (!m_current) {
        TokenAt(name, end);
        XmlPrintf("line %u: Xml::Close tag %s without an open element\n", Line(), TokenText(m_at.view).c_str());
        return Step::ERROR;
    }
    if (!SameBytes(std::string_view(data + name, end - name), m_current->m_name)) {
        TokenAt(name, end);
        XmlPrintf("line %u: Xml::Close tag mismatch: expected %s but found %s\n", Line(), m_current->m_name.c_str(),
                  TokenText(m_at.view).c_str());
        return Step::ERROR;
    }
    const uint32_t close = TokenStart(end);
    const uint32_t close_end = TokenEnd(close);
    const bool more = close_end + 1 < size;
    if ((close_end != close + 1 || data[close] != '>') && more) {
        TokenAt(close, close_end);
        XmlPrintf("line %u: Xml::Close tag %s: '>' expected but found %s\n", Line(), m_current->m_name.c_str(),
                  TokenText(m_at.view).c_str());
        return Step::ERROR;
    }
    if (!more) {
        TokenAt(close, close_end);
        return Step::END;
    }
    CloseCurrent();
    after = close_end;
    return Step::ON;
}

Step cTreeReader::SkipMarkup() {
    if (m_at.view[0] == '?') {
        // Up to "?>".
        return SkipPast(static_cast<uint32_t>(m_at.view.data() - m_at.data), "?>") ? Step::ON : Step::END;
    }
    if (m_at.view.substr(0, 3) != "!--") {
        XmlPrintf("line %u: Xml::Unsupported markup <%s\n", Line(), TokenText(m_at.view).c_str());
        return Step::ERROR;
    }
    // A comment runs to the first "-->"; "--" inside one is not XML.
    const uint32_t start = static_cast<uint32_t>(m_at.view.data() - m_at.data) + 3;
    const uint32_t dashes = Search(m_at.data, start, m_at.size, "--");
    if (dashes + 2 < m_at.size && m_at.data[dashes + 2] != '>') {
        m_at.view = std::string_view(m_at.data + dashes, 2);
        XmlPrintf("line %u: Xml::'--' inside a comment\n", Line());
        return Step::ERROR;
    }
    return SkipPast(start, "-->") ? Step::ON : Step::END;
}

Step cTreeReader::ReadElement() {
    if (m_at.view.size() == 1 && Xml::IsDelimiter(m_at.view[0])) {
        // "<>" or "<=": no element can be named by a delimiter (it could not be written back).
        XmlPrintf("line %u: Xml::Element name expected but found %s\n", Line(), TokenText(m_at.view).c_str());
        return Step::ERROR;
    }
    if (m_current && m_last_child.size() > size_t(XML_MAX_DEPTH)) {
        XmlPrintf("line %u: Xml::Element %s is nested deeper than %d levels\n", Line(), TokenText(m_at.view).c_str(),
                  XML_MAX_DEPTH);
        return Step::ERROR;
    }
    if (!m_current) {
        m_root.m_name.assign(m_at.view);
        m_current = &m_root;
        // A further top-level element continues the first: append after its last child.
        m_last_child.assign(1, m_root_last_child);
        m_last_attribute = m_root_last_attribute;
    } else {
        cXmlNode* node = m_nodes.MakeNode(m_nodes.CopyText(m_at.view), static_cast<uint32_t>(m_at.view.size()));
        AppendAfter(node, m_current, m_current->m_first_child, m_last_child.back());
        m_current = node;
        m_last_child.push_back(nullptr);
        m_last_attribute = nullptr;
    }
    return ReadAttributes();
}

// Inside the start tag: attributes up to "/>" or ">".
Step cTreeReader::ReadAttributes() {
    for (;;) {
        if (!ReadTokenAt(m_at, m_storage))
            return Step::END;
        if (TokenIs(m_at, '/')) {
            if (!ReadTokenAt(m_at, m_storage) && OnlyWhitespace(m_at.view))
                return Step::END;
            if (!TokenIs(m_at, '>')) {
                XmlPrintf("line %u: Xml::Missed close branch in node %s\n", Line(), m_current->m_name.c_str());
                return Step::ERROR;
            }
            CloseCurrent();
            return Step::ON;
        }
        if (TokenIs(m_at, '>')) {
            SetText(m_current, m_current->m_value, ReadTextAt(m_at, m_storage), cXmlText::BLOCK_VALUE);
            return Step::ON;
        }
        cXmlNode* attribute = m_nodes.MakeNode(m_nodes.CopyText(m_at.view), static_cast<uint32_t>(m_at.view.size()));
        AppendAfter(attribute, m_current, m_current->m_first_attribute, m_last_attribute);
        if (m_current == &m_root)
            m_root_last_attribute = attribute;
        if (!ReadTokenAt(m_at, m_storage) && OnlyWhitespace(m_at.view))
            return Step::END;
        if (!TokenIs(m_at, '=')) {
            XmlPrintf("line %u: Xml::Expected '=' but found %s\n", Line(), TokenText(m_at.view).c_str());
            return Step::ERROR;
        }
        std::string_view value;
        const bool quoted = ReadQuotedAt(m_at, value);
        SetText(attribute, attribute->m_value, value, cXmlText::BLOCK_VALUE);
        if (!quoted) {
            m_at.view = std::string_view(m_at.data + m_at.position - 1, 1);
            XmlPrintf("line %u: Xml::Quoted value expected for %s but found %c\n", Line(), attribute->m_name.c_str(),
                      m_at.data[m_at.position - 1]);
            return Step::ERROR;
        }
    }
}

bool cTreeReader::Run() {
    if (m_at.size > cXmlText::MAX_SIZE) {
        XmlPrintf("XmlError::Input of %u bytes, longer than the reader reads\n", m_at.size);
        return false;
    }
    for (;;) {
        const Step direct = ReadDirectly();
        if (direct != Step::ON)
            return direct == Step::END;
        // Outside a tag: an open tag, or the bytes of a BOM.
        if (!ReadTokenAt(m_at, m_storage))
            return true;
        if (!TokenIs(m_at, '<')) {
            if (m_at.view.substr(0, 3) == "\xEF\xBB\xBF")
                continue;
            XmlPrintf("line %u: XmlError::Open tag waiting, but found :%s\n", Line(), TokenText(m_at.view).c_str());
            return false;
        }
        // After "<".
        if (!ReadTokenAt(m_at, m_storage))
            return true;
        Step step;
        uint32_t after = 0;
        if (TokenIs(m_at, '/')) {
            step = ReadCloseTag(m_at.position - 1, after);
            if (step == Step::ON)
                TokenAt(after - 1, after);
        } else if (m_at.view[0] == '?' || m_at.view[0] == '!')
            step = SkipMarkup();
        else
            step = ReadElement();
        if (step != Step::ON)
            return step == Step::END;
    }
}

} // namespace

cXmlNode* Xml::Parse() {
    std::unique_ptr<cXmlNode> result(new cXmlNode());
    return Parse(*result) ? result.release() : nullptr;
}

bool Xml::Parse(cXmlNode& root) {
    // The tree root stands in changes: its arena, if any, no longer holds a parse's tree alone.
    TouchXmlNode(&root);
    cTreeReader reader(m_cursor, m_taken, root, m_storage);
    const bool ok = reader.Run();
    // What was read stands.
    m_cursor = reader.CursorOver(m_cursor.data);
    SyncStream();
    reader.Finish();
    if (m_taken) {
        // The block is the tree's now.
        m_taken = nullptr;
        m_cursor = cXmlCursor();
    }
    return ok;
}
