// Xml: the reader of the program's XML subset: elements, attributes in double or single quotes, one text
// run right after a start tag, the declaration, comments and a leading UTF-8 BOM. No entity is decoded.
// Syntax errors are printed on standard output with the line they stand on. Input that simply ends gives
// the elements read so far.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class cMemoryStream;
class cStream;
class cXmlNode;

// The deepest level below the top element (level 0) at which an element is read or written.
constexpr int XML_MAX_DEPTH = 256;

// Where a reader stands in its input. A parse works on a copy of its own.
struct cXmlCursor {
    const char* data = nullptr;
    uint32_t size = 0;
    uint32_t position = 0; // index of the next byte to read
    char current = 0;
    std::string_view view; // the last token: a piece of the input, or its own byte value
};

class Xml {
public:
    // Reads the stream from its position to its end: a memory stream straight from its block, any other
    // stream from a copy taken here. Parse leaves the stream's position where the reader stopped.
    explicit Xml(cStream& stream);
    struct TakeInput {};
    static constexpr TakeInput TAKE_INPUT{};
    // Reads a memory stream from its position to its end in place: the reader takes the stream's block,
    // which the tree's names and values are then views of, and leaves the stream empty.
    Xml(cMemoryStream& stream, TakeInput);
    ~Xml();
    Xml(const Xml&) = delete;
    Xml& operator=(const Xml&) = delete;

    // A new tree owned by the caller, or null on a syntax error. A reader that took its input reads it
    // once: a further parse or token finds the input at its end.
    cXmlNode* Parse();
    // Reads into root, which must be empty: its name becomes the first element's (empty without one).
    // False on a syntax error, with what was read left in root.
    bool Parse(cXmlNode& root);

    void SkipWhitespace();
    // Reads one token; true while the stream is not at its end after it.
    bool ReadToken();
    // Reads a value in double or single quotes (empty when no quote follows).
    std::string ReadQuoted();
    // Reads text up to the next '<', trimmed.
    std::string ReadText();
    // Removes bytes 0 to 32 from both ends.
    static std::string Trim(const std::string& text);
    static bool IsWhitespace(char c);
    static bool IsDelimiter(char c);

    const std::string& GetToken() const;

private:
    // Moves the stream to where the reader stands.
    void SyncStream();

    cStream& m_stream;
    uint32_t m_stream_start = 0; // the stream's position when the reader was made
    std::vector<char> m_copy;    // the input, when the stream is not a memory stream
    char* m_taken = nullptr;     // the block taken from the stream, until a parse hands it to its tree
    cXmlCursor m_cursor;
    mutable std::string m_token; // the last token as GetToken gives it
};

// printf into a 4096-byte buffer (cut at its end), printed on standard output, or appended to the text of
// the capture open on the thread.
void XmlPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// While alive, the reader's messages on this thread are appended to text (and, with echo, printed as
// well), so that a caller can report them with the document they belong to. Captures nest; the innermost
// takes them.
class cXmlMessageCapture {
public:
    explicit cXmlMessageCapture(std::string& text, bool echo = false);
    ~cXmlMessageCapture();
    cXmlMessageCapture(const cXmlMessageCapture&) = delete;
    cXmlMessageCapture& operator=(const cXmlMessageCapture&) = delete;

private:
    std::string* m_previous;
    bool m_previous_echo;
};
