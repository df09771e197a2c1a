// Journal cards: what each card a location script hands out does to the profile's journal, and the
// journal test of the scripts. The journal window draws its pages from the same fields and does what the
// card's result asks of it (open on a completed picture, mark news, redraw a page).
#pragma once

#include <string>

struct GameProgress;

// The journal's pictures, each assembled from pieces.
constexpr int JOURNAL_PICTURES = 15;
constexpr int JOURNAL_PETITION_STAGES = 7;

// What a card asks of the journal window and the game panel.
struct JournalCardResult {
    bool news = false;             // the panel's journal button shows news
    int completed_picture = -1;    // a picture became complete: the journal opens on it
    bool petition_changed = false; // redraw the petition page
    bool scheme_changed = false;   // redraw the scheme page
};

// The picture window's number on the picture page for a picture index (0 to 14), or -1.
int JournalPictureWindow(int index);
// Records the card in the progress. comics_windows is the number of comics pages the journal has.
JournalCardResult RecordJournalCard(GameProgress& progress, const std::string& card, int comics_windows);
// "picture_" followed by a found picture's index; false for any name that has no number there.
bool IsPictureFound(const GameProgress& progress, const std::string& name);
// The piece lists as long as the picture list, new entries 0.
void SizePictureLists(GameProgress& progress);
