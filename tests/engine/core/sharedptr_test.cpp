/*
 * Checks shared ownership and the delegates that carry one pointer-wide argument. The pointer
 * tests follow the count through copy, reset and assignment, and tell deletion from a counter that
 * lives outside the object. The delegate tests call free functions that store their argument in
 * globals, and methods that add it up in their object.
 */
#include "engine/core/delegate.h"
#include "engine/core/sharedptr.h"

#include <gtest/gtest.h>

namespace {

// Reports its deletion through the caller's int, which must outlive the last holder.
struct Tracked {
    explicit Tracked(int* deleted) : m_deleted(deleted) {}
    virtual ~Tracked() { ++*m_deleted; }
    int* m_deleted;
};

TEST(SharedPtr, LastHolderDeletes) {
    int deleted = 0;
    // This holder lives on the heap so that the test can end its life while the second one still
    // holds the object.
    auto* first = new cSharedPtr<Tracked>(new Tracked(&deleted));
    cSharedPtr<Tracked> second(*first);
    EXPECT_EQ(second.GetCount(), 2);
    delete first;
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(second.GetCount(), 1);
    second.Reset();
    EXPECT_EQ(deleted, 1);
    EXPECT_TRUE(second.IsEmpty());
    EXPECT_EQ(second.GetCount(), 0);
}

TEST(SharedPtr, ResetHoldsNewObjectWithFreshCount) {
    int deleted = 0;
    cSharedPtr<Tracked> holder(new Tracked(&deleted));
    cSharedPtr<Tracked> other(holder);
    // Reset gives up only this holder's share: the old object's count goes from 2 to 1, and the
    // new object starts its own count at 1.
    holder.Reset(new Tracked(&deleted));
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(holder.GetCount(), 1);
    EXPECT_EQ(other.GetCount(), 1);
    EXPECT_NE(holder.Get(), other.Get());
    // Here the first object loses its last holder and is deleted, while the second object's count
    // rises to 2.
    other = holder;
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(holder.GetCount(), 2);
}

bool g_flag = false;
void TakeFlag(bool flag) {
    g_flag = flag;
}

uintptr_t g_value = 0;
void TakeValue(uintptr_t value) {
    g_value = value;
}

TEST(Delegate, FunctionDelegateBoolSeesLowByte) {
    cFunctionDelegate delegate(&TakeFlag);
    // 0x100 is nonzero but its low byte is 0, so the flag is false; an ordinary conversion to bool
    // would give true. 0x101 has low byte 1.
    delegate.Invoke(0x100);
    EXPECT_FALSE(g_flag);
    delegate.Invoke(0x101);
    EXPECT_TRUE(g_flag);
    EXPECT_EQ(delegate.GetFunction(), nullptr);
    EXPECT_EQ(delegate.GetTarget(), reinterpret_cast<const void*>(&TakeFlag));
}

TEST(Delegate, FunctionDelegateCarriesPointerWideArgument) {
    cDelegatePtr delegate(new cFunctionDelegate(&TakeValue));
    // Needs more than 32 bits, so narrowing the argument on its way would show.
    const uintptr_t wide = static_cast<uintptr_t>(0x1234567890ABCDEFull);
    InvokeDelegate(delegate, wide);
    EXPECT_EQ(g_value, wide);
    InvokeDelegate(cDelegatePtr(), 7); // empty holder: nothing happens
    EXPECT_EQ(g_value, wide);
}

struct Left {
    virtual ~Left() = default;
    int m_left = 0;
};
struct Target : Left {
    void OnEvent(uintptr_t value) { m_received += static_cast<int>(value); }
    int m_received = 0;
};
struct Other {
    virtual ~Other() = default;
    int m_other = 0;
};
// Other comes first, so Target normally sits at a nonzero offset and a call on the unadjusted
// address would reach the wrong subobject.
struct Derived : Other, Target {};

TEST(Delegate, MethodAndMemberDelegatesCallTheRightObject) {
    Derived derived;
    Target* target = &derived;
    cMethodDelegate<Target> method(target, &Target::OnEvent);
    method.Invoke(2);
    EXPECT_EQ(derived.m_received, 2);
    EXPECT_EQ(method.GetTarget(), target);

    // The member form reaches the subobject through its byte adjustment.
    const std::ptrdiff_t adjustment = reinterpret_cast<char*>(target) - reinterpret_cast<char*>(&derived);
    // The pointer passed is the address of the whole object under Target's type; it becomes a
    // valid Target only once the adjustment is added.
    cDelegatePtr member(MakeMemberDelegate<Target>(reinterpret_cast<Target*>(&derived), &Target::OnEvent, adjustment));
    member->Invoke(5);
    EXPECT_EQ(derived.m_received, 7);
}

} // namespace
