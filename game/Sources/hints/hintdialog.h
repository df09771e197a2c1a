// HintDialog: one spoken sequence, a list of phrases shown one after another by the hint window. Its
// result is "wait" from its start until the click after its last phrase.
#pragma once
#include "game/Sources/texts/locationtexts.h"

#include <string>
#include <vector>

class HintDialog {
public:
    explicit HintDialog(const std::vector<Phrase>& phrases);
    virtual ~HintDialog() = default;

    // Runs the dialog from its first phrase in the hint window.
    void Start();
    // The next phrase; after the last the hint window drops the dialog and the result empties.
    void Next();
    // The phrase on screen, or null when the counter is past the phrases.
    const Phrase* CurrentPhrase() const;
    // The index of the phrase on screen.
    int GetCounter() const { return m_counter; }
    // "wait" while the dialog runs; empty before its start and after its end.
    const std::string& GetResult() const { return m_result; }
    // Ends the dialog where it stands: the script waiting on it goes on.
    void Finish() { m_result.clear(); }

private:
    std::string m_result;
    int m_counter = 0;
    std::vector<Phrase> m_phrases;
};
