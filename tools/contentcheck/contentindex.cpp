/*
 * Links each resource of the built content to the source line it comes from, so that mistakes
 * found in the build can be reported at the file a person edits. Opening runs in a fixed order:
 * folders, resource types, sources, groups, scripts, languages, and it stops early when the
 * folders or sources have errors. Indexing the sources fills the origins, the claims and the list
 * of location scripts, which later steps and the checks look up by resource name. File lines and
 * parsed documents are cached on first use. Opening also changes the current folder and sets up
 * singletons, which the destructor undoes.
 */
#include "tools/contentcheck/contentindex.h"

#include "engine/core/files/fileutil.h"
#include "engine/core/files/memorystream.h"
#include "engine/core/files/pathinfo.h"
#include "engine/core/resources/resourcegroup.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/core/singleton.h"
#include "engine/core/xml/xml.h"
#include "engine/core/xml/xmldocument.h"
#include "engine/core/xml/xmlresource.h"
#include "engine/model/modelresource.h"
#include "engine/shaders/shaderresource.h"
#include "engine/sound/soundresource.h"
#include "engine/texture/textureresource.h"
#include "game/Sources/location/locationnames.h"
#include "gui/include/guifontresource.h"
#include "gui/include/guiformresource.h"
#include "gui/include/guitextresource.h"
#include "gui/include/sceneresource.h"
#include "tools/contentcheck/contentchecker.h"
#include "tools/toolio/toolio.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace contentcheck {

namespace {

namespace fs = std::filesystem;

// Sources are indexed and groups opened in this order, so when two groups make the same file
// resource, the earlier group keeps the origin and the later one gets the error.
const char* const GROUPS[] = {"data", "localization", "fsdata"};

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
        // For "a/key.tga.svg" the stem is "a/key", which gives "a/key.tga" and
        // "a/key_opacity.tga".
        const std::string stem = source.substr(0, source.size() - std::string(extension).size());
        std::vector<std::string> files;
        for (const char* output : outputs)
            files.push_back(stem + output);
        return files;
    }
    return {source};
}

// True for a name an XML reader takes: a letter, "_" or ":" first (or any byte of a UTF-8 letter), then also
// digits, "-" and ".".
bool IsXmlName(const std::string& name) {
    if (name.empty())
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        // The cast matters where char is signed: a UTF-8 byte would be negative, which isalpha
        // must not be given, and the test against 0x80 could not succeed.
        const auto c = static_cast<unsigned char>(name[i]);
        const bool start = std::isalpha(c) || c == '_' || c == ':' || c >= 0x80;
        // Digits, "-" and "." fail only at the first position: "x2" passes and "2x" does not.
        if (!start && (i == 0 || !(std::isdigit(c) || c == '-' || c == '.')))
            return false;
    }
    return true;
}

} // namespace

// The size is compared first because the subtraction is unsigned and would wrap round for a text
// shorter than the ending.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A null parent gives null, so calls can be nested without testing the steps between.
const cXmlNode* Child(const cXmlNode* parent, const std::string& tag, const std::string& name) {
    for (const cXmlNode* child = parent ? parent->GetFirstChild() : nullptr; child; child = child->GetNext())
        if (child->m_name == tag && GetXmlAttribute(child, "name", "") == name)
            return child;
    return nullptr;
}

// Walks the tree with a stack instead of recursion. Children are pushed last to first, so the
// first is popped next: a root with children a (holding a1) and b gives root, a, a1, b. The
// pointers lead into the given tree, which must outlive the result and stay unchanged.
std::vector<const scriptc::ScriptSourceNode*> ScriptNodes(const scriptc::ScriptSourceNode& root) {
    std::vector<const scriptc::ScriptSourceNode*> pending = {&root};
    std::vector<const scriptc::ScriptSourceNode*> nodes;
    while (!pending.empty()) {
        const scriptc::ScriptSourceNode* node = pending.back();
        pending.pop_back();
        nodes.push_back(node);
        for (auto child = node->m_children.rbegin(); child != node->m_children.rend(); ++child)
            pending.push_back(&*child);
    }
    return nodes;
}

// Both folders are made absolute because OpenGroups changes the current folder while sources are
// still read afterwards. The shown root stays as given, since it only appears in messages and as
// the prefix that is cut off to find the real file.
ContentIndex::ContentIndex(const std::string& content_dir, const std::string& program_dir,
                           const std::string& shown_root)
    : m_content(fs::absolute(content_dir).string()), m_program(fs::absolute(program_dir).string()),
      m_shown(shown_root.empty() ? content_dir : shown_root) {}

// The parsed documents are released while the singletons still exist. The current folder is
// restored only if OpenGroups changed it, so an index that failed to open does not pop a folder it
// never pushed.
ContentIndex::~ContentIndex() {
    m_documents.clear();
    if (m_opened)
        PopCurrentDir();
    DestroyAllSingletons();
}

