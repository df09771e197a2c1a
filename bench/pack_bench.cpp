// Reading every entry of a folder group against plain open/read/close of the same files, every zlib entry
// of a pack against pread and uncompress of the same blocks, and opening a pack's index against one pread
// of the same index taken apart by hand.
#include "engine/core/files/fileutil.h"
#include "engine/core/files/memorystream.h"
#include "engine/core/resources/dataresource.h"
#include "engine/core/resources/resourcegroup.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/core/singleton.h"

#include "engine/core/files/filestream.h"
#include "engine/core/files/packfile.h"
#include "engine/core/files/serialize.h"
#include "engine/core/files/zlibarchiver.h"

#include "bench_pair.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// 400 files of 64 KiB make 25 MiB for one pass over a group.
constexpr int FILE_COUNT = 400;
constexpr size_t FILE_SIZE = 64 * 1024;

// "raw" files are stored unpacked, as large sounds are.
class RawResource : public cDataResource {
public:
    using cDataResource::cDataResource;
    static cResource* Create(const std::string& name, const cResourceSource& source) {
        return new RawResource(name, source);
    }
    const char* GetTypeName() const override { return "raw"; }
    // PreadBlocks relies on this for the "raw" pack: it counts a stored block's size as the
    // entry's size, which holds only while these entries are packed without compression.
    bool IsCompressible() override { return false; }
};

// SystemPath turns the separators back, so a path survives the round trip as long as none of its
// names holds a backslash.
std::string ProgramPath(const fs::path& path) {
    std::string text = path.string();
    for (char& c : text)
        if (c == '/')
            c = '\\';
    return text;
}

// Half-random bytes: text-like data that zlib shrinks to about half.
std::string Content(std::mt19937& random) {
    std::string bytes(FILE_SIZE, '\0');
    // Even positions hold a space and odd ones a letter from 'a' to 'p', so two bytes carry four
    // random bits.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i % 2 ? 'a' + random() % 16 : ' ');
    return bytes;
}

// Builds the test files and the packs made from them under one temporary folder, and takes the
// folder away at the end. The group pointers are looked up from the resource manager and are not
// deleted here.
struct Fixture {
    cResourceGroup* folder = nullptr;
    cResourceGroup* packed = nullptr;
    cResourceGroup* raw = nullptr;
    fs::path root;

    ~Fixture() {
        // Undoes the constructor's PushCurrentDir before the folder it points to is removed.
        PopCurrentDir();
        // The overload with an error code reports a failed removal instead of throwing, since an
        // exception leaving a destructor would end the program.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    Fixture() {
        InitSingletonList();
        // The process id keeps two runs at the same time out of each other's folder; a folder left
        // by an earlier process with the same id is cleared next.
        root = fs::temp_directory_path() / ("qv_pack_bench." + std::to_string(getpid()));
        fs::remove_all(root);
        // The fixed seed gives the same file contents on every run, so compressed sizes stay
        // comparable.
        std::mt19937 random(5);
        for (int i = 0; i < FILE_COUNT; ++i) {
            // Fifty files go to a subfolder: item 123 becomes f2/item123.
            const std::string name = "f" + std::to_string(i / 50) + "/item" + std::to_string(i);
            const std::string bytes = Content(random);
            // Both folders get the same bytes. Only the extension differs, .bin under "folder" and
            // .raw under "rawfolder", picked by the first letter of the kind.
            for (const char* kind : {"folder", "rawfolder"}) {
                const fs::path path = root / kind / (name + (kind[0] == 'f' ? ".bin" : ".raw"));
                fs::create_directories(path.parent_path());
                std::ofstream(path, std::ios::binary) << bytes;
            }
        }
        // The group and pack names below are relative to this folder, so it has to be current
        // before the first AddGroup.
        PushCurrentDir(ProgramPath(root));
        cResourceManager* manager = cResourceManager::Instance();
        // The type and its extension are registered before "rawfolder" is added, so that its .raw
        // files can become RawResource objects.
        manager->RegisterType("raw", RawResource::Create);
        manager->RegisterExtension("raw", "raw");
        manager->AddGroup("folder");
        manager->AddGroup("rawfolder");
        // Each pack is written from its folder group and must exist before it is added as a group
        // of its own.
        manager->WritePackFile("folder", "packed");
        manager->WritePackFile("rawfolder", "raw");
        manager->AddGroup("packed");
        manager->AddGroup("raw");
        folder = manager->FindGroup("folder");
        packed = manager->FindGroup("packed");
        raw = manager->FindGroup("raw");
    }
};

Fixture& Groups() {
    // Built on the first call and kept until the program exits, so both benchmarks share one set
    // of files.
    static Fixture fixture;
    return fixture;
}

