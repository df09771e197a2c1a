#include "tools/contentcheck/contentchecker.h"

#include "engine/core/files/fileutil.h"
#include "engine/core/files/memorystream.h"
#include "engine/core/files/pathinfo.h"
#include "engine/core/resources/resourcegroup.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/core/singleton.h"
#include "engine/core/xml/xml.h"
#include "engine/core/xml/xmldocument.h"
#include "engine/core/xml/xmlresource.h"
#include "engine/model/model.h"
#include "engine/model/modelresource.h"
#include "engine/shaders/shaderdescriptor.h"
#include "engine/shaders/shaderresource.h"
#include "engine/sound/soundresource.h"
#include "engine/texture/image.h"
#include "engine/texture/imagecodecregistry.h"
#include "engine/texture/textureresource.h"
#include "game/Sources/location/scriptcommanddata.h"
#include "gui/include/guifontresource.h"
#include "gui/include/guiformresource.h"
#include "gui/include/guitextresource.h"
#include "gui/include/sceneresource.h"
#include "tools/scriptc/scriptcompiler.h"
#include "tools/toolio/toolio.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace contentcheck {

namespace {

namespace fs = std::filesystem;

const char* const GROUPS[] = {"data", "localization", "fsdata"};

// The scene whose models stand for the items in the inventory.
constexpr const char* INVENTORY_SCENE = "inventory\\inventory";

// The most locations the game builds for one level (Location::MAX_LEVEL_LOCATIONS).
constexpr size_t MAX_LEVEL_LOCATIONS = 256;

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool IsPowerOfTwo(uint32_t n) {
    return n != 0 && (n & (n - 1)) == 0;
}

// The files the content build makes of a source below its group, by the source's extension (as
// content/CMakeLists.txt); documents, resource lists and anything else stay as they are.
std::vector<std::string> OutputsOf(const std::string& source) {
    static const std::pair<const char*, std::vector<const char*>> RULES[] = {
        {".jpg.svg", {".jpg"}},   {".tga.svg", {".tga", "_opacity.tga"}},
        {".script", {".cnf"}},    {".model", {".mlf"}},
        {".particles", {".psf"}}, {".wav.synth", {".wav"}},
        {".ogg.synth", {".ogg"}}, {".font", {".resource", "_glyphs.fnt", "_texture.tga"}},
    };
    for (const auto& [extension, outputs] : RULES) {
        if (!EndsWith(source, extension))
            continue;
        const std::string stem = source.substr(0, source.size() - std::string(extension).size());
        std::vector<std::string> files;
        for (const char* output : outputs)
            files.push_back(stem + output);
        return files;
    }
    return {source};
}

// Where a resource comes from: the source file and the line that declares it (0: the file as a whole).
struct Origin {
    std::string file;
    int line = 0;
};

class Checker {
public:
    Checker(const std::string& content_dir, const std::string& program_dir, const std::string& shown_root)
        : m_content(fs::absolute(content_dir).string()), m_program(fs::absolute(program_dir).string()),
          m_shown(shown_root.empty() ? content_dir : shown_root) {}

    std::vector<std::string> Run();

private:
    // An error unless the folder holds at least one of the groups.
    void CheckFolder(const std::string& folder, const std::string& shown);
    void IndexSources();
    void ReadDocument(const std::string& group, const std::string& relative, bool resource_list);
    void AddOrigin(const std::string& group, const std::string& relative);
    void RegisterTypes();
    // Records that the source at makes the resource of that type and name; an error when another did.
    void Claim(const std::string& type, const std::string& name, const Origin& at);
    void OpenGroups();
    void CheckScenes();
    void CheckModels();
    void CheckPicture(const std::string& name, const Origin& at, Image* colours, const std::string& colours_name);
    void CheckLanguages();
    void CheckStartUp();
    void CheckScripts();
    void CheckScript(const std::string& folder, const std::string& location, const std::string& file);
    void CheckLocationTrees();

