/*
 * Follows a form from its XML description to a tree of element descriptors, and from there to
 * windows, log entries and compiled bytes. AddGroup parses the list into the form's m_root;
 * BuildWindow turns that tree into windows, while WriteFormDescriptor and ReadFormDescriptor carry
 * it through a stream. Windows of the test type "probe" record each property they receive in one
 * shared log, which makes the order of building visible. In compiled data the scene part comes
 * first and the element tree after it, so the two readers must run in that order.
 */
#include "gui/include/guiformresource.h"

#include "engine/core/xml/xml.h"
#include "gui/include/guifont.h"
#include "gui/include/guifonttable.h"
#include "gui/include/guisystem.h"
#include "gui/sources/resources/scene_fixture.h"

#include <gtest/gtest.h>

namespace {

const char* const FORM_LIST = R"(<list>
  <resource name="gui\test" type="form">
    <models><model name="lamp"/></models>
    <form>
      <probe omega="3" gamma="2" name="first" beta="1" model="lamp" link="renamed">
        <probe name="inner" beta="in"/>
      </probe>
      <nosuchtype name="lost"><probe name="under_lost" beta="x"/></nosuchtype>
      <probe name="second" helper="h" toddler_model="t" inc_model="i" dec_model="d" shader="lamp" name="renamed"/>
    </form>
    <form>
      <probe beta="unnamed" beta="twice"/>
    </form>
  </resource>
</list>)";

// Gives a tree as its compiled bytes, so that two trees can be compared whole, and one can be kept
// as plain text after its form is gone.
std::string Bytes(const FormElementDescriptor& root) {
    cMemoryStream out;
    WriteFormDescriptor(root, out);
    return std::string(out.GetData(), out.GetData() + out.GetSize());
}

} // namespace

class GUIFormResourceTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        GUIElementFactory::Instance()->Register("probe", &ProbeWindow::Create);
        // The log is a static shared by all tests in the process, so entries of an earlier test
        // have to be dropped here.
        ProbeLog().clear();
        WriteFile("data/gui/test.resource", FORM_LIST);
        WriteSquare("data/gui/test/lamp.mlf");
    }
    // Looks the form up in the registry without fetching it through the manager, which is why the
    // callers release nothing. The group must have been added before, since at() throws for a name
    // that is not registered.
    cGUIFormResource* Form() { return static_cast<cGUIFormResource*>(cGUIFormResource::Registry().at("gui\\test")); }
};

TEST_F(GUIFormResourceTest, DescriptionKeepsNamesTypesAndAbsoluteModelReferences) {
    m_manager->AddGroup("data");
    const FormElementDescriptorList& top = Form()->m_root.children;
    ASSERT_EQ(top.size(), 4u); // both "form" elements, in document order
    EXPECT_EQ(top[0].name, "first");
    EXPECT_EQ(top[0].type, "probe");
    // The name moves into its own field and is not kept among the attributes.
    EXPECT_EQ(top[0].attributes.count("name"), 0u);
    EXPECT_EQ(top[0].attributes.at("model"), "gui\\test\\lamp");
    EXPECT_EQ(top[0].attributes.at("link"), "renamed");
    EXPECT_EQ(top[1].type, "nosuchtype");
    EXPECT_EQ(top[2].name, "renamed"); // a later "name" replaces an earlier one
    // References to models get the form's name in front, so "h" becomes "gui\test\h". The shader
    // attribute is not such a reference and stays "lamp".
    const std::map<std::string, std::string> references = {{"dec_model", "gui\\test\\d"},
                                                           {"helper", "gui\\test\\h"},
                                                           {"inc_model", "gui\\test\\i"},
                                                           {"shader", "lamp"},
                                                           {"toddler_model", "gui\\test\\t"}};
    EXPECT_EQ(top[2].attributes, references);
    EXPECT_EQ(top[3].name, "");
    EXPECT_EQ(top[3].attributes.at("beta"), "unnamed"); // the first value stays
    EXPECT_TRUE(Form()->m_root.name.empty() && Form()->m_root.type.empty() && Form()->m_root.attributes.empty());
}

