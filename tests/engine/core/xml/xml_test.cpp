/*
 * Tests the XML reader, the writer, the node tree, the attribute getters and the handler dispatch
 * on streams held in memory. Most reader checks send a text through ParseText, which parses it in
 * two ways that must agree, and compare the compact Dump of the tree with an expected string.
 * Writer checks compare the saved text, and some read it back. The deep-tree test and the dispatch
 * handlers hand their results over in globals, because they run as plain functions that capture
 * nothing.
 */
#include "engine/core/files/memorystream.h"
#include "engine/core/files/stream_bytes.h"
#include "engine/core/xml/xml.h"
#include "engine/core/xml/xmldocument.h"

#include <gtest/gtest.h>

#include <ostream>
#include <pthread.h>
#include <utility>
#include <vector>

namespace {

// A compact form of a tree: name(attr="value" ...)"text"[children].
std::string Dump(const cXmlNode& node) {
    // A node without name, attributes, text or children gives an empty string, which is how a
    // document without any element shows up in the tables below.
    std::string text = node.m_name;
    if (node.m_first_attribute) {
        text += "(";
        // Values are copied without escaping, so a value that holds quotes shows them bare, as in
        // q="say "hi"".
        for (const cXmlNode* a = node.m_first_attribute; a; a = a->m_next)
            text += a->m_name + "=\"" + a->m_value + "\"" + (a->m_next ? " " : "");
        text += ")";
    }
    if (!node.m_value.empty())
        text += "\"" + node.m_value + "\"";
    if (node.m_first_child) {
        text += "[";
        // This recurses once per level, so it suits trees within the reader's depth limit and not
        // the very deep one built for the writer.
        for (const cXmlNode* c = node.m_first_child; c; c = c->m_next)
            text += Dump(*c) + (c->m_next ? " " : "");
        text += "]";
    }
    return text;
}

struct ParseResult {
    bool ok;
    std::string tree;
    std::string printed; // what the reader printed on standard output
};

// Parses a copy of the stream's bytes, and again reading a stream's own block in place (the stream gone
// before the tree is read): both give the same.
ParseResult ParseText(const std::string& text) {
    cMemoryStream stream;
    FillStream(stream, text);
    // The starting name tells the outcomes apart: a good parse replaces it, even with an empty
    // name when the input has no element, while a failed parse leaves "old" standing.
    cXmlDocument document("old");
    testing::internal::CaptureStdout();
    const bool ok = document.Parse(stream);
    const ParseResult copied = {ok, Dump(document.GetRoot()), testing::internal::GetCapturedStdout()};

    cXmlDocument in_place("old");
    {
        cMemoryStream taken;
        FillStream(taken, text);
        testing::internal::CaptureStdout();
        const bool taken_ok = in_place.Parse(std::move(taken));
        // The capture ends before the expectations run, so a failure message of their own is not
        // swallowed by it.
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(taken_ok, copied.ok);
        EXPECT_EQ(printed, copied.printed);
        // Parsing a moved stream takes its block away, which leaves the stream with neither size
        // nor data.
        EXPECT_EQ(taken.GetSize(), 0u);
        EXPECT_EQ(taken.GetData(), nullptr);
    }
    // The stream is destroyed by now, so names and values that still pointed into memory it owned
    // would be read after their release.
    EXPECT_EQ(Dump(in_place.GetRoot()), copied.tree);
    return copied;
}

std::string SaveText(const cXmlDocument& document) {
    cMemoryStream stream;
    EXPECT_TRUE(document.Save(stream));
    return StreamText(stream);
}

// This is what Save writes ahead of the root element. It ends with a line break, while the saved
// text has none after the root's closing tag.
const std::string DECLARATION = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

} // namespace

