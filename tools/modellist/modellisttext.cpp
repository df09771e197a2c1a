/*
 * Turns a line-based description into a ModelListDescription. ParseModelListText cuts the text
 * into lines, takes the keyword itself and hands the rest of the line to ParseRecord through a
 * Fields object, which appends to the arrays of the model. Fields remembers a failed read, so a
 * record is read straight through and judged once at its end. Checks that need the flags and the
 * bone count wait until the last line, because records may come in any order.
 */
#include "tools/modellist/modellisttext.h"

#include "engine/model/mlfloader.h"
#include "engine/model/model.h"
#include "tools/toolio/toolio.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// The numbers of one line after its keyword.
class Fields {
public:
    // Keeps a reference, so the stream must outlive this object. The keyword has to be taken from
    // it already.
    explicit Fields(std::istringstream& line) : m_line(line) {}
    bool Ok() const { return m_ok; }
    // Skipping the blanks first makes trailing spaces count as the end of the line. It also holds
    // when the last word already ran into the end.
    bool AtEnd() {
        m_line >> std::ws;
        return m_line.eof();
    }
    // A missing word clears m_ok and comes back empty. Nothing sets m_ok again, so later reads
    // cannot hide the failure.
    std::string Word() {
        std::string word;
        if (!(m_line >> word))
            m_ok = false;
        return word;
    }
    float Float() {
        const std::string word = Word();
        char* end = nullptr;
        const float value = std::strtof(word.c_str(), &end);
        // The empty test is needed because strtof on an empty word stops at its terminator, which
        // looks like a full parse. Text such as "1.5x" stops at the x and is refused, and so are
        // "nan" and "inf".
        m_ok = m_ok && !word.empty() && *end == '\0' && std::isfinite(value);
        return value;
    }
    // A number that fits 16 bits.
    uint16_t U16() {
        const uint32_t value = Unsigned();
        // Checked before the cast, which would turn 65536 into 0.
        m_ok = m_ok && value <= 0xFFFFu;
        return static_cast<uint16_t>(value);
    }
    uint8_t U8() {
        const uint32_t value = Unsigned();
        m_ok = m_ok && value <= 0xFFu;
        return static_cast<uint8_t>(value);
    }
    uint32_t Unsigned() {
        const std::string word = Word();
        char* end = nullptr;
        // Base 0 takes the notation from the prefix: "0x9" is 9, and "010" is octal, so 8.
        const unsigned long value = std::strtoul(word.c_str(), &end, 0);
        // strtoul accepts a minus sign and wraps the value around, so the sign is refused by hand.
        m_ok = m_ok && !word.empty() && word[0] != '-' && *end == '\0' && value <= 0xFFFFFFFFul;
        return static_cast<uint32_t>(value);
    }
    cVector3 Vec3() {
        // Declarators run from left to right, which ties x, y and z to the order of the words.
        const float x = Float(), y = Float(), z = Float();
        return {x, y, z};
    }
    cVector4 Vec4() {
        const float x = Float(), y = Float(), z = Float(), w = Float();
        return {x, y, z, w};
    }
    MlfBox Box() {
        MlfBox box;
        box.minimum = Vec3();
        box.maximum = Vec3();
        return box;
    }

private:
    std::istringstream& m_line;
    bool m_ok = true;
};