// Each level is created before it is configured, children before their parent, attributes by name.
TEST_F(GUIFormResourceTest, BuildCreatesALevelThenSetsItsPropertiesInNameOrder) {
    m_manager->AddGroup("data");
    GUIWindow holder("holder", user);
    Form()->BuildWindow(&holder);
    // The XML lists omega, gamma and beta in that order, yet they arrive sorted by name. "link"
    // finds "renamed" although that element comes later in the document, because the whole level
    // exists before the first property is set. The element "renamed" has none of the logged
    // properties and so leaves no entry, and "under_lost" is missing because its parent's type is
    // unknown and the subtree is skipped.
    const std::vector<std::string> expected = {
        "inner.beta=in", "first.beta=1",  "first.gamma=2", "first.link=renamed (found)",
        "first.omega=3", ".beta=unnamed",
    };
    EXPECT_EQ(ProbeLog(), expected);
    // Four elements are described at the top level, but the one of unknown type yields no window.
    ASSERT_EQ(holder.m_children.size(), 3u);
    EXPECT_EQ(holder.m_children[1]->m_name, "renamed");
    EXPECT_EQ(holder.FindChild("lost"), nullptr);
    EXPECT_EQ(holder.m_children[0]->GetProperty("model"), "gui\\test\\lamp");
}

// What the form cannot build as written is logged with the form's name: an element of a type no window class
// has, and a model reference to a model the form does not hold.
TEST_F(GUIFormResourceTest, BuildLogsUnknownTypesAndModelsNamingTheForm) {
    m_manager->AddGroup("data");
    GUIWindow holder("holder", user);
    testing::internal::CaptureStderr();
    Form()->BuildWindow(&holder);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("form gui\\test: element lost is of the type nosuchtype"), std::string::npos) << log;
    for (const char* model : {"h", "t", "i", "d"})
        EXPECT_NE(log.find("form gui\\test: element renamed names the model gui\\test\\" + std::string(model) +
                           ", which the form does not hold"),
                  std::string::npos)
            << model << ": " << log;
    // The comma matters: in these messages it follows the model's name, so this finds a complaint
    // about the lamp and not just a mention of it.
    EXPECT_EQ(log.find("gui\\test\\lamp,"), std::string::npos) << log;
    EXPECT_TRUE(Form()->HasModel("gui\\test\\lamp"));
    EXPECT_FALSE(Form()->HasModel("gui\\other\\lamp"));

    // A font the font table lacks; a text only once the language has a text table.
    gui->m_font_table->SetFont(0, new GUIFont(nullptr));
    const FormElementDescriptor& first = Form()->m_root.children[0];
    testing::internal::CaptureStderr();
    cGUIFormResource::ReportMissingName(*Form(), first, "font_id", "0");
    cGUIFormResource::ReportMissingName(*Form(), first, "font_id", "19");
    cGUIFormResource::ReportMissingName(*Form(), first, "text_id", "NO_SUCH_TEXT");
    const std::string names = testing::internal::GetCapturedStderr();
    EXPECT_NE(names.find("form gui\\test: element first names the font 19, which the language's font table does "
                         "not hold"),
              std::string::npos)
        << names;
    EXPECT_EQ(names.find("the font 0,"), std::string::npos) << names;
    EXPECT_EQ(names.find("NO_SUCH_TEXT"), std::string::npos) << names;
}

TEST_F(GUIFormResourceTest, CompiledFormInAPackGivesTheSameTree) {
    m_manager->AddGroup("data");
    // The tree is kept as bytes because ReopenAsPack restarts the services, after which the old
    // form must not be used.
    const std::string before = Bytes(Form()->m_root);
    ReopenAsPack();
    // The restart follows the registration made in SetUp, so the type is registered again before
    // the form is fetched.
    GUIElementFactory::Instance()->Register("probe", &ProbeWindow::Create);
    cGUIFormResource* form = m_manager->GetForm("gui\\test");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Bytes(form->m_root), before);
    ASSERT_EQ(form->m_instances.size(), 1u);
    EXPECT_FALSE(form->m_instances[0]->IsVisible());
    EXPECT_EQ(gui->FindModelInstance("gui\\test\\lamp"), form->m_instances[0]);
    ReleaseResource(form);
}

TEST_F(GUIFormResourceTest, DamagedCompiledFormsAreRefused) {
    m_manager->AddGroup("data");
    cMemoryStream good;
    Form()->WriteData(good);
    const std::string bytes(good.GetData(), good.GetData() + good.GetSize());
    cMemoryStream scene;
    Form()->WriteCompiled(scene);
    // WriteData puts the scene part in front of the element tree, so the size of the scene part
    // alone is the offset at which the tree begins. The damage below is placed from there on.
    const size_t tree = scene.GetSize();

    // The first cut ends three bytes into the tree's leading four-byte count, the second lacks
    // just the final byte.
    std::vector<std::string> damaged = {bytes.substr(0, tree + 3), bytes.substr(0, bytes.size() - 1)};
    std::string huge = bytes;
    for (int i = 0; i < 4; ++i)
        huge[tree + i] = '\xff';
    damaged.push_back(huge);
    // Nesting deeper than the reader follows: every level one child.
    std::string deep = bytes.substr(0, tree);
    // The loop runs from 0 through FORM_MAX_DEPTH + 1 and so writes FORM_MAX_DEPTH + 2 counts of
    // one, each lowest byte first. The explicit length 4 is needed because the literal contains
    // zero bytes; without it one byte would be appended instead of four.
    for (int i = 0; i <= FORM_MAX_DEPTH + 1; ++i)
        deep += std::string("\x01\0\0\0", 4);
    deep += std::string(12 * (FORM_MAX_DEPTH + 2) + 12, '\0');
    damaged.push_back(deep);

    for (const std::string& data : damaged) {
        cMemoryStream in;
        in.Write(data.data(), static_cast<uint32_t>(data.size()));
        in.Seek(0, SEEK_ORIGIN_BEGIN);
        FormElementDescriptor root;
        // The scene part is intact in each variant and must read well. It also moves the stream to
        // the start of the tree, so the refusal that follows is due to the tree alone.
        ASSERT_TRUE(Form()->ReadCompiled(in));
        EXPECT_FALSE(ReadFormDescriptor(root, in)) << data.size();
    }
}

