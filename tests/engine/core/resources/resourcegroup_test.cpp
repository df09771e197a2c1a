/*
 * Checks how a folder or a pack file becomes a group of named resources, and how packs are
 * written, read back and refused. The tests write files into a temporary content folder, open them
 * with AddGroup, and compare names, types and bytes; a group written as a pack must serve the same
 * content after a restart. Small builders assemble pack bytes field by field, so that a test can
 * damage one field at a time. Errors are observed through captured standard error, and the last
 * tests cover reading from two threads and random input.
 */
#include "engine/core/resources/resourcegroup.h"

#include "engine/core/files/archiver.h"
#include "engine/core/files/filestream.h"
#include "engine/core/files/packfile.h"
#include "engine/core/files/zlibarchiver.h"
#include "engine/core/fuzzentry.h"
#include "engine/core/xml/xmlresource.h"

#include "engine/core/files/stream_bytes.h"
#include "engine/core/resources/resource_fixture.h"

#include <functional>
#include <random>
#include <thread>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Adds helpers for looking at groups and packs. The manager, the test types and the current
// directory come from the base fixture, which builds them anew for each test.
class ResourceGroupTest : public ResourceTest {
protected:
    // Keeps the group's own order, so comparing two lists checks the order as well as names and
    // types.
    static std::vector<std::string> Names(const cResourceGroup& group) {
        std::vector<std::string> names;
        for (const cResource* resource : group.GetResources())
            names.push_back(resource->m_name + ":" + resource->GetTypeName());
        return names;
    }

    // Uses EXPECT because the fatal ASSERT forms cannot be used in a function that returns a
    // value.
    std::string PackOf(const std::string& group) {
        cMemoryStream out;
        EXPECT_TRUE(m_manager->WritePack(group, out));
        return StreamText(out);
    }

    // A small folder group: compressed, stored-raw and plain entries, one of them empty.
    void WriteSmallTree() {
        // The names fix the entry order a, b, c, empty. Other tests compute byte offsets from that
        // order and from the 200 bytes of "a", so a change here has to be carried into them.
        WriteFile("data/a.cnt", std::string(200, 'a'));
        WriteFile("data/b.big", "bravo stored raw");
        WriteFile("data/c.txt", "charlie");
        WriteFile("data/empty.txt", "");
    }
};

// Offset of the entry table in pack bytes.
uint32_t TableOffset(const std::string& pack) {
    // Low byte first. The step through uint8_t keeps bytes above 127 from being extended with
    // their sign and spoiling the sum.
    auto u32 = [&](size_t at) {
        return uint32_t(uint8_t(pack[at])) | uint32_t(uint8_t(pack[at + 1])) << 8 |
               uint32_t(uint8_t(pack[at + 2])) << 16 | uint32_t(uint8_t(pack[at + 3])) << 24;
    };
    // The method name's length is at 4 and its text at 8. The stored header's size follows, then
    // the header and the table. For "Zlib" the size is at 12, the header at 16, and the table at
    // 16 plus that size.
    const uint32_t method_length = u32(4);
    return 12 + method_length + u32(8 + method_length);
}

// Overwrites four bytes, low byte first, without growing the string, so at + 4 must not pass its
// end.
void PutU32(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i));
}

std::string U32(uint32_t value) {
    std::string bytes(4, '\0');
    PutU32(bytes, 0, value);
    return bytes;
}

// A text is its length in four bytes followed by its characters, with no end mark: "data" takes
// eight bytes.
std::string Str(const std::string& text) {
    return U32(static_cast<uint32_t>(text.size())) + text;
}

// A pack with a raw header of the given bytes and one empty raw entry of type 0 and name 0.
std::string RawHeaderPack(const std::string& header) {
    // Magic 4, empty method name 4, header size 4, the header, entry count 4 and one 20-byte
    // entry. The empty block starts where the file ends, which the reader accepts for a size of 0.
    const uint32_t data_start = 4 + 4 + 4 + static_cast<uint32_t>(header.size()) + 4 + 20;
    return "RDFZ" + Str("") + U32(static_cast<uint32_t>(header.size())) + header + U32(1) + U32(data_start) + U32(0) +
           U32(0) + U32(0) + U32(0);
}

