// The content checker: reads the sample game's sources (content/<group>) and what the content build made of
// them (<program folder>/<group>) with the program's own readers, and names every mistake as
// "<source>:<line>: message" at the line of the source file a content maker edits, one class a kind of
// content:
// - ContentIndex: both folders exist and hold content groups; every XML document and resource list parses,
//   and no two sources make one resource (the game would keep one of them);
// - SceneChecker: scenes and forms find their model files and pictures, pictures have sides of powers of two;
// - FormChecker: form elements are of types the game makes, with models, texts and fonts that exist;
// - TextChecker: every language has its tables and fonts, the same text ids, every hint its phrases;
// - StageChecker: the levels, their music and stage entries, the hint types and the characters;
// - ScriptChecker: every name a location script gives.
// Content that nothing can reach (a close-up no script opens, a level the stage does not list) is a warning.
#pragma once

#include <string>
#include <vector>

namespace contentcheck {

// True for the files the content build leaves out: editor swap, backup and lock files (".x.swp", "x~",
// ".#x", "#x#") and other hidden files.
bool IsIgnoredSourceName(const std::string& file_name);

// Every mistake, in source order per check, and the warnings when asked. Sources are named by shown_root
// joined with their path below content_dir (shown_root empty: content_dir itself).
std::vector<std::string> CheckContent(const std::string& content_dir, const std::string& program_dir,
                                      const std::string& shown_root = std::string(),
                                      std::vector<std::string>* warnings = nullptr);

} // namespace contentcheck
