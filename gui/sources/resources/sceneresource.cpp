/*
 * Describes a scene as ordered model records plus a table of shaders, and turns the records into
 * model instances for windows to show. Records come from XML or a compiled stream; both paths end
 * in BindDescriptions(), which gives each record the shader entry of its own name. Load() reads
 * the source, then creates the instances, registers them with the GUI system if there is one, and
 * leaves them hidden. The scene owns the instances and deletes them in Unload(), while the records
 * stay and keep their references to the model resources.
 */
#include "gui/include/sceneresource.h"

#include "engine/core/files/serialize.h"
#include "engine/core/log/logger.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/core/stringutil.h"
#include "engine/core/xml/xmldocument.h"
#include "engine/model/model.h"
#include "engine/model/modelinstance.h"
#include "engine/model/modelresource.h"
#include "engine/shaders/shader.h"
#include "engine/shaders/shaderdescriptor.h"
#include "engine/shaders/shaderhandle.h"
#include "gui/include/guisystem.h"
#include "gui/include/guiwindow.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <unordered_set>

namespace {

// A flat box, such as z from 2 to 2, is not empty; z from 1 to -1 is. Written as a negation so
// that a NaN coordinate, which fails each comparison, also counts as empty.
bool IsEmptyBox(const BoundingBox& box) {
    return !(box.m_local_min.x <= box.m_local_max.x && box.m_local_min.y <= box.m_local_max.y &&
             box.m_local_min.z <= box.m_local_max.z);
}

// Only tracks give an instance its box: a static mesh takes the box of its vertices, or else the one its
// file stores. Without either, every window showing it would be hit everywhere and place its text
// nowhere; such a model is named once.
void GiveStaticBox(ModelInstance& instance, const std::string& name) {
    // Left alone are instances that have a box already, that have no model, or whose model carries
    // MODEL_TRANSFORM.
    if (!IsEmptyBox(instance.m_bounds) || !instance.m_model || (instance.m_model->m_flags & MODEL_TRANSFORM))
        return;
    BoundingBox box;
    instance.ComputeLocalBounds(box);
    if (IsEmptyBox(box))
        box = instance.m_model->m_bounds;
    if (IsEmptyBox(box)) {
        static std::set<std::string> warned;
        if (warned.insert(name).second)
            QV_LOG_WARNING("Scene: model %s has no box; windows showing it cannot be hit or placed", name.c_str());
        return;
    }
    instance.m_bounds.SetBounds(box.m_local_min, box.m_local_max);
    instance.m_bounds.SetTransform(instance.m_world);
}

// Smallest compiled sizes: a record (name, state count, speed, order, suffix, prefix, description
// size), a state (name, first, last, loop, speed) and a shader entry (key, name, description size).
constexpr uint32_t MIN_RECORD_SIZE = 28;
// Four bytes each for the name's length, first, last and speed, plus one for the loop flag, make
// 17.
constexpr uint32_t MIN_STATE_SIZE = 17;
constexpr uint32_t MIN_SHADER_SIZE = 12;

// Writes the byte count and then the bytes. A missing description becomes a count of 0, which
// ReadDescription() turns back into null.
void WriteDescription(const ShaderDescriptor* description, cStream& out) {
    if (!description) {
        WriteU32(0, out);
        return;
    }
    // The QVSRF writer puts its header at the start of its stream.
    cMemoryStream file;
    description->Write(file);
    WriteU32(file.GetSize(), out);
    // Writing left the position at the end, so the copy needs a rewind first.
    file.Seek(0, SEEK_ORIGIN_BEGIN);
    out.CopyFrom(file, file.GetSize());
}

// A description of N bytes (none for 0); false when N exceeds the bytes left.
bool ReadDescription(std::shared_ptr<ShaderDescriptor>& description, const std::string& name, cStream& in) {
    uint32_t size = 0;
    if (!ReadU32(size, in) || size > BytesLeft(in))
        return false;
    description.reset();
    if (size == 0)
        return true;
    // The description gets a stream of its own, so its reader cannot run into the data that
    // follows, and the outer stream moves on by exactly its size however much of it is used.
    cMemoryStream file;
    file.CopyFrom(in, size);
    file.Seek(0, SEEK_ORIGIN_BEGIN);
    description = std::make_shared<ShaderDescriptor>();
    description->Read(file, name);
    return true;
}

bool ReadState(SceneModelState& state, cStream& in) {
    return ReadString(state.name, in) && ReadU32(state.first, in) && ReadU32(state.last, in) &&
           ReadFlag(state.loop, in) && ReadF32(state.speed, in);
}

bool ReadRecord(SceneModel& record, cStream& in) {
    uint32_t count = 0;
    if (!ReadString(record.m_name, in) || !ReadCount(count, MIN_STATE_SIZE, in))
        return false;
    record.m_states.resize(count);
    for (SceneModelState& state : record.m_states)
        if (!ReadState(state, in))
            return false;
    // Read only to move past its bytes. The record's m_description comes from the shader table,
    // through BindDescriptions().
    std::shared_ptr<ShaderDescriptor> own;
    return ReadF32(record.m_speed, in) && ReadI32(record.m_order, in) && ReadString(record.m_suffix, in) &&
           ReadString(record.m_prefix, in) && ReadDescription(own, record.m_suffix, in);
}

} // namespace

