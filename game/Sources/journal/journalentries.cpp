/*
 * Turns a journal card's text into changes of the profile's progress and reports what the window
 * must do about them. RecordJournalCard splits off the kind before the first "_" and passes the
 * rest to the handler for pictures or additions, or edits the aims itself. An unknown kind changes
 * nothing and gives an empty result.
 */
#include "game/Sources/journal/journalentries.h"

#include "game/Sources/profile/gameprogress.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

// The picture windows by picture index.
constexpr int PICTURE_WINDOWS[JOURNAL_PICTURES] = {0, 11, 4, 2, 5, 13, 1, 9, 10, 8, 3, 12, 6, 14, 7};

// Splits at the first "_": the text before it, and the rest after it (empty without one).
std::pair<std::string, std::string> SplitAtUnderscore(const std::string& text) {
    // Only the first "_" splits: "picture_4_3" becomes "picture" and "4_3", which RecordPicture
    // splits once more.
    const size_t at = text.find('_');
    if (at == std::string::npos)
        return {text, std::string()};
    return {text.substr(0, at), text.substr(at + 1)};
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// The decimal number that starts the text; 0 when there is none.
int Number(const std::string& text) {
    return std::atoi(text.c_str());
}

// The decimal number after the first count characters; false when the text ends before a digit.
bool NumberAfter(const std::string& text, size_t count, int& number) {
    if (text.size() <= count)
        return false;
    const char first = text[count];
    // The cast keeps isdigit defined for characters with negative values.
    if (!std::isdigit(static_cast<unsigned char>(first)) && first != '-' && first != '+')
        return false;
    number = std::atoi(text.c_str() + count);
    return true;
}

template <class T> void AddOnce(std::vector<T>& list, const T& value) {
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

void RecordPicture(GameProgress& progress, const std::string& rest, JournalCardResult& result) {
    const auto [index_text, size_text] = SplitAtUnderscore(rest);
    const int index = Number(index_text);
    // A picture without a place on the page changes nothing.
    if (index < 0 || index >= JOURNAL_PICTURES)
        return;
    SizePictureLists(progress);
    const int needed = Number(size_text);
    // Each card is one piece and carries the full size. With "picture_4_3" the first two cards
    // mark news and the third completes picture 4. A card without a size needs 0 pieces and
    // completes at once.
    progress.m_picture_pieces[index] += 1;
    progress.m_picture_sizes[index] = needed;
    if (progress.m_picture_pieces[index] >= needed) {
        AddOnce(progress.m_pictures_done, static_cast<int32_t>(index));
        result.completed_picture = index;
    } else {
        result.news = true;
    }
}

void RecordAddition(GameProgress& progress, const std::string& rest, int comics_windows, JournalCardResult& result) {
    if (StartsWith(rest, "petition")) {
        result.news = true;
        // An unknown stage leaves the old one in place, though news and the redraw are still
        // reported.
        for (int stage = 1; stage <= JOURNAL_PETITION_STAGES; ++stage)
            if (rest == "petition_" + std::to_string(stage))
                progress.m_petition = stage;
        result.petition_changed = true;
    } else if (StartsWith(rest, "scheme")) {
        result.news = true;
        // Any other scheme name resets the stage to 0, which hides the scheme tab.
        progress.m_scheme = rest == "scheme_1" ? 1 : rest == "scheme_2" ? 2 : 0;
        result.scheme_changed = true;
    } else if (StartsWith(rest, "page")) {
        result.news = true;
        int page = 0;
        // Skips "page_" and stores from 0: "page_3" adds 2. A number outside the journal's pages
        // is not stored.
        if (NumberAfter(rest, 5, page) && page >= 1 && page <= comics_windows)
            AddOnce(progress.m_comics_pages, static_cast<int32_t>(page - 1));
    }
}

} // namespace

int JournalPictureWindow(int index) {
    return index >= 0 && index < JOURNAL_PICTURES ? PICTURE_WINDOWS[index] : -1;
}

void SizePictureLists(GameProgress& progress) {
    // Lists longer than the picture list are cut to its length.
    progress.m_picture_pieces.resize(JOURNAL_PICTURES, 0);
    progress.m_picture_sizes.resize(JOURNAL_PICTURES, 0);
}

JournalCardResult RecordJournalCard(GameProgress& progress, const std::string& card, int comics_windows) {
    JournalCardResult result;
    const auto [kind, rest] = SplitAtUnderscore(card);
    if (kind == "picture") {
        RecordPicture(progress, rest, result);
    } else if (kind == "add") {
        RecordAddition(progress, rest, comics_windows, result);
    } else if (kind == "aim") {
        AddOnce(progress.m_aims, rest);
    } else if (kind == "$aim" && !rest.empty()) {
        // The rest is one extra character followed by a recorded aim: "$aim_+key" turns "key" into
        // "+key" in its place. The empty test above matters because substr(1) throws on an empty
        // string.
        const auto found = std::find(progress.m_aims.begin(), progress.m_aims.end(), rest.substr(1));
        if (found != progress.m_aims.end())
            *found = rest;
    }
    return result;
}

bool IsPictureFound(const GameProgress& progress, const std::string& name) {
    int index = 0;
    // Skips the 8 characters of "picture_" without comparing them.
    if (!NumberAfter(name, 8, index))
        return false;
    return std::find(progress.m_pictures_done.begin(), progress.m_pictures_done.end(), index) !=
           progress.m_pictures_done.end();
}
