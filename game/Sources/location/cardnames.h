// The cards a location script hands out ("addcard") by name, and the journal pictures it asks about
// ("isinjournal"): the panel's own cards, "play_" and a stage entry, and the journal's cards. The panel and
// the journal act on these names; the location reports a name that none of them takes, and the content
// check looks names up here. No dependencies, so that the tools read names as the game does.
#pragma once

#include <cstdlib>
#include <string>

// The cards that fly to the panel's map and lens buttons, its hint buttons, the amulet and the medallions.
inline constexpr const char* PANEL_CARDS[] = {"add_map",         "add_lens",           "add_hint",
                                              "add_locket_half", "remove_locket_half", "add_locket",
                                              "add_lion_amulet", "remove_lion_amulet"};

// The number of journal pictures.
inline constexpr int JOURNAL_PICTURE_COUNT = 15;

// Not a card: the stage entry after "play_" plays over the game.
inline constexpr const char* PLAY_STAGE_PREFIX = "play_";

inline bool IsPanelCard(const std::string& name) {
    for (const char* card : PANEL_CARDS)
        if (name == card)
            return true;
    return false;
}

// The picture of a "picture_<index>" name (a card "picture_<index>_<pieces>" or an "isinjournal" name), or -1
// when the name has no picture of the journal there.
inline int JournalPictureIndex(const std::string& name) {
    const std::string prefix = "picture_";
    if (name.compare(0, prefix.size(), prefix) != 0 || name.size() == prefix.size())
        return -1;
    const char first = name[prefix.size()];
    if (first < '0' || first > '9')
        return -1;
    const int index = std::atoi(name.c_str() + prefix.size());
    return index < JOURNAL_PICTURE_COUNT ? index : -1;
}

// A card that changes the journal: a piece of a picture, a petition, scheme or comics page, or an aim.
inline bool IsJournalCard(const std::string& name) {
    if (JournalPictureIndex(name) >= 0)
        return true;
    for (const char* prefix : {"add_petition", "add_scheme", "aim_", "$aim_"})
        if (name.rfind(prefix, 0) == 0)
            return true;
    // "add_page" and one more character, then the page number.
    return name.rfind("add_page", 0) == 0 && name.size() > 9 && name[9] >= '0' && name[9] <= '9';
}

// A name the panel, the stage or the journal takes.
inline bool IsCardName(const std::string& name) {
    return IsPanelCard(name) || name.rfind(PLAY_STAGE_PREFIX, 0) == 0 || IsJournalCard(name);
}
