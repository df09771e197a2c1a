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
// The input ending, or a syntax error: rare in a parse.
#define XML_RARELY(condition) __builtin_expect(!!(condition), 0)

enum : uint8_t { CLASS_WHITESPACE = 1, CLASS_DELIMITER = 2, CLASS_MARKUP = 4 };

struct CharClasses {
    uint8_t of[256] = {};
    constexpr CharClasses() {
        for (unsigned char c : {'\0', '\t', '\n', '\r', ' '})
            of[c] |= CLASS_WHITESPACE;
        // Line ends end a token too, so that a name broken onto the next line stays a name.
        for (unsigned char c : {'\t', '\n', '\r', ' ', '"', '/', '<', '=', '>'})
            of[c] |= CLASS_DELIMITER;
        // After '<': the declaration, a processing instruction or a comment.
        for (unsigned char c : {'?', '!'})
            of[c] |= CLASS_MARKUP;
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

// The bytes of [begin, end) without bytes 0 to 32 at either end.
XML_INLINE std::string_view Trimmed(const char* begin, const char* end) {
    while (begin < end && static_cast<unsigned char>(*begin) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(end[-1]) <= 32)
        --end;
    return std::string_view(begin, size_t(end - begin));
}

// The token rule, over a cursor's input by index. A token is read from the cursor's current byte: the byte
// before its position, or, where the current character is not that byte (a 0 after a value or markup,
// read as white space), from the position. It begins at the first byte that is not white space, or at the
// last byte, and is a delimiter alone or a name up to a delimiter; the last byte of the input ends a name
// and is not part of it, unless the name begins there. The input has ended after a token that ends at
// index next when next + 1 >= size.
XML_INLINE uint32_t Here(const cXmlCursor& c) {
    return c.position > 0 && c.data[c.position - 1] == c.current ? c.position - 1 : c.position;
}

// The cursor stands past its last byte (or on an empty input): there is nothing left to read.
XML_INLINE bool Past(const cXmlCursor& c) {
    return Here(c) == c.size;
}

// A cursor's input, by value, so that it stays in registers across the stores of a parse.
struct Bytes {
    const char* data;
    uint32_t size;
};

XML_INLINE Bytes Of(const cXmlCursor& c) {
    return {c.data, c.size};
}

// The token such a cursor reads: a NUL of its own.
const std::string_view NUL_TOKEN(&BYTE_VALUES.of[0], 1);

// Where the token from index p < size begins.
XML_INLINE uint32_t TokenFrom(Bytes c, uint32_t p) {
    while (HasClass(c.data[p], CLASS_WHITESPACE))
        if (++p == c.size)
            return p - 1;
    return p;
}

// Where the token from index p begins (the input is not empty).
XML_INLINE uint32_t TokenStart(Bytes c, uint32_t p) {
    return p < c.size ? TokenFrom(c, p) : c.size - 1;
}

// Where the token beginning at index n ends when it is a name (the byte there is not a delimiter).
XML_INLINE uint32_t NameEnd(Bytes c, uint32_t n) {
    const char* const data = c.data;
    if (n + 1 >= c.size)
        return n + 1;
    const uint32_t last = c.size - 1;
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

// Where the token beginning at index n ends.
XML_INLINE uint32_t TokenEnd(Bytes c, uint32_t n) {
    return HasClass(c.data[n], CLASS_DELIMITER) ? n + 1 : NameEnd(c, n);
}

// The cursor stands on the byte at index next, or on the last byte when next is past it.
XML_INLINE void StandAt(cXmlCursor& c, uint32_t next) {
    c.current = c.data[next < c.size ? next : c.size - 1];
    c.position = next < c.size ? next + 1 : c.size;
}

// The byte at index n begins a token that ends before index next; the cursor stands after it.
XML_INLINE void TokenAt(cXmlCursor& c, uint32_t n, uint32_t next) {
    const char b = c.data[n];
    // A delimiter is its own byte value (its line, in a message, is that of the position).
    c.view = HasClass(b, CLASS_DELIMITER) ? std::string_view(&BYTE_VALUES.of[static_cast<unsigned char>(b)], 1)
                                          : std::string_view(c.data + n, next - n);
    StandAt(c, next);
}

// Where the text that begins at index text ends: at the next '<', or before the last byte of the input
// unless the text begins there.
XML_INLINE uint32_t TextEnd(Bytes c, uint32_t text) {
    if (c.data[text] == '<')
        return text;
    const uint32_t last = text + 1 < c.size ? c.size - 1 : c.size;
    const void* open = Find(c.data, text, last, '<');
    return open ? static_cast<uint32_t>(static_cast<const char*>(open) - c.data) : last;
}

// The index of the quote that closes the one at index quote, or the size of the input.
XML_INLINE uint32_t QuoteEnd(Bytes c, uint32_t quote) {
    const void* end = FindShort(c.data, quote + 1, c.size, c.data[quote]);
    return end ? static_cast<uint32_t>(static_cast<const char*>(end) - c.data) : c.size;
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
    if (!Past(m_cursor))
        StandAt(m_cursor, TokenStart(Of(m_cursor), Here(m_cursor)));
}

bool Xml::ReadToken() {
    cXmlCursor& c = m_cursor;
    if (Past(c)) {
        c.view = NUL_TOKEN;
        return false;
    }
    const uint32_t n = TokenStart(Of(c), Here(c));
    const uint32_t next = TokenEnd(Of(c), n);
    TokenAt(c, n, next);
    return next + 1 < c.size;
}

std::string Xml::ReadQuoted() {
    cXmlCursor& c = m_cursor;
    if (Past(c))
        return std::string();
    const uint32_t quote = TokenStart(Of(c), Here(c));
    c.current = 0;
    if (c.data[quote] != '"' && c.data[quote] != '\'') {
        c.position = quote + 1;
        return std::string();
    }
    const uint32_t end = QuoteEnd(Of(c), quote);
    c.position = end < c.size ? end + 1 : c.size;
    return std::string(c.data + quote + 1, end - quote - 1);
}

std::string Xml::ReadText() {
    cXmlCursor& c = m_cursor;
    if (Past(c))
        return std::string();
    const uint32_t text = TokenStart(Of(c), Here(c));
    const uint32_t end = TextEnd(Of(c), text);
    StandAt(c, end);
    return std::string(Trimmed(c.data + text, c.data + end));
}

std::string Xml::Trim(const std::string& text) {
    return std::string(Trimmed(text.data(), text.data() + text.size()));
}

namespace {

// How a step of the parse ends: the parse goes on, the input has ended (what was read stands), or a syntax
// error was printed.
enum class Step { ON, END, ERROR };

// One parse into a root. The nodes go into one arena that keeps a copy of the input: their names and
// values are views of it, each ended by a NUL written over the byte after it once nothing reads that byte
// again, or copied when that byte is a line end (lines are counted for messages).
class cTreeReader {
public:
    // With taken, the input's own block (which the arena frees then) is read in place.
    cTreeReader(const cXmlCursor& cursor, char* taken, cXmlNode& root)
        : m_nodes(*new cXmlNodeArena()), m_root(root), m_at(cursor) {
        m_copy = taken ? m_nodes.AdoptInput(taken) : m_nodes.CopyInput(m_at.data, m_at.size);
        m_at.data = m_copy;
        m_last_child.reserve(XML_MAX_DEPTH + 2);
    }

    // Reads token by token from the current byte, each token where the one before ends, and acts on it;
    // the input ending after a token ends the parse, unless the token completes a tag or is a syntax error
    // on its own. False on a syntax error.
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
    Step ReadCloseTag(uint32_t p, uint32_t& after);
    // The declaration, another processing instruction or a comment.
    Step SkipMarkup();
    Step ReadStartTag(uint32_t n, uint32_t name_end, cXmlNode*& open, uint32_t& q, cXmlNode*& unended);
    // A token outside a tag at index s, not '<': the bytes of a BOM, passed (q is then after them), or an
    // error.
    __attribute__((cold, noinline)) Step ReadOutside(uint32_t s, uint32_t& q) {
        const uint32_t end = TokenEnd(Of(m_at), s);
        TokenAt(m_at, s, end);
        if (end + 1 >= m_at.size)
            return Step::END;
        if (m_at.view.substr(0, 3) == "\xEF\xBB\xBF") {
            q = end;
            return Step::ON;
        }
        XmlPrintf("line %u: XmlError::Open tag waiting, but found :%s\n", Line(), TokenText(m_at.view).c_str());
        return Step::ERROR;
    }

    // The parse ends at the token [n, next): the input ends after it, or it is a syntax error, whose message
    // is printed with its line and the token, after the name given (a message may leave the token out).
    __attribute__((cold, noinline)) Step EndAt(uint32_t n, uint32_t next) {
        TokenAt(m_at, n, next);
        return Step::END;
    }
    __attribute__((cold, noinline)) Step FailAt(uint32_t n, uint32_t next, const char* format) {
        TokenAt(m_at, n, next);
        XmlPrintf(format, Line(), TokenText(m_at.view).c_str());
        return Step::ERROR;
    }
    __attribute__((cold, noinline)) Step FailAt(uint32_t n, uint32_t next, const char* format, std::string_view name) {
        TokenAt(m_at, n, next);
        XmlPrintf(format, Line(), TokenText(name).c_str(), TokenText(m_at.view).c_str());
        return Step::ERROR;
    }
    __attribute__((cold, noinline)) Step FailDeep(uint32_t n, uint32_t next) {
        TokenAt(m_at, n, next);
        XmlPrintf("line %u: Xml::Element %s is nested deeper than %d levels\n", Line(), TokenText(m_at.view).c_str(),
                  XML_MAX_DEPTH);
        return Step::ERROR;
    }
    // No quote at index quote, where the value of the attribute named by [n, end) should begin: an error,
    // unless the input ends there on white space or a delimiter (the value is then empty).
    __attribute__((cold, noinline)) Step NoValue(uint32_t quote, uint32_t n, uint32_t end) {
        const char mark = m_at.data[quote];
        m_at.current = 0;
        m_at.position = quote + 1;
        if (quote + 1 == m_at.size && HasClass(mark, CLASS_WHITESPACE | CLASS_DELIMITER)) {
            m_at.view = NUL_TOKEN;
            return Step::END;
        }
        m_at.view = std::string_view(m_at.data + quote, 1);
        XmlPrintf("line %u: Xml::Quoted value expected for %s but found %c\n", Line(),
                  TokenText(std::string_view(m_at.data + n, end - n)).c_str(), mark);
        return Step::ERROR;
    }
    // A value that ends with the input: the reader stands past its end.
    __attribute__((cold, noinline)) Step EndAfterValue() {
        m_at.current = 0;
        m_at.position = m_at.size;
        m_at.view = NUL_TOKEN;
        return Step::END;
    }
    // A start tag ends the parse with step: what was read of it stands, the element's name (ending at index
    // name_end) ended.
    __attribute__((cold, noinline)) Step StopInTag(cXmlNode* node, uint32_t name_end, Step step) {
        if (node != &m_root)
            Seal(node, name_end);
        return step;
    }
    // The same within the attribute named by [n, end), appended after tail with value (a copy).
    __attribute__((cold, noinline)) Step StopInAttribute(cXmlNode* node, uint32_t name_end, cXmlNode* tail, uint32_t n,
                                                         uint32_t end, std::string_view value, Step step) {
        const bool delimiter = HasClass(m_copy[n], CLASS_DELIMITER);
        cXmlNode* const attribute = MakeAttribute(n, end, delimiter);
        AppendAfter(attribute, node, node->m_first_attribute, tail);
        attribute->m_value.SetView(m_nodes.CopyText(value), static_cast<uint32_t>(value.size()), cXmlText::BLOCK_VALUE);
        if (!delimiter)
            Seal(attribute, end);
        return StopInTag(node, name_end, step);
    }

    // An attribute named by [n, end): a view of the copy, or a copy when it is a delimiter (the byte after
    // it may be the element's name's NUL).
    XML_INLINE cXmlNode* MakeAttribute(uint32_t n, uint32_t end, bool delimiter) {
        if (delimiter)
            return m_nodes.MakeNode(m_nodes.CopyText(std::string_view(m_copy + n, 1)), 1);
        return m_nodes.MakeNode(m_copy + n, end - n);
    }
    // Ends the name of node, a view of the copy up to index end, with a NUL there, or copies it into the
    // arena when the byte there is a line end.
    void Seal(cXmlNode* node, uint32_t end) {
        if (m_copy[end] != '\n')
            m_copy[end] = 0;
        else
            CopyName(node);
    }
    __attribute__((noinline)) void CopyName(cXmlNode* node) {
        node->m_name.SetView(m_nodes.CopyText(node->m_name.View()), static_cast<uint32_t>(node->m_name.size()),
                             cXmlText::BLOCK_NAME);
    }
    // An element's text that runs up to a '<' not followed by its close tag: a copy ends it.
    XML_INLINE void EndLate(cXmlNode*& unended) {
        if (unended) {
            CopyValue(unended);
            unended = nullptr;
        }
    }
    __attribute__((noinline)) void CopyValue(cXmlNode* node) {
        node->m_value.SetView(m_nodes.CopyText(node->m_value.View()), static_cast<uint32_t>(node->m_value.size()),
                              cXmlText::BLOCK_VALUE);
    }
    XML_INLINE void CloseCurrent() {
        if (m_current == &m_root)
            m_root_last_child = m_last_child.back();
        m_current = m_current->m_parent;
        m_last_child.pop_back();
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

    cXmlNodeArena& m_nodes;
    cXmlNode& m_root;
    cXmlCursor m_at; // over the copy
    char* m_copy = nullptr;
    cXmlNode* m_current = nullptr;
    // The last child of every open element, for appending.
    std::vector<cXmlNode*> m_last_child{nullptr};
    // The tails of the root's lists, kept while it is closed: a further top-level element appends there
    // without walking the lists again.
    cXmlNode* m_root_last_child = nullptr;
    cXmlNode* m_root_last_attribute = nullptr;
};

// A close tag from index p, the byte after its "</" (before the last byte). The input ending after its name
// or after the token that follows ends the parse.
XML_INLINE Step cTreeReader::ReadCloseTag(uint32_t p, uint32_t& after) {
    const Bytes in = Of(m_at);
    const char* const data = in.data;
    const uint32_t size = in.size;
    const uint32_t name = TokenFrom(in, p);
    const uint32_t end = TokenEnd(in, name);
    if (XML_RARELY(end + 1 >= size))
        return EndAt(name, end);
    if (XML_RARELY(!m_current))
        return FailAt(name, end, "line %u: Xml::Close tag %s without an open element\n");
    if (XML_RARELY(!SameBytes(std::string_view(data + name, end - name), m_current->m_name)))
        return FailAt(name, end, "line %u: Xml::Close tag mismatch: expected %s but found %s\n", m_current->m_name);
    const uint32_t close = TokenFrom(in, end);
    const uint32_t close_end = TokenEnd(in, close);
    const bool more = close_end + 1 < size;
    if (XML_RARELY((close_end != close + 1 || data[close] != '>') && more))
        return FailAt(close, close_end, "line %u: Xml::Close tag %s: '>' expected but found %s\n", m_current->m_name);
    if (XML_RARELY(!more))
        return EndAt(close, close_end);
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

// A start tag from its name, the name [n, name_end) after its "<", after which the input goes on: the
// element below open (the top element without one), its attributes up to "/>" or ">", and the text after
// ">" up to the next '<', trimmed. The input ending after a token ends the parse, except after "/", where
// a token that is not only white space is checked for ">"; after an attribute's name, where the "=" is
// checked; and where a value should begin, which is an error unless the input ends there on white space or
// a delimiter. A value without its closing quote runs to the end of the input; the text leaves out the
// last byte of the input unless it begins there. ON with the element read, open the innermost open element
// and q the byte to read next.
XML_INLINE Step cTreeReader::ReadStartTag(uint32_t n, uint32_t name_end, cXmlNode*& open, uint32_t& q,
                                          cXmlNode*& unended) {
    const Bytes in = Of(m_at);
    const char* const data = in.data;
    const uint32_t size = in.size;
    // In locals, so that they stay in registers across the stores below.
    char* const copy = m_copy;
    cXmlNodeArena& nodes = m_nodes;
    if (XML_RARELY(open && m_last_child.size() > size_t(XML_MAX_DEPTH)))
        return FailDeep(n, name_end);
    cXmlNode* node;
    cXmlNode* attribute_tail;
    if (!open) {
        // The top element has a name of its own; a further one continues the first, appending after its
        // last child and attribute.
        m_root.m_name.assign(std::string_view(data + n, name_end - n));
        node = &m_root;
        m_last_child.assign(1, m_root_last_child);
        attribute_tail = m_root_last_attribute;
    } else {
        node = nodes.MakeNode(data + n, name_end - n);
        AppendAfter(node, open, open->m_first_child, m_last_child.back());
        attribute_tail = nullptr;
    }
    // The byte after the name, read before the stores below, which it decides the last of.
    const char after_name = data[name_end];
    uint32_t p = name_end; // before the last byte, as is every p below
    for (;;) {
        const uint32_t t = TokenFrom(in, p);
        const char ch = data[t];
        if (ch == '/' || ch == '>') {
            if (XML_RARELY(t + 2 >= size))
                return StopInTag(node, name_end, EndAt(t, t + 1));
            if (ch == '/') {
                uint32_t close = t + 1;
                if (XML_RARELY(data[close] != '>')) {
                    close = TokenFrom(in, close);
                    const uint32_t close_end = TokenEnd(in, close);
                    if (close_end + 1 >= size && HasClass(data[close], CLASS_WHITESPACE))
                        return StopInTag(node, name_end, EndAt(close, close_end));
                    if (close_end != close + 1 || data[close] != '>')
                        return StopInTag(
                            node, name_end,
                            FailAt(close, close_end, "line %u: Xml::Missed close branch in node %s\n", node->m_name));
                }
                if (node == &m_root) {
                    m_root_last_child = m_last_child.back();
                    m_last_child.pop_back();
                    open = m_root.m_parent;
                }
                q = close + 1;
            } else {
                const uint32_t text = TokenFrom(in, t + 1);
                const uint32_t end = TextEnd(in, text);
                const std::string_view value = Trimmed(data + text, data + end);
                if (node == &m_root) {
                    m_root.m_value.assign(value);
                } else if (end > text) {
                    // The byte after the text is '<' or white space before it.
                    const char* const value_end = value.data() + value.size();
                    if (value_end < data + end && *value_end != '\n') {
                        node->m_value.SetView(value.data(), static_cast<uint32_t>(value.size()), cXmlText::BLOCK_VALUE);
                        copy[value_end - data] = 0;
                    } else if (value_end == data + end && end < size && data[end] == '<') {
                        // Ended over the '<' once the close tag that follows is read.
                        node->m_value.SetView(value.data(), static_cast<uint32_t>(value.size()), cXmlText::BLOCK_VALUE);
                        unended = node;
                    } else {
                        node->m_value.SetView(nodes.CopyText(value), static_cast<uint32_t>(value.size()),
                                              cXmlText::BLOCK_VALUE);
                    }
                }
                if (node != &m_root)
                    m_last_child.push_back(nullptr);
                open = node;
                q = end;
            }
            // The tag is read: its name ends here.
            if (node != &m_root) {
                if (XML_RARELY(after_name == '\n'))
                    CopyName(node);
                else
                    copy[name_end] = 0;
            } else
                m_root_last_attribute = attribute_tail;
            return Step::ON;
        }
        // An attribute, named by any other token (a delimiter too).
        const bool delimiter = HasClass(ch, CLASS_DELIMITER);
        const uint32_t t_end = delimiter ? t + 1 : NameEnd(in, t);
        if (XML_RARELY(t_end + 1 >= size))
            return StopInTag(node, name_end, EndAt(t, t_end));
        uint32_t equals = t_end;
        if (XML_RARELY(data[equals] != '=')) {
            equals = TokenFrom(in, equals);
            if (data[equals] != '=') {
                const uint32_t equals_end = TokenEnd(in, equals);
                const Step step = equals_end + 1 >= size && HasClass(data[equals], CLASS_WHITESPACE)
                                      ? EndAt(equals, equals_end)
                                      : FailAt(equals, equals_end, "line %u: Xml::Expected '=' but found %s\n");
                return StopInAttribute(node, name_end, attribute_tail, t, t_end, {}, step);
            }
        }
        uint32_t quote = equals + 1;
        char mark = quote < size ? data[quote] : 0;
        if (XML_RARELY(mark != '"' && mark != '\'')) {
            quote = TokenStart(in, quote);
            mark = data[quote];
        }
        if (mark != '"' && mark != '\'')
            return StopInAttribute(node, name_end, attribute_tail, t, t_end, {}, NoValue(quote, t, t_end));
        const uint32_t value_end = QuoteEnd(in, quote);
        if (XML_RARELY(value_end + 1 >= size)) {
            // The value runs to the end of the input, or its quote closes there: nothing follows.
            return StopInAttribute(node, name_end, attribute_tail, t, t_end,
                                   std::string_view(data + quote + 1, value_end - quote - 1), EndAfterValue());
        }
        cXmlNode* const attribute = delimiter ? MakeAttribute(t, t_end, true) : nodes.MakeNode(data + t, t_end - t);
        attribute->m_value.SetView(data + quote + 1, value_end - quote - 1, cXmlText::BLOCK_VALUE);
        AppendAfter(attribute, node, node->m_first_attribute, attribute_tail);
        copy[value_end] = 0; // the closing quote
        if (!delimiter) {
            // Its name ends here too (over its '=' when that follows it).
            if (XML_RARELY(equals != t_end && copy[t_end] == '\n'))
                CopyName(attribute);
            else
                copy[t_end] = 0;
        }
        p = value_end + 1;
    }
}

// Out of line: the parse stays one tight loop.
__attribute__((noinline)) bool cTreeReader::Run() {
    const Bytes in = Of(m_at);
    const char* const data = in.data;
    const uint32_t size = in.size;
    if (size > cXmlText::MAX_SIZE) {
        XmlPrintf("XmlError::Input of %u bytes, longer than the reader reads\n", size);
        return false;
    }
    if (Past(m_at)) {
        m_at.view = NUL_TOKEN;
        return true;
    }
    // The byte to read from next.
    uint32_t q = Here(m_at);
    // The innermost open element in a local, so that it stays in a register across the stores of the tags.
    cXmlNode* open = m_current;
    // An element whose text runs up to the '<' at q, not yet ended by a NUL: a copy ends it unless its
    // close tag follows.
    cXmlNode* unended = nullptr;
    for (;;) {
        const uint32_t s = TokenStart(in, q);
        if (XML_RARELY(data[s] != '<')) {
            // Outside a tag: the bytes of a BOM, or an error.
            EndLate(unended);
            const Step step = ReadOutside(s, q);
            if (step != Step::ON)
                return step == Step::END;
            continue;
        }
        if (XML_RARELY(s + 2 >= size)) {
            EndLate(unended);
            return EndAt(s, s + 1) == Step::END;
        }
        const uint32_t n = TokenFrom(in, s + 1);
        const char first = data[n];
        if (first == '/') {
            if (XML_RARELY(n + 2 >= size)) {
                EndLate(unended);
                return EndAt(n, n + 1) == Step::END;
            }
            m_current = open;
            const Step step = ReadCloseTag(n + 1, q);
            if (step != Step::ON) {
                EndLate(unended);
                return step == Step::END;
            }
            if (unended && unended == open) {
                m_copy[unended->m_value.data() - data + unended->m_value.size()] = 0;
                unended = nullptr;
            }
            open = m_current;
            continue;
        }
        EndLate(unended);
        const uint8_t kind = CLASSES.of[static_cast<unsigned char>(first)];
        if (XML_RARELY(kind & CLASS_DELIMITER)) {
            // "<>" or "<=": no element can be named by a delimiter (it could not be written back).
            if (n + 2 >= size)
                return EndAt(n, n + 1) == Step::END;
            return FailAt(n, n + 1, "line %u: Xml::Element name expected but found %s\n") == Step::END;
        }
        const uint32_t name_end = NameEnd(in, n);
        if (XML_RARELY(name_end + 1 >= size))
            return EndAt(n, name_end) == Step::END;
        Step step;
        if (XML_RARELY(kind & CLASS_MARKUP)) {
            TokenAt(m_at, n, name_end);
            step = SkipMarkup();
            if (step == Step::ON && Past(m_at)) {
                m_at.view = NUL_TOKEN;
                return true;
            }
            q = m_at.position;
        } else {
            step = ReadStartTag(n, name_end, open, q, unended);
        }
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
    cTreeReader reader(m_cursor, m_taken, root);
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
