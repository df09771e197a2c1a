// Reading every entry of a large pack against reading the same bytes as plain files of a folder group.
#include "engine/core/dataresource.h"
#include "engine/core/fileutil.h"
#include "engine/core/memorystream.h"
#include "engine/core/resourcegroup.h"
#include "engine/core/resourcemanager.h"
#include "engine/core/singleton.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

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
    bool IsCompressible() override { return false; }
};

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
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i % 2 ? 'a' + random() % 16 : ' ');
    return bytes;
}

struct Fixture {
    cResourceGroup* folder = nullptr;
    cResourceGroup* packed = nullptr;
    cResourceGroup* raw = nullptr;
    fs::path root;

    ~Fixture() {
        PopCurrentDir();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    Fixture() {
        InitSingletonList();
        root = fs::temp_directory_path() / ("qv_pack_bench." + std::to_string(getpid()));
        fs::remove_all(root);
        std::mt19937 random(5);
        for (int i = 0; i < FILE_COUNT; ++i) {
            const std::string name = "f" + std::to_string(i / 50) + "/item" + std::to_string(i);
            const std::string bytes = Content(random);
            for (const char* kind : {"folder", "rawfolder"}) {
                const fs::path path = root / kind / (name + (kind[0] == 'f' ? ".bin" : ".raw"));
                fs::create_directories(path.parent_path());
                std::ofstream(path, std::ios::binary) << bytes;
            }
        }
        PushCurrentDir(ProgramPath(root));
        cResourceManager* manager = cResourceManager::Instance();
        manager->RegisterType("raw", RawResource::Create);
        manager->RegisterExtension("raw", "raw");
        manager->AddGroup("folder");
        manager->AddGroup("rawfolder");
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
    static Fixture fixture;
    return fixture;
}

void ReadGroup(benchmark::State& state, cResourceGroup* group) {
    cMemoryStream bytes;
    uint64_t total = 0;
    for (auto _ : state) {
        for (cResource* resource : group->GetResources()) {
            bytes.SetSize(0);
            resource->m_source.ReadAll(bytes);
            total += bytes.GetSize();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(total));
}

void BM_PlainFiles(benchmark::State& state) {
    ReadGroup(state, Groups().folder);
}
void BM_ZlibPack(benchmark::State& state) {
    ReadGroup(state, Groups().packed);
}
void BM_RawPack(benchmark::State& state) {
    ReadGroup(state, Groups().raw);
}

BENCHMARK(BM_PlainFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibPack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawPack)->Unit(benchmark::kMillisecond);

} // namespace
