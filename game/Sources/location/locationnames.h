// The names of the levels and their locations: the resource "levels\<folder>\<name>" that holds a location's
// scene and compiled script (a level's own location is named like its folder), the "_<level>" a script opens
// to travel to another level, and the document that lists the levels. No dependencies, so that the tools
// read names as the game does.
#pragma once

#include <string>

// The levels in the order they are played, with their music and the stage entries between them.
inline constexpr const char* STAGE_RESOURCE = "levels\\stage";

// The scene and script resource of a location of the level folder.
inline std::string LocationResourceName(const std::string& folder, const std::string& name) {
    return "levels\\" + folder + "\\" + name;
}

// The folder and the location of a resource "levels\<folder>\<name>"; false for any other name.
inline bool SplitLocationResourceName(const std::string& resource, std::string& folder, std::string& name) {
    const size_t first = resource.find('\\');
    const size_t last = resource.rfind('\\');
    if (resource.compare(0, first, "levels") != 0 || first == std::string::npos || first == last)
        return false;
    folder = resource.substr(first + 1, last - first - 1);
    name = resource.substr(last + 1);
    return !folder.empty() && !name.empty() && folder.find('\\') == std::string::npos;
}

// A name a script opens that is no close-up: "_" and the level to travel to.
inline bool IsTravelName(const std::string& name) {
    return !name.empty() && name[0] == '_';
}

// The level that opening the name asks to travel to: the name without its first character.
inline std::string TravelTarget(const std::string& name) {
    return name.empty() ? std::string() : name.substr(1);
}

// A stage entry is a comics form, or "map_<from>_<to>": the town map's route between two levels by their
// numbers on the map.
inline bool IsStageMap(const std::string& entry) {
    return entry.rfind("map", 0) == 0;
}

// The zero-based map numbers of a map entry's two levels; -1 for a number it does not give.
inline void StageMapRoute(const std::string& entry, int& from, int& to) {
    const auto number = [](const std::string& text) {
        int value = 0;
        for (size_t i = 0; i < text.size() && i < 9 && text[i] >= '0' && text[i] <= '9'; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    const size_t separator = entry.find('_', 4);
    from = entry.size() > 4 ? number(entry.substr(4)) - 1 : -1;
    to = separator == std::string::npos ? -1 : number(entry.substr(separator + 1)) - 1;
}
