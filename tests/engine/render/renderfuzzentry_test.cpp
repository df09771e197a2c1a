/*
 * Feeds four reader entry points the files of their corpus folders, 200 rounds per file with
 * varying damage, and expects each call to return 0.
 */
#include "engine/render/renderfuzzentry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace {

// Every seed of the fuzz corpus, then mutations of it: the readers come back every time.
TEST(RenderFuzzEntry, SeedsAndTheirMutationsNeverCrash) {
    const struct {
        const char* corpus;
        int (*entry)(const uint8_t*, size_t);
    } readers[] = {{"tga", FuzzTgaReader},
                   {"jpeg", FuzzJpegReader},
                   {"shader", FuzzShaderReader},
                   {"particle", FuzzParticleReader}};
    // The fixed seed gives the same numbers on each run, though the order in which the directory
    // lists its files decides which file gets them.
    std::mt19937 random(5);
    for (const auto& reader : readers) {
        const std::filesystem::path folder = std::filesystem::path(QV_SOURCE_DIR) / "fuzz" / "corpus" / reader.corpus;
        int seeds = 0;
        for (const auto& file : std::filesystem::directory_iterator(folder)) {
            std::ifstream in(file.path(), std::ios::binary);
            const std::string seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            ++seeds;
            for (int round = 0; round < 200; ++round) {
                std::string bytes = seed;
                // Round 5 passes the seed unchanged, while round 9 overwrites up to four bytes.
                for (int flips = round % 5; flips > 0 && !bytes.empty(); --flips)
                    bytes[random() % bytes.size()] = static_cast<char>(random());
                // The + 1 allows the full length and keeps the divisor above zero for an empty
                // input.
                if (round % 7 == 0)
                    bytes.resize(random() % (bytes.size() + 1));
                testing::internal::CaptureStderr();
                EXPECT_EQ(reader.entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
                testing::internal::GetCapturedStderr();
            }
        }
        // An empty folder would otherwise pass without testing anything.
        EXPECT_GT(seeds, 0) << reader.corpus;
    }
}

} // namespace