bool ContentIndex::Open() {
    // A mistyped folder would otherwise pass with nothing to check.
    CheckFolder(m_content, m_shown);
    CheckFolder(m_program, m_program);
    // Tested after both folders, so that one run names the mistakes of both.
    if (!m_errors.empty())
        return false;
    // Types are registered before the sources are indexed, because AddOrigin looks up each file's
    // extension in the resource manager to learn its type.
    RegisterTypes();
    IndexSources();
    // A document that does not parse takes what it declares with it: the rest would only echo it.
    if (!m_errors.empty())
        return false;
    OpenGroups();
    ParseScripts();
    ReadLanguages();
    return true;
}

void ContentIndex::Error(const Origin& at, const std::string& message) {
    m_errors.push_back(toolio::At(at.file, at.line, message));
}

void ContentIndex::Warning(const Origin& at, const std::string& message) {
    m_warnings.push_back(toolio::At(at.file, at.line, "warning: " + message));
}

void ContentIndex::CheckFolder(const std::string& folder, const std::string& shown) {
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

void ContentIndex::IndexSources() {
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
                // An ignored folder is skipped with all it holds; otherwise the walk would go into
                // it and take files whose own names look ordinary.
                if (it->is_directory(error))
                    it.disable_recursion_pending();
                continue;
            }
            if (it->is_regular_file(error))
                files.push_back(fs::relative(it->path(), root).generic_string());
        }
        // Directory order is unspecified. Sorting fixes which of two clashing sources counts as
        // the first and keeps the messages in the same order from run to run.
        std::sort(files.begin(), files.end());
        for (const std::string& relative : files)
            AddOrigin(group, relative);
    }
}

// A resource list is only read for what it declares and is no resource itself. An XML document is
// parsed to find its mistakes and then also recorded as a resource like other files.
void ContentIndex::AddOrigin(const std::string& group, const std::string& relative) {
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
        // emplace keeps an origin that is already there, so a declaration read earlier from a list
        // is not replaced by a file of the same name.
        m_origins.emplace(name, Origin{shown, 0});
        if (file.m_extension == "resource")
            continue; // a list the font builder writes: it declares the font
        const auto type = cResourceManager::Instance()->m_extensions.find(file.m_extension);
        // An extension that no registered type claims is filed under "data", so two sources making
        // the same file of an unknown kind still clash.
        Claim(type == cResourceManager::Instance()->m_extensions.end() ? "data" : type->second, name, {shown, 0});
        std::string folder, location;
        if (file.m_extension == "cnf" && SplitLocationResourceName(name, folder, location))
            m_scripts[name] = ScriptSource{folder, location, shown, {}, false};
    }
}

// The key is type and name together, so resources of different types may share a name. The first
// source keeps the claim, and a third one is reported against the first, not the second.
void ContentIndex::Claim(const std::string& type, const std::string& name, const Origin& at) {
    const auto [held, added] = m_claims.emplace(std::make_pair(type, name), at);
    if (added)
        return;
    const Origin& first = held->second;
    const std::string where = first.line > 0 ? first.file + ":" + std::to_string(first.line) : first.file;
    Error(at,
          "the " + type + " resource \"" + name + "\" is made by " + where + " too; the game keeps only one of them");
}

void ContentIndex::ReadDocument(const std::string& group, const std::string& relative, bool resource_list) {
    const std::string shown = m_shown + "/" + group + "/" + relative;
    std::string text, error;
    if (!toolio::ReadSourceFile((fs::path(m_content) / group / relative).string(), text, error)) {
        // The text up to the first ": " is cut off because At puts the shown path in front of the
        // message.
        m_errors.push_back(toolio::At(shown, 0, error.substr(error.find(": ") + 2)));
        return;
    }
    cMemoryStream stream;
    stream.Write(text.data(), static_cast<uint32_t>(text.size()));
    // Writing leaves the position at the end, so the stream is rewound before the parser reads it.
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
    CheckXmlNames(document.GetRoot(), shown);
    if (!resource_list)
        return;
    for (const cXmlNode* child = document.GetRoot().GetFirstChild(); child; child = child->GetNext()) {
        if (child->m_name != "resource")
            continue;
        const std::string name = GetXmlAttribute(child, "name", "");
        // The line is found by searching the source text, so it is the first one holding this name
        // attribute.
        const Origin at{shown, LineOf(shown, "name=\"" + name + "\"")};
        // A declaration wins over a file of the same name (a location's scene and its script).
        m_origins[name] = at;
        Claim(GetXmlAttribute(child, "type", ""), name, at);
    }
}

// Goes on after a bad name and down into the children, so one run reports the bad names of the
// whole document.
void ContentIndex::CheckXmlNames(const cXmlNode& element, const std::string& shown) {
    if (!IsXmlName(element.m_name))
        Error({shown, LineOf(shown, "<" + element.m_name)}, "<" + element.m_name + "> is no XML name");
    for (const cXmlNode* attribute = element.GetFirstAttribute(); attribute; attribute = attribute->GetNext())
        if (!IsXmlName(attribute->m_name))
            Error({shown, LineOf(shown, " " + attribute->m_name + "=")},
                  "the attribute " + attribute->m_name +
                      " is no XML name (a letter or \"_\" first): other XML "
                      "readers refuse the document");
    for (const cXmlNode* child = element.GetFirstChild(); child; child = child->GetNext())
        CheckXmlNames(*child, shown);
}

