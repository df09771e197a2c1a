/*
 * Pins down the binary layout that the serialize functions write and the way their readers treat
 * good and bad input. Three small record types supply their own static Write and Read, which the
 * templated container functions use for their elements. One test compares written bytes with
 * literal ones, the next sends values through a write, a rewind and a read, and the last two cover
 * targets that already hold data and streams too short for their counts. The streams live in
 * memory, so no test here touches a file.
 */
#include "engine/core/files/serialize.h"

#include "engine/core/files/stream_bytes.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Records with their own reader and writer in the player file's layout, standing in for the game's.
struct ProgressEntry {
    // The stored order differs from the declaration order: m_y comes first and m_x last. Since
    // Write and Read carry the order separately, a change to one needs the same change in the
    // other.
    std::string m_a;
    uint32_t m_x = 0;
    std::string m_b;
    uint32_t m_y = 0;
    static void Write(const ProgressEntry& e, cStream& out) {
        WriteU32(e.m_y, out);
        WriteString(e.m_a, out);
        WriteString(e.m_b, out);
        WriteU32(e.m_x, out);
    }
    static bool Read(cStream& in, ProgressEntry& e) {
        // The && chain runs left to right and stops at the first failed field, so the fields must
        // be listed in stored order. After a failure the later fields keep whatever they held.
        return ReadU32(e.m_y, in) && ReadString(e.m_a, in) && ReadString(e.m_b, in) && ReadU32(e.m_x, in);
    }
    bool operator==(const ProgressEntry&) const = default;
};

// A record that mixes field widths: flags take one byte and the float and the state four each,
// without padding. The name "door" gives 4 + 4 + 1 + 1 + 4 + 4 = 18 bytes.
struct ObjectState {
    std::string m_name;
    bool m_enabled = false;
    bool m_visible = false;
    float m_alpha = 0;
    uint32_t m_state = 0;
    static void Write(const ObjectState& e, cStream& out) {
        WriteString(e.m_name, out);
        WriteFlag(e.m_enabled, out);
        WriteFlag(e.m_visible, out);
        WriteF32(e.m_alpha, out);
        WriteU32(e.m_state, out);
    }
    static bool Read(cStream& in, ObjectState& e) {
        return ReadString(e.m_name, in) && ReadFlag(e.m_enabled, in) && ReadFlag(e.m_visible, in) &&
               ReadF32(e.m_alpha, in) && ReadU32(e.m_state, in);
    }
    bool operator==(const ObjectState&) const = default;
};

// A record with its own reader and writer, standing in for a saved location.
struct LocationState {
    // A counted vector followed by a counted string, so an empty record still takes eight bytes,
    // two zero counts.
    std::vector<uint32_t> m_items;
    std::string m_label;
    static void Write(const LocationState& e, cStream& out) {
        WriteU32Vector(e.m_items, out);
        WriteString(e.m_label, out);
    }
    static bool Read(cStream& in, LocationState& e) {
        return ReadU32Vector(e.m_items, in) && ReadString(e.m_label, in);
    }
    bool operator==(const LocationState&) const = default;
};

// Needs no rewind after the write, because StreamBytes takes the whole buffer and ignores the
// stream's position.
Bytes Written(const std::function<void(cStream&)>& write) {
    cMemoryStream stream;
    write(stream);
    return StreamBytes(stream);
}

// The write leaves the position at the end, so the stream is rewound before the read. The final
// IsEnd check catches a reader that takes fewer bytes than the writer produced even when the value
// looks right. W and R are deduced from the arguments, which is why callers must spell out the
// element type of a templated reader or writer.
template <class T, class W, class R> T RoundTrip(const T& value, W write, R read) {
    cMemoryStream stream;
    EXPECT_TRUE(write(value, stream));
    stream.Seek(0, SEEK_ORIGIN_BEGIN);
    T back{};
    EXPECT_TRUE(read(back, stream));
    EXPECT_TRUE(stream.IsEnd());
    return back;
}