// A pack like RawHeaderPack whose header is stored with "Zlib", padded with zero bytes before packing.
std::string ZlibHeaderPack(const std::string& header, size_t padding) {
    // Zero padding packs very small, so a header of many megabytes can be produced from a pack of
    // modest size.
    cMemoryStream raw, packed;
    FillStream(raw, header + std::string(padding, '\0'));
    std::string method;
    cArchiver::Instance()->Pack(PACK_DEFAULT, raw, packed, method);
    const std::string stored = StreamText(packed);
    // The 8 covers the method name with its length, so the sum holds for a four-letter name such
    // as the "Zlib" used here.
    const uint32_t data_start = 4 + 8 + 4 + static_cast<uint32_t>(stored.size()) + 4 + 20;
    return "RDFZ" + Str(method) + U32(static_cast<uint32_t>(stored.size())) + stored + U32(1) + U32(data_start) +
           U32(0) + U32(0) + U32(0) + U32(0);
}

// The raw header of a pack with one type "data" and the given name.
std::string HeaderNaming(const std::string& name_bytes) {
    // Three counted lists: methods, types and names. The name comes as ready bytes, length
    // included, so that a caller can pass a length that does not match its text.
    return U32(1) + Str("") + U32(1) + Str("data") + U32(1) + name_bytes;
}

TEST_F(ResourceGroupTest, FolderFilesBecomeNamedTypedResources) {
    // The files cover the naming rules: the extension goes and picks the type, file names turn
    // lower case, and no extension means "data". The folder ".svn" is left out, but the check
    // respects case, so ".SVN" is scanned.
    WriteFile("data/gui/windows/Fade.xml", "<fade/>");
    WriteFile("data/Music.OGG", "ogg");
    WriteFile("data/gui/.svn/entries.xml", "<svn/>");
    WriteFile("data/.SVN/kept.txt", "kept");
    WriteFile("data/Gui2/Icons.resource", "<list/>");
    WriteFile("data/readme", "no extension");
    m_manager->AddGroup("data");
    const cResourceGroup* group = m_manager->FindGroup("data");
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->IsPack());
    // Sub-folders first, then files, each sorted by name; folder names keep their case.
    EXPECT_EQ(Names(*group), (std::vector<std::string>{".SVN\\kept:data", "Gui2\\icons:data", "gui\\windows\\fade:xml",
                                                       "music:sound", "readme:data"}));
    EXPECT_EQ(TypeAndBytes("gui\\windows\\fade"), "xml:<fade/>");
}

// Links back up the tree would branch without end; every folder is scanned once.
TEST_F(ResourceGroupTest, FolderReachedAgainThroughALinkIsScannedOnce) {
    WriteFile("data/a/one.txt", "1");
    WriteFile("data/top.txt", "t");
    // All three links lead to the data folder itself: up1 and up2 go one step up from data/a, and
    // up3 goes two up and back down.
    std::filesystem::create_directory_symlink("..", m_root / "data/a/up1");
    std::filesystem::create_directory_symlink("..", m_root / "data/a/up2");
    std::filesystem::create_directory_symlink("../../data", m_root / "data/a/up3");
    CaptureStderr();
    m_manager->AddGroup("data");
    const std::string log = GetCapturedStderr();
    EXPECT_EQ(Names(*m_manager->FindGroup("data")), (std::vector<std::string>{"a\\one:data", "top:data"}));
    EXPECT_NE(log.find("Folder scanned before, not scanned again: a\\up1"), std::string::npos) << log;
}

// A backslash in a name is the program's separator: "..\\secret.txt" must not name a file above the group.
TEST_F(ResourceGroupTest, NamesHoldingABackslashAreSkipped) {
    WriteFile("secret.txt", "outside");
    // In these paths the backslash is an ordinary character and the slash separates folders, so
    // this is a single file inside data whose name contains "..\".
    WriteFile("data/..\\secret.txt", "inside");
    // Here the folder carries the backslash. Skipping it must also skip x.txt below it.
    WriteFile("data/sub\\dir/x.txt", "x");
    WriteFile("data/kept.txt", "k");
    CaptureStderr();
    m_manager->AddGroup("data");
    const std::string log = GetCapturedStderr();
    EXPECT_EQ(Names(*m_manager->FindGroup("data")), (std::vector<std::string>{"kept:data"}));
    EXPECT_NE(log.find("Name holding a backslash skipped: ..\\secret.txt"), std::string::npos) << log;
    EXPECT_NE(log.find("Name holding a backslash skipped: sub\\dir"), std::string::npos) << log;
}