// The copy shares the model resource and takes a reference of its own, which the destructor
// releases. The description is shared as well, not duplicated.
SceneModel::SceneModel(const SceneModel& other)
    : m_suffix(other.m_suffix), m_prefix(other.m_prefix), m_name(other.m_name), m_states(other.m_states),
      m_speed(other.m_speed), m_order(other.m_order), m_description(other.m_description), m_model(other.m_model) {
    if (m_model)
        m_model->AddRef();
}

SceneModel& SceneModel::operator=(const SceneModel& other) {
    if (this == &other)
        return *this;
    // SetModel() takes over a reference without adding one, so the one for this record has to be
    // added here.
    if (other.m_model)
        other.m_model->AddRef();
    SetModel(other.m_model);
    m_suffix = other.m_suffix;
    m_prefix = other.m_prefix;
    m_name = other.m_name;
    m_states = other.m_states;
    m_speed = other.m_speed;
    m_order = other.m_order;
    m_description = other.m_description;
    return *this;
}

SceneModel::~SceneModel() {
    ReleaseResourceRef(m_model);
}

// Splits at the first underscore: "btn_ok_big" gives the prefix "btn" and the suffix "ok_big". A
// name without an underscore becomes the suffix whole, with an empty prefix.
void SceneModel::SetName(const std::string& name) {
    m_name = name;
    const size_t split = name.find('_');
    m_prefix = split == std::string::npos ? std::string() : name.substr(0, split);
    m_suffix = split == std::string::npos ? name : name.substr(split + 1);
}

// Takes over the caller's reference and releases the one held before. A caller that wants to keep
// using its own reference must add another first.
void SceneModel::SetModel(ModelResource* resource) {
    ReleaseResourceRef(m_model);
    m_model = resource;
}

void SceneResource::RegisterType() {
    if (cResourceManager* manager = cResourceManager::Instance())
        manager->RegisterType(TYPE_NAME, &SceneResource::Create);
}

SceneResource::SceneResource(const std::string& name, const cResourceSource& source) : cTypedResource(name, source) {}

// Returns true even when the content cannot be read; a scene whose compiled data is malformed ends
// up with no records and so no instances.
bool SceneResource::Load() {
    ReadSource();
    CreateInstances();
    return true;
}

void SceneResource::ReadSource() {
    m_source_read = true;
    // Emptied first so that bytes from an earlier read are not parsed again. If the source gives
    // no data, ReadContent() is not called and the records already present are kept.
    m_data.SetSize(0);
    if (m_source.ReadAll(m_data) && m_data.GetSize() > 0) {
        m_data.Seek(0, SEEK_ORIGIN_BEGIN);
        ReadContent(m_data);
    }
}

bool SceneResource::ReadContent(cStream& in) {
    return ReadCompiled(in);
}

void SceneResource::CreateInstances() {
    m_visible = 1;
    cResourceManager* manager = cResourceManager::Instance();
    GUISystem* gui = GUISystem::Existing();
    for (const std::unique_ptr<SceneModel>& record : m_models) {
        // The scene "menu" with the record "button" gives "menu\button", which serves both to find
        // the model and to register the instance. Forms refer to their models by the same joined
        // name.
        const std::string instance_name = m_name + "\\" + record->m_name;
        // The reference that comes with the model passes to the record, which releases it when it
        // gets another model or is destroyed.
        record->SetModel(manager->GetModel(instance_name));
        // A missing model gives an instance that draws nothing.
        auto* instance = new ModelInstance(MakeModelHandle(record->m_model), GUISystem::GetCamera(), 0);
        instance->m_name = record->m_name;
        GiveStaticBox(*instance, instance_name);
        if (record->m_description) {
            // The shader is built on a copy, so the description shared by the record and m_shaders
            // is not handed over to it.
            cSharedPtr<Shader> shader(new Shader(new ShaderDescriptor(*record->m_description)));
            instance->SetShader(ShaderHandle(shader));
        }
        for (const SceneModelState& state : record->m_states) {
            AnimationState animation;
            animation.length = state.speed;
            animation.loop = state.loop ? 1 : 0;
            animation.first = state.first;
            animation.last = state.last;
            instance->m_player.AddAnimation(state.name, animation);
        }
        m_instances.push_back(instance);
        if (gui)
            gui->RegisterModelInstance(instance_name, instance);
    }
    // Sets m_visible back to 0 and hides the instances, so a loaded scene shows nothing until
    // something makes them visible.
    Hide();
}

