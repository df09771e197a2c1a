// Replays a fuzz driver over the files of its seed corpus without libFuzzer: each file goes once through
// LLVMFuzzerTestOneInput, after LLVMFuzzerInitialize when the driver has one. A driver that finds a fault
// aborts, which fails the test. Temporary files go to a scratch folder that is removed at the end.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

void Usage(FILE* out, const char* program) {
    std::fprintf(out,
                 "usage: %s PATH...\n"
                 "Runs each file once through the fuzz driver; a folder stands for every file below it.\n",
                 program);
}

// The files the paths name, in order; false (with a message) when a path is missing or unreadable.
bool CollectFiles(int argc, char** argv, std::vector<fs::path>& files) {
    for (int i = 1; i < argc; ++i) {
        const fs::path path = argv[i];
        std::error_code error;
        const fs::file_status status = fs::status(path, error);
        if (error || !fs::exists(status)) {
            std::fprintf(stderr, "%s: no such file or folder\n", argv[i]);
            return false;
        }
        if (fs::is_regular_file(status)) {
            files.push_back(path);
            continue;
        }
        if (!fs::is_directory(status)) {
            std::fprintf(stderr, "%s: neither a file nor a folder\n", argv[i]);
            return false;
        }
        fs::recursive_directory_iterator entry(path, error), end;
        for (; !error && entry != end; entry.increment(error))
            if (entry->is_regular_file(error))
                files.push_back(entry->path());
        if (error) {
            std::fprintf(stderr, "%s: cannot be read: %s\n", argv[i], error.message().c_str());
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            Usage(stdout, argv[0]);
            return 0;
        }
    }
    if (argc < 2) {
        Usage(stderr, argv[0]);
        return 2;
    }
    std::vector<fs::path> files;
    if (!CollectFiles(argc, argv, files))
        return 2;
    std::error_code error;
    const fs::path temp = fs::temp_directory_path(error);
    std::string scratch = ((error ? fs::path("/tmp") : temp) / "qv_fuzz_replay.XXXXXX").string();
    if (!mkdtemp(scratch.data())) {
        std::fprintf(stderr, "cannot make a scratch folder %s\n", scratch.c_str());
        return 2;
    }
    setenv("TMPDIR", scratch.c_str(), 1);
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);

    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::fprintf(stderr, "%s\n", file.c_str());
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    fs::remove_all(scratch, error);
    std::fprintf(stderr, "%zu files replayed\n", files.size());
    return files.empty() ? 1 : 0;
}
