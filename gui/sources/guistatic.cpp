/*
 * Shows text built from a font and placed by a hidden helper model. SetText stores the text and
 * marks it dirty; Update takes the helper's position, and with scaling its relative size, into the
 * window's matrix, rebuilds the glyphs if dirty and aligns them; UpdatePlacement then decides
 * whether they are shown. With "link" set, a static keeps what fits its width and hands the
 * remainder to the next linked sibling, so several statics can share one paragraph. Scaling needs
 * a reference size, which PlayAnimation measures from the helper.
 */
#include "gui/include/guistatic.h"

#include "engine/camera/camerahandle.h"
#include "engine/core/log/logger.h"
#include "engine/core/propertyaccessor.h"
#include "engine/core/sharedptr.h"
#include "engine/core/textconv.h"
#include "engine/model/model.h"
#include "engine/model/modelinstance.h"
#include "gui/include/guifont.h"
#include "gui/include/guisystem.h"
#include "gui/include/guivaluecurve.h"
#include "gui/sources/guiwidgetutil.h"

#include <algorithm>

namespace {

cVector3 WorldSize(const ModelInstance* instance) {
    return instance->m_bounds.m_world_max - instance->m_bounds.m_world_min;
}

// TakeWrapToken returns a newline as a token of its own, so testing for a single character is
// enough.
bool IsNewline(const std::u16string& token) {
    return token.size() == 1 && token[0] == u'\n';
}

// A per-axis scale of the world size against the reference; an axis without a reference keeps its size.
float AxisScale(float size, float reference, float unset) {
    // A size of 50 against a reference of 200 gives 0.25.
    return reference > 0.0f ? size / reference : unset;
}

} // namespace

// Cuts a run of spaces, one newline or one word off the front of the text: "ab  cd" yields "ab",
// then two spaces, then "cd". Text that is not empty gives a token that is not empty, so a loop
// that consumes it comes to an end.
std::u16string TakeWrapToken(std::u16string& text) {
    size_t end = 0;
    if (text.empty())
        return std::u16string();
    if (text[0] == u' ') {
        while (end < text.size() && text[end] == u' ')
            ++end;
    } else if (text[0] == u'\n') {
        end = 1;
    } else {
        while (end < text.size() && text[end] != u' ' && text[end] != u'\n')
            ++end;
    }
    std::u16string token = text.substr(0, end);
    text.erase(0, end);
    return token;
}

GUIStatic::GUIStatic(const std::string& name, GUIWindow* parent)
    : GUIWindow(name, parent), m_text_model(std::make_unique<GUIFontModel>()) {
    m_visual.SetModel(m_text_model->m_instance);
    RegisterWideStringProperty(WidgetMethod(this, &GUIStatic::GetTextProperty),
                               WidgetMethod(this, &GUIStatic::SetTextProperty), m_properties, "text");
    RegisterStringProperty(WidgetMethod(this, &GUIStatic::GetTextIdProperty),
                           WidgetMethod(this, &GUIStatic::SetTextIdProperty), m_properties, "text_id");
    RegisterStringProperty({}, WidgetMethod(this, &GUIStatic::SetAnimationProperty), m_properties, "animation");
    RegisterIntProperty(WidgetMethod(this, &GUIStatic::GetFontIdProperty),
                        WidgetMethod(this, &GUIStatic::SetFontIdProperty), m_properties, "font_id");
    RegisterStringProperty({}, WidgetMethod(this, &GUIStatic::SetHelperProperty), m_properties, "helper");
    // A static's "model" names its helper; the text model stays the visual's model.
    RegisterStringProperty({}, WidgetMethod(this, &GUIStatic::SetHelperProperty), m_properties, "model");
    RegisterBoolProperty({}, WidgetMethod(this, &GUIStatic::SetScalingProperty), m_properties, "scaling");
    BindBoolProperty(m_properties, "link", &m_link);
}

GUIStatic::~GUIStatic() {
    // The glyph model is freed with this class's members, before the base class is destroyed, so
    // the draw group and the visual must both let go of its instance here.
    m_draw_group.RemoveObject(m_text_model->m_instance);
    m_visual.m_main = nullptr;
}

// The room for the text is the helper's current world size when scaling, otherwise the unscaled
// bounds of its model; without a helper it is the camera's size. A zero size comes back when the
// source is missing, and then no word fits a linked static.
cVector3 GUIStatic::GetParentSize() const {
    if (m_helper) {
        if (m_scaling)
            return WorldSize(m_helper);
        if (const Model* model = m_helper->m_model.Get())
            return model->m_bounds.m_local_max - model->m_bounds.m_local_min;
        return cVector3();
    }
    const CameraHandle* camera = GUISystem::GetCamera();
    if (!camera || !camera->m_camera)
        return cVector3();
    return cVector3((*camera)->m_width, (*camera)->m_height, 0.0f);
}