// The GUI system can be gone before the scene is, and then the instances are just deleted.
// Otherwise each one is unregistered first, while its pointer is still valid. Clearing m_shaders
// does not take the descriptions from the records, which hold shared pointers to them.
bool SceneResource::Unload() {
    m_shaders.clear();
    GUISystem* gui = GUISystem::IsAlive() ? GUISystem::Existing() : nullptr;
    for (ModelInstance* instance : m_instances) {
        if (gui)
            gui->UnregisterModelInstance(instance);
        delete instance;
    }
    m_instances.clear();
    return true;
}

void SceneResource::WriteData(cStream& out) {
    // Records from a pack are read by a load; a scene never loaded reads them now.
    if (!m_source.IsEmpty() && !m_source_read)
        ReadSource();
    WriteCompiled(out);
}

// Layout: record count, records, shader count, shader entries. ReadCompiled() and ReadRecord()
// expect the same order, so a field changed here must change there and in the minimum sizes above.
void SceneResource::WriteCompiled(cStream& out) const {
    WriteU32(static_cast<uint32_t>(m_models.size()), out);
    for (const std::unique_ptr<SceneModel>& record : m_models) {
        WriteString(record->m_name, out);
        // The fields must stay in the order ReadState() reads them.
        WriteAnimationStateVector(record->m_states, out, [](const SceneModelState& state, cStream& stream) {
            WriteString(state.name, stream);
            WriteU32(state.first, stream);
            WriteU32(state.last, stream);
            WriteFlag(state.loop, stream);
            WriteF32(state.speed, stream);
        });
        WriteF32(record->m_speed, out);
        WriteI32(record->m_order, out);
        WriteString(record->m_suffix, out);
        WriteString(record->m_prefix, out);
        WriteDescription(record->m_description.get(), out);
    }
    WriteU32(static_cast<uint32_t>(m_shaders.size()), out);
    for (const auto& [key, entry] : m_shaders) {
        WriteString(key, out);
        WriteString(entry.name, out);
        WriteDescription(entry.description.get(), out);
    }
}

// Replaces what the scene held. The first failure ends both loops through ok, and the records and
// shaders read up to then are discarded, so the scene is either complete or empty.
bool SceneResource::ReadCompiled(cStream& in) {
    m_models.clear();
    m_shaders.clear();
    uint32_t count = 0;
    bool ok = ReadCount(count, MIN_RECORD_SIZE, in);
    for (uint32_t i = 0; ok && i < count; ++i) {
        auto record = std::make_unique<SceneModel>();
        ok = ReadRecord(*record, in);
        m_models.push_back(std::move(record));
    }
    ok = ok && ReadCount(count, MIN_SHADER_SIZE, in);
    for (uint32_t i = 0; ok && i < count; ++i) {
        std::string key;
        SceneShader entry;
        ok = ReadString(key, in) && ReadString(entry.name, in) && ReadDescription(entry.description, entry.name, in);
        if (ok)
            m_shaders.emplace(key, entry);
    }
    if (!ok) {
        QV_LOG_ERROR("Incorrect \"%s\" scene format", m_name.c_str());
        m_models.clear();
        m_shaders.clear();
        return false;
    }
    BindDescriptions();
    return true;
}

void SceneResource::LoadDescription(const cXmlNode& element) {
    for (const cXmlNode* child = element.GetFirstChild(); child; child = child->GetNext()) {
        if (child->m_name == "models")
            ReadModels(*child);
        else if (child->m_name == "shaders")
            ReadShaders(*child);
    }
    // Done after the loop because "shaders" may stand before or after "models" in the element.
    BindDescriptions();
}

