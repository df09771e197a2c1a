// A line of text, Latin and Cyrillic, written by a font that the glyph-file builder made from DejaVu Sans
// and drawn through the render queue on the OpenGL device: the ink on the screen follows the coverage of
// the glyph rectangles in the font texture, and nothing is drawn outside the glyph quads.
#include "engine/camera/cameramanager.h"
#include "engine/core/files/fileutil.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/model/modelinstance.h"
#include "engine/model/modelmanager.h"
#include "engine/render/rendersystem_d3d7.h"
#include "engine/support/gl_scene_fixture.h"
#include "gui/include/guifont.h"
#include "gui/include/guifontmodel.h"
#include "gui/include/guifontresource.h"
#include "gui/sources/gui_fixture.h"
#include "test_support.h"
#include "tools/fontbuilder/fontbuilder.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* TEST_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Where the line starts, and the height of its glyph quads, in GUI units.
constexpr float ORIGIN_X = 100.0f;
constexpr float ORIGIN_Y = 300.0f;
constexpr float SIZE = 96.0f;

struct GlyphQuad {
    float x0, y0, x1, y1;
    GUIGlyph glyph;
};

class GUIFontGlTest : public GUITest {
protected:
    static constexpr int W = GL_WIDTH;
    static constexpr int H = GL_HEIGHT;

    GUIFontGlTest() : GUITest(true) {}

    void SetUp() override {
        PushCurrentDir(m_scratch.Program());
        GUITest::SetUp();
        static_cast<RenderSystem_D3D7*>(graphics->m_render_system.Get())->clear_color = {0.0f, 0.0f, 0.0f, 1.0f};
        fontbuilder::Options options;
        options.font_path = TEST_FONT;
        options.pixel_size = 48;
        options.characters = TEXT;
        std::string error;
        ASSERT_TRUE(fontbuilder::RenderFont(options, m_atlas, error)) << error;
        ASSERT_TRUE(m_atlas.missing.empty());
        fontbuilder::FontSettings settings;
        settings.size = SIZE;
        settings.space = 0.3f;
        ASSERT_TRUE(fontbuilder::WriteFontFiles(m_scratch.System("data"), "fonts\\sans", m_atlas, settings, error))
            << error;
        cResourceManager::Instance()->AddGroup("data");
        cGUIFontResource* resource = cResourceManager::Instance()->GetFont("fonts\\sans");
        ASSERT_NE(resource, nullptr);
        m_font = std::make_unique<GUIFont>(resource);
        ReleaseResource(resource);
    }
    void TearDown() override {
        m_model.reset();
        m_font.reset();
        GUITest::TearDown();
        PopCurrentDir();
    }

    // Builds the text into a text model at the origin and draws one frame.
    void DrawText(const std::u16string& text) {
        m_model = std::make_unique<GUIFontModel>();
        m_font->BuildText(*m_model, text, cColor(1, 1, 1, 1));
        ModelInstance* instance = m_model->m_instance;
        instance->m_world = cMatrix4::Translation(cVector3(ORIGIN_X, ORIGIN_Y, 0));
        instance->SetVisible(true);
        instance->Update(false);
        graphics->BeginRender();
        graphics->m_camera_manager->UpdateViewport();
        graphics->m_model_manager->Render();
        pixels = ReadBackBuffer(static_cast<RenderSystem_D3D7*>(graphics->m_render_system.Get())->m_back_buffer, W, H);
        ASSERT_EQ(pixels.size(), static_cast<size_t>(W) * H);
        graphics->m_render_system->Present();
    }

    // The quads the font lays out for the text, in GUI units, as the glyph map says.
    std::vector<GlyphQuad> Layout(const std::u16string& text) const {
        std::vector<GlyphQuad> quads;
        float x = ORIGIN_X;
        for (const char16_t c : text) {
            const GUIGlyph& glyph = m_font->m_glyphs.at(c);
            if (c != u' ')
                quads.push_back({x, ORIGIN_Y, x + SIZE * glyph.advance, ORIGIN_Y + SIZE, glyph});
            x += SIZE * glyph.advance;
        }
        return quads;
    }

