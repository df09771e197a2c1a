/*
 * Checks that the models and shader pictures named by scenes and forms exist, that the pictures
 * decode and have usable sizes, and that the registered model lists can be read. Run makes two
 * independent passes: one goes from scenes and forms to what they name, the other over the model
 * registry itself. Decoded pictures stay in a cache owned by the checker, so the raw Image
 * pointers passed between the methods stay valid as long as it lives. A second set remembers which
 * pictures were already judged.
 */
#include "tools/contentcheck/scenechecker.h"

#include "engine/core/files/memorystream.h"
#include "engine/model/model.h"
#include "engine/model/modelresource.h"
#include "engine/shaders/shaderdescriptor.h"
#include "engine/texture/image.h"
#include "engine/texture/imagecodecregistry.h"
#include "engine/texture/textureresource.h"
#include "gui/include/guiformresource.h"
#include "gui/include/sceneresource.h"

#include <vector>

namespace contentcheck {

namespace {

// A power of two has a single bit set, and n - 1 clears it: 16 & 15 is 0, but 12 & 11 is 8. Zero
// would pass the bit test too, so it is ruled out first.
bool IsPowerOfTwo(uint32_t n) {
    return n != 0 && (n & (n - 1)) == 0;
}

} // namespace

SceneChecker::SceneChecker(ContentIndex& index) : m_index(index) {}

// Defined here, where Image is a complete type: the header only declares it, and destroying the
// unique_ptr values of m_pictures needs the full definition.
SceneChecker::~SceneChecker() = default;

void SceneChecker::Run() {
    CheckScenes();
    CheckModels();
}

Image* SceneChecker::Picture(const std::string& name) {
    auto found = m_pictures.find(name);
    if (found != m_pictures.end())
        return found->second.get();
    std::unique_ptr<Image> image;
    const auto registered = TextureResource::Registry().find(name);
    cMemoryStream data;
    if (registered != TextureResource::Registry().end() && registered->second->m_source.ReadAll(data)) {
        image = std::make_unique<Image>();
        if (!ImageCodecRegistry::Instance()->Load(data, *image) || image->IsEmpty())
            image.reset();
    }
    // A failure is stored as null as well, so a missing or broken picture is not read again. Map
    // entries do not move when others are added, which keeps returned pointers good.
    return m_pictures.emplace(name, std::move(image)).first->second.get();
}

void SceneChecker::CheckScenes() {
    std::vector<SceneResource*> scenes;
    // Forms are treated as scenes here, so their models and shaders go through the same checks.
    for (cResourceMap* registry : {&SceneResource::Registry(), &cGUIFormResource::Registry()})
        for (const auto& [name, resource] : *registry)
            scenes.push_back(static_cast<SceneResource*>(resource));
    for (SceneResource* scene : scenes) {
        const std::string scene_name = scene->GetName();
        for (const auto& model : scene->m_models) {
            const std::string file = scene_name + "\\" + model->m_name;
            if (!ModelResource::Registry().count(file))
                m_index.Error(m_index.Inside(scene_name, "\"" + model->m_name + "\""),
                              "model \"" + model->m_name + "\" has no model file (" + file + ".model)");
        }
        for (const auto& [name, shader] : scene->m_shaders) {
            // A shader without a description or a stage names no picture to check. Of the others,
            // the first stage alone is looked at.
            if (!shader.description || shader.description->m_stage_count == 0)
                continue;
            const ShaderStage& stage = shader.description->m_stages[0];
            Image* colours = nullptr;
            // The diffuse picture must come first: its image becomes the colours that the opacity
            // picture is measured against. When it is empty or not registered, colours stays null
            // and the sizes are not compared.
            for (const std::string* picture : {&stage.m_diffuse, &stage.m_opacity}) {
                if (picture->empty())
                    continue;
                if (!TextureResource::Registry().count(*picture)) {
                    m_index.Error(m_index.Inside(scene_name, "\"" + *picture + "\""),
                                  "shader \"" + name + "\": no picture \"" + *picture + "\"");
                    continue;
                }
                Image* image = Picture(*picture);
                CheckPicture(*picture, m_index.OriginOf(*picture), picture == &stage.m_opacity ? colours : nullptr,
                             stage.m_diffuse);
                if (picture == &stage.m_diffuse)
                    colours = image;
            }
        }
    }
}

void SceneChecker::CheckModels() {
    for (const auto& [name, resource] : ModelResource::Registry()) {
        cMemoryStream data;
        // A source that reads but holds no bytes counts as unreadable and is not handed to Model.
        bool read = resource->m_source.ReadAll(data) && data.GetSize() > 0;
        if (read)
            read = Model(name, data).m_read;
        if (!read)
            m_index.Error(m_index.OriginOf(name), "the model list the build made of this (" +
                                                      m_index.ShownProgramPath(resource->m_source.m_path) +
                                                      ") does not read: build it again");
    }
}

void SceneChecker::CheckPicture(const std::string& name, const Origin& at, Image* colours,
                                const std::string& colours_name) {
    // Each picture is judged once, however many shaders name it.
    if (!m_checked_pictures.insert(name).second)
        return;
    Image* image = Picture(name);
    if (!image) {
        m_index.Error(at, "picture \"" + name + "\" does not decode");
        return;
    }
    // For an SVG source without a known line the message points at the <svg tag, the place where
    // its size is set.
    Origin size_at = at;
    if (at.line == 0 && EndsWith(at.file, ".svg"))
        size_at.line = m_index.LineOf(at.file, "<svg");
    const std::string size = std::to_string(image->m_width) + " x " + std::to_string(image->m_height);
    // The sides are tested first, so a picture gets one size message at most. Opacity of 512 x 512
    // over colours of 256 x 256 passes this test and fails the next.
    if (!IsPowerOfTwo(image->m_width) || !IsPowerOfTwo(image->m_height))
        m_index.Error(size_at, "picture \"" + name + "\" is " + size + ": its sides must be powers of two");
    else if (colours && (colours->m_width != image->m_width || colours->m_height != image->m_height))
        m_index.Error(size_at,
                      "opacity \"" + name + "\" is " + size + ", not the size of its colours \"" + colours_name + "\"");
}

} // namespace contentcheck
