/*
 * Compares what the logger writes to its HTML file with what it sends to the debugger output,
 * which is standard error here. OpenLog starts the configuration, sets extra keys and opens the
 * log; entries then go through At, which notes type and position, and Printf, which writes the
 * text. Restart ends the services and with them the log, and that adds the footer. ReadLog
 * replaces the times, so whole files can be compared.
 */
#include "engine/core/log/logger.h"

#include "engine/core/log/config.h"
#include "engine/core/service_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

namespace {

// The outer FONT stays open here and is closed by FOOTER, so the entries between them are white
// unless they bring their own colour. A file without FOOTER belongs to a log that has not ended.
const std::string HEADER = "<HTML><HEAD><TITLE>qvlmar Log</TITLE></HEAD><BODY bgcolor=\"#000000\">"
                           "<FONT color=\"#FFFFFF\"><FONT color=\"#FFFFFF\">======== </FONT>"
                           "<FONT color=\"#00FF00\">qvlmar Log: TIME</FONT>"
                           "<FONT color=\"#FFFFFF\"> ========<BR><BR></FONT>";
const std::string FOOTER = "<FONT color=\"#FFFFFF\"><BR>======== </FONT>"
                           "<FONT color=\"#00FF00\">qvlmar Log end: TIME</FONT>"
                           "<FONT color=\"#FFFFFF\"> ========<BR></FONT></FONT></BODY></HTML>";

class LoggerTest : public ServiceTest {
protected:
    static std::filesystem::path LogFile() { return UserDir() / "qvlmar.html"; }

    // The log file with both local times replaced by "TIME".
    static std::string ReadLog() {
        // The times have the form of asctime, where a day below 10 is padded with a space; hence
        // the blank in "[ 0-9]".
        static const std::regex time(
            "(Log(?: end)?: )[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}");
        return std::regex_replace(ReadFile(LogFile()), time, "$1TIME");
    }

    // The configuration steps and the log opening of the entry function, with extra keys set first.
    static cLogger* OpenLog(std::initializer_list<std::pair<const char*, const char*>> keys = {}) {
        cConfig* config = StartConfig();
        // Set after the configuration has started, so they win over its values, and before Open,
        // which acts on them.
        for (const auto& [key, value] : keys)
            config->Set(key, value);
        cLogger* logger = cLogger::Instance();
        logger->Open();
        return logger;
    }
};

TEST_F(LoggerTest, EachEntryTypeInFileAndDebuggerOutput) {
    // The file gets line breaks as tags, escaped markup and an exclamation mark after warnings and
    // errors; the debugger output gets the plain text. An unknown type such as 7 reaches the
    // debugger output but leaves nothing in the file.
    const struct {
        int type;
        const char* text;
        std::string file;
        std::string debugger;
    } cases[] = {
        {LOG_MESSAGE, "hello", "hello<BR>", "hello\n"},
        {LOG_MESSAGE, "a\nb\n\nc", "a<BR>b<BR><BR>c<BR>", "a\nb\n\nc\n"},
        {LOG_WARNING, "W", "<FONT color=\"#7F7F7F\"><BR>Warning: W!<BR><BR></FONT>", "Warning: W\n"},
        {LOG_ERROR, "B", "<FONT color=\"#FF0000\"><BR>A(12): Error: B!<BR><BR></FONT>", "A(12): Error: B\n"},
        {LOG_FATAL, "F", "<FONT color=\"#FF0000\">A(12): PROGRAM ABORTING! F<BR></FONT>",
         "A(12): PROGRAM ABORTING! F\n"},
        {7, "other", "", "other\n"},
        {LOG_MESSAGE, "<b>x & y</b>", "&lt;b&gt;x &amp; y&lt;/b&gt;<BR>", "<b>x & y</b>\n"},
        {LOG_ERROR, "<script>", "<FONT color=\"#FF0000\"><BR>A(12): Error: &lt;script&gt;!<BR><BR></FONT>",
         "A(12): Error: <script>\n"},
    };
    for (const auto& c : cases) {
        // A new log for each case, so the file holds the header and a single entry.
        Restart();
        cLogger* logger = OpenLog();
        testing::internal::CaptureStderr();
        logger->At(c.type, "A", 12);
        // The exception comes after the writing, so the checks below hold for a fatal entry too.
        if (c.type == LOG_FATAL)
            EXPECT_THROW(logger->Printf("%s", c.text), std::string);
        else
            logger->Printf("%s", c.text);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.debugger) << c.text;
        EXPECT_EQ(ReadLog(), HEADER + c.file) << c.text;
    }
}