    // Brightness of the pixel of column and row (row 0 at the top).
    int Ink(int column, int row) const {
        return static_cast<int>(pixels[static_cast<size_t>(row) * W + column] & 0xFF);
    }
    // The largest and the smallest coverage of the texels within radius texels of (u, v).
    std::pair<int, int> Coverage(float u, float v, int radius) const {
        const int cx = static_cast<int>(u * m_atlas.width);
        const int cy = static_cast<int>(v * m_atlas.height);
        int high = 0, low = 255;
        for (int y = cy - radius; y <= cy + radius; ++y)
            for (int x = cx - radius; x <= cx + radius; ++x) {
                int alpha = 0;
                if (x >= 0 && y >= 0 && x < m_atlas.width && y < m_atlas.height)
                    alpha = m_atlas.pixels[(static_cast<size_t>(m_atlas.height - 1 - y) * m_atlas.width + x) * 4 + 3];
                high = std::max(high, alpha);
                low = std::min(low, alpha);
            }
        return {high, low};
    }

    static constexpr const char16_t* TEXT = u"Hi \u0416\u044F";

    ScratchDir m_scratch;
    fontbuilder::Atlas m_atlas;
    std::unique_ptr<GUIFont> m_font;
    std::unique_ptr<GUIFontModel> m_model;
    std::vector<uint32_t> pixels;
};

} // namespace

TEST_F(GUIFontGlTest, InkFollowsTheGlyphRectangles) {
    DrawText(TEXT);
    const std::vector<GlyphQuad> quads = Layout(TEXT);
    ASSERT_EQ(quads.size(), 4u);
    std::vector<int> brightest(quads.size(), 0);
    int inked = 0, blank = 0;
    for (int row = 0; row < H; ++row)
        for (int column = 0; column < W; ++column) {
            // The pixel's centre in GUI units, y up.
            const float x = (column + 0.5f) * 1024.0f / W;
            const float y = (H - row - 0.5f) * 768.0f / H;
            const float margin = 1.5f * 1024.0f / W;
            bool near_quad = false;
            for (size_t k = 0; k < quads.size(); ++k) {
                const GlyphQuad& q = quads[k];
                if (x > q.x0 - margin && x < q.x1 + margin && y > q.y0 - margin && y < q.y1 + margin)
                    near_quad = true;
                if (x < q.x0 + margin || x > q.x1 - margin || y < q.y0 + margin || y > q.y1 - margin)
                    continue;
                const float u = q.glyph.u + q.glyph.du * (x - q.x0) / (q.x1 - q.x0);
                const float v = q.glyph.v + q.glyph.dv * (y - q.y0) / (q.y1 - q.y0);
                // A screen pixel spans about 1.5 texels: the wider ring for no ink, the narrower for full ink.
                const int high = Coverage(u, v, 2).first;
                const int low = Coverage(u, v, 1).second;
                const int ink = Ink(column, row);
                brightest[k] = std::max(brightest[k], ink);
                if (high == 0) {
                    EXPECT_LT(ink, 48) << "no coverage near the texel, at column " << column << " row " << row;
                    ++blank;
                }
                if (low == 255) {
                    EXPECT_GT(ink, 160) << "full coverage around the texel, at column " << column << " row " << row;
                    ++inked;
                }
            }
            if (!near_quad) {
                EXPECT_EQ(Ink(column, row), 0) << "outside the glyph quads, at column " << column << " row " << row;
            }
        }
    EXPECT_GT(inked, 50);
    EXPECT_GT(blank, 50);
    for (size_t k = 0; k < quads.size(); ++k)
        EXPECT_GT(brightest[k], 200) << "glyph " << k;
}