// Every entry of the group read once; the bytes read.
uint64_t ReadGroup(cResourceGroup* group, cMemoryStream& bytes) {
    uint64_t total = 0;
    for (cResource* resource : group->GetResources()) {
        // Empties the shared stream, so that GetSize below counts this entry alone.
        bytes.SetSize(0);
        resource->m_source.ReadAll(bytes);
        total += bytes.GetSize();
    }
    return total;
}

std::string SystemPath(const std::string& program_path) {
    std::string text = program_path;
    for (char& c : text)
        if (c == '\\')
            c = '/';
    return text;
}

// The baseline of the folder group: the same files with open, fstat, read and close into a fresh buffer
// each.
uint64_t OpenReadClose(const std::vector<std::string>& paths) {
    uint64_t total = 0;
    for (const std::string& path : paths) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info;
        fstat(fd, &info);
        // new char[n] leaves the bytes uninitialised, so the baseline doesn't pay for clearing
        // memory that read overwrites.
        std::unique_ptr<char[]> bytes(new char[info.st_size]);
        total += read(fd, bytes.get(), info.st_size);
        benchmark::DoNotOptimize(bytes.get());
        close(fd);
    }
    return total;
}

// The baseline of a pack's entries: the same blocks with one pread each and, when packed, uncompress into
// a fresh buffer.
uint64_t PreadBlocks(int fd, const std::vector<std::pair<uint32_t, uint32_t>>& blocks, bool packed) {
    uint64_t total = 0;
    for (const auto& [offset, size] : blocks) {
        std::unique_ptr<Bytef[]> stored(new Bytef[size]);
        pread(fd, stored.get(), size, offset);
        if (!packed) {
            total += size;
            benchmark::DoNotOptimize(stored.get());
            continue;
        }
        // A packed block starts with its unpacked length in four bytes and the zlib stream
        // follows, hence the + 4 and size - 4 below.
        const uint32_t declared = DecodeU32(stored.get());
        std::unique_ptr<Bytef[]> bytes(new Bytef[declared]);
        // uncompress takes the buffer's capacity in length and leaves the number of bytes written
        // there, which is what the total counts.
        uLongf length = declared;
        uncompress(bytes.get(), &length, stored.get() + 4, size - 4);
        total += length;
        benchmark::DoNotOptimize(bytes.get());
    }
    return total;
}

// The blocks of a pack group's entries in the pack's file.
std::vector<std::pair<uint32_t, uint32_t>> Blocks(cResourceGroup* group) {
    std::vector<std::pair<uint32_t, uint32_t>> blocks;
    for (cResource* resource : group->GetResources()) {
        // The cast is unchecked and holds only for groups read from a pack; BM_ReadEntries calls
        // this for kinds 1 and 2 alone.
        auto* entry = static_cast<cPackEntryStream*>(resource->m_source.m_stream.Get());
        blocks.emplace_back(entry->GetOffset(), entry->GetSize());
    }
    return blocks;
}

// Argument 0: the folder group against open/read/close; 1: the zlib pack against pread and uncompress;
// 2: the stored pack against pread. In turns.
void BM_ReadEntries(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    cResourceGroup* group = kind == 0 ? Groups().folder : kind == 1 ? Groups().packed : Groups().raw;
    std::vector<std::string> paths;
    std::vector<std::pair<uint32_t, uint32_t>> blocks;
    // Stays -1 for the folder group, which has no pack file to close afterwards.
    int fd = -1;
    if (kind == 0) {
        for (cResource* resource : group->GetResources())
            paths.push_back(SystemPath(resource->m_source.m_path));
    } else {
        // The pack is opened and its blocks listed before the turns, so the baseline's turn is
        // left with pread and uncompress.
        fd = open(SystemPath(Groups().root.string() + (kind == 1 ? "/packed" : "/raw")).c_str(), O_RDONLY | O_CLOEXEC);
        blocks = Blocks(group);
    }
    cMemoryStream bytes;
    uint64_t total = 0, theirs = 0;
    RunPaired(
        state, [&] { total = ReadGroup(group, bytes); },
        [&] { theirs = kind == 0 ? OpenReadClose(paths) : PreadBlocks(fd, blocks, kind == 1); });
    if (fd >= 0)
        close(fd);
    // Compares byte counts, not contents. For the zlib pack both are unpacked sizes.
    if (total != theirs)
        state.SkipWithError("the two sides read different bytes");
    state.SetBytesProcessed(static_cast<int64_t>(total) * state.iterations());
    static const char* const labels[] = {"folder against open/read/close", "zlib pack against pread + uncompress",
                                         "stored pack against pread"};
    state.SetLabel(labels[kind]);
}

