// Entry points for a fuzzer over the game's readers of outside files: each takes arbitrary bytes and runs
// one reader over them. They never crash, hang or allocate from an unchecked count.
#pragma once

#include <cstddef>
#include <cstdint>

// Runs the engine's record readers, then the saved game's containers of the game's own records (object
// states, progress entries, location states, the progress record) from the start of the bytes.
int FuzzSavedRecords(const uint8_t* data, size_t size);
// Reads the bytes as a compiled location script.
int FuzzLocationScript(const uint8_t* data, size_t size);
// Reads the bytes as a profile file, and as a profile body without the header.
int FuzzProfileReader(const uint8_t* data, size_t size);
// Reads the bytes as the profile list, then starts a profile list over a file of those bytes.
int FuzzProfileListReader(const uint8_t* data, size_t size);
// Reads the bytes as the top-score table.
int FuzzTopScoresReader(const uint8_t* data, size_t size);

// The XML documents of the game, each read from the bytes by the game's own reader of that document.
// Reads the bytes as a language's location texts.
int FuzzLocationTextsReader(const uint8_t* data, size_t size);
// Reads the bytes as the stage list.
int FuzzStageReader(const uint8_t* data, size_t size);
// Reads the bytes as the character database.
int FuzzCharactersReader(const uint8_t* data, size_t size);
// Reads the bytes as the speaker types, building their speech windows.
int FuzzHintTypesReader(const uint8_t* data, size_t size);
// Reads the bytes as the start-up description: the language and its fonts.
int FuzzGameInitReader(const uint8_t* data, size_t size);
// Reads the bytes as the i-spy search times.
int FuzzISpyReader(const uint8_t* data, size_t size);
// Reads the bytes as the journal's comics pages.
int FuzzJournalComicsReader(const uint8_t* data, size_t size);
// Reads the bytes as the music box's stages.
int FuzzMusicBoxReader(const uint8_t* data, size_t size);
