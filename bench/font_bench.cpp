// Measuring and building a 200-character text with a font, against a plain loop that sums the same
// advances from a flat table and one that writes the same quads into the same vertex layout, in turns.
#include "gui/include/guifont.h"
#include "gui/include/guitextmodel.h"

#include "tests/gui/sources/text_model_fixture.h"

#include "bench_pair.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t TEXT_LENGTH = 200;

// A font of Latin and Cyrillic letters with made-up rectangles.
GUIFont& TestFont() {
    static GUIFont* font = [] {
        auto* made = new GUIFont(nullptr);
        made->m_size = 24.0f;
        made->m_space = 0.3f;
        made->m_shift = 1.1f;
        auto add = [&](uint16_t first, uint16_t last) {
            for (uint16_t c = first; c <= last; ++c)
                made->m_glyphs[c] = GUIGlyph{c, (c % 16) / 16.0f, (c / 16 % 16) / 16.0f, 1 / 16.0f, 1 / 16.0f, 0.6f};
        };
        add(' ', '~');
        add(0x410, 0x44F);
        return made;
    }();
    return *font;
}

// Words of Latin and Cyrillic letters separated by spaces.
std::u16string TestText() {
    std::u16string text;
    for (size_t i = 0; text.size() < TEXT_LENGTH; ++i)
        text += i % 7 == 6 ? u' ' : static_cast<char16_t>(i % 2 ? 'a' + i % 26 : 0x430 + i % 32);
    return text;
}

// The width of the text through the font against the advances of the same characters summed from a flat
// table, in turns; both give the same width.
void BM_TextWidth(benchmark::State& state) {
    const GUIFont& font = TestFont();
    const std::u16string text = TestText();
    std::vector<float> advance(0x10000, 0.0f);
    for (const auto& [code, glyph] : font.m_glyphs)
        advance[code] = glyph.advance;
    auto plain = [&] {
        float width = 0.0f;
        for (const char16_t c : text)
            width += 24.0f * advance[c] * 1.1f;
        return width;
    };
    if (font.GetTextWidth(text) != plain()) {
        state.SkipWithError("the two widths differ");
        return;
    }
    RunPaired(
        state, [&] { benchmark::DoNotOptimize(font.GetTextWidth(text)); }, [&] { benchmark::DoNotOptimize(plain()); },
        200);
    state.counters["characters"] = static_cast<double>(text.size());
}
BENCHMARK(BM_TextWidth)->UseManualTime();

// Building the text's quads through the font against a plain loop writing the same number of quads with
// fixed texture coordinates into the same vertex layout, in turns.
void BM_TextBuild(benchmark::State& state) {
    const GUIFont& font = TestFont();
    const std::u16string text = TestText();
    MemoryTextModel model;
    size_t quads = 0;
    for (const char16_t c : text)
        quads += c != u' ';
    std::vector<uint8_t> vertices(size_t(TEXT_MODEL_VERTICES) * TEXT_VERTEX_SIZE);
    auto plain = [&] {
        float x = 0.0f;
        for (size_t q = 0; q < quads; ++q, x += 15.84f) {
            const float corners[4][5] = {{x, 24, 0, 0.1f, 0.2f},
                                         {x, 0, 0, 0.1f, 0.1f},
                                         {x + 14.4f, 24, 0, 0.2f, 0.2f},
                                         {x + 14.4f, 0, 0, 0.2f, 0.1f}};
            for (int k = 0; k < 4; ++k) {
                uint8_t* vertex = vertices.data() + (q * 4 + k) * TEXT_VERTEX_SIZE;
                std::memcpy(vertex + TEXT_VERTEX_POSITION, corners[k], 3 * sizeof(float));
                std::memcpy(vertex + TEXT_VERTEX_UV, corners[k] + 3, 2 * sizeof(float));
            }
        }
        benchmark::DoNotOptimize(vertices.data());
    };
    RunPaired(
        state,
        [&] {
            font.BuildText(model, text, cColor(1, 1, 1, 1));
            benchmark::DoNotOptimize(model.m_vertices.data());
        },
        plain, 50);
}
BENCHMARK(BM_TextBuild)->UseManualTime();

} // namespace