// A document or a resource list that does not parse is an error entry with its name, its file and the line.
TEST_F(ResourceGroupTest, DocumentsThatDoNotParseAreLoggedWithTheirFileAndLine) {
    WriteFile("data/levels/broken.xml", "<a>\n  <b>\n</a>\n");
    WriteFile("data/levels/list.resource", "<resources>\n  <resource name=\"x\" type=\"xml\">\n</resources>\n");
    CaptureStderr();
    m_manager->AddGroup("data");
    cXmlResource* document = m_manager->GetXml("levels\\broken");
    const std::string log = GetCapturedStderr();
    // A failed parse still yields a resource, with an empty document. Callers get no null pointer
    // and have to cope with a root that has no children.
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->m_document.GetRoot().GetFirstChild(), nullptr);
    ReleaseResource(document);
    // The text is checked in two pieces because the folder between them is temporary and differs
    // from run to run.
    for (const char* expected :
         {"Error: XML document \"levels\\broken\" (", "levels\\broken.xml) does not parse: line 3: ",
          "Error: Resource list \"list.resource\" (", "levels\\list.resource) does not parse: line 3: "})
        EXPECT_NE(log.find(expected), std::string::npos) << expected << "\n" << log;
}

TEST_F(ResourceGroupTest, AddingAGroupTwiceOpensItOnce) {
    WriteFile("data/one.txt", "1");
    m_manager->AddGroup("data");
    const cResourceGroup* group = m_manager->FindGroup("data");
    // Written after the scan. A second scan would raise the count to 2, so the 1 below proves that
    // the open group was reused.
    WriteFile("data/two.txt", "2");
    m_manager->AddGroup("data");
    EXPECT_EQ(m_manager->FindGroup("data"), group);
    EXPECT_EQ(group->GetResources().size(), 1u);
    // A name with no folder or pack behind it still creates a group, only an empty one.
    m_manager->AddGroup("nothing here");
    EXPECT_TRUE(m_manager->FindGroup("nothing here")->GetResources().empty());
}

TEST_F(ResourceGroupTest, EmptyGroupPackHoldsOnlyTheHeader) {
    std::filesystem::create_directories(m_root / "data");
    m_manager->AddGroup("data");
    const std::string pack = PackOf("data");
    // Stops before the fixed offsets below are used on a pack that is too short for them.
    ASSERT_GE(pack.size(), 16u);
    EXPECT_EQ(pack.substr(0, 12), "RDFZ" + Str("Zlib"));
    const uint32_t table = TableOffset(pack);
    ASSERT_EQ(pack.size(), table + 4u);
    EXPECT_EQ(pack.substr(table), U32(0));

    cMemoryStream stored, header;
    // The stored header starts at 16: four bytes of magic, eight for the method name and four for
    // the size.
    FillStream(stored, pack.substr(16, table - 16));
    ASSERT_TRUE(cArchiver::Instance()->Unpack("Zlib", stored, header));
    // Both methods are listed even with no entries: index 0 is the empty name for raw blocks and
    // index 1 is "Zlib". The two zeros are the counts of types and names.
    EXPECT_EQ(StreamText(header), U32(2) + Str("") + Str("Zlib") + U32(0) + U32(0));
}