// Splits a file into lines on the first request and keeps them for later ones. An unreadable file
// is kept as no lines, so each search in it returns from.
int ContentIndex::LineOf(const std::string& file, const std::string& needle, int from) {
    auto found = m_lines.find(file);
    if (found == m_lines.end()) {
        std::string text, error;
        std::vector<std::string> lines;
        // The shown path is the real one below the shown root.
        const std::string real = m_content + file.substr(m_shown.size());
        if (toolio::ReadSourceFile(real, text, error)) {
            size_t start = 0;
            // The comparison includes the end of the text, so a final newline adds one last empty
            // line and the loop then leaves through the break.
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
    // Line numbers count from 1 and the vector from 0: from 5 starts at index 4, while 0 starts at
    // the top like 1.
    for (size_t i = from > 0 ? size_t(from - 1) : 0; i < lines.size(); ++i)
        if (lines[i].find(needle) != std::string::npos)
            return static_cast<int>(i + 1);
    return from;
}

Origin ContentIndex::OriginOf(const std::string& name) const {
    const auto found = m_origins.find(name);
    if (found != m_origins.end())
        return found->second;
    return Origin{ShownProgramPath("") + " (" + name + ")", 0};
}

Origin ContentIndex::Inside(const std::string& resource, const std::string& needle) {
    Origin at = OriginOf(resource);
    if (at.line > 0)
        at.line = LineOf(at.file, needle, at.line);
    return at;
}

Origin ContentIndex::InDocument(const std::string& resource, const std::string& needle) {
    Origin at = OriginOf(resource);
    const int line = LineOf(at.file, needle, 1);
    if (line > 1 || at.line == 0)
        at.line = line;
    return at;
}

std::string ContentIndex::ShownProgramPath(const std::string& path) const {
    std::string shown = path;
    // Resource paths are written with backslashes, which std::filesystem takes for ordinary
    // characters on POSIX systems.
    std::replace(shown.begin(), shown.end(), '\\', '/');
    std::error_code error;
    const fs::path full = fs::path(m_program) / shown;
    const fs::path relative = fs::relative(full, fs::current_path(error), error);
    // A path that leads out of the current folder through "..", or cannot be made relative, is
    // shown in full instead.
    if (!error && !relative.empty() && *relative.begin() != "..")
        return relative.generic_string();
    return full.lexically_normal().generic_string();
}

void ContentIndex::RegisterTypes() {
    // Comes before the registrations; its counterpart is DestroyAllSingletons in the destructor.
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

// The groups are added by bare name, so the program folder has to be made current first. m_opened
// is set right after the push, so the destructor takes back exactly that step.
void ContentIndex::OpenGroups() {
    PushCurrentDir(toolio::ResourceName(m_program));
    m_opened = true;
    for (const char* group : GROUPS)
        cResourceManager::Instance()->AddGroup(group);
}

// parsed stays false when the source cannot be read or has mistakes, so test it before relying on
// root. The messages are dropped here.
void ContentIndex::ParseScripts() {
    for (auto& [scene, script] : m_scripts) {
        std::string source, error;
        std::vector<std::string> errors;
        // The compiler names what it cannot read.
        script.parsed = toolio::ReadSourceFile(m_content + script.file.substr(m_shown.size()), source, error) &&
                        scriptc::ParseScriptText(source, script.root, errors);
    }
}

// Needs the groups open, since the start-up document is read from the built content. Without that
// document both language members stay empty and no error is added here. The vector keeps the
// listed order, which the map, sorted by name, would lose.
void ContentIndex::ReadLanguages() {
    const char* const GAME_INIT = "game_init\\game_init";
    const cXmlNode* init = Document(GAME_INIT);
    if (!init)
        return;
    const Origin at = OriginOf(GAME_INIT);
    for (const cXmlNode* block = init->GetFirstChild(); block; block = block->GetNext()) {
        if (block->m_name != "lang")
            continue;
        const std::string language = GetXmlAttribute(block, "name", "");
        m_languages.push_back(language);
        m_language_origins[language] = Origin{at.file, LineOf(at.file, "name=\"" + language + "\"")};
    }
}

// A name without a document is cached as null, so it is looked up only once; asking before the
// groups are open would make that null permanent. The returned root belongs to the cache and stays
// valid as long as the index, even when more documents are added.
const cXmlNode* ContentIndex::Document(const std::string& name) {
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

// Adds to the sets without clearing them, so a caller can gather several scenes into one. With
// models "key" of prefix "i" and "key_a", only "key" is added, to both sets. When the scene is not
// registered the sets stay untouched.
bool ContentIndex::SceneObjects(const std::string& scene_name, std::set<std::string>& objects,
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

} // namespace contentcheck
