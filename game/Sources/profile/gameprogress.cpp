/*
 * Puts the progress record of a saved game and its two nested record types into a byte stream and
 * takes them back out. Each Write has a Read that visits the same fields in the same order, since
 * no field carries a tag that could tell it from its neighbour. Reads are chained with &&, so the
 * first one that fails ends the rest, and the caller gets false with the later fields as they
 * were.
 */
#include "game/Sources/profile/gameprogress.h"

#include "engine/core/files/serialize.h"
#include "game/Sources/profile/playerfile.h"

void ItemCount::Write(const ItemCount& item, cStream& out) {
    WriteString(item.m_name, out);
    WriteI32(item.m_count, out);
}

bool ItemCount::Read(cStream& in, ItemCount& item) {
    return ReadString(item.m_name, in) && ReadI32(item.m_count, in);
}

void ProgressEntry::Write(const ProgressEntry& entry, cStream& out) {
    WriteI32(entry.m_kind, out);
    WriteString(entry.m_name, out);
    WriteString(entry.m_text, out);
    WriteI32(entry.m_value, out);
}

bool ProgressEntry::Read(cStream& in, ProgressEntry& entry) {
    return ReadI32(entry.m_kind, in) && ReadString(entry.m_name, in) && ReadString(entry.m_text, in) &&
           ReadI32(entry.m_value, in);
}

void GameProgress::Write(const GameProgress& progress, cStream& out) {
    WriteFlag(progress.m_map_found, out);
    WriteFlag(progress.m_get_hint_found, out);
    WriteI32Vector(progress.m_pictures_done, out);
    WriteI32Vector(progress.m_picture_pieces, out);
    WriteI32Vector(progress.m_picture_sizes, out);
    WriteRecordVector(progress.m_items, out);
    WriteI32Vector(progress.m_comics_pages, out);
    WriteU32(progress.m_reserved[0], out);
    WriteU32(progress.m_reserved[1], out);
    WriteI32(progress.m_hints, out);
    WriteFlag(progress.m_amulet, out);
    WriteFlag(progress.m_medallion_half, out);
    WriteFlag(progress.m_medallion_full, out);
    WriteI32Vector(progress.m_visited_places, out);
    // The flags go out without a count in front, so TUTORIAL_STEPS is part of the file layout: a
    // seventh step would shift what follows.
    for (const bool step : progress.m_tutorial)
        WriteFlag(step, out);
    WriteProgressEntryVector(progress.m_flights, out);
    WriteString(progress.m_help_text, out);
    WriteI32(progress.m_petition, out);
    WriteI32(progress.m_scheme, out);
    WriteStringVector(progress.m_aims, out);
}

bool GameProgress::Read(cStream& in, GameProgress& progress) {
    // The 8 is the smallest encoding of an ItemCount: 4 bytes for the length of an empty name and
    // 4 for the count.
    bool ok = ReadFlag(progress.m_map_found, in) && ReadFlag(progress.m_get_hint_found, in) &&
              ReadI32Vector(progress.m_pictures_done, in) && ReadI32Vector(progress.m_picture_pieces, in) &&
              ReadI32Vector(progress.m_picture_sizes, in) && ReadRecordVector(progress.m_items, 8, in) &&
              ReadI32Vector(progress.m_comics_pages, in) && ReadU32(progress.m_reserved[0], in) &&
              ReadU32(progress.m_reserved[1], in) && ReadI32(progress.m_hints, in) && ReadFlag(progress.m_amulet, in) &&
              ReadFlag(progress.m_medallion_half, in) && ReadFlag(progress.m_medallion_full, in) &&
              ReadI32Vector(progress.m_visited_places, in);
    // Brings a stored 9 down to 5 and a -1 up to 0. It runs even when a read above failed, which
    // does no harm because ok still carries the failure.
    progress.m_hints = std::clamp(progress.m_hints, 0, MAX_PROGRESS_HINTS);
    // Testing ok first keeps the loop from reading flags at a wrong position once something has
    // failed.
    for (bool& step : progress.m_tutorial)
        ok = ok && ReadFlag(step, in);
    return ok && ReadProgressEntryVector(progress.m_flights, in) && ReadString(progress.m_help_text, in) &&
           ReadI32(progress.m_petition, in) && ReadI32(progress.m_scheme, in) && ReadStringVector(progress.m_aims, in);
}
