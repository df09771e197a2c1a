// StageChecker: the levels of "levels\stage" find their scenes and music, and their stage entries (the
// comics forms and the town map's routes shown between levels) exist; the hint types find their forms, the
// characters their shaders; a level folder that the stage does not list is a warning, nothing reaches it.
#pragma once

#include "tools/contentcheck/contentindex.h"

#include <string>

namespace contentcheck {

// Empty when the game can show the stage entry (a comics form, or "map_<from>_<to>" a route of the town
// map), else what is wrong with it.
std::string StageEntryProblem(const std::string& entry);

class StageChecker {
public:
    explicit StageChecker(ContentIndex& index) : m_index(index) {}

    void Run();

private:
    void CheckStage();
    void CheckHintTypes();
    void CheckCharacters();

    ContentIndex& m_index;
};

} // namespace contentcheck
