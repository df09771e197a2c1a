/*
 * Converts particle parameters from text to a description and from a description to bytes.
 * ParseParticleSystemText looks up the first word of each line in a table that gives the number of
 * values and a function to store them, and calls that function only after the values have passed
 * their checks. WriteParticleSystem puts the fields into a byte buffer in file order and compares
 * the length with the size expected for the version before it touches the stream. The two halves
 * share only ParticleFileDescription.
 */
#include "tools/particles/particlewriter.h"

#include "engine/core/files/memorystream.h"
#include "tools/toolio/toolio.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

namespace {

// Collects the bytes in memory, so that the finished length can be checked before the stream gets
// any of them.
class FieldWriter {
public:
    // Lowest byte first on any machine: 205 becomes CD 00 00 00.
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void Byte(uint8_t v) { m_bytes.push_back(v); }
    void F32(float v) {
        uint32_t bits;
        // Copies the bit pattern instead of converting the value: 1.0 is 0x3F800000 and is stored
        // as 00 00 80 3F.
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
    void Keys(const float* keys) {
        for (uint32_t k = 0; k < PARTICLE_KEYS; ++k)
            F32(keys[k]);
    }
    void Vector(const cVector3& v) {
        F32(v.x);
        F32(v.y);
        F32(v.z);
    }
    std::vector<uint8_t> m_bytes;
};

} // namespace

// The order of the calls is the file layout, so moving one moves the field in the file. False
// means the version has no size, the length does not match, or the stream took fewer bytes than
// given.
bool WriteParticleSystem(const ParticleFileDescription& file, cStream& out) {
    const uint32_t size = ParticleFileSize(file.version);
    if (size == 0)
        return false;
    const ParticleParameters& p = file.parameters;
    FieldWriter w;
    // The total size is the first field, ahead of the tag, and counts itself.
    w.U32(size);
    // Going through std::string leaves out the terminating zero, so the tag takes five bytes.
    for (char c : std::string("QVPSF"))
        w.Byte(static_cast<uint8_t>(c));
    w.U32(file.version);
    w.U32(p.pool_size);
    w.F32(p.emission_time);
    w.Byte(p.gravity_on);
    w.F32(p.gravity);
    w.Byte(p.floor_on);
    w.F32(p.floor_height);
    w.F32(p.bounce_factor);
    w.Byte(p.stop_kills);
    w.F32(p.minimum_factor);
    w.Byte(p.interpolated_emission);
    w.Keys(p.emission);
    w.Keys(p.lifetime);
    w.Keys(p.lifetime_spread);
    for (const cVector3& key : p.direction)
        w.Vector(key);
    for (const cVector3& key : p.direction_spread)
        w.Vector(key);
    for (const cColor& key : p.colour) {
        w.F32(key.r);
        w.F32(key.g);
        w.F32(key.b);
        w.F32(key.a);
    }
    w.Keys(p.size);
    w.Keys(p.speed);
    if (file.version >= 204)
        w.Keys(p.speed_spread);
    w.U32(p.spawn_shape);
    w.Vector(p.box_min);
    w.Vector(p.box_max);
    // An equality on purpose to the layout: a version 206 file gets speed_spread from the test
    // above but no spin blocks. Both tests have to agree with ParticleFileSize.
    if (file.version == 205) {
        w.Keys(p.spin);
        w.Keys(p.spin_spread);
    }
    // Catches a field added or dropped here without the matching change in ParticleFileSize.
    if (w.m_bytes.size() != size)
        return false;
    return out.Write(w.m_bytes.data(), size) == size;
}

// Encodes fully before the path is used. The message from toolio is not passed on, only false.
bool WriteParticleSystemFile(const ParticleFileDescription& file, const std::string& path) {
    cMemoryStream bytes;
    if (!WriteParticleSystem(file, bytes))
        return false;
    std::string error;
    return toolio::WriteOutputFile(path, std::string(bytes.GetData(), bytes.GetData() + bytes.GetSize()), error);
}

// Does not reset file: fields the text leaves out keep the values the caller passed in, and a
// repeated field takes its last line. On failure the lines before the bad one have already been
// stored.
bool ParseParticleSystemText(const std::string& text, ParticleFileDescription& file, std::string& error,
                             const std::string& source) {
    ParticleParameters& p = file.parameters;
    using Setter = std::function<void(const std::vector<float>&)>;
    // Pairs the required count with a setter for one float per key. The setter copies all it is
    // given, so it relies on the count check to stay inside the target array.
    auto keys = [](float* target) {
        return std::make_pair(PARTICLE_KEYS,
                              Setter([target](const std::vector<float>& v) { std::copy(v.begin(), v.end(), target); }));
    };
    // Takes three numbers per key in x, y, z order: key 2 is made of values 6, 7 and 8.
    auto vectors = [](cVector3* target) {
        return std::make_pair(PARTICLE_KEYS * 3, Setter([target](const std::vector<float>& v) {
                                  for (uint32_t k = 0; k < PARTICLE_KEYS; ++k)
                                      target[k] = {v[3 * k], v[3 * k + 1], v[3 * k + 2]};
                              }));
    };
    // The setters hold references and pointers into file, so the table is of use only during this
    // call. On/off values count as on for any number but 0.
    const std::map<std::string, std::pair<uint32_t, Setter>> fields = {
        {"version", {1, [&](const std::vector<float>& v) { file.version = static_cast<uint32_t>(v[0]); }}},
        {"pool", {1, [&](const std::vector<float>& v) { p.pool_size = static_cast<uint32_t>(v[0]); }}},
        {"emission_time", {1, [&](const std::vector<float>& v) { p.emission_time = v[0]; }}},
        {"gravity", {2, [&](const std::vector<float>& v) { p.gravity_on = v[0] != 0, p.gravity = v[1]; }}},
        {"floor",
         {3,
          [&](const std::vector<float>& v) { p.floor_on = v[0] != 0, p.floor_height = v[1], p.bounce_factor = v[2]; }}},
        {"stop", {2, [&](const std::vector<float>& v) { p.stop_kills = v[0] != 0, p.minimum_factor = v[1]; }}},
        {"interpolated", {1, [&](const std::vector<float>& v) { p.interpolated_emission = v[0] != 0; }}},
        {"emission", keys(p.emission)},
        {"lifetime", keys(p.lifetime)},
        {"lifetime_spread", keys(p.lifetime_spread)},
        {"direction", vectors(p.direction)},
        {"direction_spread", vectors(p.direction_spread)},
        {"colour",
         {PARTICLE_KEYS * 4,
          [&](const std::vector<float>& v) {
              // Four numbers per key, so key 1 takes values 4 to 7.
              for (uint32_t k = 0; k < PARTICLE_KEYS; ++k)
                  p.colour[k] = {v[4 * k], v[4 * k + 1], v[4 * k + 2], v[4 * k + 3]};
          }}},
        {"size", keys(p.size)},
        {"speed", keys(p.speed)},
        {"speed_spread", keys(p.speed_spread)},
        {"spin", keys(p.spin)},
        {"spin_spread", keys(p.spin_spread)},
        {"spawn_shape", {1, [&](const std::vector<float>& v) { p.spawn_shape = static_cast<uint32_t>(v[0]); }}},
        {"box",
         {6,
          [&](const std::vector<float>& v) {
              p.box_min = {v[0], v[1], v[2]}, p.box_max = {v[3], v[4], v[5]};
          }}},
    };
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string name;
        if (!(words >> name))
            continue;
        const auto field = fields.find(name);
        if (field == fields.end()) {
            error = toolio::At(source, number, "unknown field " + toolio::Quoted(name));
            return false;
        }
        std::vector<float> values;
        std::string word;
        while (words >> word) {
            char* end = nullptr;
            const float value = std::strtof(word.c_str(), &end);
            // A word from the stream is never empty, so reaching its end means it was read whole.
            // The finite test refuses "nan", "inf" and numbers too large for a float, such as
            // 1e99.
            if (*end != '\0' || !std::isfinite(value)) {
                error = toolio::At(source, number, toolio::Quoted(word) + " is not a number");
                return false;
            }
            values.push_back(value);
        }
        // The setters index the values without checking, so a wrong count has to stop here.
        if (values.size() != field->second.first) {
            error = toolio::At(source, number,
                               "\"" + name + "\" takes " + std::to_string(field->second.first) + " numbers");
            return false;
        }
        // Whole numbers in the range of their field, as the reader takes them.
        const std::pair<uint32_t, uint32_t> ranges[] = {{QVPSF_OLDEST_VERSION, 0xFFFFFF00u}, {0, PARTICLE_POOL_MAX}};
        // 0 and 1 pick a row of ranges, 2 is spawn_shape with limits of its own, and -1 marks
        // fields that may hold fractions.
        const int whole = name == "version" ? 0 : name == "pool" ? 1 : name == "spawn_shape" ? 2 : -1;
        if (whole >= 0) {
            // The count check has made sure of one value. A double holds the 32-bit limits
            // exactly.
            const double value = values[0];
            const double low = whole == 2 ? 0 : ranges[whole].first;
            const double high = whole == 2 ? SPAWN_AT_ORIGIN : ranges[whole].second;
            // For the pool, 64 passes, 64.5 differs from its floor of 64, and -1 is below the
            // lower limit.
            if (value != std::floor(value) || value < low || value > high) {
                error = toolio::At(source, number,
                                   "\"" + name + "\" takes a whole number from " +
                                       std::to_string(static_cast<uint32_t>(low)) + " to " +
                                       std::to_string(static_cast<uint32_t>(high)));
                return false;
            }
        }
        // Has to come after the range check, because casting a float outside the range of uint32_t
        // is undefined.
        field->second.second(values);
    }
    return true;
}
