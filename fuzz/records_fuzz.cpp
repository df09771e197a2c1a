// Runs every record and container reader over arbitrary bytes, starting at every offset; then the
// record templates over the same bytes with small element records.
#include "engine/core/fuzzentry.h"
#include "engine/core/memorystream.h"
#include "engine/core/serialize.h"

#include <map>
#include <string>
#include <vector>

namespace {

struct ProgressEntry {
    std::string m_a;
    uint32_t m_x = 0;
    std::string m_b;
    uint32_t m_y = 0;
};

struct ObjectState {
    std::string m_name;
    bool m_visible = false;
    bool m_enabled = false;
    float m_alpha = 0.0f;
    uint32_t m_state = 0;
};

// A record read by its own function: a name and a vector of numbers.
struct LocationState {
    std::string m_name;
    std::vector<uint32_t> m_values;
    static bool Read(cStream& in, LocationState& state) {
        return ReadString(state.m_name, in) && ReadU32Vector(state.m_values, in);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzRecordReaders(data, size);

    cMemoryStream in;
    if (size > 0)
        in.Write(data, static_cast<uint32_t>(size));
    std::vector<ProgressEntry> progress;
    std::vector<ObjectState> objects;
    std::map<std::string, LocationState> location_map;
    std::vector<LocationState> locations;
    for (int reader = 0; reader < 4; ++reader) {
        in.Seek(0, SEEK_ORIGIN_BEGIN);
        switch (reader) {
        case 0:
            ReadProgressEntryVector(progress, in);
            break;
        case 1:
            ReadFlagEntryVector(objects, in);
            break;
        case 2:
            ReadLocationStateMap(location_map, in);
            break;
        default:
            ReadLocationStateVector(locations, in);
            break;
        }
    }
    return 0;
}
