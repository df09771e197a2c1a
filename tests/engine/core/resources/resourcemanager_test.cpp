/*
 * Drives the resource manager through real files. Each test writes files under the fixture's root,
 * adds their folder as a group, then asks for resources by path within the group, with backslashes
 * and without the extension. From there it watches the reference count, the load counters and the
 * content. Files are written before AddGroup because names are registered at that point; the
 * content is read later, at the first reference.
 */
#include "engine/core/resources/resourcemanager.h"
#include "engine/core/xml/xmlresource.h"

#include "engine/core/files/stream_bytes.h"
#include "engine/core/resources/resource_fixture.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

class ResourceManagerTest : public ResourceTest {};

TEST_F(ResourceManagerTest, FirstReferenceLoadsAndLastReleaseUnloads) {
    WriteFile("data/sprite.cnt", "bytes");
    m_manager->AddGroup("data");
    CountedResource* first = m_manager->Get<CountedResource>("sprite");
    CountedResource* second = m_manager->Get<CountedResource>("sprite");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->m_loads, 1);
    // Both Get calls return one object and each adds a reference, so the count is 2 while the load
    // counter stays at 1.
    EXPECT_EQ(first->GetCount(), 2);
    EXPECT_EQ(StreamText(first->m_data), "bytes");

    EXPECT_EQ(ReleaseResource(first), 1);
    EXPECT_EQ(first->m_unloads, 0);
    EXPECT_EQ(ReleaseResource(first), 0);
    EXPECT_EQ(first->m_unloads, 1);
    // Unloading empties the data but keeps the object, so the pointer can still be read here and
    // handed out again later.
    EXPECT_EQ(first->m_data.GetSize(), 0u);
    // A release at count zero is harmless: it returns 0 again, and the unload counter stays at 1
    // instead of reaching 2.
    EXPECT_EQ(ReleaseResource(first), 0);
    EXPECT_EQ(first->m_unloads, 1);

    // Still registered: the next reference loads again.
    EXPECT_EQ(m_manager->Get<CountedResource>("sprite"), first);
    EXPECT_EQ(first->m_loads, 2);
    ReleaseResource(first);
}

TEST_F(ResourceManagerTest, MissesReturnNullAndLogNotFound) {
    WriteFile("data/notes.txt", "plain");
    m_manager->AddGroup("data");
    // Only the empty name misses silently; the others must leave their message in the log.
    struct Case {
        const char* name;
        const char* logged; // null: nothing logged
    } cases[] = {
        {"", nullptr},
        {"gui\\windows\\fade", "Resource:gui\\windows\\fade not found"},
        {"notes", "Resource:notes not found"}, // a "data" resource asked for as "xml"
        {"Notes", "Resource:Notes not found"}, // names compare bytes exactly
    };
    for (const Case& c : cases) {
        // Capturing restarts for each name, so a message logged for one case cannot satisfy the
        // next.
        CaptureStderr();
        EXPECT_EQ(m_manager->GetXml(c.name), nullptr) << c.name;
        const std::string log = GetCapturedStderr();
        if (c.logged)
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        else
            EXPECT_EQ(log, "");
    }
    // The name itself is registered, so the miss above came from asking for the wrong type.
    EXPECT_EQ(DataBytes("notes"), "plain");
}

TEST_F(ResourceManagerTest, AssignmentHelpersHoldExactlyOneReference) {
    WriteFile("data/a.xml", "<a/>");
    WriteFile("data/b.xml", "<b/>");
    m_manager->AddGroup("data");

    cXmlResource* pointer = nullptr;
    AssignXml(pointer, "a");
    ASSERT_NE(pointer, nullptr);
    // A plain copy that takes no reference; it lets the test read the old resource's count after
    // the pointer has moved on.
    cXmlResource* a = pointer;
    EXPECT_EQ(a->GetCount(), 1);

    AssignXmlCStr(pointer, "b");
    EXPECT_EQ(a->GetCount(), 0);
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->GetCount(), 1);
    EXPECT_EQ(pointer->m_document.GetRoot().m_name, "b");

    cXmlResource* b = pointer;
    // A failed lookup still gives up the old reference: the pointer becomes null and b drops from
    // 1 to 0.
    AssignXmlCStr(pointer, "missing");
    EXPECT_EQ(pointer, nullptr);
    EXPECT_EQ(b->GetCount(), 0);

    cResourceHandle handle;
    handle.Assign(a);
    EXPECT_EQ(a->GetCount(), 1);
    // Assigning over a held resource takes the new reference and drops the old one, so a goes from
    // 1 to 0 and b from 0 to 1.
    handle.Assign(b);
    EXPECT_EQ(a->GetCount(), 0);
    EXPECT_EQ(b->GetCount(), 1);
}