// A folder group and the pack written from it serve the same names, types and bytes.
TEST_F(ResourceGroupTest, PackServesTheSameResourcesAsItsFolder) {
    WriteSmallTree();
    WriteFile("data/gui/windows/Fade.XML", "<fade alpha=\"1\"/>");
    WriteFile("data/Audio/Game/Spring.ogg", std::string(70000, 's') + "end");
    WriteFile("data/gui/list.resource", "<l><resource name=\"declared\" type=\"counted\"/></l>");
    m_manager->AddGroup("data");
    const std::vector<std::string> names = Names(*m_manager->FindGroup("data"));
    std::map<std::string, std::string> folder;
    // The contents are copied into the map now, because the restart below destroys the resources
    // they are read from.
    for (const cResource* resource : m_manager->FindGroup("data")->GetResources())
        folder[resource->m_name] = TypeAndBytes(resource->m_name);
    EXPECT_EQ(folder["gui\\windows\\fade"], "xml:<fade alpha=\"1\"/>");
    EXPECT_EQ(folder["b"], "stored:bravo stored raw");
    // A resource declared in a list has no source; its pack entry is empty.
    EXPECT_EQ(folder["declared"], "counted:<unreadable>");
    // Being unreadable is not preserved by packing: an entry without a source becomes a readable
    // entry of no bytes.
    folder["declared"] = "counted:";

    ASSERT_TRUE(m_manager->WritePackFile("data", "packed"));
    // No temporary file may remain once the pack is in place.
    EXPECT_FALSE(std::filesystem::exists(m_root / "packed.tmp"));
    // Without a restart the names would still be registered from the folder, and the comparison
    // could read the folder's files instead of the pack.
    Restart();
    m_manager->AddGroup("packed");
    const cResourceGroup* pack = m_manager->FindGroup("packed");
    ASSERT_TRUE(pack->IsPack());
    EXPECT_EQ(Names(*pack), names);
    for (const auto& [name, content] : folder)
        EXPECT_EQ(TypeAndBytes(name), content) << name;

    // The raw entry is stored as its bytes.
    EXPECT_NE(ReadFile("packed").find("bravo stored raw"), std::string::npos);
    // Written again from the pack, the file is the same.
    cMemoryStream again;
    // Reading and writing must lose nothing, neither order nor method nor block, for the bytes to
    // come out identical.
    ASSERT_TRUE(m_manager->WritePack("packed", again));
    EXPECT_EQ(StreamText(again), ReadFile("packed"));
}

TEST_F(ResourceGroupTest, MalformedPacksAreRefusedCleanly) {
    WriteSmallTree();
    m_manager->AddGroup("data");
    const std::string good = PackOf("data");
    const uint32_t table = TableOffset(good);
    // The entry count takes four bytes before the first entry. Each entry has 20 bytes: position
    // at 0, size at 4, name index at 12 and method index at 16.
    const size_t entry = table + 4; // entries in order a, b, c, empty
    // Works on a copy of the intact pack, so each case carries its own damage and nothing from the
    // others.
    auto edit = [&](const std::function<void(std::string&)>& change) {
        std::string bytes = good;
        change(bytes);
        return bytes;
    };
    auto position = [&](int i) { return good.substr(entry + 20 * i, 4); };
    // The blocks begin right after the four entries. The first four bytes of a zlib block hold its
    // unpacked size, which two of the tests overwrite.
    const size_t first_block = entry + 20 * 4; // "a", a zlib block

    struct Case {
        const char* what;
        std::string bytes;
        // Damage to the header or the table as a whole leaves 0 entries, while a bad single entry
        // costs only itself and leaves 3.
        size_t resources;   // accepted entries
        bool logged = true; // an error entry names the pack
    } cases[] = {
        {"intact", good, 4, false},
        {"empty file", "", 0},
        {"wrong magic", edit([](std::string& b) { b[0] = 'X'; }), 0},
        {"truncated in the magic", good.substr(0, 2), 0},
        {"truncated in the header", good.substr(0, 14), 0},
        {"truncated in the entry table", good.substr(0, table + 30), 0},
        {"truncated in the last block", good.substr(0, good.size() - 2), 3},
        {"entry count beyond the file", edit([&](std::string& b) { PutU32(b, table, 0xFFFFFFFF); }), 0},
        {"block past the end", edit([&](std::string& b) { PutU32(b, entry + 20 + 4, 0x7FFFFFFF); }), 3},
        {"block inside the table", edit([&](std::string& b) { PutU32(b, entry, table); }), 3},
        // Blocks may share bytes (c reads a's block): each read is bounded by the file.
        {"overlapping blocks", edit([&](std::string& b) { b.replace(entry + 20 * 2, 4, position(0)); }), 4, false},
        {"name index out of range", edit([&](std::string& b) { PutU32(b, entry + 12, 99); }), 3},
        {"method index out of range", edit([&](std::string& b) { PutU32(b, entry + 16, 2); }), 3},
        {"zlib block declaring more than an entry may hold",
         edit([&](std::string& b) { PutU32(b, first_block, ZLIB_MAX_UNPACKED_SIZE + 1); }), 3},
        {"header of an unknown method", edit([](std::string& b) { b.replace(8, 4, "Lzma"); }), 0},
        {"header size beyond the file", edit([](std::string& b) { PutU32(b, 12, 0x10000000); }), 0},
        {"raw header", RawHeaderPack(HeaderNaming(Str("fine"))), 1, false},
        {"name without its end", RawHeaderPack(HeaderNaming(U32(100) + "abc")), 0},
        {"name holding a NUL", RawHeaderPack(HeaderNaming(Str(std::string("a\0b", 3)))), 0},
        // Counts beyond what the entries can use, and a header larger than they can need.
        {"more names than entries",
         RawHeaderPack(U32(1) + Str("") + U32(1) + Str("data") + U32(2) + Str("a") + Str("b")), 0},
        {"more types than entries", RawHeaderPack(U32(1) + Str("") + U32(2) + Str("x") + Str("y") + U32(1) + Str("a")),
         0},
        {"more methods than entries can use",
         RawHeaderPack(U32(PACK_SPARE_METHODS + 2) +
                       [] {
                           std::string methods;
                           // Two more than the spare allowance, in a pack with one entry. Each
                           // method is an empty name, so the list stays short and the count itself
                           // is what gets refused.
                           for (uint32_t i = 0; i < PACK_SPARE_METHODS + 2; ++i)
                               methods += Str("");
                           return methods;
                       }() +
                       U32(1) + Str("data") + U32(1) + Str("a")),
         0},
        {"header padded past what its entries need",
         RawHeaderPack(HeaderNaming(Str("fine")) + std::string(PackHeaderLimit(1), '\0')), 0},
        {"zlib header unpacking past what its entries need", ZlibHeaderPack(HeaderNaming(Str("fine")), 20 << 20), 0},
        {"zlib header within what its entries need", ZlibHeaderPack(HeaderNaming(Str("fine")), 100), 1, false},
    };
    for (const Case& c : cases) {
        // Every case gets its own name, because a group name already in use is not opened again.
        const std::string name = std::string("bad ") + c.what;
        WriteFile(name, c.bytes);
        CaptureStderr();
        m_manager->AddGroup(name);
        const std::string log = GetCapturedStderr();
        EXPECT_EQ(m_manager->FindGroup(name)->GetResources().size(), c.resources) << c.what;
        // The error is expected even when the other entries are accepted, so a partly usable pack
        // does not pass in silence.
        EXPECT_EQ(log.find("Damaged pack file") != std::string::npos, c.logged) << c.what << ": " << log;
        // The index reads the same from memory as from the file.
        cMemoryStream memory;
        FillStream(memory, c.bytes);
        cPackIndex index;
        // Starts a second capture to keep the repeated messages out of the test output. The call
        // after the read ends it, which must happen before the next case can capture again.
        CaptureStderr();
        ReadPackIndex(memory, name, index);
        GetCapturedStderr();
        EXPECT_EQ(index.m_entries.size(), c.resources) << c.what;
    }
}

