/*
 * Feeds arbitrary bytes to the game's readers, one function per kind of input. Stream readers get
 * the bytes directly, and readers of an XML tree get the root of a parsed document. Readers that
 * fetch their document by resource name get it through ServeXml, and the profile list also starts
 * from a real file in a scratch folder. Singletons and served resources live on between inputs, so
 * the functions that fill a singleton's containers empty them as well. Each function returns 0
 * whatever the reader made of the bytes, because the runs look for crashes and not for accepted
 * input.
 */
#include "game/Sources/flow/gamefuzzentry.h"

#include "engine/core/files/memorystream.h"
#include "engine/core/files/serialize.h"
#include "engine/core/fuzzentry.h"
#include "engine/core/log/config.h"
#include "engine/core/resources/resourcemanager.h"
#include "engine/core/singleton.h"
#include "engine/core/xml/xmldocument.h"
#include "engine/core/xml/xmlresource.h"
#include "game/Sources/flow/gamelogic.h"
#include "game/Sources/hints/hintwindow.h"
#include "game/Sources/journal/journalcomics.h"
#include "game/Sources/location/locationresource.h"
#include "game/Sources/panel/ispycontrol.h"
#include "game/Sources/profile/gameprogress.h"
#include "game/Sources/profile/locationstate.h"
#include "game/Sources/profile/playerprofile.h"
#include "game/Sources/profile/profileformat.h"
#include "game/Sources/profile/profilelist.h"
#include "game/Sources/profile/topscores.h"
#include "game/Sources/screen/gamebase.h"
#include "game/Sources/texts/characterdatabase.h"
#include "game/Sources/texts/locationtexts.h"
#include "game/minigames/puzzles/minigamemusicbox.h"
#include "gui/include/guiformwindow.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

