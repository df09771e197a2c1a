// cXmlText: the name or value of an XML node. A parsed node's text is a view into its document's block;
// text set afterwards is a heap copy the node owns. Either way it ends with a NUL (c_str) and reads like a
// const std::string. Packed into 12 bytes (a node holds two): texts are shorter than 512 MiB.
#pragma once

#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

class __attribute__((packed, aligned(4))) cXmlText {
public:
    // The longest text; a longer one is refused with std::length_error.
    static constexpr size_t MAX_SIZE = (size_t(1) << 29) - 1;

    cXmlText() = default;
    explicit cXmlText(std::string_view text) { Copy(text); }
    cXmlText(const char* text) { Copy(text); }
    cXmlText(const cXmlText& other) { Copy(other.View()); }
    cXmlText& operator=(const cXmlText& other) {
        if (this != &other)
            assign(other.View());
        return *this;
    }
    cXmlText& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    cXmlText& operator=(const std::string& text) { return *this = std::string_view(text); }
    cXmlText& operator=(const char* text) { return *this = std::string_view(text); }
    ~cXmlText() {
        if (m_state == OWNED)
            delete[] m_data;
    }

    // Which member of a node made from a document's block a text is, while it is still a view there.
    enum Block : uint32_t { NOT_IN_BLOCK, BLOCK_NAME, BLOCK_VALUE };

    // Makes this empty text a view of size bytes at data, which stay alive, unchanged and followed by a
    // NUL for as long as it is used; size is at most MAX_SIZE.
    void SetView(const char* data, uint32_t size, Block block) {
        m_data = data;
        m_size = size;
        m_state = block;
    }

    void assign(std::string_view text);
    void assign(const char* data, size_t size) { assign(std::string_view(data, size)); }
    void clear() { assign(std::string_view()); }
    // Exchanges the two texts; neither is a view of a block node's afterwards.
    void swap(cXmlText& other) {
        LeaveBlock();
        other.LeaveBlock();
        const char* const data = m_data;
        const uint32_t size = m_size;
        const uint32_t state = m_state;
        m_data = other.m_data;
        m_size = other.m_size;
        m_state = other.m_state;
        other.m_data = data;
        other.m_size = size;
        other.m_state = state;
    }

    const char* c_str() const { return m_data; }
    const char* data() const { return m_data; }
    size_t size() const { return m_size; }
    size_t length() const { return m_size; }
    bool empty() const { return m_size == 0; }
    char operator[](size_t index) const { return m_data[index]; }
    std::string_view View() const { return std::string_view(m_data, m_size); }
    std::string str() const { return std::string(m_data, m_size); }
    operator std::string_view() const { return View(); }
    operator std::string() const { return str(); }

    size_t find(std::string_view text, size_t from = 0) const { return View().find(text, from); }
    size_t find(char c, size_t from = 0) const { return View().find(c, from); }
    size_t rfind(std::string_view text, size_t from = std::string_view::npos) const { return View().rfind(text, from); }
    size_t rfind(char c, size_t from = std::string_view::npos) const { return View().rfind(c, from); }
    std::string substr(size_t from, size_t count = std::string::npos) const {
        return std::string(View().substr(from, count));
    }

    Block GetBlock() const { return m_state == OWNED ? NOT_IN_BLOCK : static_cast<Block>(m_state); }

private:
    friend class cXmlNode;
    // A heap copy, freed with the text; never a view of a block.
    static constexpr uint32_t OWNED = 3;

    void Copy(std::string_view text);
    // Tells the block this text's node came from that the node no longer holds only views of it.
    void LeaveBlock() {
        if (m_state == BLOCK_NAME || m_state == BLOCK_VALUE)
            LeaveBlockSlow();
    }
    void LeaveBlockSlow();

    const char* m_data = "";
    uint32_t m_size : 29 = 0;
    uint32_t m_state : 2 = NOT_IN_BLOCK; // a Block, or OWNED
    uint32_t m_mark : 1 = 0;             // the holding node's, kept by every change of the text
};
static_assert(sizeof(cXmlText) == 12);

inline bool operator==(const cXmlText& a, const cXmlText& b) {
    return a.View() == b.View();
}
inline bool operator==(const cXmlText& a, std::string_view b) {
    return a.View() == b;
}
inline bool operator==(const cXmlText& a, const std::string& b) {
    return a.View() == std::string_view(b);
}
inline bool operator==(const cXmlText& a, const char* b) {
    return a.View() == std::string_view(b);
}
inline auto operator<=>(const cXmlText& a, const cXmlText& b) {
    return a.View() <=> b.View();
}
inline auto operator<=>(const cXmlText& a, std::string_view b) {
    return a.View() <=> b;
}
inline std::string operator+(const cXmlText& a, std::string_view b) {
    std::string text(a.View());
    return text.append(b);
}
inline std::string operator+(std::string_view a, const cXmlText& b) {
    std::string text(a);
    return text.append(b.View());
}
inline std::string operator+(const cXmlText& a, const std::string& b) {
    return a + std::string_view(b);
}
inline std::string operator+(const std::string& a, const cXmlText& b) {
    return std::string_view(a) + b;
}
inline std::string operator+(const cXmlText& a, const char* b) {
    return a + std::string_view(b);
}
inline std::string operator+(const char* a, const cXmlText& b) {
    return std::string_view(a) + b;
}
inline std::string operator+(const cXmlText& a, char b) {
    std::string text(a.View());
    return text += b;
}
inline std::string& operator+=(std::string& a, const cXmlText& b) {
    return a.append(b.View());
}
std::ostream& operator<<(std::ostream& out, const cXmlText& text);