// A zlib block that does not unpack to its declared size is refused when the entry is loaded.
TEST_F(ResourceGroupTest, DamagedBlockFailsItsLoad) {
    WriteSmallTree();
    m_manager->AddGroup("data");
    std::string pack = PackOf("data");
    // Past the table's 4-byte count and its four 20-byte entries, so 84 bytes after the table
    // offset.
    const uint32_t first_block = TableOffset(pack) + 4 + 20 * 4;
    // One byte off is enough. The index cannot notice it, since the block's place and size in the
    // file are still right; the mismatch shows only when the block is unpacked.
    PutU32(pack, first_block, 201); // "a" holds 200 bytes
    WriteFile("damaged", pack);
    Restart();
    m_manager->AddGroup("damaged");
    CaptureStderr();
    // A failed load still returns the resource. The failure is seen in the stored load result and
    // in the empty data, so a null check alone does not reveal it.
    CountedResource* a = m_manager->Get<CountedResource>("a");
    EXPECT_NE(GetCapturedStderr().find("zlib uncompression failed"), std::string::npos);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->m_last_load);
    EXPECT_EQ(a->m_data.GetSize(), 0u);
    ReleaseResource(a);
    // The damage stays within one block; other entries of the same pack remain readable.
    EXPECT_EQ(TypeAndBytes("c"), "data:charlie");
}

