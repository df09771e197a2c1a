// ContentIndex: what every check of the content checker shares. It registers the program's resource types,
// indexes the sources below content/<group> (which resource each makes, and at which line a list declares
// it), opens the groups the content build made with the program's own readers, and collects the mistakes
// as "<source>:<line>: message" and the warnings as "<source>:<line>: warning: message".
#pragma once

#include "engine/core/xml/xmlnode.h"
#include "tools/scriptc/scriptcompiler.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class cXmlDocument;

namespace contentcheck {

// The scene whose models stand for the items in the inventory.
inline constexpr const char* INVENTORY_SCENE = "inventory\\inventory";

bool EndsWith(const std::string& text, const std::string& end);

// Where a resource comes from: the source file and the line that declares it (0: the file as a whole).
struct Origin {
    std::string file;
    int line = 0;
};

// A location script as its source reads: the level folder, the location and the shown source path.
struct ScriptSource {
    std::string folder;
    std::string location;
    std::string file;
    scriptc::ScriptSourceNode root;
    bool parsed = false;
};

class ContentIndex {
public:
    ContentIndex(const std::string& content_dir, const std::string& program_dir, const std::string& shown_root);
    ~ContentIndex();
    ContentIndex(const ContentIndex&) = delete;
    ContentIndex& operator=(const ContentIndex&) = delete;

    // Checks both folders, registers the types, indexes the sources and opens the groups; false (with the
    // errors) when a folder is not a content folder or a document does not parse, which the other checks
    // would only echo.
    bool Open();

    void Error(const Origin& at, const std::string& message);
    void Warning(const Origin& at, const std::string& message);
    const std::vector<std::string>& Errors() const { return m_errors; }
    const std::vector<std::string>& Warnings() const { return m_warnings; }

    // The first line at or after from (1: the top) holding needle; from itself when none does.
    int LineOf(const std::string& file, const std::string& needle, int from = 1);
    // The origin of a resource; the program folder's own name for one that no source makes.
    Origin OriginOf(const std::string& name) const;
    // The origin of needle inside the declaration of resource.
    Origin Inside(const std::string& resource, const std::string& needle);
    // The line of needle in the document resource, or of the document itself.
    Origin InDocument(const std::string& resource, const std::string& needle);
    // The root element of an XML resource as the program reads it; null when there is none.
    const cXmlNode* Document(const std::string& name);
    // The object names of a scene (overlays left out) and those of its item objects; false without the scene.
    static bool SceneObjects(const std::string& scene, std::set<std::string>& objects, std::set<std::string>* items);
    // A path below the program folder as messages show it.
    std::string ShownProgramPath(const std::string& path) const;

    // The languages the start-up lists, in its order, and where it lists each.
    std::vector<std::string> m_languages;
    std::map<std::string, Origin> m_language_origins;
    // Every location script by its location resource, parsed.
    std::map<std::string, ScriptSource> m_scripts;

private:
    void CheckFolder(const std::string& folder, const std::string& shown);
    void RegisterTypes();
    void IndexSources();
    void AddOrigin(const std::string& group, const std::string& relative);
    void ReadDocument(const std::string& group, const std::string& relative, bool resource_list);
    // An error for every element and attribute name below element that is no XML name.
    void CheckXmlNames(const cXmlNode& element, const std::string& shown);
    // Records that the source at makes the resource of that type and name; an error when another did.
    void Claim(const std::string& type, const std::string& name, const Origin& at);
    void OpenGroups();
    void ParseScripts();
    void ReadLanguages();

    std::string m_content;
    std::string m_program;
    std::string m_shown;
    bool m_opened = false;
    std::vector<std::string> m_errors;
    std::vector<std::string> m_warnings;
    std::map<std::string, Origin> m_origins;                        // resource name -> source
    std::map<std::string, std::vector<std::string>> m_lines;        // shown source path -> its lines
    std::map<std::pair<std::string, std::string>, Origin> m_claims; // type and name -> the source that makes it
    std::map<std::string, std::unique_ptr<cXmlDocument>> m_documents;
};

// A child element of parent by its tag and name.
const cXmlNode* Child(const cXmlNode* parent, const std::string& tag, const std::string& name);

// Every node of a script tree, parents before their children, in source order.
std::vector<const scriptc::ScriptSourceNode*> ScriptNodes(const scriptc::ScriptSourceNode& root);

} // namespace contentcheck