void SceneResource::ReadModels(const cXmlNode& models) {
    // The first record of a name wins, among those read before as well.
    std::unordered_set<std::string> known;
    known.reserve(m_models.size());
    for (const std::unique_ptr<SceneModel>& record : m_models)
        known.insert(record->m_name);
    for (const cXmlNode* child = models.GetFirstChild(); child; child = child->GetNext()) {
        if (child->m_name != "model")
            continue;
        const std::string name = GetXmlAttribute(child, "name", "");
        // A model without a name counts as named "", so only the first such one is kept.
        if (!known.insert(name).second)
            continue;
        auto record = std::make_unique<SceneModel>();
        record->SetName(name);
        record->m_order = StringToInt(GetXmlAttribute(child, "order", "0"));
        record->m_speed = GetXmlAttributeFloat(child, "speed", 1.0f);
        for (const cXmlNode* state_node = child->GetFirstChild(); state_node; state_node = state_node->GetNext()) {
            if (state_node->m_name != "state")
                continue;
            SceneModelState state;
            state.name = GetXmlAttribute(state_node, "name", "");
            int first = 0;
            int last = 0;
            // "0 24" gives first 0 and last 24. With "12" only one number is converted, so both
            // are reset to 0 instead of keeping a half-read range.
            if (std::sscanf(GetXmlAttribute(state_node, "frames", "").c_str(), "%d %d", &first, &last) != 2)
                first = last = 0;
            state.first = static_cast<uint32_t>(first);
            state.last = static_cast<uint32_t>(last);
            state.loop = StringToBool(GetXmlAttribute(state_node, "loop", "false"));
            // Falls back to the model's speed, which therefore has to be read before the states:
            // with speed="2" on the model, a state without its own gets 2.
            state.speed = GetXmlAttributeFloat(state_node, "speed", record->m_speed);
            record->m_states.push_back(state);
        }
        m_models.push_back(std::move(record));
    }
    // Models of equal order keep the sequence they were read in: A, B and C with the orders 1, 0
    // and 1 become B, A, C. CreateInstances() and AddToWindow() follow this sequence.
    std::stable_sort(m_models.begin(), m_models.end(),
                     [](const std::unique_ptr<SceneModel>& a, const std::unique_ptr<SceneModel>& b) {
                         return a->m_order < b->m_order;
                     });
}

// The first shader of a name is kept. The name also decides which model uses it, as
// BindDescriptions() looks for a model's own name in this table.
void SceneResource::ReadShaders(const cXmlNode& shaders) {
    for (const cXmlNode* child = shaders.GetFirstChild(); child; child = child->GetNext()) {
        if (child->m_name != "shader")
            continue;
        const std::string name = GetXmlAttribute(child, "name", "");
        if (m_shaders.count(name))
            continue;
        const std::string diffuse = GetXmlAttribute(child, "diffuse", "");
        const std::string opacity = GetXmlAttribute(child, "opacity", "");
        const bool clamp = StringToBool(GetXmlAttribute(child, "clamp", "false"));
        SceneShader entry;
        entry.name = name;
        // The mere presence of "sanim" selects the animated description. Without it, the frame
        // size, frame count, speed and "mipmap" attributes are ignored.
        if (const cXmlNode* animation = child->FindAttribute("sanim")) {
            auto integer = [&](const char* attribute) {
                return static_cast<uint32_t>(StringToInt(GetXmlAttribute(child, attribute, "0")));
            };
            entry.description = std::make_shared<ShaderDescriptor>(
                StringToBool(GetXmlAttribute(child, "mipmap", "false")), ParseStageAnimationType(animation->m_value),
                integer("swidth"), integer("sheight"), integer("sfcount"), GetXmlAttributeFloat(child, "sspeed", 0.0f),
                diffuse, opacity, clamp);
        } else {
            entry.description = std::make_shared<ShaderDescriptor>(diffuse, opacity, clamp);
        }
        m_shaders.emplace(name, entry);
    }
}

// A record with no entry of its name is set to null, so no description from an earlier binding
// remains.
void SceneResource::BindDescriptions() {
    for (const std::unique_ptr<SceneModel>& record : m_models) {
        const auto found = m_shaders.find(record->m_name);
        record->m_description = found == m_shaders.end() ? nullptr : found->second.description;
    }
}

void SceneResource::Hide() {
    m_visible = 0;
    for (ModelInstance* instance : m_instances)
        if (instance->IsVisible())
            instance->SetVisible(false);
}

// Adds the instances in record order. Ownership stays with the scene, so the pointers are valid
// only until Unload().
void SceneResource::AddToWindow(GUIWindow* window) {
    if (!window)
        return;
    for (ModelInstance* instance : m_instances)
        window->m_visual.AddObject(instance);
}

SceneResource::~SceneResource() {
    Unload();
}

SceneResource* cResourceManager::GetScene(const std::string& name) {
    return Get<SceneResource>(name);
}
