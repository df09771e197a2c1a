// What the journal asks of the game around it: replaying comics, the hero's phrases and the panel's
// news mark. The game panel gives the journal its host; without one these requests do nothing.
#pragma once

#include <string>
#include <vector>

class DiaryHost {
public:
    virtual ~DiaryHost() = default;
    // Queues the comics and map routes of a page over the game, one after the other.
    virtual void PlayStage(const std::vector<std::string>& comics) = 0;
    // The hero's phrase as the current location's hint dialog of that name.
    virtual void ShowHintPhrase(const std::string& name) = 0;
    // The journal button shows that the journal has news.
    virtual void SetJournalNews() = 0;
};
