// Xml: the reader of the program's XML subset: elements, attributes in double quotes, one text run
// right after a start tag, the declaration, comments and a leading UTF-8 BOM. No entity is decoded.
// Syntax errors are printed on standard output. Input that simply ends gives the elements read so far.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class cStream;
class cXmlNode;

class Xml {
public:
    // Reads the stream from its position to its end: a memory stream straight from its block, any other
    // stream from a copy taken here. Parse leaves the stream's position where the reader stopped.
    explicit Xml(cStream& stream);

    // A new tree owned by the caller, or null on a syntax error.
    cXmlNode* Parse();
    // Reads into root, which must be empty: its name becomes the first element's (empty without one).
    // False on a syntax error, with what was read left in root.
    bool Parse(cXmlNode& root);

    void SkipWhitespace();
    // Reads one token; true while the stream is not at its end after it.
    bool ReadToken();
    // Reads a double-quoted value.
    std::string ReadQuoted();
    // Reads text up to the next '<', trimmed.
    std::string ReadText();
    // Removes bytes 0 to 32 from both ends.
    static std::string Trim(const std::string& text);
    static bool IsWhitespace(char c);
    static bool IsDelimiter(char c);

    const std::string& GetToken() const;

private:
    // The bodies of SkipWhitespace and ReadToken, inlined into the parse loop.
    void SkipInline();
    bool ReadTokenInline();
    // Reads the next byte into the current character; false at the end of the input.
    bool Next();
    bool AtEnd() const { return m_position == m_size; }
    bool TokenIs(char c) const { return m_view.size() == 1 && m_view[0] == c; }
    // The token as a string, for messages.
    const char* TokenText() const { return GetToken().c_str(); }
    // The current character followed by the bytes up to index end, as one piece of the input where it is
    // one, else copied into storage.
    std::string_view TakeSpan(uint32_t end, std::string& storage) const;
    void ReadQuotedInto(std::string& value);
    void ReadTextInto(std::string& text);
    // Moves the stream to where the reader stands.
    void SyncStream();

    cStream& m_stream;
    uint32_t m_stream_start = 0; // the stream's position when the reader was made
    std::vector<char> m_copy;    // the input, when the stream is not a memory stream
    const char* m_data = nullptr;
    uint32_t m_size = 0;
    uint32_t m_position = 0;     // index of the next byte to read
    std::string_view m_view;     // the last token: a piece of the input or of m_storage
    std::string m_storage;       // the last token when it is not one piece of the input
    mutable std::string m_token; // the last token as GetToken gives it
    char m_current = 0;
};

// printf into a 4096-byte buffer (cut at its end), printed on standard output.
void XmlPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