// Reads one record into m. On false, m may already hold the half-read record, so the caller must
// not use it. A record passes only if its reads succeeded and nothing is left on the line.
bool ParseRecord(const std::string& keyword, Fields& f, ModelListDescription& m) {
    if (keyword == "flags") {
        m.flags = f.Unsigned();
    } else if (keyword == "version") {
        m.version = f.Unsigned();
        // A well-formed number is still refused unless it is the one version the format constant
        // names.
        if (m.version != MLF_VERSION)
            return false;
    } else if (keyword == "frames") {
        m.frame_count = f.Unsigned();
        m.base_frame = f.Unsigned();
    } else if (keyword == "vertexcount") {
        m.vertex_count = f.Unsigned();
    } else if (keyword == "index") {
        // The Ok test ends the loop at the first bad number. A line with no numbers is accepted
        // and adds nothing.
        while (f.Ok() && !f.AtEnd())
            m.indices.push_back(f.U16());
    } else if (keyword == "vertex") {
        MorphVertex v;
        v.u = f.Float();
        v.v = f.Float();
        v.normal = f.Vec3();
        v.position = f.Vec3();
        m.vertices.push_back(v);
    } else if (keyword == "box") {
        m.boxes.push_back(f.Box());
    } else if (keyword == "bone") {
        MlfBone bone;
        bone.skip_bounds = f.U8();
        bone.name = f.Word();
        bone.box = f.Box();
        bone.value_a = f.U16();
        bone.value_b = f.U16();
        m.bones.push_back(bone);
    } else if (keyword == "bonekey") {
        BoneKey key;
        key.translation = f.Vec3();
        key.rotation = f.Vec4();
        key.scale = f.Vec3();
        m.bone_keys.push_back(key);
    } else if (keyword == "skinvertex") {
        MlfSkinVertex v;
        v.u = f.Float();
        v.v = f.Float();
        // Each weight takes eight numbers, so 2 + 8 * n numbers make a vertex with n weights, and
        // n may be 0. A group cut short fails in Word and refuses the record.
        while (f.Ok() && !f.AtEnd()) {
            BoneWeight weight;
            weight.bone = f.U16();
            weight.weight = f.Float();
            weight.normal = f.Vec3();
            weight.position = f.Vec3();
            v.weights.push_back(weight);
        }
        m.skin_vertices.push_back(v);
    } else if (keyword == "transformkey") {
        TransformKey key;
        // Scale comes first here, while a bonekey starts with its translation.
        key.scale = f.Vec3();
        key.rotation = f.Vec4();
        key.translation = f.Vec3();
        m.transform_keys.push_back(key);
    } else {
        return false;
    }
    return f.Ok() && f.AtEnd();
}

} // namespace

bool ParseModelListText(const std::string& text, ModelListDescription& model, std::string& error,
                        const std::string& source, int* last_record) {
    model = ModelListDescription{};
    if (last_record)
        *last_record = 0;
    // Runs parallel to model.skin_vertices, so that the checks after the loop can still name a
    // line.
    std::vector<int> skin_lines; // the line of every skin vertex
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Without a '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword))
            continue;
        Fields fields(words);
        if (!ParseRecord(keyword, fields, model)) {
            error = toolio::At(source, number, "cannot read " + toolio::Quoted(keyword));
            return false;
        }
        if (keyword == "skinvertex")
            skin_lines.push_back(number);
        // Set only after a record was accepted, so on failure it still names the last good one.
        if (last_record)
            *last_record = number;
    }
    // What the reader refuses of a skin vertex: more weights than it takes, a bone that is not there.
    for (size_t i = 0; i < model.skin_vertices.size(); ++i) {
        const std::vector<BoneWeight>& weights = model.skin_vertices[i].weights;
        if (weights.size() > MAX_BONE_WEIGHTS) {
            error = toolio::At(source, skin_lines[i], "more than " + std::to_string(MAX_BONE_WEIGHTS) + " weights");
            return false;
        }
        for (const BoneWeight& weight : weights) {
            // Bones may be listed after the vertices that use them, hence the check this late.
            // With 2 bones, 0 and 1 pass and 2 is refused. Without the skinned flag the bone
            // numbers are not checked.
            if ((model.flags & MODEL_SKINNED) && weight.bone >= model.bones.size()) {
                error = toolio::At(source, skin_lines[i],
                                   "bone " + std::to_string(weight.bone) + " of " + std::to_string(model.bones.size()));
                return false;
            }
        }
    }
    return true;
}
