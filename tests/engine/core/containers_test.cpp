/*
 * Runs the pointer container helpers on small vectors, lists and maps, checking order, duplicates
 * and null entries. A shared counter, raised by each Counted destructor, shows how many objects
 * were really deleted.
 */
#include "engine/core/containers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The counter is borrowed and must outlive the object.
struct Counted {
    explicit Counted(int* deleted) : m_deleted(deleted) {}
    virtual ~Counted() { ++*m_deleted; }
    int* m_deleted;
};

TEST(Containers, PointerVectorsKeepOrderAndOwnership) {
    int a = 1, b = 2, c = 3;
    std::vector<int*> values;
    EXPECT_TRUE(AddUniquePointer(values, &a));
    EXPECT_TRUE(AddUniquePointer(values, &b));
    EXPECT_FALSE(AddUniquePointer(values, &a));
    EXPECT_TRUE(AddUniquePointer(values, &c));
    EXPECT_TRUE(RemovePointer(&a, values));
    EXPECT_FALSE(RemovePointer(&a, values));
    EXPECT_EQ(values, (std::vector<int*>{&b, &c}));

    std::list<int*> list = {&a, &b, &a};
    // Only the first match goes; the second &a stays.
    EXPECT_TRUE(ListRemovePointer(&a, list));
    EXPECT_EQ(list, (std::list<int*>{&b, &a}));

    int deleted = 0;
    std::vector<Counted*> objects = {new Counted(&deleted), nullptr, new Counted(&deleted)};
    DeleteAllObjects(objects);
    EXPECT_EQ(deleted, 2);
    EXPECT_TRUE(objects.empty());
    std::map<std::string, Counted*> windows = {{"a", new Counted(&deleted)}, {"b", nullptr}};
    DeleteAllElements(windows);
    // The null entry adds nothing: 2 + 1 = 3.
    EXPECT_EQ(deleted, 3);
    EXPECT_TRUE(windows.empty());
    SafeDelete(new Counted(&deleted));
    // The type is spelled out because nullptr gives none to deduce.
    SafeDelete<Counted>(nullptr);
    EXPECT_EQ(deleted, 4);

    std::vector<int*> plain = {new int(1), new int(2)};
    DeleteAllPointers(plain);
    EXPECT_TRUE(plain.empty());
}

} // namespace