// An input the reader must accept without printing anything, and the Dump of the tree it gives.
// The name becomes the end of the test's name, where GoogleTest takes only letters, digits and
// underscores.
struct GoodCase {
    const char* name;
    std::string input;
    std::string tree;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GoodCase. Without it a failing case would be shown by the contents of the whole struct.
void PrintTo(const GoodCase& c, std::ostream* out) {
    *out << c.name;
}

class XmlParseTest : public testing::TestWithParam<GoodCase> {};

TEST_P(XmlParseTest, BuildsTheTree) {
    const ParseResult result = ParseText(GetParam().input);
    EXPECT_TRUE(result.ok) << result.printed;
    EXPECT_EQ(result.tree, GetParam().tree);
    EXPECT_EQ(result.printed, "");
}

// Blanks at the end of an input matter: "<a><b>" reads as a, while "<a><b> " reads as a[b], so do
// not tidy them away. Text cut off by the end loses its last character, as "<a>text" gives "tex",
// but a quoted value cut off the same way is kept whole. A further top-level element renames the
// root and adds to its lists: an a with x and c followed by a b with y gives b(x="1" y="2")[c].
INSTANTIATE_TEST_SUITE_P(
    Documents, XmlParseTest,
    testing::Values(
        GoodCase{"BomDeclarationAndItems",
                 "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n\t<item id=\"a\" value=\"1\"/>\n"
                 "\t<item id=\"b\" value=\"2\"/>\n</config>",
                 "config[item(id=\"a\" value=\"1\") item(id=\"b\" value=\"2\")]"},
        GoodCase{"EmptyStream", "", ""}, GoodCase{"OnlyWhiteSpace", " \r\n\t ", ""},
        GoodCase{"TrailingNewline", "<a x=\"1\"/>\n", "a(x=\"1\")"},
        GoodCase{"TextThenChild", "<a>hello<b/></a>", "a\"hello\"[b]"},
        GoodCase{"CommentWithBlanks", "<!-- note: <b> --><a/>", "a"},
        GoodCase{"CommentWithoutBlanks", "<!--text--><a><!--x--></a>", "a"},
        GoodCase{"ProcessingInstruction", "<?xml version='1.0'?><?style href=\"s\"?><a/>", "a"},
        // Line ends are white space between tokens, whichever the file uses.
        GoodCase{"CrlfAfterElementName", "<r>\r\n<item\r\n id=\"1\"\r\n/>\r\n<b\r\n>t</b\r\n>\r\n</r>\r\n",
                 "r[item(id=\"1\") b\"t\"]"},
        GoodCase{"LineBreakAfterName", "<a\n></a>\n", "a"},
        GoodCase{"LineBreakAroundEquals", "<a x\r\n=\r\n\"1\"/> ", "a(x=\"1\")"},
        GoodCase{"SingleQuotedValues", "<a t='1' u=\"2\" q='say \"hi\"' d=\"it's\"/> ",
                 "a(t=\"1\" u=\"2\" q=\"say \"hi\"\" d=\"it's\")"},
        GoodCase{"EndsInASingleQuotedValue", "<a x='1", "a(x=\"1\")"},
        GoodCase{"EntitiesStayAsWritten", "<a t=\"&amp;\">x &lt; y</a>", "a(t=\"&amp;\")\"x &lt; y\""},
        GoodCase{"QuotedValueKeepsMarkup", "<a v=\"<b/>=x\"/>", "a(v=\"<b/>=x\")"},
        GoodCase{"TrimKeepsUtf8Letters", "<a>  \xC3\x96l\xC3\x96 \n</a>\n", "a\"\xC3\x96l\xC3\x96\""},
        GoodCase{"SecondTopElementContinuesTheFirst", "<a x=\"1\"><c/></a><b y=\"2\"/>", "b(x=\"1\" y=\"2\")[c]"},
        GoodCase{"DuplicateAttributesKept", "<a k=\"1\" k=\"2\"></a>", "a(k=\"1\" k=\"2\")"},
        GoodCase{"NestedElements", "<r><a><b>t</b></a><c/></r>", "r[a[b\"t\"] c]"},
        // Input that simply ends gives what was read so far; the token the input ends with is not used.
        GoodCase{"UnclosedRoot", "<a><b> ", "a[b]"}, GoodCase{"EndsWithAName", "<a><b>", "a"},
        GoodCase{"EndsInAMismatchedCloseTag", "<a><b></a>", "a[b]"}, GoodCase{"EndsInAValue", "<a x=\"1", "a(x=\"1\")"},
        GoodCase{"UnterminatedQuote", "<a x=\"1/>\n<b/>\n", "a(x=\"1/>\n<b/>\n\")"},
        GoodCase{"EndsAfterAValue", "<a x=\"1\"", "a(x=\"1\")"}, GoodCase{"EndsAfterTheSlash", "<a/  ", "a"},
        GoodCase{"EndsInAComment", "<a><!-- never closed", "a"},
        GoodCase{"EndsInTheDeclaration", "<?xml version=\"1.0\"", ""}, GoodCase{"EndsInACloseTag", "<a></a", "a"},
        GoodCase{"EndsInText", "<a>text", "a\"tex\""}, GoodCase{"BomAlone", "\xEF\xBB\xBF", ""},
        GoodCase{"EndsWithAnAttributeName", "<a><b x", "a[b]"}, GoodCase{"EndsWithEquals", "<a><b x=", "a[b]"},
        GoodCase{"EndsAfterEquals", "<a><b x =", "a[b(x=\"\")]"},
        GoodCase{"EndsWhereTheValueBegins", "<a><b x= ", "a[b(x=\"\")]"},
        // Any token but "/" and ">" names an attribute, a delimiter too, even right after the element's name.
        GoodCase{"DelimiterNamesAnAttribute", "<r><a\"=\"v\"/><b == 'w'/></r>", "r[a(\"=\"v\") b(==\"w\")]"},
        GoodCase{"DeclarationOnly", "<?xml version=\"1.0\"?>\n", ""},
        GoodCase{"CommentOnly", "<!-- only a note -->", ""}, GoodCase{"LoneOpen", "<", ""}),
    [](const testing::TestParamInfo<GoodCase>& info) { return std::string(info.param.name); });

// An input the reader must refuse. The message is searched for inside the printed text, so a case
// can pin the line number, the wording or both.
struct BadCase {
    const char* name;
    std::string input;
    std::string message; // part of the printed message
};

void PrintTo(const BadCase& c, std::ostream* out) {
    *out << c.name;
}

class XmlBadInputTest : public testing::TestWithParam<BadCase> {};

TEST_P(XmlBadInputTest, ParseFailsWithAnEmptyRoot) {
    const ParseResult result = ParseText(GetParam().input);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.tree, "old"); // emptied, the old name kept
    EXPECT_NE(result.printed.find(GetParam().message), std::string::npos) << result.printed;
}

