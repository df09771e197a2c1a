// Loading a profile list of 1 MiB (65,536 names of six units) as the program starts with it, against the
// bare read of the same names from the same file (open, read, close, then the names from its bytes), in
// turns; each side's file is written anew before its turn, untimed.
#include "bench_files.h"
#include "bench_pair.h"
#include "engine/core/files/memorystream.h"
#include "engine/core/files/serialize.h"
#include "engine/core/singleton.h"
#include "game/Sources/profile/playerfile.h"
#include "game/Sources/profile/profileformat.h"
#include "game/Sources/profile/profilelist.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t NAMES = 65536;

struct ListFiles {
    cBenchFolder folder{"qv_profilelist_bench"};
    GameProfileFormat format{folder.Program("user")};
    std::string bytes;

    ListFiles() {
        cMemoryStream out;
        WritePlayerFileHeader(format.m_magic, format.m_version, out);
        WriteU32(NAMES, out);
        for (uint32_t i = 0; i < NAMES; ++i) {
            std::u16string name = u"n00000";
            for (uint32_t digit = 0, value = i; digit < 5; ++digit, value /= 10)
                name[5 - digit] = static_cast<char16_t>(u'0' + value % 10);
            WriteWideString(name, out);
        }
        WriteWideString(u"n00000", out);
        bytes.assign(out.GetData(), out.GetData() + out.GetSize());
    }
};

ListFiles& Files() {
    static ListFiles files;
    return files;
}

constexpr const char* LIST_FILE = "user/usersdata/profiles.pmf";

// The bare side: the file read whole with open and read, then the same names from its bytes into a vector.
double ReadNamesOnce(const ListFiles& files) {
    files.folder.Write(LIST_FILE, files.bytes);
    const std::string path = files.folder.System(LIST_FILE).string();
    const auto start = std::chrono::steady_clock::now();
    std::string bytes;
    if (const int file = open(path.c_str(), O_RDONLY); file >= 0) {
        char block[65536];
        for (ssize_t got; (got = read(file, block, sizeof block)) > 0;)
            bytes.append(block, static_cast<size_t>(got));
        close(file);
    }
    cMemoryStream in;
    in.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    in.Seek(0, SEEK_ORIGIN_BEGIN);
    std::vector<std::u16string> names;
    std::u16string current;
    benchmark::DoNotOptimize(ProfileList::ReadNames(in, files.format, names, current));
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

// Each turn: the list as the program starts with it (made and destroyed, the file written anew before,
// untimed), and the bare read.
void BM_ProfileListLoad(benchmark::State& state) {
    ListFiles& files = Files();
    InitSingletonList();
    RunPairedTimed(
        state,
        [&] {
            files.folder.Write(LIST_FILE, files.bytes);
            const auto start = std::chrono::steady_clock::now();
            {
                ProfileList list(&files.format);
                benchmark::DoNotOptimize(list.m_profiles.size());
            }
            return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        },
        [&] { return ReadNamesOnce(files); });
    DestroyAllSingletons();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(files.bytes.size()));
}

} // namespace

BENCHMARK(BM_ProfileListLoad)->Unit(benchmark::kMillisecond)->UseManualTime();
