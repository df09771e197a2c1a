// CharacterDatabase: the animated characters of the scenes, read from the XML resource
// "game_data\characters": per character name, the idle animations with the chance of each and the sprite
// textures with the number of frames each is shown. A scene object named like a character plays it.
#pragma once

#include "engine/core/singleton.h"

#include <map>
#include <string>
#include <vector>

struct CharacterAnimation {
    std::string m_name;
    int m_probability = 0; // percent
};

struct CharacterTexture {
    std::string m_shader;
    int m_frame_count = 0;
};

struct CharacterRecord {
    std::vector<CharacterAnimation> m_animations;
    std::vector<CharacterTexture> m_textures;
};

class CharacterDatabase : public cSingletonBase {
public:
    static CharacterDatabase* Instance();
    // The singleton when it exists, without creating it.
    static CharacterDatabase* Existing();
    // Builds the singleton from "game_data\characters".
    static CharacterDatabase* CreateInstance();

    CharacterDatabase();
    ~CharacterDatabase() override;

    // The record of that character, owned by the database, or null.
    const CharacterRecord* Find(const std::string& name) const;

    // Reads the records of "game_data\characters" into the database.
    void Build();

    std::map<std::string, CharacterRecord> m_characters;
};
