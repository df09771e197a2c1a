// The README's example of adding an object to the study fits the study as it stands: the new model's
// order is one no model of the study has, and its quad lies over no other object, so that a content maker
// who follows it sees the pear and can click it.
#include "test_support.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

struct Box {
    int left, bottom, right, top;
};

// The first frame box of a model description.
bool FirstBox(const std::string& text, Box& box) {
    std::smatch match;
    static const std::regex BOX(R"((?:^|\n)\s*box (-?\d+) (-?\d+) -?\d+ (-?\d+) (-?\d+) -?\d+)");
    if (!std::regex_search(text, match, BOX))
        return false;
    box = {std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3]), std::stoi(match[4])};
    return true;
}

bool Overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

} // namespace

TEST(ReadmeExample, TheNewObjectHasAFreeOrderAndAFreeSpot) {
    const std::string readme = ReadWholeFile(QV_SOURCE_DIR "/README.md");
    const size_t start = readme.find("### Adding an object to the study");
    ASSERT_NE(start, std::string::npos);
    const std::string example = readme.substr(start, readme.find("\n### ", start + 1) - start);
    std::smatch match;
    ASSERT_TRUE(std::regex_search(example, match, std::regex(R"re(<model name="(i_\w+)" order="(\d+)"/>)re")));
    const std::string name = match[1];
    const int order = std::stoi(match[2]);
    Box spot;
    ASSERT_TRUE(FirstBox(example, spot));

    const std::string scenes = ReadWholeFile(QV_SOURCE_DIR "/content/data/levels/location_1/scenes.resource");
    const size_t study = scenes.find("<resource name=\"levels\\location_1\\location_1\"");
    ASSERT_NE(study, std::string::npos);
    const std::string scene = scenes.substr(study, scenes.find("</resource>", study) - study);
    const std::regex MODEL(R"re(<model name="(\w+)" order="(\d+)")re");
    int models = 0;
    for (auto it = std::sregex_iterator(scene.begin(), scene.end(), MODEL); it != std::sregex_iterator(); ++it) {
        const std::string other = (*it)[1];
        SCOPED_TRACE(other);
        ++models;
        EXPECT_NE(other, name);
        EXPECT_NE(std::stoi((*it)[2]), order) << "the order of " << other;
        if (other.rfind("b_", 0) == 0)
            continue; // the background lies under everything
        Box box;
        ASSERT_TRUE(FirstBox(
            ReadWholeFile(QV_SOURCE_DIR "/content/data/levels/location_1/location_1/" + other + ".model"), box));
        EXPECT_FALSE(Overlap(spot, box)) << other << " covers the spot";
    }
    EXPECT_GT(models, 10);
}
