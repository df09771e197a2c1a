// cGUIFormResource: type "form", a scene (its models and shaders) plus a tree of element descriptors, one
// per window to build. Form windows attach a form and build their children from it: all windows of one
// level are created before any of them gets its properties, so properties that look for siblings find
// them.
#pragma once

#include "engine/core/resources/typedresource.h"
#include "gui/include/sceneresource.h"

#include <map>
#include <string>
#include <vector>

class GUIWindow;

struct FormElementDescriptor {
    std::vector<FormElementDescriptor> children;
    // Every attribute except "name", by name; model references already made absolute.
    std::map<std::string, std::string> attributes;
    std::string name;
    std::string type;
};

using FormElementDescriptorList = std::vector<FormElementDescriptor>;

// True for the attributes that name one of the form's models ("model", "helper" and a slider's or scroll's
// parts); the form makes their values absolute, "<form>\<model>".
bool IsFormModelAttribute(const std::string& attribute);

// Nesting the compiled reader follows; deeper data is refused.
constexpr int FORM_MAX_DEPTH = 64;
// The element levels below a "form" element that the compiled reader takes back: its lists stand one
// level below their elements, and the deepest list it reads must be empty.
constexpr int FORM_MAX_XML_DEPTH = FORM_MAX_DEPTH - 1;

class cGUIFormResource : public cTypedResource<cGUIFormResource, SceneResource> {
public:
    static constexpr const char* TYPE_NAME = "form";
    static void RegisterType();

    cGUIFormResource(const std::string& name, const cResourceSource& source);

    // The compiled scene, then the root descriptor; a form from a pack that was never loaded reads them
    // first.
    void WriteData(cStream& out) override;
    // The scene's "models" and "shaders", then every "form" child's elements; none of them when they nest
    // deeper than FORM_MAX_XML_DEPTH (with an error entry).
    void LoadDescription(const cXmlNode& element) override;
    ~cGUIFormResource() override;

    // One descriptor per child element of element, appended to list, with their subtrees; the children
    // stand at level depth. False when an element stands deeper than FORM_MAX_XML_DEPTH.
    bool ParseNode(const cXmlNode& element, FormElementDescriptorList& list, int depth = 1) const;
    // The windows of list under parent: each level is created first, then configured. With a form, an
    // element of a type the factory does not make and a model, text or font that is not there are logged
    // as its.
    static void BuildWindows(GUIWindow* parent, const FormElementDescriptorList& list,
                             const cGUIFormResource* form = nullptr);
    // Logs an attribute of the form's element that names what the form or the language does not hold: a
    // model of the form, a text of the text table, a font of the font table.
    static void ReportMissingName(const cGUIFormResource& form, const FormElementDescriptor& element,
                                  const std::string& attribute, const std::string& value);
    // True when reference, "<form>\<model>", names a model of this form.
    bool HasModel(const std::string& reference) const;
    // The form's top-level windows under parent.
    void BuildWindow(GUIWindow* parent) const;

    FormElementDescriptor m_root;

protected:
    // The source's data: the compiled scene followed by the root descriptor.
    bool ReadContent(cStream& in) override;
};

void WriteFormDescriptor(const FormElementDescriptor& descriptor, cStream& out);
void WriteFormDescriptorList(const FormElementDescriptorList& list, cStream& out);
// False (the list emptied) when a count or a length does not fit into the bytes left or the nesting
// is deeper than FORM_MAX_DEPTH.
bool ReadFormDescriptorList(FormElementDescriptorList& list, cStream& in, int depth = 0);
// One descriptor in the same layout: its children, attributes, name and type.
bool ReadFormDescriptor(FormElementDescriptor& descriptor, cStream& in, int depth = 0);
