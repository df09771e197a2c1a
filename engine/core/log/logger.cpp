/*
 * Writes log entries to an HTML page and to the standard error stream. Write shapes an entry by
 * m_type, sends the escaped text through WriteColoured to the page and the plain text through
 * DebugOutput, and finally throws if the entry is fatal. Type, source file and line are members
 * set before the entry is written, so they belong to one entry at a time. Open takes its switches,
 * name and folder from cConfig, which must be filled by then. Each output has a failure flag, so a
 * broken one is given up while entries still go to the other.
 */
#include "engine/core/log/logger.h"

#include "engine/core/files/filestream.h"
#include "engine/core/files/fileutil.h"
#include "engine/core/log/config.h"
#include "engine/core/stringutil.h"
#include "platform/system/file.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

namespace {

cLogger* g_logger = nullptr;

const std::string WHITE = "#FFFFFF";
const std::string GREEN = "#00FF00";

std::string FontTag(const std::string& colour) {
    return "<FONT color=\"" + colour + "\">";
}

// ctime text of the current time without its final newline.
std::string LocalTime() {
    const std::time_t now = std::time(nullptr);
    // ctime_r needs at least 26 bytes, for the date text, its newline and the terminator.
    char buffer[64] = {};
    if (!ctime_r(&now, buffer))
        return {};
    std::string text = buffer;
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

} // namespace

// Goes through the source once, so the ampersand of an inserted entity is not escaped again.
// Quotes and newlines pass unchanged: the result suits element text, not attribute values, and
// WriteText deals with the newlines.
std::string EscapeHtml(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '&':
            escaped += "&amp;";
            break;
        default:
            escaped += c;
            break;
        }
    }
    return escaped;
}

cLogger* cLogger::Instance() {
    return GetSingleton(g_logger);
}
cLogger* cLogger::CreateInstance() {
    return CreateSingleton(g_logger);
}

cLogger::cLogger() = default;

cLogger::~cLogger() {
    if (m_enabled) {
        // In this mode the file is closed between entries, so it has to be reopened at its end for
        // the closing lines.
        if (m_hard_log)
            OpenFile(true);
        if (m_stream) {
            WriteText(FontTag(WHITE));
            WriteText("\n======== ");
            WriteText("</FONT>");
            WriteText(FontTag(GREEN));
            WriteText(m_short_name + " Log end: " + LocalTime());
            WriteText("</FONT>");
            WriteText(FontTag(WHITE));
            WriteText(" ========\n");
            WriteText("</FONT>");
            // Closes the outer white font that Open left open around all the entries.
            WriteText("</FONT>");
            WriteText("</BODY>");
            WriteText("</HTML>");
        }
    }
    CloseFile();
    if (g_logger == this)
        g_logger = nullptr;
}

void cLogger::Open() {
    CloseFile();
    // A new Open gives the file another chance after an earlier failure.
    m_file_failed = false;
    cConfig* config = cConfig::Instance();
    m_short_name = config->Get("short_name");
    m_enabled = StringToBool(config->Get("log"));
    m_hard_log = StringToBool(config->Get("hard_log"));
    const std::string dir = config->Get("log_directory");
    CreateDirectories(dir);
    m_path = m_short_name;
    if (!m_enabled)
        return;

    m_path = dir + "\\" + m_short_name + ".html";
    // A link in the log's place is replaced by the new log, never followed: what it points to stays.
    if (platform::IsSymbolicLink(m_path))
        platform::DeleteFile(m_path);
    if (!OpenFile(false))
        return;
    // The file is opened with its old content kept, so the previous log is cut away here before
    // the page begins.
    m_stream->SetSize(0);
    WriteText("<HTML>");
    WriteText("<HEAD>");
    WriteText("<TITLE>" + m_short_name + " Log</TITLE>");
    WriteText("</HEAD>");
    WriteText("<BODY bgcolor=\"#000000\">");
    // Opened twice on purpose of nesting: the first one stays open for the whole page as the
    // default colour, which is why white entries carry no font of their own in WriteColoured.
    WriteText(FontTag(WHITE));
    WriteText(FontTag(WHITE));
    WriteText("======== ");
    WriteText("</FONT>");
    WriteText(FontTag(GREEN));
    WriteText(m_short_name + " Log: " + LocalTime());
    WriteText("</FONT>");
    WriteText(FontTag(WHITE));
    WriteText(" ========\n\n");
    WriteText("</FONT>");
    if (m_hard_log)
        CloseFile();
    NoteOutputFailure(); // an entry before this one found the output closed
}

void cLogger::Printf(const char* format, ...) {
    // Longer text is cut to 999 characters plus the terminator. Write has no such limit.
    char buffer[1000];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    Write(buffer);
}

