/*
 * Turns a form's tree of element descriptors into windows, and moves that tree between XML, memory
 * and a compiled stream. The scene base handles the models and shaders, which precede the tree in
 * the stream. The elements hang below m_root, and BuildWindow() starts at its children, creating
 * windows through the element factory and passing attributes on as properties. Both ways of
 * reading limit the nesting, which bounds the recursion.
 */
#include "gui/include/guiformresource.h"

#include "engine/core/files/serialize.h"
#include "engine/core/log/logger.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/core/xml/xmlnode.h"
#include "gui/include/guielementfactory.h"
#include "gui/include/guifont.h"
#include "gui/include/guifonttable.h"
#include "gui/include/guisystem.h"
#include "gui/include/guitexttable.h"
#include "gui/include/guiwindow.h"

#include <cstdlib>
#include <utility>

namespace {

// Smallest compiled descriptor: child count, attribute count, name and type.
constexpr uint32_t MIN_DESCRIPTOR_SIZE = 16;

} // namespace

// The values of these attributes name models of the form: ParseNode() puts the form's name in
// front of them and ReportMissingName() checks them. An attribute that refers to a model has to be
// listed here to get both.
bool IsFormModelAttribute(const std::string& attribute) {
    return attribute == "model" || attribute == "helper" || attribute == "toddler_model" || attribute == "inc_model" ||
           attribute == "dec_model";
}

// Children come first, then attributes, name and type. ReadFormDescriptor() relies on this order.
void WriteFormDescriptor(const FormElementDescriptor& descriptor, cStream& out) {
    WriteFormDescriptorList(descriptor.children, out);
    WriteStringMap(descriptor.attributes, out);
    WriteString(descriptor.name, out);
    WriteString(descriptor.type, out);
}

void WriteFormDescriptorList(const FormElementDescriptorList& list, cStream& out) {
    WriteU32(static_cast<uint32_t>(list.size()), out);
    for (const FormElementDescriptor& descriptor : list)
        WriteFormDescriptor(descriptor, out);
}

// The depth grows by one per level: the root is read at 0 and its child list at 1.
bool ReadFormDescriptor(FormElementDescriptor& descriptor, cStream& in, int depth) {
    return ReadFormDescriptorList(descriptor.children, in, depth + 1) && ReadStringMap(descriptor.attributes, in) &&
           ReadString(descriptor.name, in) && ReadString(descriptor.type, in);
}

// A list at depth FORM_MAX_DEPTH is still read, one level deeper fails. A failure empties the list
// and travels up through the callers, so no half-read tree survives.
bool ReadFormDescriptorList(FormElementDescriptorList& list, cStream& in, int depth) {
    list.clear();
    uint32_t count = 0;
    if (depth > FORM_MAX_DEPTH || !ReadCount(count, MIN_DESCRIPTOR_SIZE, in))
        return false;
    list.resize(count);
    for (FormElementDescriptor& descriptor : list)
        if (!ReadFormDescriptor(descriptor, in, depth)) {
            list.clear();
            return false;
        }
    return true;
}

void cGUIFormResource::RegisterType() {
    if (cResourceManager* manager = cResourceManager::Instance())
        manager->RegisterType(TYPE_NAME, &cGUIFormResource::Create);
}

cGUIFormResource::cGUIFormResource(const std::string& name, const cResourceSource& source)
    : cTypedResource(name, source) {}

bool cGUIFormResource::ReadContent(cStream& in) {
    // Reading into a local keeps the old m_root until the whole tree has been read.
    FormElementDescriptor root;
    if (!ReadCompiled(in) || !ReadFormDescriptor(root, in, 0)) {
        QV_LOG_ERROR("Incorrect \"%s\" form format", m_name.c_str());
        return false;
    }
    m_root = std::move(root);
    return true;
}

void cGUIFormResource::WriteData(cStream& out) {
    // This has to come first, and not just for the stream order: it may read a source that was not
    // loaded yet, and that read fills the m_root written next.
    SceneResource::WriteData(out);
    WriteFormDescriptor(m_root, out);
}

void cGUIFormResource::LoadDescription(const cXmlNode& element) {
    SceneResource::LoadDescription(element);
    for (const cXmlNode* child = element.GetFirstChild(); child; child = child->GetNext()) {
        // Several "form" nodes add to the same list. When one is nested too deeply, the elements
        // of the earlier ones are dropped with it, while models and shaders stay.
        if (child->m_name == "form" && !ParseNode(*child, m_root.children)) {
            QV_LOG_ERROR("The \"%s\" form nests its elements deeper than %d levels; its elements are not read",
                         m_name.c_str(), FORM_MAX_XML_DEPTH);
            m_root.children.clear();
            break;
        }
    }
}

