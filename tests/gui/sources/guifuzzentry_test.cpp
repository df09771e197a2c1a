/*
 * Runs the fuzzing entry points as ordinary tests on damaged copies of corpus seeds. Mutate hands
 * an entry the seed's prefixes and random variations, and each call has to return 0 without
 * crashing.
 */
#include "gui/sources/guifuzzentry.h"

#include "engine/core/singleton.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace {

std::string ReadSeed(const std::string& path) {
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/fuzz/corpus/" + path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Every prefix of the seed and a few thousand random byte changes go through the entry point.
void Mutate(const std::string& seed, int (*entry)(const uint8_t*, size_t)) {
    // A seed file that cannot be read gives an empty string, which would make the modulo below
    // divide by zero.
    ASSERT_FALSE(seed.empty());
    InitSingletonList();
    testing::internal::CaptureStderr();
    for (size_t length = 0; length <= seed.size(); ++length)
        EXPECT_EQ(entry(reinterpret_cast<const uint8_t*>(seed.data()), length), 0);
    // The fixed seed gives the same changes in every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        // Changes do not pile up: each round starts from the intact seed and alters one to four
        // bytes, two in round 5.
        std::string bytes = seed;
        for (int change = 0; change < 1 + round % 4; ++change)
            bytes[random() % bytes.size()] = static_cast<char>(random());
        EXPECT_EQ(entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    }
    testing::internal::GetCapturedStderr();
    DestroyAllSingletons();
}

TEST(GUIFuzzEntry, GlyphFileReaderTakesDamagedInput) {
    Mutate(ReadSeed("glyphfile/three_glyphs"), &FuzzGlyphFileReader);
}

TEST(GUIFuzzEntry, TextTableReaderTakesDamagedInput) {
    Mutate(ReadSeed("texttable/two_sections"), &FuzzTextTableReader);
}

TEST(GUIFuzzEntry, SceneReaderTakesDamagedInput) {
    Mutate(ReadSeed("scene/two_models"), &FuzzSceneReader);
}

TEST(GUIFuzzEntry, FormReaderTakesDamagedInput) {
    Mutate(ReadSeed("form/panel"), &FuzzFormReader);
}

} // namespace