void cLogger::Write(const std::string& text) {
    // Held in a local, so the decision to throw at the end goes by the type the entry began with.
    const int type = m_type;
    std::string plain;
    std::string file_text;
    switch (type) {
    case LOG_MESSAGE:
        plain = text;
        file_text = text + "\n";
        break;
    case LOG_WARNING:
        plain = "Warning: " + text;
        file_text = "\n" + plain + "!\n\n";
        break;
    case LOG_ERROR:
        plain = std::string(m_file) + "(" + IntToString(m_line) + "): Error: " + text;
        file_text = "\n" + plain + "!\n\n";
        break;
    case LOG_FATAL:
        plain = std::string(m_file) + "(" + IntToString(m_line) + "): PROGRAM ABORTING! " + text;
        file_text = plain + "\n";
        break;
    // file_text stays empty, so an entry of another type adds nothing to the page.
    default:
        plain = text;
        break;
    }
    WriteColoured(type, EscapeHtml(file_text));
    DebugOutput(plain + "\n");
    // Thrown only after both outputs have the entry. The exception is a std::string, so a handler
    // for std::exception does not catch it.
    if (type == LOG_FATAL)
        throw text;
}

void cLogger::WriteColoured(int type, const std::string& text) {
    // An entry made while the log opens its own file (the file layer reporting that failure) goes to
    // the debugger output only.
    if (!m_enabled || m_in_file_open)
        return;
    std::string colour = WHITE;
    if (type == LOG_WARNING)
        colour = ColourToHtml(0.5f, 0.5f, 0.5f);
    else if (type == LOG_ERROR || type == LOG_FATAL)
        colour = ColourToHtml(1.0f, 0.0f, 0.0f);

    // Opening and closing the file around each entry means that earlier entries are already handed
    // over if the program dies.
    if (m_hard_log)
        OpenFile(true);
    if (m_stream) {
        if (colour != WHITE) {
            WriteText(FontTag(colour));
            WriteText(text);
            WriteText("</FONT>");
        } else {
            WriteText(text);
        }
    }
    if (m_hard_log)
        CloseFile();
}

// Writes the pieces between newlines and a four-byte line break for each newline: "a\nb" becomes
// three writes. Text that ends in a newline leaves no remainder, so no empty write follows.
void cLogger::WriteText(const std::string& text) {
    if (!m_stream)
        return;
    std::size_t start = 0;
    for (std::size_t newline = text.find('\n'); newline != std::string::npos; newline = text.find('\n', start)) {
        m_stream->Write(text.data() + start, static_cast<uint32_t>(newline - start));
        m_stream->Write("<BR>", 4);
        start = newline + 1;
    }
    if (start < text.size())
        m_stream->Write(text.data() + start, static_cast<uint32_t>(text.size() - start));
}

// The fraction is cut off, not rounded: 0.5 * 255 = 127.5 becomes 127, so mid grey is "#7F7F7F".
// The mask holds each part to two digits, which keeps the text at seven characters plus the
// terminator.
std::string cLogger::ColourToHtml(float r, float g, float b) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<int>(r * 255) & 0xFF,
                  static_cast<int>(g * 255) & 0xFF, static_cast<int>(b * 255) & 0xFF);
    return text;
}

bool cLogger::OpenFile(bool append) {
    CloseFile();
    if (m_file_failed)
        return false;
    // The file layer reports a failed open through this log: keep the entry being written intact.
    const int type = m_type;
    const char* file = m_file;
    const int line = m_line;
    // A failed open is reported through this same log. Without the flag, WriteColoured would try
    // to open the file again from inside the open and, in hard log mode, recurse.
    m_in_file_open = true;
    auto* stream =
        new cFileStream(m_path, platform::FILE_OPEN_ALWAYS,
                        platform::FILE_ACCESS_READ | platform::FILE_ACCESS_WRITE | platform::FILE_ACCESS_NO_LINK,
                        platform::FILE_SHARE_WRITE);
    m_in_file_open = false;
    At(type, file, line);
    if (!stream->IsOpen()) {
        delete stream;
        // Reported once; the log keeps to the debugger output for the rest of the run.
        m_file_failed = true;
        DebugOutput("Could not open the log file " + m_path + "; entries go to the debugger output only.\n");
        return false;
    }
    m_stream = stream;
    // A fresh stream starts at the beginning of the file; without the seek each reopened entry
    // would overwrite the head of the page.
    if (append)
        m_stream->Seek(0, SEEK_ORIGIN_END);
    return true;
}

void cLogger::DebugOutput(const std::string& text) {
    if (m_output_failed)
        return;
    const bool written = std::fputs(text.c_str(), stderr) >= 0;
    // fputs may only fill a buffer, so the flush result counts as well. The flush stands first in
    // the condition and therefore runs even when fputs failed.
    if (std::fflush(stderr) == 0 && written)
        return;
    // Set before the note is written, so a DebugOutput call made while writing it returns at once.
    m_output_failed = true;
    NoteOutputFailure();
}

// Writes its note once. While the log is disabled the note stays pending, which is why Open calls
// this again at its end.
void cLogger::NoteOutputFailure() {
    if (!m_output_failed || m_output_failure_noted || !m_enabled)
        return;
    m_output_failure_noted = true;
    // Goes straight to WriteColoured: Write would use the failed output again and take its type
    // from the entry in progress.
    WriteColoured(LOG_WARNING, "\nWarning: The debugger output cannot be written (its reader may have gone); "
                               "entries go to this file only!\n\n");
}

// Can be called repeatedly, since deleting null does nothing. Resetting the pointer matters
// because the writing methods take a non-null m_stream to mean an open file.
void cLogger::CloseFile() {
    delete m_stream;
    m_stream = nullptr;
}
