/*
 * Checks how the journal's comics file becomes a map from page number to comics names, by parsing
 * XML text in memory and comparing the whole map.
 */
#include "game/Sources/journal/journalcomics.h"

#include "engine/core/files/memorystream.h"
#include "engine/core/xml/xmldocument.h"

#include <gtest/gtest.h>

namespace {

JournalComics Read(const std::string& text) {
    cXmlDocument document;
    cMemoryStream stream;
    stream.Write(text.data(), static_cast<uint32_t>(text.size()));
    // Writing leaves the stream at its end, so without the seek the parser would find nothing to
    // read.
    stream.Seek(0, SEEK_ORIGIN_BEGIN);
    EXPECT_TRUE(document.Parse(stream)) << text;
    return ReadJournalComics(document.GetRoot());
}

} // namespace

TEST(JournalComics, PagesKeepTheirComicsInOrderAndALaterPageReplacesAnEarlier) {
    const JournalComics pages = Read(R"(<journal>
        <page name="comicpage1" comics="gui\comics\a" skip="x" comics="map_route1" comics="gui\comics\b"/>
        <page name="comicpage2" comics="gui\comics\old"/>
        <page name="comicpage2" comics="gui\comics\new"/>
        <page comics="gui\comics\nameless"/>
        <page name="comicpage12"/>
    </journal>)");
    // The page without a name lands on number 0, the skip attribute is left out, and comicpage12
    // keeps an entry although its list is empty. The second comicpage2 replaces the first rather
    // than adding to it.
    const JournalComics expected{{0, {"gui\\comics\\nameless"}},
                                 {1, {"gui\\comics\\a", "map_route1", "gui\\comics\\b"}},
                                 {2, {"gui\\comics\\new"}},
                                 {12, {}}};
    EXPECT_EQ(pages, expected);
}

// A value no longer than the prefix has no number: page 0, never a cut past its end.
TEST(JournalComics, ShortNamesHaveNoPageNumber) {
    const struct {
        const char* name;
        int page;
    } cases[] = {{"", 0}, {"page", 0}, {"comicpage", 0}, {"comicpage7", 7}, {"comicpage07", 7}, {"comicpageX", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(JournalComicsPage(c.name), c.page) << c.name;
}
