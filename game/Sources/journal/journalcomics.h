// The comics to replay for each comics page of the journal, read from "game_data\journal_comics": one
// top-level element a page, whose "name" gives the page number after a fixed prefix and whose "comics"
// attributes, in document order, name what is replayed.
#pragma once

#include <map>
#include <string>
#include <vector>

class cXmlNode;

using JournalComics = std::map<int, std::vector<std::string>>;

constexpr const char* JOURNAL_COMICS_RESOURCE = "game_data\\journal_comics";
// The characters of a "name" value before its page number.
constexpr size_t JOURNAL_COMICS_PREFIX = 9;

// The page number of a "name" value: the rest after the prefix as a decimal integer; 0 when the value
// is no longer than the prefix.
int JournalComicsPage(const std::string& name);
// The pages of the document's top-level elements; a later element of a number replaces an earlier one,
// and an element without "name" is filed under 0.
JournalComics ReadJournalComics(const cXmlNode& root);
// The pages of the game's file; empty when it is missing.
JournalComics LoadJournalComics();