TEST_F(LoggerTest, FatalEntryThrowsItsTextWithoutPrefix) {
    cLogger* logger = OpenLog();
    testing::internal::CaptureStderr();
    try {
        QV_LOG_FATAL("device lost: %d", 3);
        FAIL() << "no exception";
    } catch (const std::string& text) {
        EXPECT_EQ(text, "device lost: 3");
    }
    // File and line go to the debugger output and are not part of the thrown text.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("logger_test.cpp("), std::string::npos);
    EXPECT_EQ(logger->m_type, LOG_FATAL);
}

TEST_F(LoggerTest, HardLogClosesBetweenEntriesAndFinishedFileIsWhole) {
    cLogger* logger = OpenLog();
    ASSERT_TRUE(logger->m_hard_log);
    // A hard log has its file closed between entries, so what was logged is already in the file if
    // the program dies. The header is there straight after Open.
    EXPECT_EQ(logger->m_stream, nullptr);
    EXPECT_EQ(ReadLog(), HEADER);
    testing::internal::CaptureStderr();
    QV_LOG_MESSAGE("one");
    EXPECT_EQ(logger->m_stream, nullptr);
    EXPECT_EQ(ReadLog(), HEADER + "one<BR>");
    logger->At(LOG_WARNING, "x.cpp", 1).Printf("two");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(logger->m_stream, nullptr);
    // Ending the log opens the closed file once more and appends the footer without losing the
    // entries.
    Restart();
    EXPECT_EQ(ReadLog(), HEADER + "one<BR><FONT color=\"#7F7F7F\"><BR>Warning: two!<BR><BR></FONT>" + FOOTER);
}

TEST_F(LoggerTest, KeptOpenWithoutHardLog) {
    // "0" is not "true", so the stream stays open. Entries may then wait in its buffer, which is
    // why the file is read only after Restart.
    cLogger* logger = OpenLog({{"hard_log", "0"}});
    EXPECT_NE(logger->m_stream, nullptr);
    testing::internal::CaptureStderr();
    QV_LOG_MESSAGE("kept");
    testing::internal::GetCapturedStderr();
    EXPECT_NE(logger->m_stream, nullptr);
    Restart();
    EXPECT_EQ(ReadLog(), HEADER + "kept<BR>" + FOOTER);
}

TEST_F(LoggerTest, SecondRunEmptiesFileOfFirst) {
    // Far longer than the header, so a remainder of the old file would show in the comparison.
    WriteFile(LogFile(), std::string(10000, 'z'));
    OpenLog();
    EXPECT_EQ(ReadLog(), HEADER);
}

TEST_F(LoggerTest, LinkInTheLogsPlaceIsReplacedAndItsTargetKept) {
    const std::filesystem::path target = DataHome() / "precious.txt";
    WriteFile(target, "keep me");
    std::filesystem::create_directories(UserDir());
    std::filesystem::create_symlink(target, LogFile());
    cLogger* logger = OpenLog();
    testing::internal::CaptureStderr();
    QV_LOG_MESSAGE("entry");
    testing::internal::GetCapturedStderr();
    // The old link itself was removed and a regular file created under its name; writing through
    // the link would have changed the target.
    EXPECT_EQ(ReadFile(target), "keep me");
    EXPECT_FALSE(std::filesystem::is_symlink(LogFile()));
    EXPECT_EQ(ReadLog(), HEADER + "entry<BR>");

    // A link that takes the place of a hard log between two entries is not followed either.
    Restart();
    logger = OpenLog({{"hard_log", "1"}});
    // The log is closed at this moment, so the exchange is met when the next entry opens the file.
    // That entry does not reach the target.
    std::filesystem::remove(LogFile());
    std::filesystem::create_symlink(target, LogFile());
    testing::internal::CaptureStderr();
    QV_LOG_MESSAGE("next");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadFile(target), "keep me");
    EXPECT_EQ(logger->m_stream, nullptr);
}

