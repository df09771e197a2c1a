// Small reads through cFileStream and through a cSubStream window onto a file, against fread of the same
// file: 1 MiB read in pieces of 4 and of 64 bytes.
#include "bench_files.h"
#include "engine/core/filestream.h"
#include "engine/core/substream.h"

#include <benchmark/benchmark.h>

#include <cstdio>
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

void BM_FileStreamReads(benchmark::State& state) {
    std::vector<char> buffer(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        cFileStream stream(Files().Program("data.bin"), 3, 2, 2);
        ReadInPieces(stream, buffer);
    }
    Count(state);
}

void BM_SubStreamReads(benchmark::State& state) {
    std::vector<char> buffer(static_cast<size_t>(state.range(0)));
    cFileStream file(Files().Program("data.bin"), 3, 2, 2);
    for (auto _ : state) {
        cSubStream window(file, 0, FILE_SIZE);
        ReadInPieces(window, buffer);
    }
    Count(state);
}

void BM_Fread(benchmark::State& state) {
    const auto piece = static_cast<size_t>(state.range(0));
    std::vector<char> buffer(piece);
    const std::string path = Files().System("data.bin").string();
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        for (uint32_t at = 0; at < FILE_SIZE; at += piece)
            benchmark::DoNotOptimize(std::fread(buffer.data(), 1, piece, file));
        std::fclose(file);
    }
    Count(state);
}

BENCHMARK(BM_FileStreamReads)->Arg(4)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SubStreamReads)->Arg(4)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Fread)->Arg(4)->Arg(64)->Unit(benchmark::kMicrosecond);

} // namespace