TEST_F(ResourceGroupTest, FailedPackWriteIsReportedAndLeavesNoFile) {
    WriteSmallTree();
    m_manager->AddGroup("data");
    CaptureStderr();
    // Two ways to fail: the target folder does not exist, or the group is unknown. The second must
    // not leave an empty file under the requested name.
    EXPECT_FALSE(m_manager->WritePackFile("data", "no such folder\\my_data"));
    EXPECT_FALSE(m_manager->WritePackFile("unknown group", "my_unknown"));
    const std::string log = GetCapturedStderr();
    EXPECT_NE(log.find("Could not write pack file no such folder\\my_data"), std::string::npos) << log;
    EXPECT_NE(log.find("Could not write pack file my_unknown"), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(m_root / "my_unknown"));
}

// The streaming thread reads an entry through its own reader while the main thread reads the same entry
// and another one of the same pack; every read gets its own bytes.
TEST_F(ResourceGroupTest, EntriesOfOnePackReadConcurrently) {
    std::string first(300000, '\0'), second(300000, '\0');
    // Random bytes make a read from a wrong position show up at once, where repeated text could
    // match by chance. The fixed seed keeps a failure repeatable.
    std::mt19937 random(3);
    for (char& c : first)
        c = static_cast<char>(random());
    for (char& c : second)
        c = static_cast<char>(random());
    WriteFile("data/first.big", first);
    WriteFile("data/second.big", second);
    m_manager->AddGroup("data");
    ASSERT_TRUE(m_manager->WritePackFile("data", "sounds"));
    Restart();
    m_manager->AddGroup("sounds");

    // Reads the whole entry 20 times in pieces of 4096 bytes and stops at the first difference.
    // The many rounds give the two threads time to overlap.
    auto read_all = [](cStream* stream, const std::string& expected, bool& same) {
        same = true;
        std::string bytes(4096, '\0');
        for (int round = 0; round < 20 && same; ++round) {
            stream->Seek(0, SEEK_ORIGIN_BEGIN);
            for (uint32_t at = 0; at < expected.size() && same; at += 4096) {
                const uint32_t n = stream->Read(bytes.data(), 4096);
                // The last piece is shorter: 300000 bytes are 73 full pieces and 992 bytes, so
                // only n bytes are compared. The test for n > 0 is needed because comparing
                // nothing would count as equal.
                same = n > 0 && expected.compare(at, n, bytes, 0, n) == 0;
            }
        }
    };
    cResource* a = ResourceRegistry().at("first");
    cResource* b = ResourceRegistry().at("second");
    // The shared pointer keeps the reader alive for the thread, so it must not go away before the
    // join.
    const cSharedPtr<cStream> reader = a->m_source.OpenReader();
    ASSERT_FALSE(reader.IsEmpty());
    // If both were the same stream, the two threads would move one read position and get each
    // other's bytes.
    ASSERT_NE(reader.Get(), a->m_source.GetStream());
    bool streamed = false, same_first = false, same_second = false;
    // A thread copies its arguments, so std::ref is needed for the result to reach this variable.
    // It may be read only after the join.
    std::thread streaming(read_all, reader.Get(), std::cref(first), std::ref(streamed));
    read_all(a->m_source.GetStream(), first, same_first);
    read_all(b->m_source.GetStream(), second, same_second);
    streaming.join();
    EXPECT_TRUE(streamed);
    EXPECT_TRUE(same_first);
    EXPECT_TRUE(same_second);
}

// Has no fixture, so it creates and destroys the singletons itself.
TEST(PackFuzzEntry, ArbitraryBytesNeverCrash) {
    InitSingletonList();
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        // Odd rounds start with the right magic so that the bytes reach the parsing behind that
        // check; even rounds test the check itself.
        std::string bytes = round % 2 ? "RDFZ" : "";
        bytes.resize(bytes.size() + random() % 200);
        // Starts at 4 in odd rounds to keep the magic intact. A quarter of the bytes are 0xFF and
        // the rest lie between 0 and 7, so counts and sizes come out both small enough to be
        // followed and far too large.
        for (size_t i = round % 2 ? 4 : 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(random() % 4 == 0 ? 0xFF : random() % 8);
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        CaptureStderr();
        EXPECT_EQ(FuzzPackReader(data, bytes.size()), 0);
        EXPECT_EQ(FuzzRecordReaders(data, bytes.size()), 0);
        // The messages are discarded, but the capture still has to be closed before the next round
        // opens one.
        GetCapturedStderr();
    }
    DestroyAllSingletons();
}

} // namespace