namespace {

// The services the readers reach, made once for the whole run.
void InitServices() {
    // The static's initialiser runs on the first call and is skipped afterwards, so every function
    // that needs services can call this freely.
    static const bool made = [] {
        InitSingletonList();
        return true;
    }();
    (void)made;
}

// A folder of the process's own under the temporary folder.
const std::string& ScratchFolder() {
    static const std::string folder = [] {
        // The process id keeps fuzzers running side by side out of each other's files: process
        // 4242 gets "qv_fuzz.4242".
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("qv_fuzz." + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path.string();
    }();
    return folder;
}

// A path in the program's form, with backslashes.
std::string ProgramPath(std::string path) {
    // Works on its own copy of the path: "/tmp/qv_fuzz.42/engine" becomes
    // "\tmp\qv_fuzz.42\engine", while the caller's string keeps the slashes that the system calls
    // need.
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

// The bytes as an XML resource parses them.
void ReadDocument(const uint8_t* data, size_t size, cXmlDocument& document) {
    cMemoryStream in;
    FillFuzzStream(in, data, size);
    // The result of Load is not looked at, so callers go on to walk the root even after a refusal.
    document.Load(in);
}

// Makes the bytes the source of the XML resource of that name, read at its next use. One resource object
// per name takes every input, so the pool that keeps resource objects does not grow.
void ServeXml(const std::string& name, const uint8_t* data, size_t size) {
    InitServices();
    static std::map<std::string, cXmlResource*> served;
    // A reference into the map: a new name starts as null, and the assignment below stores the
    // resource for later inputs.
    cXmlResource*& resource = served[name];
    if (!resource) {
        resource = static_cast<cXmlResource*>(KeepResource(new cXmlResource(name, cResourceSource())));
        // Registered once, under the name the reader will ask for, so the name passed in must
        // match the reader's own.
        resource->Register();
    }
    auto* bytes = new cMemoryStream();
    FillFuzzStream(*bytes, data, size);
    // The shared pointer takes ownership of the new stream. Replacing the source drops this
    // resource's hold on the bytes of the input before.
    resource->m_source = cResourceSource(cSharedPtr<cStream>(bytes), "");
}

} // namespace

// The six readers run one after another on the same bytes. Each fills its own object, and their
// results are ignored, so a refusal by one does not keep the next from running.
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
        // Each reader starts at the first byte, wherever the one before it stopped.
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
    // The script resource has an empty source, because ReadTree is handed the stream itself.
    LocationResource script("fuzz", cResourceSource());
    script.ReadTree(in);
    return 0;
}

// Reads the input in two ways. If the header is accepted, the body is read from where the header
// ended.
int FuzzProfileReader(const uint8_t* data, size_t size) {
    cMemoryStream in;
    FillFuzzStream(in, data, size);
    PlayerProfile profile;
    if (ReadPlayerFileHeader(in, profile.m_magic, profile.m_version))
        profile.Read(in);
    // The second way takes the whole input as a body, so bytes without a valid header still reach
    // the body reader. It reads into the same profile, over whatever the first pass left there.
    in.Seek(0, SEEK_ORIGIN_BEGIN);
    profile.Read(in);
    return 0;
}

int FuzzProfileListReader(const uint8_t* data, size_t size) {
    cMemoryStream in;
    FillFuzzStream(in, data, size);
    // First the name reader alone, on the stream in memory, without any file.
    GameProfileFormat bare("");
    std::vector<std::u16string> names;
    std::u16string current;
    ProfileList::ReadNames(in, bare, names, current);

    // The whole start with the list: the names taken, the current profile chosen and activated.
    InitServices();
    const std::string system_root = ScratchFolder() + "/profiles";
    std::error_code ignored;
    // What an earlier input left in the folder is removed, so each input starts from the same
    // state. The error code overloads keep a failure here from throwing.
    std::filesystem::remove_all(system_root, ignored);
    std::filesystem::create_directories(system_root + "/usersdata", ignored);
    // An empty input still creates the file, with no bytes in it. The file is closed before the
    // list is built, so all the data is there to be read.
    if (FILE* file = std::fopen((system_root + "/usersdata/profiles.pmf").c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    // The format is declared outside the block below, so it outlives the list that holds its
    // address.
    GameProfileFormat format(ProgramPath(system_root));
    { ProfileList list(&format); }
    // The list is gone by now, so the profile it made current must not stay current for the next
    // input.
    SetCurrentPlayerProfile(nullptr);
    return 0;
}

int FuzzTopScoresReader(const uint8_t* data, size_t size) {
    cMemoryStream in;
    FillFuzzStream(in, data, size);
    GameProfileFormat format("");
    // The entries belong to this vector and are freed on return.
    std::vector<std::unique_ptr<ScoreEntry>> entries;
    TopScores::ReadEntries(in, format, entries);
    return 0;
}

int FuzzLocationTextsReader(const uint8_t* data, size_t size) {
    cXmlDocument document;
    ReadDocument(data, size, document);
    InitServices();
    LocationTexts* texts = LocationTexts::Instance();
    // The singleton keeps its tables between inputs, so both are emptied before parsing; otherwise
    // texts of earlier inputs would mix with these.
    texts->m_root_table = LocationTextTable();
    texts->m_inventory.clear();
    texts->ParseLocations(document.GetRoot(), texts->m_root_table);
    return 0;
}

int FuzzStageReader(const uint8_t* data, size_t size) {
    cXmlDocument document;
    ReadDocument(data, size, document);
    GameLogic::ReadLevels(document.GetRoot());
    return 0;
}

int FuzzCharactersReader(const uint8_t* data, size_t size) {
    // The bytes are put in place before the database is asked for, so they are there if its
    // creation already reads them.
    ServeXml("game_data\\characters", data, size);
    CharacterDatabase* database = CharacterDatabase::Instance();
    // Build starts from an empty table, so characters of earlier inputs do not affect this one.
    database->m_characters.clear();
    database->Build();
    return 0;
}

int FuzzHintTypesReader(const uint8_t* data, size_t size) {
    ServeXml(HintWindow::HINT_TYPES_RESOURCE, data, size);
    // Made with the first input's types; each input after it is read again.
    static bool made = false;
    HintWindow* hints = HintWindow::Instance();
    // The first call skips LoadTypes because creating the hint window has just read the types.
    if (made)
        hints->LoadTypes();
    made = true;
    // Without a "hint_window" the speech windows have no parent that would own them.
    for (const auto& [resource, window] : hints->m_windows_by_resource)
        if (!window->m_parent)
            delete window;
    // The containers are emptied after the deletions, which need the map to reach the windows, so
    // the next input finds no pointer to a deleted one.
    hints->m_windows_by_resource.clear();
    hints->m_windows.clear();
    hints->m_types.clear();
    hints->m_positions.clear();
    return 0;
}

int FuzzGameInitReader(const uint8_t* data, size_t size) {
    ServeXml("game_init\\game_init", data, size);
    // Set before Init, so that a lookup of the key during start-up leads into the scratch folder.
    cConfig::Instance()->Set("engine_directory", ProgramPath(ScratchFolder() + "/engine"));
    // A plain base object runs the base's start-up alone, without the windows, menu and logo that
    // GameFlow adds.
    cGameBase game;
    game.Init(nullptr);
    return 0;
}

int FuzzISpyReader(const uint8_t* data, size_t size) {
    cXmlDocument document;
    ReadDocument(data, size, document);
    // Both times start at zero, so they hold a defined value even if the reader leaves them alone.
    float two_hints = 0.0f;
    float one_hint = 0.0f;
    ISpyControl::ReadTimes(document.GetRoot(), two_hints, one_hint);
    return 0;
}

int FuzzJournalComicsReader(const uint8_t* data, size_t size) {
    ServeXml(JOURNAL_COMICS_RESOURCE, data, size);
    // The loader takes no argument and finds the bytes through the resource name served above.
    LoadJournalComics();
    return 0;
}

int FuzzMusicBoxReader(const uint8_t* data, size_t size) {
    cXmlDocument document;
    ReadDocument(data, size, document);
    std::vector<MusicBoxStage> stages;
    ReadMusicBoxStages(document.GetRoot(), stages);
    return 0;
}
