// Provisional logger: entries reach the debugger output only; the HTML file comes with the full logger.
#include "engine/core/logger.h"

#include <cstdarg>
#include <cstdio>

namespace {
cLogger* g_logger = nullptr;
}

cLogger* cLogger::Instance() { return GetSingleton(g_logger); }
cLogger* cLogger::CreateInstance() { return CreateSingleton(g_logger); }

cLogger::cLogger() = default;

// The pointer is cleared only when it still refers to this object, so destroying another cLogger
// leaves the shared one reachable.
cLogger::~cLogger() {
    if (g_logger == this)
        g_logger = nullptr;
}

void cLogger::Open() {}

void cLogger::Printf(const char* format, ...) {
    char buffer[1000];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts the text to fit the buffer and always ends it with a NUL, so Write gets a
    // complete string.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    Write(buffer);
}

void cLogger::Write(const std::string& text) {
    std::string plain;
    switch (m_type) {
    case LOG_WARNING:
        plain = "Warning: " + text;
        break;
    case LOG_ERROR:
        plain = std::string(m_file) + "(" + std::to_string(m_line) + "): Error: " + text;
        break;
    case LOG_FATAL:
        plain = std::string(m_file) + "(" + std::to_string(m_line) + "): PROGRAM ABORTING! " + text;
        break;
    default:
        plain = text;
        break;
    }
    // The text is an argument and not the format, so a percent sign in it prints as it is.
    // Printing comes before the throw below, so a fatal text is seen even if nothing catches it.
    std::fprintf(stderr, "%s\n", plain.c_str());
    if (m_type == LOG_FATAL)
        throw text;
}

void cLogger::WriteColoured(int, const std::string&) {}
void cLogger::WriteText(const std::string&) {}

// A component of 0.5 gives 127.5, cut to 127 and written as 7F. The eight bytes hold "#", six
// digits and the NUL, which needs components in 0..1.
std::string cLogger::ColourToHtml(float r, float g, float b) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<int>(r * 255), static_cast<int>(g * 255),
                  static_cast<int>(b * 255));
    return text;
}