TEST_F(LoggerTest, DisabledLogWritesNoFileButDebuggerOutput) {
    // Only the exact "true" enables the log, so "TRUE" disables it. The user folder is created all
    // the same.
    cLogger* logger = OpenLog({{"log", "TRUE"}});
    EXPECT_FALSE(logger->m_enabled);
    EXPECT_EQ(logger->m_path, "qvlmar");
    EXPECT_TRUE(std::filesystem::is_directory(UserDir()));
    testing::internal::CaptureStderr();
    QV_LOG_WARNING("still %s", "seen");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning: still seen\n");
    // Ending a disabled log must not create a file just for the footer.
    Restart();
    EXPECT_FALSE(std::filesystem::exists(LogFile()));
}

TEST_F(LoggerTest, EntriesBeforeOpenReachOnlyDebuggerOutput) {
    testing::internal::CaptureStderr();
    QV_LOG_ERROR("early");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("): Error: early\n"), std::string::npos);
    OpenLog();
    // Early entries are not kept for later: the opened log holds the header alone.
    EXPECT_EQ(ReadLog(), HEADER);
}

TEST_F(LoggerTest, UncreatableLogFolderKeepsDebuggerOutputWithoutRecursion) {
    // A plain file where a parent folder is needed makes creating the log folder fail.
    const std::filesystem::path blocker = DataHome() / "blocker";
    WriteFile(blocker, "a file where the folder should be");
    for (const char* hard_log : {"true", "false"}) {
        Restart();
        testing::internal::CaptureStderr();
        const std::string folder = ProgramPath(blocker / "logs");
        cLogger* logger = OpenLog({{"log_directory", folder.c_str()}, {"hard_log", hard_log}});
        QV_LOG_ERROR("first");
        QV_LOG_MESSAGE("second");
        const std::string output = testing::internal::GetCapturedStderr();
        EXPECT_EQ(logger->m_stream, nullptr);
        EXPECT_NE(output.find("): Error: first\n"), std::string::npos) << output;
        EXPECT_NE(output.find("second\n"), std::string::npos) << output;
        // The failure is itself reported through the log. Opening and two entries must give one
        // report in both modes; a report that tried the file again would call itself without end.
        std::size_t reports = 0;
        for (std::size_t at = output.find("Could not open the log file"); at != std::string::npos;
             at = output.find("Could not open the log file", at + 1))
            ++reports;
        EXPECT_EQ(reports, 1u) << output;
    }
}

TEST_F(LoggerTest, FatalEntryStillThrowsWhenHardLogFileIsLost) {
    cLogger* logger = OpenLog();
    // Possible because the hard log is closed between entries. The next one cannot open its file,
    // yet the exception must still reach the caller, who relies on a fatal entry not returning.
    std::filesystem::remove_all(UserDir());
    WriteFile(UserDir(), "the folder is now a file");
    testing::internal::CaptureStderr();
    logger->At(LOG_FATAL, "f.cpp", 5);
    EXPECT_THROW(logger->Printf("gone"), std::string);
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_NE(output.find("f.cpp(5): PROGRAM ABORTING! gone\n"), std::string::npos) << output;
}

TEST_F(LoggerTest, PrintfCutsAt999Characters) {
    cLogger* logger = OpenLog();
    testing::internal::CaptureStderr();
    // Of 3000 characters the first 999 come out, and the line end is added after the cut.
    logger->At(LOG_MESSAGE, "", 0).Printf("%s", std::string(3000, 'q').c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(999, 'q') + "\n");
}

TEST(LoggerColour, ComponentsTruncatedToTwoHexDigits) {
    // Components are multiplied by 255 and cut, not rounded: 0.5 gives 127.5 and so 7F, 0.1 gives
    // 25.5 and so 19, and 0.999 gives 254.7 and so FE.
    const struct {
        float r, g, b;
        const char* html;
    } cases[] = {
        {0.5f, 0.5f, 0.5f, "#7F7F7F"}, {1, 0, 0, "#FF0000"}, {0, 1, 0, "#00FF00"},
        {1, 1, 1, "#FFFFFF"},          {0, 0, 0, "#000000"}, {0.1f, 0.2f, 0.999f, "#1933FE"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cLogger::ColourToHtml(c.r, c.g, c.b), c.html);
}

} // namespace
