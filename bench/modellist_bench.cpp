// Loading a model-list file as the program does (the resource source reads the file into memory, the
// loader builds the model's buffers) against reading the same bytes with fread into plain arrays, in
// turns: a static mesh of 1.4 MB and a morph mesh of 3.2 MB, written by the tools' writer.
#include "engine/core/files/memorystream.h"
#include "engine/core/resources/resource.h"
#include "engine/model/model.h"
#include "engine/model/modelloaderregistry.h"
#include "tools/modellist/modellistwriter.h"

#include "bench_files.h"
#include "bench_pair.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// A grid of side x side vertices in frames frames, two listed triangles per cell.
ModelListDescription Grid(uint32_t side, uint32_t frames) {
    ModelListDescription model;
    model.flags = (frames > 1 ? MODEL_MORPH : MODEL_STATIC) | MODEL_TRIANGLE_LIST;
    model.frame_count = frames;
    for (uint32_t f = 0; f < frames; ++f)
        for (uint32_t y = 0; y < side; ++y)
            for (uint32_t x = 0; x < side; ++x) {
                MorphVertex v;
                v.u = x / float(side);
                v.v = y / float(side);
                v.normal = {0, 0, -1};
                v.position = {float(x), float(y), 0.1f * f};
                model.vertices.push_back(v);
            }
    for (uint32_t y = 0; y + 1 < side; ++y)
        for (uint32_t x = 0; x + 1 < side; ++x) {
            const auto i = static_cast<uint16_t>(y * side + x);
            const auto up = static_cast<uint16_t>(i + side);
            model.indices.insert(model.indices.end(), {i, up, static_cast<uint16_t>(up + 1), i,
                                                       static_cast<uint16_t>(up + 1), static_cast<uint16_t>(i + 1)});
        }
    model.boxes.assign(frames > 1 ? frames : 1, MlfBox{{0, 0, 0}, {float(side), float(side), 1}});
    return model;
}

// The baseline: the blocks of the same file read with fread into arrays of the file's own layout.
bool FreadModelList(const char* path, bool morph, std::vector<uint16_t>& indices, std::vector<float>& vertices,
                    std::vector<float>& boxes) {
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    uint8_t header[13 + 4];
    uint32_t frames = 1, counts[2] = {0, 0};
    bool ok = std::fread(header, 1, sizeof header, file) == sizeof header;
    if (ok && morph) {
        uint32_t frame_block[3];
        ok = std::fread(frame_block, 4, 3, file) == 3;
        frames = frame_block[0];
    }
    ok = ok && std::fread(counts, 4, 2, file) == 2;
    if (ok) {
        indices.resize(counts[0]);
        vertices.resize(size_t(counts[1]) * frames * 8);
        boxes.resize(size_t(frames) * 6);
        ok = std::fread(indices.data(), 2, indices.size(), file) == indices.size() &&
             std::fread(vertices.data(), 4, vertices.size(), file) == vertices.size() &&
             std::fread(boxes.data(), 4, boxes.size(), file) == boxes.size();
    }
    std::fclose(file);
    return ok;
}

void BM_ModelListLoad(benchmark::State& state) {
    const bool morph = state.range(0) != 0;
    static cBenchFolder folder("qv_modellist_bench");
    ModelListDescription description = morph ? Grid(100, 10) : Grid(200, 1);
    const std::string path = folder.System(morph ? "morph.mlf" : "static.mlf").string();
    if (!WriteModelListFile(description, path)) {
        state.SkipWithError("the file could not be written");
        return;
    }
    if (!ModelLoaderRegistry::Instance())
        ModelLoaderRegistry::CreateInstance();
    const std::string program_path = folder.Program(morph ? "morph.mlf" : "static.mlf");
    auto load = [&] {
        cResourceSource source(program_path);
        cMemoryStream data;
        if (!source.ReadAll(data))
            return std::unique_ptr<Model>();
        return std::make_unique<Model>("model", data);
    };
    const std::unique_ptr<Model> check = load();
    std::vector<uint16_t> indices;
    std::vector<float> vertices, boxes;
    if (!check || check->m_vertex_count != (morph ? 100u * 100u : 200u * 200u) ||
        !FreadModelList(path.c_str(), morph, indices, vertices, boxes) || indices.size() != check->m_index_count) {
        state.SkipWithError("the two sides read different files");
        return;
    }
    RunPaired(
        state, [&] { benchmark::DoNotOptimize(load()); },
        [&] {
            // Fresh arrays each time, as a loader would make.
            std::vector<uint16_t> read_indices;
            std::vector<float> read_vertices, read_boxes;
            benchmark::DoNotOptimize(FreadModelList(path.c_str(), morph, read_indices, read_vertices, read_boxes));
            benchmark::DoNotOptimize(read_vertices.data());
        });
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_ModelListLoad)->ArgName("morph")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseManualTime();

} // namespace
