// Small reads through cFileStream and through a cSubStream window onto a file, in turns with a plain
// buffered read (64 KiB blocks with read(2), the pieces copied out: what a careful programmer writes) and
// with fread, which locks its stream on every call: 1 MiB read in pieces of 4 and of 64 bytes.
#include "bench_files.h"
#include "bench_pair.h"
#include "engine/core/files/filestream.h"
#include "engine/core/files/substream.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t FILE_SIZE = 1 << 20;

const cBenchFolder& Files() {
    static const cBenchFolder folder("qv_stream_bench");
    static const bool written = [] {
        std::string bytes(FILE_SIZE, '\0');
        for (uint32_t i = 0; i < FILE_SIZE; ++i)
            bytes[i] = static_cast<char>(i * 131 + (i >> 9));
        folder.Write("data.bin", bytes);
        return true;
    }();
    (void)written;
    return folder;
}

void Count(benchmark::State& state) {
    state.SetBytesProcessed(int64_t(state.iterations()) * FILE_SIZE);
}

// Reads the whole file through stream in pieces.
void ReadInPieces(cStream& stream, std::vector<char>& buffer) {
    const auto piece = static_cast<uint32_t>(buffer.size());
    for (uint32_t at = 0; at < FILE_SIZE; at += piece)
        benchmark::DoNotOptimize(stream.Read(buffer.data(), piece));
}

// The baseline: the file in 64 KiB blocks, each piece copied out of the block.
void BufferedRead(const std::string& path, std::vector<char>& buffer) {
    const int file = open(path.c_str(), O_RDONLY);
    static char block[64 * 1024];
    size_t have = 0, at = 0;
    const size_t piece = buffer.size();
    for (uint32_t done = 0; done < FILE_SIZE; done += static_cast<uint32_t>(piece)) {
        if (have - at < piece) {
            std::memmove(block, block + at, have - at);
            have -= at;
            at = 0;
            const ssize_t got = read(file, block + have, sizeof block - have);
            have += got > 0 ? size_t(got) : 0;
        }
        const size_t n = std::min(piece, have - at);
        std::memcpy(buffer.data(), block + at, n);
        at += n;
        benchmark::DoNotOptimize(buffer.data());
    }
    close(file);
}

void Fread(const std::string& path, std::vector<char>& buffer) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    for (uint32_t at = 0; at < FILE_SIZE; at += static_cast<uint32_t>(buffer.size()))
        benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), file));
    std::fclose(file);
}

// Argument 0: the piece size; argument 1: the baseline (0 the buffered read, 1 fread).
void BM_FileStreamReads(benchmark::State& state) {
    std::vector<char> buffer(static_cast<size_t>(state.range(0))), theirs(buffer.size());
    const std::string path = Files().System("data.bin").string();
    const std::string program_path = Files().Program("data.bin");
    RunPaired(
        state,
        [&] {
            cFileStream stream(program_path, 3, 2, 2);
            ReadInPieces(stream, buffer);
        },
        [&] { state.range(1) ? Fread(path, theirs) : BufferedRead(path, theirs); });
    state.SetLabel(state.range(1) ? "against fread" : "against a buffered read");
    Count(state);
}

void BM_SubStreamReads(benchmark::State& state) {
    std::vector<char> buffer(static_cast<size_t>(state.range(0))), theirs(buffer.size());
    const std::string path = Files().System("data.bin").string();
    cFileStream file(Files().Program("data.bin"), 3, 2, 2);
    RunPaired(
        state,
        [&] {
            cSubStream window(file, 0, FILE_SIZE);
            ReadInPieces(window, buffer);
        },
        [&] { BufferedRead(path, theirs); });
    state.SetLabel("against a buffered read");
    Count(state);
}

BENCHMARK(BM_FileStreamReads)->ArgsProduct({{4, 64}, {0, 1}})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SubStreamReads)->Arg(4)->Arg(64)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