INSTANTIATE_TEST_SUITE_P(
    Documents, XmlBadInputTest,
    testing::Values(BadCase{"MismatchedClose", "<a><b></a></b>", "expected b but found a"},
                    BadCase{"MismatchNamesTheLine", "<a>\r\n<b>\r\n</c> ", "line 3: Xml::Close tag mismatch"},
                    BadCase{"UnquotedValue", "<a t=1 u=\"2\"/>", "line 1: Xml::Quoted value expected for t"},
                    BadCase{"ValueWithoutQuoteAtAll", "<a>\n<b t=/>\n</a>", "line 2: Xml::Quoted value expected"},
                    BadCase{"JunkInCloseTag", "<a></a b> ", "Close tag a: '>' expected but found b"},
                    BadCase{"DashesInsideComment", "<!-- a -- b --><a/>", "'--' inside a comment"},
                    BadCase{"DocumentType", "<!DOCTYPE a><a/>", "Unsupported markup <!DOCTYPE"},
                    BadCase{"MixedContent", "<a><b/>text</a>", "Open tag waiting, but found :text"},
                    BadCase{"MissingEquals", "<a x \"1\"/>", "line 1: Xml::Expected '=' but found \""},
                    BadCase{"MissedCloseBranch", "<a / x>", "Missed close branch in node a"},
                    BadCase{"CloseWithoutOpen", "</a> ", "without an open element"},
                    BadCase{"DelimiterAsElementName", "<b><>>a</></b>", "Element name expected but found >"},
                    BadCase{"EqualsAsElementName", "<=a/> ", "Element name expected but found ="}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(XmlReader, NoiseEndsWithoutHangOrCrash) {
    // A fixed seed gives the same bytes on each run, so the round number in a failure message is
    // enough to find the input again.
    uint32_t seed = 12345;
    // The multiplication wraps at 32 bits, which unsigned arithmetic allows. The upper half is
    // returned because the low bits of such a generator repeat after short cycles; results lie
    // between 0 and 65535.
    auto next = [&seed]() { return (seed = seed * 1664525u + 1013904223u) >> 16; };
    const std::string alphabet = "<>/=\"?!- \n\tab";
    for (int round = 0; round < 400; ++round) {
        // Lengths run from 1 to 300, so the empty input is left to the tables.
        std::string bytes(1 + next() % 300, '\0');
        const bool markup = round % 2 == 1; // odd rounds draw from the markup alphabet
        for (char& c : bytes)
            c = markup ? alphabet[next() % alphabet.size()] : static_cast<char>(next() & 0xFF);
        // Each round also compares the copying and the in-place parse, since ParseText expects
        // them to agree on result, output and tree.
        const ParseResult result = ParseText(bytes);
        // A failure always says why; noise that ends before its first error gives what it read.
        EXPECT_EQ(result.ok, result.printed.empty()) << round;
    }
}

// Nesting up to the limit reads; one level more fails on the line of the element too deep, however
// deep the rest of the file goes.
TEST(XmlReader, NestingPastTheLimitFails) {
    // Each opening tag has its own line, so an element's line number equals its level counted from
    // 1, and nested(2) is "<a>\n<a>\n</a></a> ". The final blank keeps the last closing tag from
    // being the token the input ends with.
    auto nested = [](int levels) {
        std::string text;
        for (int i = 0; i < levels; ++i)
            text += "<a>\n";
        for (int i = 0; i < levels; ++i)
            text += "</a>";
        return text + " ";
    };
    const ParseResult limit = ParseText(nested(XML_MAX_DEPTH + 1)); // the top element and 256 levels below
    EXPECT_TRUE(limit.ok) << limit.printed;
    const ParseResult deeper = ParseText(nested(XML_MAX_DEPTH + 2));
    EXPECT_FALSE(deeper.ok);
    EXPECT_EQ(deeper.tree, "old");
    EXPECT_EQ(deeper.printed, "line 258: Xml::Element a is nested deeper than 256 levels\n");
    // This depth would exhaust the stack if the reader went on recursing past the limit instead of
    // stopping there.
    EXPECT_FALSE(ParseText(nested(200000)).ok);
}

// Every further top-level element appends to the root's lists in order; a long run of them is read in
// linear time (the lists are not walked again for each one).
TEST(XmlReader, ManyTopLevelElementsContinueTheRoot) {
    // The last element gives the root its name, while attributes and children gather in the order
    // they were read.
    EXPECT_EQ(ParseText("<a x=\"1\"><c/></a><b y=\"2\"/><d z=\"3\"><e/><f/></d><g/>").tree,
              "g(x=\"1\" y=\"2\" z=\"3\")[c e f]");
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "<a k=\"" + std::to_string(i) + "\"><b/></a>";
    cMemoryStream stream;
    FillStream(stream, text);
    cXmlDocument document;
    ASSERT_TRUE(document.Load(stream));
    int attributes = 0, children = 0;
    // The counter serves as the expected value too, so a missing, doubled or misplaced attribute
    // fails at its own position. The children carry no number and are only counted.
    for (const cXmlNode* a = document.GetRoot().m_first_attribute; a; a = a->m_next)
        EXPECT_EQ(a->m_value, std::to_string(attributes++));
    for (const cXmlNode* c = document.GetRoot().m_first_child; c; c = c->m_next)
        ++children;
    EXPECT_EQ(attributes, 20000);
    EXPECT_EQ(children, 20000);
}

TEST(XmlReader, TokensFollowTheDelimiterRules) {
    cMemoryStream stream;
    FillStream(stream, "  name\r\nx=\"v a\"/> ");
    Xml reader(stream);
    std::vector<std::string> tokens;
    bool more = true;
    // The token is stored before the result is tested, because the call that reports the end still
    // delivers one. A plain while over ReadToken would lose the final ">".
    while (more) {
        more = reader.ReadToken(); // false with the token read when the stream ends after it
        tokens.push_back(reader.GetToken());
    }
    // ReadToken knows nothing of quoting: each quote is a token of its own and the blank splits "v
    // a" in two. Reading a quoted value as one piece is left to ReadQuoted.
    EXPECT_EQ(tokens, (std::vector<std::string>{"name", "x", "=", "\"", "v", "a", "\"", "/", ">"}));
    // The length is given because the literal is taken as exactly 6 bytes. Trim drops the control
    // byte 0x01 as well as the blanks, but must keep 0xC3 and 0x96, which are negative where char
    // is signed.
    EXPECT_EQ(Xml::Trim(std::string("\x01 \xC3\x96 \x20", 6)), "\xC3\x96");
}

// A taken stream that is empty has no block, and one a parse has read is gone: either reads as an empty
// copy does, through the tokens and through a parse.
TEST(XmlReader, ATakenEmptyOrReadStreamReadsAsAnEmptyCopy) {
    struct Reading {
        bool more;
        std::string token, quoted, text;
        bool parsed;
        std::string root;
    };
    // Calls the reader's entry points one after another on the same object, so the later ones also
    // show what they do once the end has been reported.
    const auto read = [](Xml& reader) {
        Reading r;
        r.more = reader.ReadToken();
        r.token = reader.GetToken();
        r.quoted = reader.ReadQuoted();
        r.text = reader.ReadText();
        reader.SkipWhitespace();
        cXmlNode root;
        r.parsed = reader.Parse(root);
        r.root = Dump(root);
        return r;
    };
    cMemoryStream copied_stream;
    Xml copied(copied_stream);
    // This reading of a plain empty stream is the yardstick; the two taken readers below are
    // compared with it field by field.
    const Reading empty = read(copied);
    EXPECT_FALSE(empty.more);
    EXPECT_TRUE(empty.parsed);
    EXPECT_EQ(empty.root, "");

    cMemoryStream empty_stream;
    Xml taken_empty(empty_stream, Xml::TAKE_INPUT);
    cMemoryStream read_stream;
    FillStream(read_stream, "<a/>");
    Xml taken_read(read_stream, Xml::TAKE_INPUT);
    cXmlNode first;
    // The first parse uses up the taken block, so the reading in the loop below starts from a
    // reader that has nothing left.
    ASSERT_TRUE(taken_read.Parse(first));
    EXPECT_EQ(Dump(first), "a");
    for (Xml* reader : {&taken_empty, &taken_read}) {
        const Reading r = read(*reader);
        EXPECT_EQ(r.more, empty.more);
        EXPECT_EQ(r.token, empty.token);
        EXPECT_EQ(r.quoted, empty.quoted);
        EXPECT_EQ(r.text, empty.text);
        EXPECT_EQ(r.parsed, empty.parsed);
        EXPECT_EQ(r.root, empty.root);
    }
}

namespace {

// Runs work on a thread with a small stack, where a walk that recursed once per level would overflow.
void RunOnSmallStack(void (*work)()) {
    // The work arrives as a plain function pointer, so a lambda passed here cannot capture
    // anything and has to leave its results in globals.
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // 128 KiB for 200000 levels is less than one byte per level, so even the smallest stack frame
    // per level would not fit.
    pthread_attr_setstacksize(&attributes, 128 * 1024);
    pthread_t thread;
    // ASSERT_EQ leaves the function when no thread was created, so pthread_join is not reached
    // with an unset handle. The function pointer travels through the void* argument and is cast
    // back before the call.
    ASSERT_EQ(pthread_create(
                  &thread, &attributes,
                  [](void* argument) -> void* {
                      reinterpret_cast<void (*)()>(argument)();
                      return nullptr;
                  },
                  reinterpret_cast<void*>(work)),
              0);
    // The join makes the globals written by the work visible to the caller, which reads them
    // without a lock.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

constexpr int DEEP_LEVELS = 200000;
// Both flags start at the value the test rejects, so work that did not run at all fails the test
// instead of passing it.
bool g_deep_saved = true;
bool g_deep_node_written = true;
std::string g_deep_printed;
std::string g_deep_output;

} // namespace

// A tree as deep as the reader reads is written in the usual layout.
TEST(XmlWriter, TreeAtTheDepthLimitIsWritten) {
    constexpr int LEVELS = XML_MAX_DEPTH; // below the root
    cXmlDocument document("r");
    cXmlNode* node = &document.GetRoot();
    // AddChildAtPath returns the node it made, so each round goes one level deeper and node ends
    // as the innermost one.
    for (int i = 0; i < LEVELS; ++i)
        node = node->AddChildAtPath("n");
    node->m_value = "leaf";
    const std::string output = SaveText(document);
    // Every level opens on its own line, indented one TAB deeper, and closes the same way.
    const size_t tabs = size_t(LEVELS) * LEVELS;
    // Level k is indented by k tabs when it opens and again when it closes, except the innermost,
    // which stays on one line. For two levels that is 1 + 2 + 1 = 4 tabs, in general the square of
    // the depth. The tags are <r> and </r>, one <n> and </n> per level, and the 4 letters of
    // "leaf". Each level adds two line breaks.
    const size_t tags = 3 + 4 + size_t(LEVELS) * (3 + 4) + 4;
    EXPECT_EQ(output.size(), DECLARATION.size() + tabs + tags + 2 * size_t(LEVELS));
    EXPECT_NE(output.find("\n" + std::string(LEVELS, '\t') + "<n>leaf</n>\n"), std::string::npos);
    EXPECT_EQ(output.substr(output.size() - 10), "\t</n>\n</r>");
    cXmlDocument loaded("x");
    cMemoryStream stream;
    FillStream(stream, output);
    // Writer and reader have to share one limit: whatever Save accepts must be readable again,
    // right up to the deepest level.
    EXPECT_TRUE(loaded.Parse(stream));
}

// A tree deeper than the reader reads is refused before anything is written, and the walk that finds it
// does not recurse; such a tree is also freed without recursion.
TEST(XmlWriter, TooDeepTreeIsRefusedUntouched) {
    RunOnSmallStack([] {
        cXmlDocument document("r");
        cXmlNode* node = &document.GetRoot();
        for (int i = 0; i < DEEP_LEVELS; ++i)
            node = node->AddChildAtPath("n");
        cMemoryStream out;
        // Old contents show whether the stream was touched: a Save that truncated first and
        // noticed the depth later would lose them.
        FillStream(out, "old file");
        testing::internal::CaptureStdout();
        g_deep_saved = document.Save(out);
        g_deep_printed = testing::internal::GetCapturedStdout();
        g_deep_output = StreamText(out);
        cMemoryStream piece;
        // The child still has 199999 levels below it, so WriteNode must refuse it too. The flag
        // turns true if the call succeeds or if any byte was written. The document is then freed
        // on this same small stack, where a recursive release would crash the test run.
        g_deep_node_written =
            cXmlDocument::WriteNode(*document.GetRoot().m_first_child, "", piece) || piece.GetSize() != 0;
    });
    EXPECT_FALSE(g_deep_saved);
    EXPECT_EQ(g_deep_output, "old file");
    // Checked after the join, together with the other results, because the capture had to end on
    // the worker before its output could be stored.
    EXPECT_NE(g_deep_printed.find("nested deeper than 256 levels"), std::string::npos) << g_deep_printed;
    EXPECT_FALSE(g_deep_node_written);
}

TEST(XmlWriter, ValuesWithQuotesReadBack) {
    cXmlDocument document("e");
    document.GetRoot().AddAttribute("a")->m_value = "say \"hi\"";
    document.GetRoot().AddAttribute("b")->m_value = "it's";
    const std::string text = SaveText(document);
    // A value with double quotes is put between single ones. An entity would not do, because the
    // reader keeps entities as written and the value would come back changed.
    EXPECT_EQ(text, DECLARATION + "<e a='say \"hi\"' b=\"it's\"/>");
    const ParseResult again = ParseText(text);
    EXPECT_EQ(again.tree, "e(a=\"say \"hi\"\" b=\"it's\")");
}

TEST(XmlWriter, EmptyElementWithAttributesIsOneLine) {
    cXmlDocument document("e");
    document.GetRoot().AddAttribute("a")->m_value = "1";
    document.GetRoot().AddAttribute("b")->m_value = "x y";
    EXPECT_EQ(SaveText(document), DECLARATION + "<e a=\"1\" b=\"x y\"/>");
}

TEST(XmlWriter, TextAndChildrenAreIndentedWithTabs) {
    cXmlDocument document("r");
    document.GetRoot().m_value = "hello";
    cXmlNode* child = document.GetRoot().AddChildAtPath("c");
    child->AddChildAtPath("d")->m_value = "v";
    document.GetRoot().AddChildAtPath("e");
    // Text follows its opening tag directly, an element with only text stays on one line, and one
    // with neither text nor children closes itself. The closing tag gets its own line only where
    // there are children.
    EXPECT_EQ(SaveText(document), DECLARATION + "<r>hello\n\t<c>\n\t\t<d>v</d>\n\t</c>\n\t<e/>\n</r>");
}

TEST(XmlWriter, SaveTruncatesAndReadsBack) {
    cXmlDocument document("config");
    for (const char* id : {"music", "sound"}) {
        // The path starts below the root, so this makes a second "config" inside the root of that
        // name. The second round finds it again and adds only another item.
        cXmlNode* item = document.GetRoot().AddChildAtPath("config\\item");
        item->AddAttribute("id")->m_value = id;
        item->AddAttribute("value")->m_value = "0.5";
    }
    cMemoryStream stream;
    // The old contents are longer than the new text and the position is at their end, so Save has
    // to go back to the start and also cut off what remains.
    FillStream(stream, std::string(2000, 'z'));
    stream.Seek(0, SEEK_ORIGIN_END);
    ASSERT_TRUE(document.Save(stream));
    EXPECT_EQ(StreamText(stream).substr(0, DECLARATION.size()), DECLARATION);
    cXmlDocument loaded(stream);
    EXPECT_EQ(Dump(loaded.GetRoot()),
              "config[config[item(id=\"music\" value=\"0.5\") item(id=\"sound\" value=\"0.5\")]]");
}

namespace {

// A stream that accepts only the first bytes written, like a full disk.
class FullStream : public cMemoryStream {
public:
    // Accepts what still fits, passes that part on and returns the smaller count. Once the room is
    // used up, further writes give 0.
    uint32_t Write(const void* buffer, uint32_t count) override {
        const uint32_t n = std::min(count, m_room);
        m_room -= n;
        return cMemoryStream::Write(buffer, n);
    }
    // The declaration takes 39 of the 50 bytes, so the output breaks off at the first item, long
    // before the document is complete.
    uint32_t m_room = 50;
};

} // namespace

TEST(XmlWriter, ShortWriteIsReported) {
    cXmlDocument document("config");
    for (int i = 0; i < 10; ++i)
        document.GetRoot().AddChildAtPath("item")->AddAttribute("id")->m_value = "value";
    FullStream stream;
    EXPECT_FALSE(document.Save(stream));
}

TEST(XmlNode, FindChildFollowsTheFirstMatchOnly) {
    cMemoryStream stream;
    FillStream(stream, "<r><a><b id=\"1\"/><b id=\"2\"/></a><a><c/></a></r>");
    cXmlDocument document(stream);
    const cXmlNode& root = document.GetRoot();
    // Two children match the last part of the path, and the first in document order is returned.
    EXPECT_EQ(GetXmlAttribute(root.FindChild("a\\b"), "id", ""), "1");
    EXPECT_EQ(root.FindChild("a\\c"), nullptr); // the second a is not tried
    // An empty path names no child to look for and gives the first one.
    EXPECT_EQ(root.FindChild(""), root.m_first_child);
    EXPECT_EQ(root.FindChild("missing"), nullptr);
}

TEST(XmlNode, AddChildAtPathReusesAllButTheLastPart) {
    cXmlNode root("root");
    cXmlNode* first = root.AddChildAtPath("config\\item");
    // The inner "config" is found and reused, while the last part of the path makes a new node
    // even where one of that name exists.
    cXmlNode* second = root.AddChildAtPath("config\\item");
    EXPECT_NE(first, second);
    EXPECT_EQ(Dump(root), "root[config[item item]]");
    // With a single part that part is also the last, so a second "config" appears beside the
    // first.
    root.AddChildAtPath("config");
    EXPECT_EQ(Dump(root), "root[config[item item] config]");
}

TEST(XmlNode, DeleteAttachAndSwapKeepTheLinksRight) {
    cXmlNode a("a");
    cXmlNode b("b");
    cXmlNode* x = a.AddChildAtPath("x");
    cXmlNode* y = a.AddChildAtPath("y");
    cXmlNode* z = a.AddChildAtPath("z");
    a.AddAttribute("k")->m_value = "v";

    // Attaching first takes y out of its old list, so x and z have to be joined to each other and
    // y must get its new parent.
    y->AttachTo(&b);
    EXPECT_EQ(Dump(a), "a(k=\"v\")[x z]");
    EXPECT_EQ(x->m_next, z);
    EXPECT_EQ(z->GetPrevious(), x);
    EXPECT_EQ(y->m_parent, &b);

    // The wrong parent must leave x alone; it is still linked under a and is deleted through a
    // just below. After that x may not be used again.
    b.DeleteChild(x); // not a child of b
    EXPECT_EQ(Dump(a), "a(k=\"v\")[x z]");
    a.DeleteChild(x);
    EXPECT_EQ(Dump(a), "a(k=\"v\")[z]");
    EXPECT_EQ(z->GetPrevious(), nullptr);

    // The two node objects stay where they are and exchange name, attributes and children. Each
    // child and attribute therefore needs its parent pointer set anew, or it would point to the
    // node it came from.
    a.Swap(b);
    EXPECT_EQ(Dump(a), "b[y]");
    EXPECT_EQ(Dump(b), "a(k=\"v\")[z]");
    EXPECT_EQ(y->m_parent, &a);
    EXPECT_EQ(z->m_parent, &b);
    EXPECT_EQ(b.m_first_attribute->m_parent, &b);

    cXmlNode* head = nullptr;
    cXmlNode loose("loose");
    // A node that is not in the list gives false, here with an empty list.
    EXPECT_FALSE(UnlinkXmlNode(&loose, head));
}

// A parsed tree's names and values live in the document's block: changed, moved or outliving the
// document, they stay what they were set to (a sanitizer build also sees nothing leak or read freed memory).
TEST(XmlNode, ParsedNodesStayValidWhenChangedMovedOrOutliveTheirDocument) {
    // Declared outside the block so that it outlives the document whose node it takes over.
    cXmlNode elsewhere("elsewhere");
    {
        cMemoryStream stream;
        FillStream(stream, "<r a=\"1\"><x k=\"v\">text</x><y n=\"2\"/><z\n/></r>");
        cXmlDocument document;
        ASSERT_TRUE(document.Parse(stream));
        cXmlNode& root = document.GetRoot();
        cXmlNode* x = root.FindChild("x");
        ASSERT_NE(x, nullptr);
        // These comparisons read up to the terminating zero. In the source a blank follows the
        // name x, a tag follows its text and a line break follows z, so each string must be ended
        // exactly there.
        EXPECT_STREQ(x->m_name.c_str(), "x");
        EXPECT_STREQ(x->m_value.c_str(), "text");
        EXPECT_STREQ(x->FindAttribute("k")->m_value.c_str(), "v");
        EXPECT_STREQ(root.FindChild("z")->m_name.c_str(), "z");

        // The new value is much longer than the single letter it replaces, so it cannot be written
        // over the old one and needs storage of its own.
        x->FindAttribute("k")->m_value = std::string(40, 'w');
        x->AddChildAtPath("added")->m_value = "heap";
        root.FindChild("y")->AttachTo(&elsewhere);
        EXPECT_EQ(Dump(root), "r(a=\"1\")[x(k=\"" + std::string(40, 'w') + "\")\"text\"[added\"heap\"] z]");
    }
    // The document and its root are gone here, so y and its attribute must have kept the memory of
    // their name and value alive.
    EXPECT_EQ(Dump(elsewhere), "elsewhere[y(n=\"2\")]");

    // A tree read again into the same document replaces the first, and a swapped-out root keeps its tree.
    cXmlDocument document;
    // The second round parses into a document that still holds the first tree, which has to be
    // released without harming the new one.
    for (const char* text : {"<a><b c=\"d\"/></a>", "<e><f/></e>"}) {
        cMemoryStream stream;
        FillStream(stream, text);
        ASSERT_TRUE(document.Parse(stream));
    }
    cXmlNode holder("holder");
    // After the swap the parsed tree hangs under a node that the document does not own, while the
    // document's root has become the empty holder.
    document.GetRoot().Swap(holder);
    EXPECT_EQ(Dump(holder), "e[f]");
    EXPECT_EQ(Dump(document.GetRoot()), "holder");
}

// A large tree spans many pages and blocks of its arena: each node deleted on its own, or moved out and
// outliving the document, still finds its arena; siblings find the one before them.
TEST(XmlNode, ParsedNodesOfManyPagesDeleteOneByOne) {
    std::string text = "<r>";
    for (int i = 0; i < 3000; ++i)
        text += "<i n=\"" + std::to_string(i) + "\" m=\"x\"/>";
    cXmlNode elsewhere("elsewhere");
    {
        cMemoryStream stream;
        FillStream(stream, text + "</r>");
        cXmlDocument document;
        ASSERT_TRUE(document.Parse(stream));
        cXmlNode& root = document.GetRoot();
        cXmlNode* first = root.GetFirstChild();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->GetPrevious(), nullptr);
        EXPECT_EQ(first->GetNext()->GetPrevious(), first);
        const cXmlNode* m = first->FindAttribute("m");
        EXPECT_EQ(m->GetPrevious(), first->GetFirstAttribute());
        EXPECT_EQ(first->GetFirstAttribute()->GetPrevious(), nullptr);

        int kept = 0;
        for (cXmlNode* child = root.GetFirstChild(); child;) {
            // Read before the child is moved or deleted, because both take it out of this list and
            // the loop could not go on from it.
            cXmlNode* next = child->GetNext();
            const int n = std::stoi(child->FindAttribute("n")->m_value.str());
            // The numbers 999, 1999 and 2999 are odd, so this test has to come before the next one
            // or they would be deleted. That leaves 1497 to delete and 1500 even ones to keep.
            if (n % 1000 == 999)
                child->AttachTo(&elsewhere);
            else if (n % 2)
                root.DeleteChild(child);
            else
                ++kept;
            child = next;
        }
        EXPECT_EQ(kept, 1500);
        // Number 1 was deleted from between them, so number 0 is now followed directly by number
        // 2.
        EXPECT_EQ(root.FindChild("i")->GetNext()->FindAttribute("n")->m_value, "2");
    }
    // The moved nodes are read after the document has gone, and they stand in the order in which
    // they were attached.
    EXPECT_EQ(Dump(elsewhere), "elsewhere[i(n=\"999\" m=\"x\") i(n=\"1999\" m=\"x\") i(n=\"2999\" m=\"x\")]");
}

TEST(XmlAttributes, GettersFallBackToTheDefault) {
    cXmlNode node("n");
    node.AddAttribute("s")->m_value = "text";
    node.AddAttribute("f")->m_value = "2.5";
    node.AddAttribute("bad")->m_value = "abc";
    node.AddAttribute("v")->m_value = "1.5 -2";
    node.AddAttribute("half")->m_value = "3";
    node.AddAttribute("w")->m_value = "\xC3\x96\\n!";

    EXPECT_EQ(GetXmlAttribute(&node, "s", "d"), "text");
    EXPECT_EQ(GetXmlAttribute(&node, "missing", "d"), "d");
    EXPECT_EQ(GetXmlAttribute(nullptr, "s", "d"), "d");
    EXPECT_FLOAT_EQ(GetXmlAttributeFloat(&node, "f", 9), 2.5f);
    // The default stands in for a missing node or attribute. One that is present but holds no
    // number gives 0 instead.
    EXPECT_FLOAT_EQ(GetXmlAttributeFloat(&node, "bad", 9), 0.0f);
    EXPECT_FLOAT_EQ(GetXmlAttributeFloat(nullptr, "f", 9), 9.0f);
    EXPECT_EQ(GetXmlAttributeVec2(&node, "v", {7, 8}), cVector2(1.5f, -2.0f));
    // Each component falls back on its own: "3" sets the first and leaves the second at its
    // default of 8.
    EXPECT_EQ(GetXmlAttributeVec2(&node, "half", {7, 8}), cVector2(3.0f, 8.0f));
    EXPECT_EQ(GetXmlAttributeVec2(&node, "missing", {7, 8}), cVector2(7.0f, 8.0f));
    // The value is converted from UTF-8 to UTF-16, and the two characters backslash and n become
    // one line break.
    EXPECT_EQ(GetXmlAttributeW(&node, "w", u"d"), u"\u00D6\n!");
    EXPECT_EQ(GetXmlAttributeW(nullptr, "w", u"d"), u"d");
}

namespace {

// The handlers are plain functions and record their calls here, so the list has to be cleared
// before each dispatch.
std::vector<std::string> g_handled;

void HandleItem(cXmlNode* node) {
    g_handled.push_back("item:" + GetXmlAttribute(node, "id", ""));
}
void HandleOther(cXmlNode* node) {
    g_handled.push_back("other:" + node->m_name);
}

} // namespace

TEST(XmlDispatch, HandlersReceiveTheElementsInOrder) {
    cMemoryStream stream;
    FillStream(stream, "<r><item id=\"1\"/><skip/><other/><item id=\"2\"/></r>");
    cXmlDocument document(stream);
    cXmlHandlerMap handlers;
    RegisterXmlHandler(handlers, "item", cDelegatePtr(new cFunctionDelegate(HandleOther)));
    // If the first registration stayed in force, the items would be recorded as "other:item".
    RegisterXmlHandler(handlers, "item", cDelegatePtr(new cFunctionDelegate(HandleItem))); // replaces
    RegisterXmlHandler(handlers, "other", cDelegatePtr(new cFunctionDelegate(HandleOther)));
    // An empty delegate under a name is accepted, and the matching element is passed over without
    // a call.
    RegisterXmlHandler(handlers, "skip", cDelegatePtr());
    g_handled.clear();
    DispatchXmlDocument(handlers, document);
    EXPECT_EQ(g_handled, (std::vector<std::string>{"item:1", "other:other", "item:2"}));
    g_handled.clear();
    // Dispatch starts at the given node itself and goes on to the siblings after it, so the first
    // item, which lies before it, is not handled.
    DispatchXmlSiblings(handlers, document.GetRoot().FindChild("other"));
    EXPECT_EQ(g_handled, (std::vector<std::string>{"other:other", "item:2"}));
}