TEST(Serialize, EncodingsAreLittleEndianFieldByField) {
    // Expected bytes are literals, so an error made equally in a writer and its reader still shows
    // here, which a round trip would miss. Lengths count elements: the wide string below stores 2
    // for its two UTF-16 units, then four bytes, with 0x0416 as 0x16, 0x04.
    struct Case {
        const char* what;
        std::function<void(cStream&)> write;
        Bytes expected;
    } cases[] = {
        {"empty string", [](cStream& s) { WriteString("", s); }, {0, 0, 0, 0}},
        {"abc", [](cStream& s) { WriteString("abc", s); }, {3, 0, 0, 0, 'a', 'b', 'c'}},
        {"u32 vector",
         [](cStream& s) {
             WriteU32Vector({1, 2}, s);
         },
         {2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}},
        {"map in key order",
         [](cStream& s) {
             // Inserted as b, then a, yet a is expected first: std::map iterates in key order, so
             // the output does not depend on insertion order.
             std::map<std::string, std::string> m;
             m["b"] = "2";
             m["a"] = "1";
             WriteStringMap(m, s);
         },
         {2, 0, 0, 0, 1, 0, 0, 0, 'a', 1, 0, 0, 0, '1', 1, 0, 0, 0, 'b', 1, 0, 0, 0, '2'}},
        {"wide string", [](cStream& s) { WriteWideString(u"A\u0416", s); }, {2, 0, 0, 0, 'A', 0, 0x16, 0x04}},
        {"flag and f32",
         [](cStream& s) {
             // The flag takes a single byte, and 1.0f has the bit pattern 0x3F800000, which gives
             // 0, 0, 0x80, 0x3F with the low byte first.
             WriteFlag(true, s);
             WriteF32(1.0f, s);
         },
         {1, 0, 0, 0x80, 0x3F}},
        {"pack entry",
         [](cStream& s) {
             // The four different bytes of 0x01020304 make the byte order visible as 4, 3, 2, 1.
             // The entry takes five 32-bit fields, 20 bytes after the count.
             WritePackEntries({{0x01020304, 5, 6, 7, 8}}, s);
         },
         {1, 0, 0, 0, 4, 3, 2, 1, 5, 0, 0, 0, 6, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0}},
        {"progress entry stores y, a, b, x",
         [](cStream& s) {
             // The initializer follows declaration order, so m_x is 7 and m_y is 9, and 9 is
             // expected right after the count while 7 closes the entry.
             WriteProgressEntryVector(std::vector<ProgressEntry>{{"A", 7, "B", 9}}, s);
         },
         {1, 0, 0, 0, 9, 0, 0, 0, 1, 0, 0, 0, 'A', 1, 0, 0, 0, 'B', 7, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Written(c.write), c.expected) << c.what;
}

TEST(Serialize, EveryContainerFormSurvivesARoundTrip) {
    // The explicit length keeps the embedded zero: built from the literal alone, the string would
    // end after "a". The 0xFF byte checks that bytes above 0x7F pass unchanged.
    const std::string binary("a\0b\xff", 4);
    EXPECT_EQ(RoundTrip(binary, WriteString, ReadString), binary);
    // The last character lies outside the 16-bit range and takes a surrogate pair, so six units
    // are stored for five characters.
    const std::u16string wide = u"\u00e9t\u00e9 \U0001F600";
    EXPECT_EQ(RoundTrip(wide, WriteWideString, ReadWideString), wide);

    // The largest unsigned value has the same bits as -1, which the signed vector below covers in
    // its own type.
    const std::vector<uint32_t> u32s = {0, 1, 0xFFFFFFFF};
    EXPECT_EQ(RoundTrip(u32s, WriteU32Vector, ReadU32Vector), u32s);
    const std::vector<int32_t> i32s = {0, -1, 0x7FFFFFFF};
    EXPECT_EQ(RoundTrip(i32s, WriteI32Vector, ReadI32Vector), i32s);
    const std::vector<std::string> strings = {"", "gui\\windows\\fade", "x"};
    EXPECT_EQ(RoundTrip(strings, WriteStringVector, ReadStringVector), strings);
    // An empty key is an ordinary key here and sorts before "k".
    const std::map<std::string, std::string> map = {{"k", "v"}, {"", "empty key"}};
    EXPECT_EQ(RoundTrip(map, WriteStringMap, ReadStringMap), map);

    // The results are compared through chosen fields instead of the whole vector, with an empty
    // name in the second entry to show that its value still follows correctly.
    const std::vector<cNameValue> names = {{"one", 1}, {"", 0xDEADBEEF}};
    const auto names_back = RoundTrip(names, WriteNameValueVector, ReadNameValueVector);
    ASSERT_EQ(names_back.size(), 2u);
    EXPECT_EQ(names_back[1].m_value, 0xDEADBEEF);
    EXPECT_EQ(names_back[0].m_name, "one");

    const std::vector<cPackEntry> entries = {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}};
    const auto entries_back = RoundTrip(entries, WritePackEntries, ReadPackEntries);
    ASSERT_EQ(entries_back.size(), 2u);
    // The first and the last field of the second entry are checked; a field skipped or read twice
    // before them would shift their values.
    EXPECT_EQ(entries_back[1].m_position, 6u);
    EXPECT_EQ(entries_back[1].m_method, 10u);

    const std::vector<ProgressEntry> progress = {{"a", 1, "b", 2}, {"", 3, "long text", 4}};
    EXPECT_EQ(RoundTrip(progress, WriteProgressEntryVector<ProgressEntry>, ReadProgressEntryVector<ProgressEntry>),
              progress);
    // 0.5 and 1.0 have exact float representations, and the two entries swap their flags, so an
    // exchange of m_enabled and m_visible would be noticed.
    const std::vector<ObjectState> objects = {{"door", true, false, 0.5f, 3}, {"key", false, true, 1.0f, 0}};
    EXPECT_EQ(RoundTrip(objects, WriteFlagEntryVector<ObjectState>, ReadFlagEntryVector<ObjectState>), objects);
    // The attic entry has no items and no label, which checks that a record made of two zero
    // counts does not disturb its neighbour.
    const std::map<std::string, LocationState> locations = {{"hall", {{1, 2}, "h"}}, {"attic", {{}, ""}}};
    EXPECT_EQ(RoundTrip(locations, WriteLocationStateMap<LocationState>, ReadLocationStateMap<LocationState>),
              locations);
    const std::vector<LocationState> states = {{{5}, "five"}, {{}, ""}};
    EXPECT_EQ(RoundTrip(states, WriteLocationStateVector<LocationState>, ReadLocationStateVector<LocationState>),
              states);
}

TEST(Serialize, ReadsReplaceTheTargetsContent) {
    cMemoryStream stream;
    FillStream(stream, Bytes{2, 0, 0, 0, 'h', 'i'});
    // Longer than the two characters to be read, so a reader that overwrote in place without
    // shrinking would leave a tail of z.
    std::string text(10, 'z');
    EXPECT_TRUE(ReadString(text, stream));
    EXPECT_EQ(text, "hi");

    FillStream(stream, Written([](cStream& s) { WriteU32Vector({7, 8, 9}, s); }));
    std::vector<uint32_t> values(5, 1);
    EXPECT_TRUE(ReadU32Vector(values, stream));
    EXPECT_EQ(values, (std::vector<uint32_t>{7, 8, 9}));

    // The key x twice: the first pair stays.
    FillStream(stream, Written([](cStream& s) {
                   // The pairs are written by hand behind a count of 2, because a std::map could
                   // not hold the repeated key needed for this input.
                   WriteU32(2, s);
                   for (const char* value : {"first", "second"}) {
                       WriteString("x", s);
                       WriteString(value, s);
                   }
               }));
    std::map<std::string, std::string> map = {{"old", "gone"}};
    EXPECT_TRUE(ReadStringMap(map, stream));
    // The entry "old" has to vanish too: reading replaces the map and does not merge into it.
    EXPECT_EQ(map, (std::map<std::string, std::string>{{"x", "first"}}));
}

// Counts and lengths the stream cannot supply end the read with failure and an empty target, before
// anything is allocated for them.
TEST(Serialize, BadCountsAreRefusedBeforeAllocating) {
    // A count of 0xFFFFFFFF with eight bytes behind it. It is the largest count a 32-bit field can
    // state, so an element count multiplied by its size in 32 bits would wrap.
    const Bytes huge = {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8};
    // The vector's count of 1 is plausible, but its string claims nine bytes and two remain, so
    // the failure lies inside an element.
    const Bytes string_past_end = {1, 0, 0, 0, 9, 0, 0, 0, 'a', 'b'};
    // The count promises two pairs, while the data holds the key "a" and a value length of 1
    // without the value's byte.
    const Bytes two_entries_one_given = {2, 0, 0, 0, 1, 0, 0, 0, 'a', 1, 0, 0, 0};
    const Bytes short_count = {1, 0};
    // The read functions return false just when the read failed and the target ended up empty, so
    // one EXPECT_FALSE covers both conditions.
    struct Case {
        const char* what;
        Bytes bytes;
        std::function<bool(cStream&)> read;
    } cases[] = {
        {"string", huge,
         [](cStream& s) {
             // Starts with content, so the case also proves that a failed read clears what was
             // there before. Targets that start empty prove only that no partial result stays
             // behind.
             std::string v = "x";
             return ReadString(v, s) || !v.empty();
         }},
        {"wide string", huge,
         [](cStream& s) {
             std::u16string v = u"x";
             return ReadWideString(v, s) || !v.empty();
         }},
        {"u32 vector", huge,
         [](cStream& s) {
             std::vector<uint32_t> v{1};
             return ReadU32Vector(v, s) || !v.empty();
         }},
        {"i32 vector", huge,
         [](cStream& s) {
             std::vector<int32_t> v{1};
             return ReadI32Vector(v, s) || !v.empty();
         }},
        {"string vector", huge,
         [](cStream& s) {
             std::vector<std::string> v{"x"};
             return ReadStringVector(v, s) || !v.empty();
         }},
        {"string in vector past end", string_past_end,
         [](cStream& s) {
             std::vector<std::string> v;
             return ReadStringVector(v, s) || !v.empty();
         }},
        {"map short of pairs", two_entries_one_given,
         [](cStream& s) {
             std::map<std::string, std::string> v;
             return ReadStringMap(v, s) || !v.empty();
         }},
        {"pack entries", huge,
         [](cStream& s) {
             std::vector<cPackEntry> v(3);
             return ReadPackEntries(v, s) || !v.empty();
         }},
        {"name values", huge,
         [](cStream& s) {
             std::vector<cNameValue> v;
             return ReadNameValueVector(v, s) || !v.empty();
         }},
        {"object states", huge,
         [](cStream& s) {
             std::vector<ObjectState> v;
             return ReadFlagEntryVector(v, s) || !v.empty();
         }},
        {"progress entries", huge,
         [](cStream& s) {
             std::vector<ProgressEntry> v;
             return ReadProgressEntryVector(v, s) || !v.empty();
         }},
        {"location map", huge,
         [](cStream& s) {
             std::map<std::string, LocationState> v;
             return ReadLocationStateMap(v, s) || !v.empty();
         }},
        {"location vector", huge,
         [](cStream& s) {
             std::vector<LocationState> v;
             return ReadLocationStateVector(v, s) || !v.empty();
         }},
        {"short count", short_count,
         [](cStream& s) {
             // Two of the four bytes are present. The value must become 0, neither the old 5 nor
             // the 1 that the partial bytes would suggest.
             uint32_t v = 5;
             return ReadU32(v, s) || v != 0;
         }},
    };
    cMemoryStream stream;
    for (const Case& c : cases) {
        // Refilling also rewinds, so where a failed read left the position has no effect on the
        // next case.
        FillStream(stream, c.bytes);
        EXPECT_FALSE(c.read(stream)) << c.what;
    }
}

} // namespace
