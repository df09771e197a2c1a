// Runs a tool program from build/bin as a child: its exit code and what it wrote to standard error,
// optionally with a limit on the size of the files it writes (writes past it fail as on a full disk).
#pragma once

#include "test_support.h"

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include <sys/resource.h>

struct ToolRun {
    int exit_code = -1;
    std::string errors;
};

inline ToolRun RunTool(const std::string& tool, std::vector<std::string> arguments, const ScratchDir& dir,
                       rlim_t file_size_limit = RLIM_INFINITY) {
    const std::string program = std::string(QV_BIN_DIR) + "/" + tool;
    const std::string error_file = dir.System("tool.stderr");
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (std::string& word : arguments)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int fd = open(error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || dup2(fd, STDERR_FILENO) < 0)
            _exit(126);
        const rlimit limit = {file_size_limit, file_size_limit};
        setrlimit(RLIMIT_FSIZE, &limit);
        signal(SIGXFSZ, SIG_IGN);
        execv(argv[0], argv.data());
        _exit(127);
    }
    ToolRun run;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.exit_code = WEXITSTATUS(status);
    run.errors = ReadWholeFile(error_file);
    return run;
}

// The names in a folder, for checking that a failed write left nothing behind.
inline std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(std::filesystem::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}
