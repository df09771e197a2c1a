// The sample game drawn through the OpenGL device (SDL offscreen driver) from the data that the content
// target built beside the program: the first location's background and every object to find show at their
// places, each in its own colour against the room, the hero's speech window shows its bubble and a phrase
// running on over its lines, every phrase of every language lies whole in that window, and the logo shows
// its emblem on white.
#include "content/gl/sample_gl_fixture.h"
#include "engine/core/textconv.h"
#include "engine/model/boundingbox.h"
#include "engine/model/modelinstance.h"
#include "gui/include/guifont.h"
#include "gui/include/guifontresource.h"
#include "gui/include/guifonttable.h"
#include "gui/include/guiformresource.h"
#include "gui/include/guiformwindow.h"
#include "gui/include/guistatic.h"
#include "gui/include/guiwindow.h"
#include "gui/include/sceneresource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>

namespace {

class SampleDataGlTest : public SampleGlTest {
protected:
    void TearDown() override {
        ReleaseResource(scene);
        SampleGlTest::TearDown();
    }

    // Shows every model of the scene but the ones named; the rest stay as the location starts them.
    void ShowScene(const char* name, const std::vector<std::string>& hidden) {
        scene = cResourceManager::Instance()->GetScene(name);
        ASSERT_NE(scene, nullptr);
        auto* window = new GUIWindow("location", GUIWindowManager::Instance()->GetWindow("user"));
        scene->AddToWindow(window);
        ASSERT_EQ(scene->m_instances.size(), scene->m_models.size());
        for (size_t i = 0; i < scene->m_models.size(); ++i) {
            const std::string& model = scene->m_models[i]->m_name;
            const bool overlay = model.size() > 2 && model.compare(model.size() - 2, 2, "_a") == 0;
            const bool hide = overlay || std::find(hidden.begin(), hidden.end(), model) != hidden.end();
            scene->m_instances[i]->SetVisible(!hide);
        }
    }

    // Puts the font resource into the font table at the id, as the start-up description does.
    void SetFont(int id, const char* name) {
        cGUIFontResource* resource = cResourceManager::Instance()->GetFont(name);
        ASSERT_NE(resource, nullptr);
        gui->m_font_table->SetFont(id, new GUIFont(resource));
        ReleaseResource(resource);
    }

    // The hero's speech window in its font, as the hint window builds it; null without its form.
    GUIFormWindow* HeroWindow() {
        SetFont(1, "fonts\\dejavu_sans_24");
        cGUIFormResource* form = cResourceManager::Instance()->GetForm("gui\\windows\\hint_window\\hero");
        if (!form)
            return nullptr;
        auto* window = new GUIFormWindow("hint_window", GUIWindowManager::Instance()->GetWindow("user"));
        window->AttachForm(form);
        ReleaseResource(form);
        return window;
    }

    // How many pixels of the GUI rectangle (y up) are near white.
    int BrightPixels(int x0, int y0, int x1, int y1) const {
        int count = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2) {
                const Colour c = At(x, y);
                count += c.r > 200 && c.g > 200 && c.b > 200 ? 1 : 0;
            }
        return count;
    }

    SceneResource* scene = nullptr;
};

TEST_F(SampleDataGlTest, StudyShowsItsObjectsInTheirColours) {
    ShowScene("levels\\location_1\\location_1", {"f_light", "i_note"});
    Frame();
    Frame();
    // A GUI point inside each object (y up) and the colour its picture has there.
    const struct {
        const char* what;
        int x, y;
        Colour colour;
        int tolerance;
    } probes[] = {
        {"wall", 600, 560, {0x5a, 0x48, 0x66}, 40},   {"night sky", 150, 600, {0x1a, 0x28, 0x50}, 40},
        {"floor", 60, 260, {0x52, 0x34, 0x1e}, 40},   {"key", 378, 190, {0xf2, 0xc2, 0x30}, 30},
        {"cup", 276, 452, {0xf4, 0xf4, 0xf8}, 30},    {"book", 420, 350, {0xd0, 0x2a, 0x2a}, 30},
        {"apple", 882, 486, {0x5f, 0xd1, 0x3a}, 30},  {"feather", 610, 196, {0x36, 0xc6, 0xe8}, 40},
        {"candle", 786, 380, {0xfb, 0xf6, 0xe8}, 30}, {"drawer handle", 518, 294, {0xe0, 0xb0, 0x40}, 40},
        {"cat", 190, 250, {0xf0, 0x8c, 0x34}, 30},    {"owl's eye", 758, 656, {0xf2, 0xa8, 0x20}, 50},
    };
    for (const auto& probe : probes) {
        SCOPED_TRACE(probe.what);
        const Colour seen = At(probe.x, probe.y);
        EXPECT_NEAR(seen.r, probe.colour.r, probe.tolerance);
        EXPECT_NEAR(seen.g, probe.colour.g, probe.tolerance);
        EXPECT_NEAR(seen.b, probe.colour.b, probe.tolerance);
    }
}

TEST_F(SampleDataGlTest, ObjectsAnswerThePickRayOverTheirPictures) {
    ShowScene("levels\\location_1\\location_1", {"f_light", "i_note"});
    Frame();
    // The GUI's pick ray at a GUI point: from in front of the screen through it.
    const auto hits = [&](const char* model, float x, float y) {
        for (size_t i = 0; i < scene->m_models.size(); ++i)
            if (scene->m_models[i]->m_name == model)
                return scene->m_instances[i]->Pick(Ray{cVector3(x, y, -100.0f), cVector3(0.0f, 0.0f, 1100.0f)});
        ADD_FAILURE() << model;
        return false;
    };
    EXPECT_TRUE(hits("i_key", 362, 192));
    EXPECT_FALSE(hits("i_key", 420, 192));
    EXPECT_TRUE(hits("i_drawer", 520, 295));
    EXPECT_TRUE(hits("i_cat", 190, 240));
    EXPECT_FALSE(hits("i_cat", 300, 240));
    EXPECT_TRUE(hits("b_room", 10, 10));
}

