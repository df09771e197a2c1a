/*
 * Lays out text of several lines in a box and fits it to a layout model that is itself kept
 * hidden. SetModel measures the box over the frames of the layout model, and SetText marks the
 * text dirty. On the next Update, Layout splits the text into tokens, breaks them into lines and
 * appends each line's glyphs to the text model. FitToLayoutModel then runs on each successful
 * Update, so the finished glyphs follow the layout model's animation without being laid out again.
 * UpdatePlacement sets colour and visibility last.
 */
#include "gui/include/guitext.h"

#include "engine/core/propertyaccessor.h"
#include "engine/core/sharedptr.h"
#include "engine/model/modelinstance.h"
#include "gui/include/guifont.h"
#include "gui/sources/guiwidgetutil.h"

#include <algorithm>
#include <cfloat>

namespace {

constexpr float DEGREES_TO_RADIANS = 0.017453292f;

bool IsBreak(char16_t c) {
    return c == u'\n' || c == u'\r';
}

// The text box is as wide as a positive extent allows; an empty box scales nothing.
float Ratio(float size, float box) {
    return box > 0.0f ? size / box : 1.0f;
}

} // namespace

GUIText::GUIText(const std::string& name, GUIWindow* parent)
    : GUIWindow(name, parent), m_text_model(std::make_unique<GUIFontModel>(MODEL_BUFFER_USAGE)) {
    ModelInstance* text = m_text_model->m_instance;
    // Stays hidden until ApplyVisibility or UpdatePlacement shows it.
    text->SetVisible(false);
    m_draw_group.AddObject(text);
    RegisterWideStringProperty(WidgetMethod(this, &GUIText::GetTextProperty),
                               WidgetMethod(this, &GUIText::SetTextProperty), m_properties, "text");
    RegisterStringProperty(WidgetMethod(this, &GUIText::GetTextIdProperty),
                           WidgetMethod(this, &GUIText::SetTextIdProperty), m_properties, "text_id");
    RegisterIntProperty(WidgetMethod(this, &GUIText::GetFontIdProperty),
                        WidgetMethod(this, &GUIText::SetFontIdProperty), m_properties, "font_id");
    RegisterStringProperty({}, WidgetMethod(this, &GUIText::SetModelProperty), m_properties, "model");
    RegisterBoolProperty({}, WidgetMethod(this, &GUIText::SetBorderFixProperty), m_properties, "border_fix");
    // Changing the angle needs no new layout, because FitToLayoutModel reads it on each run.
    BindFloatProperty(m_properties, "angle_z", &m_angle);
}

GUIText::~GUIText() {
    // The draw group must drop the instance before the text model that holds it is freed.
    m_draw_group.RemoveObject(m_text_model->m_instance);
}

// Can be negative while the box is empty. Layout tests for that first, and Ratio turns it into a
// scale of 1.
cVector3 GUIText::GetParentSize() const {
    return m_text_box.m_local_max - m_text_box.m_local_min;
}

// The visual holds the layout model, which is there to be measured. Callers run this after the
// base class call, which may have made it visible again.
void GUIText::HideLayoutModel() {
    m_visual.m_visible = false;
    if (m_visual.m_main)
        m_visual.m_main->SetVisible(false);
}

void GUIText::ApplyVisibility(bool flag) {
    GUIWindow::ApplyVisibility(flag);
    HideLayoutModel();
    m_text_model->m_instance->SetVisible(flag);
}

bool GUIText::UpdatePlacement() {
    const GUIWindowGuard self(this);
    GUIWindow::UpdatePlacement();
    if (!self.Alive())
        return false;
    HideLayoutModel();
    ModelInstance* text = m_text_model->m_instance;
    text->m_colour = m_visual.GetColor();
    text->SetVisible(m_visible && !m_text.empty());
    text->Update(false);
    return true;
}

// Turns a backslash followed by n into one line break; a backslash before anything else is kept.
// The early return compares with the converted text, so a string with such a pair counts as
// changed even when it is set twice.
void GUIText::SetText(const std::u16string& text) {
    if (text == m_text)
        return;
    m_text.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == u'n') {
            m_text += u'\n';
            ++i;
        } else {
            m_text += text[i];
        }
    }
    m_text_dirty = true;
}

