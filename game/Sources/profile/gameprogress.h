// GameProgress: the progress record of a saved game (items, hints, journal, map, tutorial steps and the
// flying items still under way), with its inventory entry ItemCount and the flight completion record
// ProgressEntry. Records are read and written field by field in the profile file's order, which differs
// from the declaration order.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class cStream;

// One inventory entry.
struct ItemCount {
    std::string m_name;
    int32_t m_count = 0;

    static void Write(const ItemCount& item, cStream& out);
    static bool Read(cStream& in, ItemCount& item);
};

// The completion of one flying item, kept so that a flight under way at a save is delivered on resuming.
struct ProgressEntry {
    std::string m_name;  // item name (kind 0)
    int32_t m_value = 0; // item count, hint button index or card number
    std::string m_text;  // scene object (kind 7) or journal page (kind 9)
    int32_t m_kind = 0;  // completion kind: 0 adds the item, 2 adds a hint, 10 none or done

    // Stored as kind, name, text, value.
    static void Write(const ProgressEntry& entry, cStream& out);
    static bool Read(cStream& in, ProgressEntry& entry);
};

// The hints a game holds at most; a profile holding more (or fewer than none) is read at the limit.
constexpr int32_t MAX_PROGRESS_HINTS = 5;

// count + added, held within the range of a count rather than overflowing.
inline int32_t AddToCount(int32_t count, int64_t added) {
    const int64_t sum = int64_t{count} + added;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

constexpr size_t TUTORIAL_STEPS = 6;
// Indexes of the tutorial steps in GameProgress::m_tutorial.
constexpr size_t TUTORIAL_ISPY_POINTER = 0;  // "ispy1_ispy"
constexpr size_t TUTORIAL_ISPY_SLOTS = 1;    // "ispy2_ispy"
constexpr size_t TUTORIAL_ISPY_REMINDER = 2; // "ispy4_ispy1"
constexpr size_t TUTORIAL_ISPY_PHRASE = 3;   // "ispy_hint2"
constexpr size_t TUTORIAL_ISPY_EXIT = 4;     // "ispyexit_ispy2"
constexpr size_t TUTORIAL_DIARY_PHRASE = 5;  // "diary_hint"

struct GameProgress {
    bool m_map_found = false;
    bool m_get_hint_found = false;
    bool m_amulet = false;
    bool m_medallion_half = false;
    bool m_medallion_full = false;
    // Tutorial steps still to be shown (true): "ispy1_ispy", "ispy2_ispy", "ispy4_ispy1", the phrase
    // "ispy_hint2", "ispyexit_ispy2", the phrase "diary_hint".
    std::array<bool, TUTORIAL_STEPS> m_tutorial{};
    std::vector<int32_t> m_pictures_done;
    std::vector<int32_t> m_picture_pieces;
    std::vector<int32_t> m_picture_sizes;
    std::vector<int32_t> m_comics_pages;
    std::vector<int32_t> m_visited_places;
    std::vector<ProgressEntry> m_flights;
    std::vector<ItemCount> m_items;
    std::vector<std::string> m_aims;
    std::array<uint32_t, 2> m_reserved{};
    int32_t m_hints = 0;
    std::string m_help_text;
    int32_t m_petition = 0;
    int32_t m_scheme = 0;

    static void Write(const GameProgress& progress, cStream& out);
    // False on a short or impossible record; the record is then partly read.
    static bool Read(cStream& in, GameProgress& progress);
};
