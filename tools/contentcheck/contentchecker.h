// The content checker: reads the sample game's sources (content/<group>) and what the content build made of
// them (<program folder>/<group>) with the program's own readers, and names every mistake as
// "<source>:<line>: message" at the line of the source file a content maker edits:
// - both folders exist and hold content groups;
// - every XML document and resource list parses, and no two sources make one resource (the game would
//   keep one of them);
// - scenes and forms find their model files and their pictures, and every picture has sides of powers of
//   two (an opacity picture the size of its colours); every model list reads;
// - every language the start-up lists has its text table, its location texts and its fonts, and the text
//   tables hold the same ids, none empty;
// - the levels find their scenes and music, the hint types their forms, the characters their shaders;
// - every location script finds its scene, and names only objects its scenes hold, hints its location
//   texts hold in every language, locations that exist (not itself, nor from a close-up its own level),
//   sounds that exist and items the inventory scene has a model for; every item object of a location has
//   a tooltip in every language.
#pragma once

#include <string>
#include <vector>

namespace contentcheck {

// True for the files the content build leaves out: editor swap, backup and lock files (".x.swp", "x~",
// ".#x", "#x#") and other hidden files.
bool IsIgnoredSourceName(const std::string& file_name);

// Every mistake, in source order per check. Sources are named by shown_root joined with their path below
// content_dir (shown_root empty: content_dir itself).
std::vector<std::string> CheckContent(const std::string& content_dir, const std::string& program_dir,
                                      const std::string& shown_root = std::string());

} // namespace contentcheck