TEST_F(SampleDataGlTest, DrawerCloseUpShowsTheCoinAndTheRing) {
    ShowScene("levels\\location_1\\drawer", {});
    Frame();
    Frame();
    const Colour frame = At(270, 240);
    EXPECT_NEAR(frame.r, 0x3a, 30);
    const Colour coin = At(380, 436);
    EXPECT_GT(coin.r, 150);
    EXPECT_GT(coin.b, 150);
    const Colour ring = At(612, 465);
    EXPECT_GT(ring.r, 200);
    EXPECT_GT(ring.g, 150);
    EXPECT_LT(ring.b, 100);
    const Colour outside = At(100, 700);
    EXPECT_EQ(outside.r + outside.g + outside.b, 0) << "nothing but the close-up is drawn";
}

TEST_F(SampleDataGlTest, HeroSpeechWindowShowsItsBubbleAndPhrase) {
    GUIFormWindow* window = HeroWindow();
    ASSERT_NE(window, nullptr);
    auto* first_line = dynamic_cast<GUIStatic*>(window->FindChild("string_0"));
    ASSERT_NE(first_line, nullptr);
    first_line->SetProperty("text", "Grandfather's study. He always said the answer was hidden in plain sight.");
    window->Show();
    for (int frame = 0; frame < 4; ++frame)
        Frame();

    const Colour inside = At(232, 580);
    EXPECT_LT(inside.r, 60);
    EXPECT_GT(inside.b, inside.r + 15) << "the bubble's deep blue";
    const Colour rim = At(216, 635);
    EXPECT_GT(rim.r, 150);
    EXPECT_GT(rim.g, 110);
    EXPECT_LT(rim.b, 120);
    EXPECT_GT(BrightPixels(242, 656, 782, 686), 60) << "the first line holds text";
    EXPECT_GT(BrightPixels(242, 622, 782, 652), 20) << "the phrase runs on over the second line";
    EXPECT_EQ(BrightPixels(0, 0, 1024, 540), 0) << "nothing below the bubble";
}

// The attribute's text with its XML entities read.
std::string Unescaped(std::string text) {
    for (const auto& [entity, letter] : {std::pair<std::string, std::string>{"&quot;", "\""},
                                         {"&apos;", "'"},
                                         {"&lt;", "<"},
                                         {"&gt;", ">"},
                                         {"&amp;", "&"}})
        for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, entity.size(), letter);
    return text;
}

// The text without its spaces, which the lines drop where they break.
std::string Letters(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

// The last linked line drops what it cannot hold, so a phrase too long for the bubble would lose its end
// on the screen: every phrase of every language must lie whole in the hero's lines.
TEST_F(SampleDataGlTest, EveryPhraseOfEveryLanguageFitsTheHeroSpeechWindow) {
    GUIFormWindow* window = HeroWindow();
    ASSERT_NE(window, nullptr);
    window->Show();
    Frame();
    std::vector<GUIStatic*> lines;
    while (auto* line = dynamic_cast<GUIStatic*>(window->FindChild("string_" + std::to_string(lines.size()))))
        lines.push_back(line);
    ASSERT_FALSE(lines.empty());

    const std::regex phrase(R"re(<phrase type="[^"]*" text="([^"]*)")re");
    int phrases = 0;
    for (const auto& language :
         std::filesystem::directory_iterator(QV_SOURCE_DIR "/content/localization/levels/text")) {
        const std::string texts = ReadWholeFile(language.path() / "locations.xml");
        for (std::sregex_iterator at(texts.begin(), texts.end(), phrase), end; at != end; ++at, ++phrases) {
            const std::string text = Unescaped((*at)[1]);
            for (GUIStatic* line : lines)
                line->SetProperty("text", "");
            lines.front()->SetProperty("text", text);
            std::string shown;
            for (const GUIStatic* line : lines)
                shown += WideToUtf8(line->GetText());
            EXPECT_TRUE(Letters(shown) == Letters(text))
                << language.path().filename().string() << ": \"" << text << "\"\nshows only \"" << shown << "\"";
        }
    }
    EXPECT_GT(phrases, 100);
}

TEST_F(SampleDataGlTest, LogoShowsTheEmblemOnWhiteWhileItsBackgroundPlays) {
    auto* window = new GUIFormWindow("logo_window", GUIWindowManager::Instance()->GetWindow("user"));
    cGUIFormResource* form = cResourceManager::Instance()->GetForm("gui\\windows\\logo_window\\logo_window");
    ASSERT_NE(form, nullptr);
    window->AttachForm(form);
    ReleaseResource(form);
    ASSERT_NE(window->FindChild("white_background"), nullptr);
    window->Show();
    for (int frame = 0; frame < 5; ++frame)
        Frame();
    EXPECT_EQ(window->m_state, 3) << "working";
    EXPECT_TRUE(window->IsAnimating()) << "the white background's working animation runs";
    const Colour corner = At(40, 40);
    EXPECT_GT(corner.r + corner.g + corner.b, 3 * 240);
    const Colour shade = At(512, 450);
    EXPECT_NEAR(shade.r, 0x2f, 40);
    EXPECT_NEAR(shade.g, 0x8a, 40);
    EXPECT_NEAR(shade.b, 0x6a, 40);
}

} // namespace