void GUIStatic::SetText(const std::u16string& text) {
    if (text == m_text)
        return;
    if (!m_link) {
        m_text = text;
        m_text_dirty = true;
        return;
    }
    SetLinkedText(text);
    m_text_dirty = true;
}

// Fills this static token by token. If "hello " fits a width of 100 but "hello world" measures
// 105, this one keeps "hello " and the next linked sibling gets "world".
void GUIStatic::SetLinkedText(const std::u16string& text) {
    m_text.clear();
    const cSharedPtr<GUIFont> font = FindGUIFont(m_font_id);
    // "last" names the static at which the text ends. It starts as this one and is replaced below
    // by the next sibling's answer, so the name travels back to the head of the chain.
    SetProperty("last", m_name);
    if (!font) {
        // Nothing can be measured: the static keeps the whole text.
        QV_LOG_WARNING("GUIStatic: %s has no font %d to wrap its text with", m_name.c_str(), m_font_id);
        m_text = text;
        return;
    }
    const float width = GetParentSize().x;
    std::u16string rest = text;
    while (!rest.empty()) {
        std::u16string token = TakeWrapToken(rest);
        // The joined text is measured, not the token alone, and it must be narrower than the
        // width: an exact fit goes to the next static.
        if (!IsNewline(token) && width > font->GetTextWidth(m_text + token)) {
            m_text += token;
            continue;
        }
        // A newline is used up by ending the line. Any other token is put back, and leading spaces
        // are dropped so that the next line starts with a word; if nothing but spaces is left, the
        // whole rest is erased.
        if (!IsNewline(token)) {
            rest.insert(0, token);
            rest.erase(0, rest.find_first_not_of(u' '));
        }
        if (GUIWindow* next = NextLinkedSibling()) {
            // The recursion goes forward, as NextLinkedSibling looks behind the current static
            // only. Widgets of other types get the text as UTF-8 through their property.
            if (auto* linked = dynamic_cast<GUIStatic*>(next))
                linked->SetText(rest);
            else
                next->SetProperty("text", WideToUtf8(rest));
            SetProperty("last", next->GetProperty("last"));
        }
        return;
    }
}

GUIWindow* GUIStatic::NextLinkedSibling() {
    if (!m_parent)
        return nullptr;
    const auto& siblings = m_parent->m_children;
    auto at = std::find(siblings.begin(), siblings.end(), this);
    if (at == siblings.end())
        return nullptr;
    for (++at; at != siblings.end(); ++at)
        if ((*at)->GetProperty("link") == "true")
            return *at;
    return nullptr;
}

void GUIStatic::SetHelper(const std::string& name) {
    GUISystem* gui = GUISystem::Existing();
    // The helper belongs to the registry's side: this is a plain pointer, null when the name is
    // unknown. It is hidden because just its bounds and its animation are used.
    m_helper = gui ? gui->FindModelInstance(name) : nullptr;
    if (m_helper)
        m_helper->SetHidden(true);
}

void GUIStatic::PlayAnimation(const std::string& name) {
    if (!m_helper)
        return;
    AnimationPlayer& player = m_helper->m_player;
    const auto found = player.m_animations.find(name);
    if (found == player.m_animations.end())
        return;
    // Update overwrites the window's matrix while measuring, so the real one is kept here and put
    // back at the end.
    const cMatrix4 kept = m_world;
    SetMatrix(cMatrix4());

    player.SetAnimation(name);
    player.m_time = 0.0f;
    m_helper->Update(true);
    Update();
    const cVector3 start = WorldSize(m_helper);

    // The end as a frame count: a zero-length animation has no rate to multiply.
    player.m_time = static_cast<float>(found->second.last - std::min(found->second.first, found->second.last));
    m_helper->Update(true);
    Update();
    const cVector3 end = WorldSize(m_helper);

    // The larger size on each axis becomes the reference: widths of 20 at the start and 100 at the
    // end give 100, so the text is drawn at 0.2 of its size first and at full size last.
    m_reference_size = cVector3(std::max(start.x, end.x), std::max(start.y, end.y), std::max(start.z, end.z));
    m_has_reference = true;
    // "appear" is measured without being started here; other animations are rewound and played.
    if (name != "appear") {
        player.m_time = 0.0f;
        player.Play();
    }
    SetMatrix(kept);
    // UpdatePlacement keeps the text hidden while this is false.
    m_placed = false;
}