void GUIText::SetModel(const std::string& name) {
    m_visual.SetModelName(name);
    ModelInstance* layout = m_visual.m_main;
    if (!layout)
        return;
    layout->m_flags |= MODEL_BUFFER_USAGE;
    AnimationPlayer& player = layout->m_player;
    const uint32_t base_frame = player.m_base_frame;
    // Measuring starts from frame 0 whatever base frame is set; the old base frame is put back
    // after the loop.
    player.m_base_frame = 0;
    // Starts inside out, so the first point replaces both corners. With no frames they would stay
    // that way, hence the frame count test before SetBounds.
    cVector3 minimum(FLT_MAX, FLT_MAX, FLT_MAX), maximum(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (uint32_t frame = 0; frame < player.m_frame_count; ++frame) {
        player.m_time = static_cast<float>(frame);
        layout->Update(false);
        const BoundingBox& box = layout->m_bounds;
        // Corners are taken relative to m_center, so a model that travels does not widen the box:
        // 10 to 30 around 20 and 110 to 130 around 120 both give -10 to 10.
        for (const cVector3& point : {box.m_world_min - box.m_center, box.m_world_max - box.m_center}) {
            minimum =
                cVector3(std::min(minimum.x, point.x), std::min(minimum.y, point.y), std::min(minimum.z, point.z));
            maximum =
                cVector3(std::max(maximum.x, point.x), std::max(maximum.y, point.y), std::max(maximum.z, point.z));
        }
    }
    player.m_base_frame = base_frame;
    m_text_box = BoundingBox();
    if (player.m_frame_count > 0)
        m_text_box.SetBounds(minimum, maximum);
    m_text_box.SetTransform(cMatrix4());
    player.m_time = 0.0f;
}

// Cuts the text into words, runs of spaces and line breaks, and measures each piece once so that
// the later steps can add up widths. "ab  c" gives a word, one token for both spaces, and a word.
std::vector<GUIText::Token> GUIText::Tokenize(const std::u16string& text, const GUIFont& font) {
    std::vector<Token> tokens;
    size_t at = 0;
    while (at < text.size()) {
        Token token;
        size_t end = at;
        if (text[at] == u' ') {
            while (end < text.size() && text[end] == u' ')
                ++end;
            token.space = true;
        } else if (IsBreak(text[at])) {
            // CR LF and LF CR are one break, as is a lone CR or LF.
            end = at + 1;
            // Two equal characters, such as LF LF, stay two breaks and so leave a blank line.
            if (end < text.size() && IsBreak(text[end]) && text[end] != text[at])
                ++end;
            token.newline = true;
            token.space = true;
            tokens.push_back(token);
            at = end;
            continue;
        } else {
            while (end < text.size() && text[end] != u' ' && !IsBreak(text[end]))
                ++end;
        }
        token.text = text.substr(at, end - at);
        token.width = font.GetTextWidth(token.text);
        tokens.push_back(token);
        at = end;
    }
    return tokens;
}

// Fills lines greedily. With a width of 100, words of 40 and spaces of 10, "aa bb cc" takes "aa
// bb" up to 90; the next space would reach 100, which is not less than the width, so it wraps and
// is dropped, and "cc" starts the second line.
std::vector<GUIText::Line> GUIText::BreakLines(const std::vector<Token>& tokens, float width) const {
    std::vector<Line> lines(1);
    lines.back().paragraph_start = true;
    float x = 0.0f;
    bool just_wrapped = false;
    bool paragraph_first = true;
    for (size_t i = 0; i < tokens.size();) {
        const Token& token = tokens[i];
        // Tested before the space flag, since a break token carries both.
        if (token.newline) {
            // Marks the last line of a paragraph, which PlaceLine does not stretch.
            lines.back().ended = true;
            lines.emplace_back().paragraph_start = true;
            x = 0.0f;
            just_wrapped = false;
            paragraph_first = true;
            ++i;
            continue;
        }
        // Spaces at a wrap are swallowed, while those at the start of a paragraph stay as its
        // indent.
        if (token.space && just_wrapped) {
            ++i;
            continue;
        }
        // With border fix, PlaceLine replaces inner spaces with a computed gap, so they count here
        // with a fixed width; a token that opens a paragraph keeps its measured one.
        const float w = token.space && m_border_fix && !paragraph_first ? GUI_TEXT_BORDER_FIX_SPACE : token.width;
        just_wrapped = false;
        paragraph_first = false;
        Line& line = lines.back();
        if (width > x + w) {
            x += w;
            line.tokens.push_back(token);
            if (!token.space) {
                ++line.words;
                line.word_width += token.width;
            }
            ++i;
            continue;
        }
        // The line is full: the token goes on the next line, or stays alone on an empty one.
        const bool alone = line.tokens.empty();
        // A token that does not fit even an empty line is placed anyway, otherwise the loop would
        // never get past it. A token refused by a line with content is tried again on the new
        // line.
        if (alone) {
            line.tokens.push_back(token);
            ++i;
        }
        // Adding a line may move the vector's elements, so the reference taken above is not used
        // past this point.
        lines.emplace_back();
        x = 0.0f;
        just_wrapped = true;
    }
    lines.back().ended = true;
    return lines;
}

// The pen is a copy, so each line starts from the position Layout passes in. Word widths are not
// added to it here: AppendText is relied on to move it on.
void GUIText::PlaceLine(const GUIFont& font, const Line& line, cVector2 pen, float width) {
    const std::vector<Token>& tokens = line.tokens;
    if (m_border_fix) {
        if (tokens.empty())
            return;
        float sum = line.word_width;
        if (line.paragraph_start && tokens.front().space) {
            pen.x += tokens.front().width;
            sum += tokens.front().width;
        }
        // The free width is shared between the words: three words of 70 together in a width of 100
        // get gaps of 15. A single word has no gap to stretch.
        const float gap = line.words >= 2 ? (width - sum) / static_cast<float>(line.words - 1) : 0.0f;
        for (const Token& token : tokens) {
            if (line.ended) {
                font.AppendText(pen, *m_text_model, token.text);
            } else if (!token.space) {
                font.AppendText(pen, *m_text_model, token.text);
                pen.x += gap;
            }
        }
        return;
    }
    // Spaces at both ends are left out so that they do not shift the alignment. The base() of the
    // reverse iterator points just past the last word.
    const auto first = std::find_if(tokens.begin(), tokens.end(), [](const Token& t) { return !t.space; });
    if (first == tokens.end())
        return;
    const auto last = std::find_if(tokens.rbegin(), tokens.rend(), [](const Token& t) { return !t.space; }).base();
    float line_width = 0.0f;
    for (auto token = first; token != last; ++token)
        line_width += token->width;
    // The low four bits hold the horizontal alignment and the next four the vertical one, which
    // Layout reads. A line of 60 in a width of 100 moves by 20 when centred and by 40 when set
    // right.
    switch (m_alignment & 0x0F) {
    case GUI_ALIGN_HCENTER:
        pen.x += (width - line_width) * 0.5f;
        break;
    case GUI_ALIGN_RIGHT:
        pen.x += width - line_width;
        break;
    default:
        break;
    }
    for (auto token = first; token != last; ++token)
        font.AppendText(pen, *m_text_model, token->text);
}

void GUIText::Layout(const GUIFont& font) {
    // Without a layout model the box is empty: every word is too wide and sits alone on its line, from
    // the origin.
    const bool empty = m_text_box.m_local_min.x > m_text_box.m_local_max.x;
    const cVector3 origin = empty ? cVector3() : m_text_box.m_local_min;
    const cVector3 size = empty ? cVector3() : GetParentSize();
    const float L = font.m_size;
    const std::vector<Line> lines = BreakLines(Tokenize(m_text, font), size.x);
    // Comes before the PlaceLine calls, which append to the same text model.
    font.SetupText(m_visual.GetColor(), *m_text_model);
    const float n = static_cast<float>(lines.size());
    // y counts upward from the lower edge of the box; the first line sits one line height below
    // the top and each further line is L lower.
    float y = size.y - L;
    switch (m_alignment & 0xF0) {
    case GUI_ALIGN_VCENTER:
        // With a height of 100, L of 20 and three lines this gives (80 + 40) / 2 = 60, so the
        // lines stand at 60, 40 and 20.
        y = ((size.y - L) + (n - 1.0f) * L) * 0.5f;
        break;
    case GUI_ALIGN_BOTTOM:
        y = n * L;
        break;
    default:
        break;
    }
    for (const Line& line : lines) {
        PlaceLine(font, line, cVector2(origin.x, origin.y + y), size.x);
        y -= L;
    }
}

// Stretches the laid out text by the ratio of the layout model's current size to the measured box:
// a box 200 wide on a model now 100 wide gives 0.5.
void GUIText::FitToLayoutModel() {
    ModelInstance* layout = m_visual.m_main;
    if (!layout)
        return;
    if (m_visual.m_apply_placement)
        PlaceModelInstance(layout, cMatrix4());
    // Brings the bounds up to the current animation frame before they are read.
    layout->Update(false);
    const BoundingBox& box = layout->m_bounds;
    const cVector3 world_size = box.m_world_max - box.m_world_min;
    const cVector3 text_size = GetParentSize();
    const cVector3 scale(Ratio(world_size.x, text_size.x), Ratio(world_size.y, text_size.y), 1.0f);
    cMatrix4 rotation;
    cMatrix4::RotateZ(rotation, m_angle * DEGREES_TO_RADIANS);
    // The text's coordinates are relative to m_center. At angle 0, v is the corner relative to
    // m_center and the position below is m_center itself: a corner at 10 and m_center at 60 give v
    // = -50 and 10 + 50 = 60.
    const cVector3 v = cMatrix4::TransformPoint(box.m_world_min - box.m_center, rotation);
    const cMatrix4 fit = cMatrix4::FromPositionScale(box.m_world_min - v, scale);
    cMatrix4 placed;
    cMatrix4::Multiply(placed, rotation, fit);
    PlaceModelInstance(m_text_model->m_instance, placed);
}

bool GUIText::Update() {
    const GUIWindowGuard self(this);
    const bool result = GUIWindow::Update();
    if (!self.Alive())
        return false;
    if (m_text_dirty) {
        const cSharedPtr<GUIFont> font = FindGUIFont(m_font_id);
        // The text stays dirty, so a later Update tries again once the font can be found.
        if (!font)
            return false;
        // Empty text skips the layout and leaves the old glyphs in the model; UpdatePlacement
        // hides them.
        if (!m_text.empty())
            Layout(*font);
        m_text_dirty = false;
    }
    FitToLayoutModel();
    return result;
}

// --- property delegates ---

void GUIText::GetTextProperty(uintptr_t value) {
    // Returns the converted text, with real line breaks in place of the backslash pairs.
    WidgetValue<std::u16string>(value) = m_text;
}
void GUIText::SetTextProperty(uintptr_t value) {
    SetText(WidgetValue<std::u16string>(value));
}
void GUIText::GetTextIdProperty(uintptr_t value) {
    // The id is not stored, so reading it gives an empty string.
    WidgetValue<std::string>(value).clear();
}
void GUIText::SetTextIdProperty(uintptr_t value) {
    const std::string& id = WidgetValue<std::string>(value);
    if (id.empty())
        return;
    SetText(FindGUITextFor(this, id));
    // SetText leaves the flag alone for unchanged text, so it is set here to force a new layout.
    m_text_dirty = !m_text.empty();
}
void GUIText::GetFontIdProperty(uintptr_t value) {
    WidgetValue<int>(value) = m_font_id;
}
void GUIText::SetFontIdProperty(uintptr_t value) {
    ChangeFontId(this, "font_id", WidgetValue<int>(value), m_font_id, m_text_dirty);
}
void GUIText::SetModelProperty(uintptr_t value) {
    SetModel(WidgetValue<std::string>(value));
}
void GUIText::SetBorderFixProperty(uintptr_t value) {
    const bool border_fix = WidgetValue<bool>(value);
    if (border_fix == m_border_fix)
        return;
    m_border_fix = border_fix;
    // Both the line breaks and the word gaps depend on this mode, so the text has to be laid out
    // again.
    m_text_dirty = true;
}
