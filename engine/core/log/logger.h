// cLogger: the program's HTML log. Every entry goes to the log file (once opened and enabled) and to
// the debugger output (standard error). A fatal entry is written and then thrown as its text. Entry text
// is escaped for the page; the debugger output gets it as it is.
//
// Callers report through the macros below, which set the entry type, the source file and the line:
//   QV_LOG_ERROR("Could not open file: %s error: %x", path, code);
#pragma once

#include "engine/core/singleton.h"

#include <string>

class cStream;

enum : int { LOG_MESSAGE = 0, LOG_WARNING = 1, LOG_ERROR = 2, LOG_FATAL = 3 };

class cLogger : public cSingletonBase {
public:
    static cLogger* Instance();
    static cLogger* CreateInstance();

    cLogger();
    // Writes the footer and closes the file.
    ~cLogger() override;

    // Reads "short_name", "log", "hard_log" and "log_directory", creates the log folder and, when the log
    // is on, empties the file and writes the header. With "hard_log" the file is closed between entries.
    void Open();
    // Formats like printf (at most 999 characters) and writes one entry of type m_type.
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Writes one entry of type m_type; a fatal entry throws the text as std::string.
    void Write(const std::string& text);
    // Writes text into the file in the colour of the entry type.
    void WriteColoured(int type, const std::string& text);
    // Writes text into the open file, newlines as "<BR>".
    void WriteText(const std::string& text);
    // "#RRGGBB" from components in 0..1, each truncated.
    static std::string ColourToHtml(float r, float g, float b);

    // Sets the entry type, source file and line of the next entry.
    cLogger& At(int type, const char* file, int line) {
        m_type = type;
        m_file = file;
        m_line = line;
        return *this;
    }

    std::string m_short_name;
    bool m_enabled = false;
    bool m_hard_log = false;
    std::string m_path;
    cStream* m_stream = nullptr;
    int m_type = LOG_MESSAGE;
    const char* m_file = "";
    int m_line = 0;

private:
    // Opens m_path (positioned at its end when append); on failure the file is given up for the run.
    bool OpenFile(bool append);
    void CloseFile();
    // Writes to the debugger output (standard error) until a write fails, as when its reader has gone:
    // that is noted once in the file, and the output is left alone for the rest of the run.
    void DebugOutput(const std::string& text);
    // The note of a failed debugger output, once, as soon as the file is open.
    void NoteOutputFailure();

    bool m_in_file_open = false;
    bool m_file_failed = false;
    bool m_output_failed = false;
    bool m_output_failure_noted = false;
};

// "<", ">" and "&" as HTML entities; everything else unchanged.
std::string EscapeHtml(const std::string& text);

// The file name part of a source path, for log entries.
constexpr const char* LogSourceName(const char* path) {
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\')
            name = p + 1;
    return name;
}

// After the teardown there is no logger; an entry then goes nowhere.
#define QV_LOG_AT(type, ...)                                                                                           \
    do {                                                                                                               \
        if (cLogger* qv_logger = cLogger::Instance())                                                                  \
            qv_logger->At(type, LogSourceName(__FILE__), __LINE__).Printf(__VA_ARGS__);                                \
    } while (0)
#define QV_LOG_MESSAGE(...) QV_LOG_AT(LOG_MESSAGE, __VA_ARGS__)
#define QV_LOG_WARNING(...) QV_LOG_AT(LOG_WARNING, __VA_ARGS__)
#define QV_LOG_ERROR(...) QV_LOG_AT(LOG_ERROR, __VA_ARGS__)
#define QV_LOG_FATAL(...) QV_LOG_AT(LOG_FATAL, __VA_ARGS__)