bool GUIStatic::Update() {
    const GUIWindowGuard self(this);
    const bool result = GUIWindow::Update();
    if (!self.Alive())
        return false;
    if (m_helper) {
        // The curve is read at the absolute frame: an animation that starts at frame 30 and has
        // run for 5 is evaluated at 35.
        if (m_alpha_curve)
            m_alpha_curve->Evaluate(static_cast<float>(m_helper->m_player.m_first) + m_helper->m_player.m_time);
        m_helper->Update(true);
        cMatrix4 placement = cMatrix4::Translation(m_helper->m_bounds.m_world_min);
        if (m_scaling) {
            // Without a measured reference the size stays unscaled.
            if (m_has_reference) {
                const cVector3 size = WorldSize(m_helper);
                const cMatrix4 scale = cMatrix4::Scaling(cVector3(AxisScale(size.x, m_reference_size.x, 1.0f),
                                                                  AxisScale(size.y, m_reference_size.y, 1.0f),
                                                                  AxisScale(size.z, m_reference_size.z, 0.0f)));
                cMatrix4 scaled;
                // The scale comes ahead of the translation, in the same order as the product with
                // the parent below, so that the helper's corner position is not scaled itself.
                cMatrix4::Multiply(scaled, scale, placement);
                placement = scaled;
            }
            m_placed = true;
        }
        cMatrix4 world = placement;
        if (m_parent)
            cMatrix4::Multiply(world, placement, m_parent->m_world);
        SetMatrix(world);
    }
    if (m_text_dirty) {
        const cSharedPtr<GUIFont> font = FindGUIFont(m_font_id);
        // The text stays dirty, so a later Update tries again once the font can be found.
        if (!font)
            return false;
        // Empty text leaves the old glyphs in the model; UpdatePlacement hides them.
        if (!m_text.empty() && m_visual.m_main) {
            m_text_size = cVector3(font->GetTextWidth(m_text), font->m_size, 1.0f);
            font->BuildText(*m_text_model, m_text, m_visual.GetColor());
            m_text_model->m_instance->UpdateBoundingBox();
        }
        m_text_dirty = false;
    }
    // Comes after the matrix and the measured size are up to date, as it works from both.
    UpdateAlignment(m_text_size);
    return result;
}

bool GUIStatic::UpdatePlacement() {
    const GUIWindowGuard self(this);
    GUIWindow::UpdatePlacement();
    if (!self.Alive())
        return false;
    const bool shown = m_placed && m_visible && !m_text.empty();
    // Set after the base call, so this decision about visibility is the one that stands.
    m_visual.m_visible = shown;
    ModelInstance* instance = m_text_model->m_instance;
    instance->SetVisible(shown);
    instance->Update(false);
    return true;
}

// --- property delegates ---

void GUIStatic::GetTextProperty(uintptr_t value) {
    WidgetValue<std::u16string>(value) = m_text;
}
void GUIStatic::SetTextProperty(uintptr_t value) {
    SetText(WidgetValue<std::u16string>(value));
}
void GUIStatic::GetTextIdProperty(uintptr_t value) {
    // The id is not stored, just the text it led to, so reading it gives an empty string.
    WidgetValue<std::string>(value).clear();
}
void GUIStatic::SetTextIdProperty(uintptr_t value) {
    const std::string& id = WidgetValue<std::string>(value);
    if (id.empty())
        return;
    SetText(FindGUITextFor(this, id));
    // SetText returns early for unchanged text; setting the flag here forces a rebuild in that
    // case too.
    m_text_dirty = !m_text.empty();
}
void GUIStatic::SetAnimationProperty(uintptr_t value) {
    PlayAnimation(WidgetValue<std::string>(value));
}
void GUIStatic::GetFontIdProperty(uintptr_t value) {
    WidgetValue<int>(value) = m_font_id;
}
void GUIStatic::SetFontIdProperty(uintptr_t value) {
    ChangeFontId(this, "font_id", WidgetValue<int>(value), m_font_id, m_text_dirty);
}
void GUIStatic::SetHelperProperty(uintptr_t value) {
    SetHelper(WidgetValue<std::string>(value));
}
void GUIStatic::SetScalingProperty(uintptr_t value) {
    const bool scaling = WidgetValue<bool>(value);
    // Measures the reference size before scaling is switched on, so the Update calls made while
    // measuring skip the scaling branch.
    if (scaling != m_scaling && scaling)
        PlayAnimation("appear");
    m_scaling = scaling;
}