TEST_F(ResourceManagerTest, XmlIsParsedAtTheFirstReferenceOnly) {
    WriteFile("data/doc.xml", "<broken attr=\"1\" <<<");
    m_manager->AddGroup("data");
    cXmlResource* doc = m_manager->GetXml("doc");
    ASSERT_NE(doc, nullptr);
    // Malformed text still yields a resource, with a document whose root has no child.
    EXPECT_EQ(doc->m_document.GetRoot().GetFirstChild(), nullptr);

    WriteFile("data/doc.xml", "<fixed><child/></fixed>");
    // While doc holds a reference, a second request only raises the count. The rewritten file is
    // not read, so the root name stays as it was.
    cXmlResource* again = m_manager->GetXml("doc");
    EXPECT_EQ(again->m_document.GetRoot().m_name, doc->m_document.GetRoot().m_name);
    ReleaseResource(doc);
    // Both references must go, taking the count from 2 to 0, before the next request loads the new
    // text.
    ReleaseResource(again);

    doc = m_manager->GetXml("doc");
    EXPECT_EQ(doc->m_document.GetRoot().m_name, "fixed");
    ReleaseResource(doc);
}

TEST_F(ResourceManagerTest, ResourceListsDeclareResources) {
    // A list declares names that need no file of their own. The type attribute selects the class,
    // note becomes the description, and an entry without a type becomes a data resource.
    WriteFile("data/gui/types.resource", "<list>\n"
                                         "  <resource name=\"fonts\\main\" type=\"counted\" note=\"from the list\"/>\n"
                                         "  <resource name=\"untyped\"/>\n"
                                         "  <other name=\"ignored\" type=\"counted\"/>\n"
                                         "</list>");
    WriteFile("data/gui/icons.resource", "<list></list>");
    m_manager->AddGroup("data");

    CountedResource* font = m_manager->Get<CountedResource>("fonts\\main");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->m_description, "from the list");
    EXPECT_FALSE(font->m_last_load); // no source
    ReleaseResource(font);

    cDataResource* untyped = m_manager->Get<cDataResource>("untyped");
    ASSERT_NE(untyped, nullptr);
    EXPECT_EQ(untyped->m_data.GetSize(), 0u);
    ReleaseResource(untyped);

    EXPECT_EQ(ResourceRegistry().count("ignored"), 0u);
    // The list file is also reachable as a data resource: data/gui/icons.resource is named
    // gui\icons.
    EXPECT_EQ(DataBytes("gui\\icons"), "<list></list>");
}

// A source that cannot be read reports a failed load; the resource is counted all the same.
TEST_F(ResourceManagerTest, UnreadableSourceIsAFailedLoad) {
    WriteFile("data/gone.cnt", "soon deleted");
    m_manager->AddGroup("data");
    std::filesystem::remove(m_root / "data/gone.cnt");
    // Swallows whatever the failed load logs; the text is not checked.
    CaptureStderr();
    CountedResource* gone = m_manager->Get<CountedResource>("gone");
    GetCapturedStderr();
    ASSERT_NE(gone, nullptr);
    EXPECT_FALSE(gone->m_last_load);
    EXPECT_EQ(gone->GetCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(m_root / "data/gone.cnt")); // not re-created by the read
    ReleaseResource(gone);
}

TEST_F(ResourceManagerTest, ReleaseAfterTheTeardownDoesNothing) {
    WriteFile("data/kept.cnt", "k");
    m_manager->AddGroup("data");
    CountedResource* kept = m_manager->Get<CountedResource>("kept");
    ASSERT_NE(kept, nullptr);
    DestroyAllSingletons();
    // After the teardown a release returns -1 and changes nothing: the count stays at 1 and no
    // unload runs. The object must still be readable for these checks.
    EXPECT_EQ(ReleaseResource(kept), -1);
    EXPECT_EQ(kept->m_unloads, 0);
    EXPECT_EQ(kept->GetCount(), 1);
}

} // namespace
