#include "game/Sources/flow/gamefuzzentry.h"

#include "engine/core/fuzzentry.h"
#include "engine/core/memorystream.h"
#include "engine/core/serialize.h"
#include "game/Sources/location/locationresource.h"
#include "game/Sources/profile/gameprogress.h"
#include "game/Sources/profile/locationstate.h"
#include "game/Sources/profile/playerprofile.h"
#include "game/Sources/profile/profileformat.h"
#include "game/Sources/profile/profilelist.h"
#include "game/Sources/profile/topscores.h"

int FuzzSavedRecords(const uint8_t* data, size_t size) {
    FuzzRecordReaders(data, size);
    cMemoryStream in;
    FillFuzzStream(in, data, size);
    std::vector<ObjectState> objects;
    std::vector<ProgressEntry> progress;
    std::map<std::string, LocationState> location_map;
    std::vector<LocationState> locations;
    LocationState state;
    GameProgress game_progress;
    for (int reader = 0; reader < 6; ++reader) {
        in.Seek(0, SEEK_ORIGIN_BEGIN);
        switch (reader) {
        case 0:
            ReadFlagEntryVector(objects, in);
            break;
        case 1:
            ReadProgressEntryVector(progress, in);
            break;
        case 2:
            ReadLocationStateMap(location_map, in);
            break;
        case 3:
            ReadLocationStateVector(locations, in);
            break;
        case 4:
            LocationState::Read(in, state);
            break;
        default:
            GameProgress::Read(in, game_progress);
            break;
        }
    }
    return 0;
}

int FuzzLocationScript(const uint8_t* data, size_t size) {
    cMemoryStream in;
    FillFuzzStream(in, data, size);
    LocationResource script("fuzz", cResourceSource());
    script.ReadTree(in);
    return 0;
}

int FuzzProfileReader(const uint8_t* data, size_t size) {
    cMemoryStream in;
    FillFuzzStream(in, data, size);
    PlayerProfile profile;
    if (ReadPlayerFileHeader(in, profile.m_magic, profile.m_version))
        profile.Read(in);
    in.Seek(0, SEEK_ORIGIN_BEGIN);
    profile.Read(in);
    return 0;
}

int FuzzProfileListReader(const uint8_t* data, size_t size) {
    cMemoryStream in;
    FillFuzzStream(in, data, size);
    GameProfileFormat format("");
    std::vector<std::u16string> names;
    std::u16string current;
    ProfileList::ReadNames(in, format, names, current);
    return 0;
}

int FuzzTopScoresReader(const uint8_t* data, size_t size) {
    cMemoryStream in;
    FillFuzzStream(in, data, size);
    GameProfileFormat format("");
    std::vector<std::unique_ptr<ScoreEntry>> entries;
    TopScores::ReadEntries(in, format, entries);
    return 0;
}