bool cGUIFormResource::ParseNode(const cXmlNode& element, FormElementDescriptorList& list, int depth) const {
    for (const cXmlNode* child = element.GetFirstChild(); child; child = child->GetNext()) {
        // Tested inside the loop, so an element without children passes even when its own list
        // would lie beyond the limit.
        if (depth > FORM_MAX_XML_DEPTH)
            return false;
        FormElementDescriptor descriptor;
        for (const cXmlNode* attribute = child->GetFirstAttribute(); attribute; attribute = attribute->GetNext()) {
            // The name goes to its own field and is not set as a property later. A model value
            // gets the form's name: model="button" in the form "menu" is stored as "menu\button",
            // the name under which SceneResource::CreateInstances() registers the instance.
            if (attribute->m_name == "name")
                descriptor.name = attribute->m_value;
            else if (IsFormModelAttribute(attribute->m_name))
                descriptor.attributes.emplace(attribute->m_name, m_name + "\\" + attribute->m_value);
            else
                descriptor.attributes.emplace(attribute->m_name, attribute->m_value);
        }
        descriptor.type = child->m_name;
        if (!ParseNode(*child, descriptor.children, depth + 1))
            return false;
        list.push_back(std::move(descriptor));
    }
    return true;
}

// Works in two passes: first it creates each window of the list with its whole subtree, then it
// sets the attributes. When a property is set, the siblings therefore exist already, and the
// children have received their own properties. A null form turns off the error reports.
void cGUIFormResource::BuildWindows(GUIWindow* parent, const FormElementDescriptorList& list,
                                    const cGUIFormResource* form) {
    GUIElementFactory* factory = GUIElementFactory::Instance();
    // Holds pointers into the list, which must not change during the build. An element of unknown
    // type is kept as null and skipped later; its children are not built.
    std::vector<std::pair<GUIWindow*, const FormElementDescriptor*>> built;
    built.reserve(list.size());
    for (const FormElementDescriptor& descriptor : list) {
        GUIWindow* window = factory->Create(descriptor.type, descriptor.name, parent);
        built.emplace_back(window, &descriptor);
        if (window)
            BuildWindows(window, descriptor.children, form);
        else if (form)
            QV_LOG_ERROR("form %s: element %s is of the type %s, which no window class has; it is not built",
                         form->GetName(), descriptor.name.c_str(), descriptor.type.c_str());
    }
    for (const auto& [window, descriptor] : built) {
        if (!window)
            continue;
        for (const auto& [name, value] : descriptor->attributes) {
            if (form)
                ReportMissingName(*form, *descriptor, name, value);
            window->SetProperty(name, value);
        }
    }
}

// Only logs; the caller sets the property regardless. Texts and fonts are checked only when their
// tables exist, and an empty text counts as missing. A font id that is not a number is looked up
// as 0.
void cGUIFormResource::ReportMissingName(const cGUIFormResource& form, const FormElementDescriptor& element,
                                         const std::string& attribute, const std::string& value) {
    GUISystem* gui = GUISystem::Existing();
    if (IsFormModelAttribute(attribute) && !form.HasModel(value)) {
        QV_LOG_ERROR("form %s: element %s names the model %s, which the form does not hold", form.GetName(),
                     element.name.c_str(), value.c_str());
    } else if (attribute == "text_id" && !value.empty() && gui && gui->m_text_table &&
               gui->m_text_table->GetResource() && gui->m_text_table->GetText(value).empty()) {
        QV_LOG_ERROR("form %s: element %s names the text %s, which the language's text table does not hold",
                     form.GetName(), element.name.c_str(), value.c_str());
    } else if (attribute == "font_id" && gui && gui->m_font_table &&
               !gui->m_font_table->GetFont(std::atoi(value.c_str()))) {
        QV_LOG_ERROR("form %s: element %s names the font %s, which the language's font table does not hold",
                     form.GetName(), element.name.c_str(), value.c_str());
    }
}

// For the form "menu" the prefix is "menu\", five characters, so "menu\button" is compared from
// position 5 and matches the model "button". A reference without the prefix never matches.
bool cGUIFormResource::HasModel(const std::string& reference) const {
    const std::string prefix = std::string(GetName()) + "\\";
    if (reference.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (const auto& model : m_models)
        if (reference.compare(prefix.size(), std::string::npos, model->m_name) == 0)
            return true;
    return false;
}

void cGUIFormResource::BuildWindow(GUIWindow* parent) const {
    BuildWindows(parent, m_root.children, this);
}

cGUIFormResource::~cGUIFormResource() {
    // The base destructor calls Unload() again; by then the instance list is empty, so nothing is
    // deleted twice.
    Unload();
}

cGUIFormResource* cResourceManager::GetForm(const std::string& name) {
    return Get<cGUIFormResource>(name);
}