    void Error(const Origin& at, const std::string& message) {
        m_errors.push_back(toolio::At(at.file, at.line, message));
    }
    // The first line at or after from (1: the top) holding needle; from itself when none does.
    int LineOf(const std::string& file, const std::string& needle, int from = 1);
    // The origin of a resource; the program folder's own name for one that no source makes.
    Origin OriginOf(const std::string& name);
    // The origin of needle inside the declaration of resource.
    Origin Inside(const std::string& resource, const std::string& needle);
    const cXmlNode* Document(const std::string& name);
    // A picture decoded once; null when it is not there or does not decode.
    Image* Picture(const std::string& name);
    // The object names of a scene (overlays left out) and those of its item objects; false without the scene.
    bool SceneObjects(const std::string& scene, std::set<std::string>& objects, std::set<std::string>* items);

    std::string m_content;
    std::string m_program;
    std::string m_shown;
    std::vector<std::string> m_errors;
    std::map<std::string, Origin> m_origins;                 // resource name -> source
    std::map<std::string, std::vector<std::string>> m_lines; // shown source path -> its lines
    std::map<std::string, std::string> m_scripts;            // location scene -> shown script path
    std::map<std::string, std::unique_ptr<Image>> m_pictures;
    std::set<std::string> m_checked_pictures;
    std::map<std::pair<std::string, std::string>, Origin> m_claims; // type and name -> the source that makes it
    std::map<std::string, std::unique_ptr<cXmlDocument>> m_documents;
    std::vector<std::string> m_languages;
    std::map<std::string, Origin> m_language_origins;
};

std::vector<std::string> Checker::Run() {
    // A mistyped folder would otherwise pass with nothing to check.
    CheckFolder(m_content, m_shown);
    CheckFolder(m_program, m_program);
    if (!m_errors.empty())
        return m_errors;
    RegisterTypes();
    IndexSources();
    // A document that does not parse takes what it declares with it: the rest would only echo it.
    if (m_errors.empty()) {
        OpenGroups();
        CheckScenes();
        CheckModels();
        CheckLanguages();
        CheckStartUp();
        CheckScripts();
        CheckLocationTrees();
        PopCurrentDir();
    }
    DestroyAllSingletons();
    return m_errors;
}

void Checker::CheckFolder(const std::string& folder, const std::string& shown) {
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (!fs::exists(status)) {
        m_errors.push_back(toolio::At(shown, 0, "no such folder"));
        return;
    }
    if (!fs::is_directory(status)) {
        m_errors.push_back(toolio::At(shown, 0, "not a folder"));
        return;
    }
    for (const char* group : GROUPS)
        if (fs::is_directory(fs::path(folder) / group, error))
            return;
    m_errors.push_back(toolio::At(shown, 0, "holds none of the folders data, localization and fsdata"));
}

void Checker::IndexSources() {
    for (const char* group : GROUPS) {
        const fs::path root = fs::path(m_content) / group;
        std::error_code error;
        if (!fs::is_directory(root, error))
            continue;
        std::vector<std::string> files;
        for (auto it = fs::recursive_directory_iterator(root, error); it != fs::recursive_directory_iterator();
             it.increment(error)) {
            const std::string name = it->path().filename().string();
            if (IsIgnoredSourceName(name)) {
                if (it->is_directory(error))
                    it.disable_recursion_pending();
                continue;
            }
            if (it->is_regular_file(error))
                files.push_back(fs::relative(it->path(), root).generic_string());
        }
        std::sort(files.begin(), files.end());
        for (const std::string& relative : files)
            AddOrigin(group, relative);
    }
}

void Checker::AddOrigin(const std::string& group, const std::string& relative) {
    const std::string shown = m_shown + "/" + group + "/" + relative;
    if (EndsWith(relative, ".resource")) {
        ReadDocument(group, relative, true);
        return;
    }
    if (EndsWith(relative, ".xml"))
        ReadDocument(group, relative, false);
    // Each output is the resource the program's groups make of it.
    for (const std::string& output : OutputsOf(relative)) {
        const cPathInfo file(toolio::ResourceName(output));
        const std::string name = ResourceNameOfFile(file.m_full);
        m_origins.emplace(name, Origin{shown, 0});
        if (file.m_extension == "resource")
            continue; // a list the font builder writes: it declares the font
        const auto type = cResourceManager::Instance()->m_extensions.find(file.m_extension);
        Claim(type == cResourceManager::Instance()->m_extensions.end() ? "data" : type->second, name, {shown, 0});
        if (file.m_extension == "cnf")
            m_scripts.emplace(name, shown);
    }
}

void Checker::Claim(const std::string& type, const std::string& name, const Origin& at) {
    const auto [held, added] = m_claims.emplace(std::make_pair(type, name), at);
    if (added)
        return;
    const Origin& first = held->second;
    const std::string where = first.line > 0 ? first.file + ":" + std::to_string(first.line) : first.file;
    Error(at,
          "the " + type + " resource \"" + name + "\" is made by " + where + " too; the game keeps only one of them");
}

void Checker::ReadDocument(const std::string& group, const std::string& relative, bool resource_list) {
    const std::string shown = m_shown + "/" + group + "/" + relative;
    std::string text, error;
    if (!toolio::ReadSourceFile((fs::path(m_content) / group / relative).string(), text, error)) {
        m_errors.push_back(toolio::At(shown, 0, error.substr(error.find(": ") + 2)));
        return;
    }
    cMemoryStream stream;
    stream.Write(text.data(), static_cast<uint32_t>(text.size()));
    stream.Seek(0, SEEK_ORIGIN_BEGIN);
    cXmlDocument document;
    std::string messages;
    bool parsed = false;
    {
        cXmlMessageCapture capture(messages);
        parsed = document.Parse(stream);
    }
    if (!parsed || document.GetRoot().m_name.empty()) {
        // The reader's message is "line N: what", one a line; the first names the mistake.
        const std::string first = messages.substr(0, messages.find('\n'));
        int line = 0;
        std::string what = first.empty() ? "the document holds no element" : first;
        if (std::sscanf(first.c_str(), "line %d: ", &line) == 1)
            what = first.substr(first.find(": ") + 2);
        m_errors.push_back(toolio::At(shown, line, what));
        return;
    }
    if (!resource_list)
        return;
    for (const cXmlNode* child = document.GetRoot().GetFirstChild(); child; child = child->GetNext()) {
        if (child->m_name != "resource")
            continue;
        const std::string name = GetXmlAttribute(child, "name", "");
        const Origin at{shown, LineOf(shown, "name=\"" + name + "\"")};
        // A declaration wins over a file of the same name (a location's scene and its script).
        m_origins[name] = at;
        Claim(GetXmlAttribute(child, "type", ""), name, at);
    }
}

int Checker::LineOf(const std::string& file, const std::string& needle, int from) {
    auto found = m_lines.find(file);
    if (found == m_lines.end()) {
        std::string text, error;
        std::vector<std::string> lines;
        // The shown path is the real one below the shown root.
        const std::string real = m_content + file.substr(m_shown.size());
        if (toolio::ReadSourceFile(real, text, error)) {
            size_t start = 0;
            while (start <= text.size()) {
                const size_t end = text.find('\n', start);
                lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
                if (end == std::string::npos)
                    break;
                start = end + 1;
            }
        }
        found = m_lines.emplace(file, std::move(lines)).first;
    }
    const std::vector<std::string>& lines = found->second;
    for (size_t i = from > 0 ? size_t(from - 1) : 0; i < lines.size(); ++i)
        if (lines[i].find(needle) != std::string::npos)
            return static_cast<int>(i + 1);
    return from;
}

Origin Checker::OriginOf(const std::string& name) {
    const auto found = m_origins.find(name);
    if (found != m_origins.end())
        return found->second;
    return Origin{m_program + " (" + name + ")", 0};
}

Origin Checker::Inside(const std::string& resource, const std::string& needle) {
    Origin at = OriginOf(resource);
    if (at.line > 0)
        at.line = LineOf(at.file, needle, at.line);
    return at;
}

void Checker::RegisterTypes() {
    InitSingletonList();
    TextureResource::RegisterType();
    ShaderResource::RegisterType();
    ModelResource::RegisterType();
    cSoundResource::RegisterType();
    RegisterFontResourceTypes();
    cGUITextResource::RegisterType();
    SceneResource::RegisterType();
    cGUIFormResource::RegisterType();
}

void Checker::OpenGroups() {
    PushCurrentDir(toolio::ResourceName(m_program));
    for (const char* group : GROUPS)
        cResourceManager::Instance()->AddGroup(group);
}

const cXmlNode* Checker::Document(const std::string& name) {
    auto found = m_documents.find(name);
    if (found == m_documents.end()) {
        std::unique_ptr<cXmlDocument> document;
        const auto registered = cXmlResource::Registry().find(name);
        cMemoryStream text;
        if (registered != cXmlResource::Registry().end() && registered->second->m_source.ReadAll(text)) {
            document = std::make_unique<cXmlDocument>();
            std::string ignored; // a document that does not parse was named by its source
            cXmlMessageCapture capture(ignored);
            document->Parse(text);
        }
        found = m_documents.emplace(name, std::move(document)).first;
    }
    return found->second ? &found->second->GetRoot() : nullptr;
}

Image* Checker::Picture(const std::string& name) {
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
    return m_pictures.emplace(name, std::move(image)).first->second.get();
}

bool Checker::SceneObjects(const std::string& scene_name, std::set<std::string>& objects,
                           std::set<std::string>* items) {
    const auto found = SceneResource::Registry().find(scene_name);
    if (found == SceneResource::Registry().end())
        return false;
    for (const auto& model : static_cast<SceneResource*>(found->second)->m_models) {
        const std::string& name = model->m_suffix;
        if (EndsWith(name, "_a"))
            continue;
        objects.insert(name);
        if (items && model->m_prefix == "i")
            items->insert(name);
    }
    return true;
}

void Checker::CheckScenes() {
    std::vector<SceneResource*> scenes;
    for (cResourceMap* registry : {&SceneResource::Registry(), &cGUIFormResource::Registry()})
        for (const auto& [name, resource] : *registry)
            scenes.push_back(static_cast<SceneResource*>(resource));
    for (SceneResource* scene : scenes) {
        const std::string scene_name = scene->GetName();
        for (const auto& model : scene->m_models) {
            const std::string file = scene_name + "\\" + model->m_name;
            if (!ModelResource::Registry().count(file))
                Error(Inside(scene_name, "\"" + model->m_name + "\""),
                      "model \"" + model->m_name + "\" has no model file (" + file + ".model)");
        }
        for (const auto& [name, shader] : scene->m_shaders) {
            if (!shader.description || shader.description->m_stage_count == 0)
                continue;
            const ShaderStage& stage = shader.description->m_stages[0];
            Image* colours = nullptr;
            for (const std::string* picture : {&stage.m_diffuse, &stage.m_opacity}) {
                if (picture->empty())
                    continue;
                if (!TextureResource::Registry().count(*picture)) {
                    Error(Inside(scene_name, "\"" + *picture + "\""),
                          "shader \"" + name + "\": no picture \"" + *picture + "\"");
                    continue;
                }
                Image* image = Picture(*picture);
                CheckPicture(*picture, OriginOf(*picture), picture == &stage.m_opacity ? colours : nullptr,
                             stage.m_diffuse);
                if (picture == &stage.m_diffuse)
                    colours = image;
            }
        }
    }
}

void Checker::CheckModels() {
    for (const auto& [name, resource] : ModelResource::Registry()) {
        cMemoryStream data;
        bool read = resource->m_source.ReadAll(data) && data.GetSize() > 0;
        if (read)
            read = Model(name, data).m_read;
        if (!read)
            Error(OriginOf(name), "the model list the build made of this (" + resource->m_source.m_path +
                                      ") does not read: build it again");
    }
}

void Checker::CheckPicture(const std::string& name, const Origin& at, Image* colours, const std::string& colours_name) {
    // Each picture is judged once, however many shaders name it.
    if (!m_checked_pictures.insert(name).second)
        return;
    Image* image = Picture(name);
    if (!image) {
        Error(at, "picture \"" + name + "\" does not decode");
        return;
    }
    Origin size_at = at;
    if (at.line == 0 && EndsWith(at.file, ".svg"))
        size_at.line = LineOf(at.file, "<svg");
    const std::string size = std::to_string(image->m_width) + " x " + std::to_string(image->m_height);
    if (!IsPowerOfTwo(image->m_width) || !IsPowerOfTwo(image->m_height))
        Error(size_at, "picture \"" + name + "\" is " + size + ": its sides must be powers of two");
    else if (colours && (colours->m_width != image->m_width || colours->m_height != image->m_height))
        Error(size_at,
              "opacity \"" + name + "\" is " + size + ", not the size of its colours \"" + colours_name + "\"");
}

void Checker::CheckLanguages() {
    const char* const GAME_INIT = "game_init\\game_init";
    const cXmlNode* init = Document(GAME_INIT);
    if (!init) {
        Error(OriginOf(GAME_INIT), "no start-up document game_init\\game_init.xml");
        return;
    }
    const Origin init_at = OriginOf(GAME_INIT);
    for (const cXmlNode* block = init->GetFirstChild(); block; block = block->GetNext()) {
        if (block->m_name != "lang")
            continue;
        const std::string language = GetXmlAttribute(block, "name", "");
        const Origin at{init_at.file, LineOf(init_at.file, "name=\"" + language + "\"")};
        m_languages.push_back(language);
        m_language_origins[language] = at;
        if (!cGUITextResource::Registry().count(language))
            Error(at, "language \"" + language + "\" has no text table (a \"text\" resource \"" + language + "\")");
        if (!cXmlResource::Registry().count("levels\\text\\" + language + "\\locations"))
            Error(at,
                  "language \"" + language + "\" has no location texts (levels/text/" + language + "/locations.xml)");
        for (const cXmlNode* select = block->GetFirstChild(); select; select = select->GetNext()) {
            const std::string font = GetXmlAttribute(select, "name", "");
            if (select->m_name == "select" && !cGUIFontResource::Registry().count(font))
                Error({at.file, LineOf(at.file, "\"" + font + "\"", at.line)}, "no font \"" + font + "\"");
        }
    }
    // Every id of any table in every table.
    std::map<std::string, std::string> first_holder; // id -> the language that holds it first
    std::vector<cGUITextResource*> tables;
    for (const std::string& language : m_languages) {
        const auto found = cGUITextResource::Registry().find(language);
        tables.push_back(found == cGUITextResource::Registry().end() ? nullptr
                                                                     : static_cast<cGUITextResource*>(found->second));
        if (tables.back())
            for (const auto& [id, text] : tables.back()->m_texts)
                first_holder.emplace(id, language);
    }
    for (size_t i = 0; i < tables.size(); ++i) {
        if (!tables[i])
            continue;
        const std::string& language = m_languages[i];
        for (const auto& [id, holder] : first_holder) {
            const auto text = tables[i]->m_texts.find(id);
            if (text == tables[i]->m_texts.end())
                Error(Inside(holder, "\"" + id + "\""), "text \"" + id + "\" has no \"" + language + "\" text");
            else if (text->second.empty())
                Error(Inside(language, "\"" + id + "\""), "text \"" + id + "\" is empty");
        }
    }
}

void Checker::CheckStartUp() {
    const char* const STAGE = "levels\\stage";
    if (const cXmlNode* stage = Document(STAGE)) {
        const Origin at = OriginOf(STAGE);
        for (const cXmlNode* level = stage->GetFirstChild(); level; level = level->GetNext()) {
            const std::string name = GetXmlAttribute(level, "name", "");
            const std::string music = GetXmlAttribute(level, "music", "");
            const Origin line{at.file, LineOf(at.file, "\"" + name + "\"")};
            if (!SceneResource::Registry().count("levels\\" + name + "\\" + name))
                Error(line, "level \"" + name + "\" has no scene levels\\" + name + "\\" + name);
            if (!music.empty() && !cSoundResource::Registry().count(music))
                Error(line, "level \"" + name + "\": no music \"" + music + "\"");
        }
    }
    const char* const HINT_TYPES = "levels\\text\\hint_types";
    if (const cXmlNode* types = Document(HINT_TYPES)) {
        const Origin at = OriginOf(HINT_TYPES);
        for (const cXmlNode* type = types->GetFirstChild(); type; type = type->GetNext()) {
            const std::string form = GetXmlAttribute(type, "resource", "");
            if (!cGUIFormResource::Registry().count(form))
                Error({at.file, LineOf(at.file, "\"" + form + "\"")}, "no form \"" + form + "\"");
        }
    }
    const char* const CHARACTERS = "game_data\\characters";
    if (const cXmlNode* characters = Document(CHARACTERS)) {
        const Origin at = OriginOf(CHARACTERS);
        for (const cXmlNode* character = characters->GetFirstChild(); character; character = character->GetNext()) {
            const cXmlNode* textures = character->FindChild("textures");
            for (const cXmlNode* texture = textures ? textures->GetFirstChild() : nullptr; texture;
                 texture = texture->GetNext()) {
                const std::string shader = GetXmlAttribute(texture, "shader", "");
                if (!ShaderResource::Registry().count(shader))
                    Error({at.file, LineOf(at.file, "\"" + shader + "\"")}, "no shader \"" + shader + "\"");
            }
        }
    }
}

// A child element of parent by its tag and name.
const cXmlNode* Child(const cXmlNode* parent, const std::string& tag, const std::string& name) {
    for (const cXmlNode* child = parent ? parent->GetFirstChild() : nullptr; child; child = child->GetNext())
        if (child->m_name == tag && GetXmlAttribute(child, "name", "") == name)
            return child;
    return nullptr;
}

void Checker::CheckScripts() {
    for (const auto& [scene, file] : m_scripts) {
        // "levels\<folder>\<location>": a level's own location is named like its folder.
        const size_t first = scene.find('\\');
        const size_t last = scene.rfind('\\');
        if (scene.compare(0, first, "levels") != 0 || first == last)
            continue;
        CheckScript(scene.substr(first + 1, last - first - 1), scene.substr(last + 1), file);
    }
}

void Checker::CheckScript(const std::string& folder, const std::string& location, const std::string& file) {
    const std::string scene = "levels\\" + folder + "\\" + location;
    std::set<std::string> objects, items;
    if (!SceneObjects(scene, objects, &items)) {
        Error({file, 0}, "no scene \"" + scene + "\" for this script (a scenes.resource beside it)");
        return;
    }
    std::set<std::string> inventory;
    SceneObjects(INVENTORY_SCENE, inventory, nullptr);

    // The location's texts in each language: a child location's inside its level's.
    struct Texts {
        std::string language;
        const cXmlNode* table = nullptr;
        Origin at;
    };
    std::vector<Texts> texts;
    for (const std::string& language : m_languages) {
        const std::string name = "levels\\text\\" + language + "\\locations";
        const cXmlNode* level = Child(Document(name), "location", folder);
        const cXmlNode* table = location == folder ? level : Child(level, "location", location);
        const Origin document = OriginOf(name);
        const Origin at{document.file, LineOf(document.file, "name=\"" + location + "\"")};
        if (!table) {
            if (Document(name))
                Error(document, "no texts for the location \"" + location + "\"");
            continue;
        }
        texts.push_back({language, table, at});
        for (const std::string& item : items)
            if (!Child(table, "tooltip", item))
                Error(at, "location \"" + location + "\": the item \"" + item + "\" has no tooltip");
    }

    std::string source, error;
    scriptc::ScriptSourceNode root;
    std::vector<std::string> errors;
    if (!toolio::ReadSourceFile(m_content + file.substr(m_shown.size()), source, error) ||
        !scriptc::ParseScriptText(source, root, errors))
        return; // the compiler names what it cannot read
    std::vector<const scriptc::ScriptSourceNode*> pending = {&root};
    std::vector<const scriptc::ScriptSourceNode*> nodes;
    while (!pending.empty()) {
        const scriptc::ScriptSourceNode* node = pending.back();
        pending.pop_back();
        nodes.push_back(node);
        for (auto child = node->m_children.rbegin(); child != node->m_children.rend(); ++child)
            pending.push_back(&*child);
    }
    for (const scriptc::ScriptSourceNode* node : nodes) {
        const Origin at{file, node->m_line};
        const std::string& type = node->m_type;
        const ScriptCommandData* command = FindScriptCommandData(type.c_str());
        const ScriptCommandData::Names names = command ? command->m_names : ScriptCommandData::NAMES_NOTHING;
        if (type == "click") {
            for (const auto& child : node->m_children)
                if (!child.m_key.empty() && !objects.count(child.m_key))
                    Error({file, child.m_line},
                          "click on \"" + child.m_key + "\": the scene " + scene + " has no such object");
        } else if (names == ScriptCommandData::NAMES_OBJECTS) {
            for (const scriptc::ScriptParam& param : node->m_params) {
                const size_t dot = param.m_text.find('.');
                std::set<std::string> other;
                const std::set<std::string>* held = &objects;
                std::string where = scene;
                if (dot != std::string::npos) {
                    const std::string step = param.m_text.substr(0, dot);
                    where = "levels\\" + folder + "\\" + (step == "parent" ? folder : step);
                    SceneObjects(where, other, nullptr);
                    held = &other;
                }
                const std::string object = dot == std::string::npos ? param.m_text : param.m_text.substr(dot + 1);
                if (!held->count(object))
                    Error(at, type + " " + param.m_text + ": the scene " + where + " has no object \"" + object + "\"");
            }
        } else if (names == ScriptCommandData::NAMES_HINTS && !node->m_params.empty()) {
            const std::string& hint = node->m_params[0].m_text;
            for (const Texts& table : texts)
                if (!Child(table.table, "hint", hint))
                    Error(at, "hint \"" + hint + "\" is not in the \"" + table.language + "\" texts of " + location);
        } else if (names == ScriptCommandData::NAMES_LOCATIONS && !node->m_params.empty()) {
            const std::string& name = node->m_params[0].m_text;
            // "_" and a level's name travels to that level.
            const std::string target = name[0] == '_' ? name.substr(1) + "\\" + name.substr(1) : folder + "\\" + name;
            // The game refuses to open a location inside itself or inside a close-up of its own.
            if (name == location)
                Error(at, type + " " + name + ": the location opens itself; the game refuses it");
            else if (name == folder)
                Error(at, type + " " + name + ": the close-up opens its own level; the game refuses it (\"_" + folder +
                              "\" travels to the level)");
            else if (!SceneResource::Registry().count("levels\\" + target))
                Error(at, type + " " + name + ": no location scene levels\\" + target);
        } else if (names == ScriptCommandData::NAMES_SOUNDS) {
            for (const scriptc::ScriptParam& param : node->m_params)
                if (!cSoundResource::Registry().count("audio\\game\\" + param.m_text))
                    Error(at, "sound \"" + param.m_text + "\": no file audio/game/" + param.m_text +
                                  ".wav.synth or .ogg.synth");
        } else if (names == ScriptCommandData::NAMES_ITEMS) {
            for (const scriptc::ScriptParam& param : node->m_params)
                if (!inventory.count(param.m_text))
                    Error(at, type + " " + param.m_text + ": the inventory scene " + INVENTORY_SCENE +
                                  " has no model \"" + param.m_text + "\"");
        }
    }
}

// The game builds a close-up once for every path of openings that reaches it, and a level stops at
// MAX_LEVEL_LOCATIONS: close-ups that open each other along many paths are named at the first close-up
// that two locations open.
void Checker::CheckLocationTrees() {
    struct Opening {
        std::string file;
        int line = 0;
    };
    // Level folder -> location -> the close-ups its script opens.
    std::map<std::string, std::map<std::string, std::map<std::string, Opening>>> levels;
    for (const auto& [scene, file] : m_scripts) {
        const size_t first = scene.find('\\');
        const size_t last = scene.rfind('\\');
        if (scene.compare(0, first, "levels") != 0 || first == last)
            continue;
        std::string source, error;
        scriptc::ScriptSourceNode root;
        std::vector<std::string> errors;
        if (!toolio::ReadSourceFile(m_content + file.substr(m_shown.size()), source, error) ||
            !scriptc::ParseScriptText(source, root, errors))
            continue;
        auto& opens = levels[scene.substr(first + 1, last - first - 1)][scene.substr(last + 1)];
        std::vector<const scriptc::ScriptSourceNode*> pending = {&root};
        while (!pending.empty()) {
            const scriptc::ScriptSourceNode* node = pending.back();
            pending.pop_back();
            const std::string& type = node->m_type;
            if ((type == "showlocation" || type == "showmodallocation" || type == "hidelocation") &&
                !node->m_params.empty() && !node->m_params[0].m_text.empty() && node->m_params[0].m_text[0] != '_')
                opens.emplace(node->m_params[0].m_text, Opening{file, node->m_line});
            for (const auto& child : node->m_children)
                pending.push_back(&child);
        }
    }
    for (const auto& level : levels) {
        const std::string& folder = level.first;
        const auto& locations = level.second;
        // The game's walk: a close-up naming the location itself or one that holds it is left out.
        size_t built = 0;
        std::vector<std::string> path;
        std::function<void(const std::string&)> build = [&](const std::string& name) {
            if (built++ > MAX_LEVEL_LOCATIONS)
                return;
            path.push_back(name);
            if (const auto found = locations.find(name); found != locations.end())
                for (const auto& [child, opening] : found->second)
                    if (std::find(path.begin(), path.end(), child) == path.end())
                        build(child);
            path.pop_back();
        };
        build(folder);
        if (built <= MAX_LEVEL_LOCATIONS)
            continue;
        const std::string what =
            "the level " + folder + " builds more than " + std::to_string(MAX_LEVEL_LOCATIONS) + " locations";
        // Named at the first close-up that a second location opens.
        const auto shared = [&] {
            std::map<std::string, std::string> opener; // close-up -> the first location that opens it
            for (const auto& [location, opens] : locations)
                for (const auto& [child, opening] : opens)
                    if (const auto [first, fresh] = opener.emplace(child, location); !fresh) {
                        Error({opening.file, opening.line},
                              what + ", a copy of a close-up for every path that opens it: " + child +
                                  " is opened from " + first->second + " and from " + location);
                        return true;
                    }
            return false;
        };
        if (!shared())
            Error({m_scripts["levels\\" + folder + "\\" + folder], 0}, what);
    }
}

} // namespace

bool IsIgnoredSourceName(const std::string& name) {
    if (name.empty() || name[0] == '.' || name.back() == '~')
        return true;
    if (name.size() > 1 && name.front() == '#' && name.back() == '#')
        return true;
    for (const char* end : {".swp", ".swo", ".swx", ".bak", ".orig"})
        if (EndsWith(name, end))
            return true;
    return false;
}

std::vector<std::string> CheckContent(const std::string& content_dir, const std::string& program_dir,
                                      const std::string& shown_root) {
    Checker checker(content_dir, program_dir, shown_root);
    return checker.Run();
}

} // namespace contentcheck