// The fuzzers' seed is a whole form: the seed scene and a window with one child.
TEST_F(GUIFormResourceTest, FuzzSeedIsAWholeForm) {
    const std::string seed = ReadWholeFile(std::string(QV_SOURCE_DIR) + "/fuzz/corpus/form/panel");
    cMemoryStream in;
    in.Write(seed.data(), static_cast<uint32_t>(seed.size()));
    in.Seek(0, SEEK_ORIGIN_BEGIN);
    // The form is made without a source and filled by hand: first the scene part, then the tree
    // from the same stream.
    cGUIFormResource form("seed", cResourceSource());
    ASSERT_TRUE(form.ReadCompiled(in));
    ASSERT_TRUE(ReadFormDescriptor(form.m_root, in));
    ASSERT_EQ(form.m_root.children.size(), 1u);
    EXPECT_EQ(form.m_root.children[0].name, "panel");
    ASSERT_EQ(form.m_root.children[0].children.size(), 1u);
    EXPECT_EQ(form.m_root.children[0].children[0].attributes.at("alpha"), "1");
}

// The XML form takes no nesting that its compiled form could not read back; far deeper files cost little.
TEST_F(GUIFormResourceTest, XmlFormNestedBeyondTheCompiledLimitIsRefused) {
    const auto nested = [](int depth) {
        std::string text = "<list><resource name=\"deep" + std::to_string(depth) + "\" type=\"form\"><form>";
        for (int i = 0; i < depth; ++i)
            text += "<probe name=\"p" + std::to_string(i) + "\">";
        for (int i = 0; i < depth; ++i)
            text += "</probe>";
        return text + "</form></resource></list>";
    };
    // The three depths stand for the deepest accepted form, one level too many for the form, and
    // far too many for the XML reader. Each gets its own folder and resource name, so registry
    // entries and messages of one round cannot be taken for those of another.
    for (const int depth : {FORM_MAX_XML_DEPTH, FORM_MAX_XML_DEPTH + 1, 30000}) {
        const std::string name = "deep" + std::to_string(depth);
        WriteFile(name + "/deep.resource", nested(depth));
        // Both outputs are captured because the XML reader's message goes to stdout and the form's
        // message to stderr.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        m_manager->AddGroup(name);
        const std::string log = testing::internal::GetCapturedStderr();
        const std::string printed = testing::internal::GetCapturedStdout();
        if (depth > XML_MAX_DEPTH) {
            // Past the XML reader's own depth, the resource list is refused before any form is made.
            EXPECT_NE(printed.find("is nested deeper than 256 levels"), std::string::npos) << printed;
            EXPECT_EQ(cGUIFormResource::Registry().count(name), 0u);
            continue;
        }
        const auto* form = static_cast<cGUIFormResource*>(cGUIFormResource::Registry().at(name));
        if (depth == FORM_MAX_XML_DEPTH) {
            EXPECT_EQ(log.find("deeper than"), std::string::npos) << log;
            ASSERT_EQ(form->m_root.children.size(), 1u);
            // The deepest accepted tree is written and read back, which ties the XML limit to the
            // limit of the compiled reader: raising the first alone could break this.
            cMemoryStream compiled;
            WriteFormDescriptor(form->m_root, compiled);
            compiled.Seek(0, SEEK_ORIGIN_BEGIN);
            FormElementDescriptor root;
            EXPECT_TRUE(ReadFormDescriptor(root, compiled));
        } else {
            EXPECT_NE(log.find("The \"" + name + "\" form nests its elements deeper than 63 levels"), std::string::npos)
                << log;
            // The form itself is still registered, but it keeps none of its elements, not even
            // those above the limit.
            EXPECT_TRUE(form->m_root.children.empty()) << depth;
        }
    }
}