// DenseRange includes both ends, giving 0, 1 and 2, one for each of the three labels.
BENCHMARK(BM_ReadEntries)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond);

// Packs of n small entries, written once.
const std::string& IndexPack(int entries) {
    static std::map<int, std::string> paths;
    // A new key starts with an empty string, which marks a pack not yet written. References to map
    // elements survive later insertions, so the one returned stays valid when another size is
    // added.
    std::string& path = paths[entries];
    if (!path.empty())
        return path;
    const std::string folder = "index" + std::to_string(entries);
    for (int i = 0; i < entries; ++i) {
        const fs::path file =
            Groups().root / folder / ("f" + std::to_string(i / 100)) / ("entry" + std::to_string(i) + ".txt");
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << "entry " << i;
    }
    cResourceManager* manager = cResourceManager::Instance();
    // The name is relative: the Groups() calls in the loop above have already made the fixture's
    // root the current folder.
    manager->AddGroup(folder);
    manager->WritePackFile(folder, folder + ".pack");
    // Set last, so that an exception in an earlier step leaves the path empty and the next call
    // writes the pack again.
    path = ProgramPath(Groups().root / (folder + ".pack"));
    return path;
}

// The baseline: one pread of the index (header and table), the header unpacked and its strings and entries
// taken apart.
void PreadIndex(const std::string& path) {
    const auto u32 = DecodeU32;
    {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        std::vector<uint8_t> start(64 * 1024);
        // A pack shorter than 64 KiB fills only part of the buffer.
        start.resize(pread(fd, start.data(), start.size(), 0));
        // The length at byte 4 is followed by that many bytes, then the header's size, the header
        // and the table. With a length of 4 and a header of 1000 bytes, the header's size is at
        // 12, the header at 16 and the table at 1016.
        const uint32_t method = u32(&start[4]);
        const uint32_t header = u32(&start[8 + method]);
        const uint32_t table = 12 + method + header;
        std::vector<uint8_t> index(table + 4);
        // Reads again from the start up to and including the entry count, since the header may
        // reach past the first 64 KiB.
        pread(fd, index.data(), index.size(), 0);
        const uint32_t count = u32(&index[table]);
        // Each entry takes 20 bytes, so 4000 entries add 80,000. Growing the vector keeps the
        // bytes already read, and only the table is fetched next.
        index.resize(table + 4 + size_t(count) * 20);
        pread(fd, index.data() + table + 4, size_t(count) * 20, table + 4);
        close(fd);
        const uint8_t* stored = &index[12 + method];
        // The header is stored like a packed entry, its unpacked length first; its stored size
        // includes those four bytes.
        uLongf length = u32(stored);
        std::vector<uint8_t> unpacked(length);
        uncompress(unpacked.data(), &length, stored + 4, header - 4);
        std::vector<std::string> strings;
        size_t at = 0;
        // Three lists follow one another, each a count and then strings with their length in
        // front. A string of 3 bytes moves the position on by 7.
        for (int vector = 0; vector < 3; ++vector) {
            const uint32_t n = u32(&unpacked[at]);
            at += 4;
            for (uint32_t i = 0; i < n; ++i) {
                const uint32_t size = u32(&unpacked[at]);
                strings.emplace_back(reinterpret_cast<const char*>(&unpacked[at + 4]), size);
                at += 4 + size;
            }
        }
        std::vector<cPackEntry> entries(count);
        for (uint32_t i = 0; i < count; ++i) {
            // Five 32-bit fields in a row, copied to the entry in the order they are stored.
            const uint8_t* field = &index[table + 4 + 20 * i];
            entries[i] = {u32(field), u32(field + 4), u32(field + 8), u32(field + 12), u32(field + 16)};
        }
        benchmark::DoNotOptimize(entries.data());
        benchmark::DoNotOptimize(strings.data());
    }
}

// Opening a pack's index against the bare pread, in turns.
void BM_PackIndex(benchmark::State& state) {
    // Writes the pack on first use, before the turns begin, so its cost isn't measured.
    const std::string& path = IndexPack(static_cast<int>(state.range(0)));
    const std::string system_path = SystemPath(path);
    RunPaired(
        state,
        [&] {
            // The stream is opened anew in every turn because PreadIndex also opens and closes its
            // file each time.
            cFileStream stream(path, 3, 2, 2);
            cPackIndex index;
            benchmark::DoNotOptimize(ReadPackIndex(stream, path, index));
        },
        [&] { PreadIndex(system_path); });
}

BENCHMARK(BM_PackIndex)->Arg(400)->Arg(4000)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
