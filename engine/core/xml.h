// Xml: the reader of the program's XML subset: elements, attributes in double quotes, one text run
// right after a start tag, the declaration, comments and a leading UTF-8 BOM. No entity is decoded.
// Syntax errors are printed on standard output. The reader stops at the end of the stream everywhere.
#pragma once

#include <string>

class cStream;
class cXmlNode;

class Xml {
public:
    // The stream is read byte by byte until it reports its end (use a memory stream).
    explicit Xml(cStream& stream);

    // A new tree owned by the caller, or null on a syntax error.
    cXmlNode* Parse();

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

    const std::string& GetToken() const { return m_token; }

private:
    // Reads the next byte into the current character; false at the end of the stream.
    bool Next();
    bool AtEnd();

    cStream& m_stream;
    std::string m_token;
    char m_current = 0;
};

// printf into a 4096-byte buffer (cut at its end), printed on standard output.
void XmlPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
