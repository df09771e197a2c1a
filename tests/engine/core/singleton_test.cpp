/*
 * Checks the order in which the singleton list destroys its services: the reverse of registration,
 * which is not always the order of construction. Named objects register through their base
 * constructor and append their name to a shared vector when destroyed, so each test compares that
 * vector with the expected order. The last test covers the accessor that creates a service on
 * demand.
 */
#include "engine/core/singleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_destroyed;

class Named : public cSingletonBase {
public:
    // With register_now false the object stays off the list until RegisterSingleton is called.
    explicit Named(std::string name, bool register_now = true)
        : cSingletonBase(register_now), m_name(std::move(name)) {}
    ~Named() override { g_destroyed.push_back(m_name); }
    std::string m_name;
};

// A service whose construction creates another one, as the graphics system creates the resource manager.
class Outer : public Named {
public:
    // The base constructor registers outer before the body creates inner, so inner is the newer
    // entry and is destroyed first.
    Outer() : Named("outer") { m_inner = new Named("inner"); }
    Named* m_inner;
};

// A destructor that creates a service: the newcomer is destroyed next.
class Creator : public Named {
public:
    Creator() : Named("creator") {}
    // This body runs before the base destructor records "creator", yet "late" is recorded after
    // it: the newcomer waits until this destruction has finished.
    ~Creator() override { new Named("late"); }
};

class SingletonTest : public testing::Test {
protected:
    void SetUp() override {
        DestroyAllSingletons();
        InitSingletonList();
        // Cleared last, because destroying leftover services may itself add names.
        g_destroyed.clear();
    }
    void TearDown() override {
        DestroyAllSingletons();
        InitSingletonList();
    }
};

TEST_F(SingletonTest, TeardownIsNewestFirst) {
    new Named("config");
    new Named("logger");
    new Named("application");
    EXPECT_EQ(SingletonCount(), 3u);
    DestroyAllSingletons();
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"application", "logger", "config"}));
    EXPECT_EQ(SingletonCount(), 0u);
}

TEST_F(SingletonTest, ServiceCreatedDuringConstructionGoesFirst) {
    new Named("timer");
    new Outer();
    new Named("sound");
    DestroyAllSingletons();
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"sound", "inner", "outer", "timer"}));
}

TEST_F(SingletonTest, ServiceCreatedByADestructorIsDestroyedToo) {
    new Named("first");
    new Creator();
    DestroyAllSingletons();
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"creator", "late", "first"}));
}

TEST_F(SingletonTest, LateRegistrationPutsTheGameBeforeWhatItsInitCreated) {
    new Named("gui");
    auto* game = new Named("game", false);
    new Named("profiles"); // created by the game's initialisation
    // The list is now gui, profiles, game, although game was constructed before profiles; teardown
    // runs through it backwards.
    RegisterSingleton(game);
    DestroyAllSingletons();
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"game", "profiles", "gui"}));
}

struct Service : cSingletonBase {
    static Service* Instance() { return GetSingleton(s_instance); }
    // Clearing the pointer keeps a later Instance call from returning a destroyed object.
    ~Service() override { s_instance = nullptr; }
    static inline Service* s_instance = nullptr;
};

// Starts as a non-null marker that is never dereferenced, so finding null later proves that the
// probe's destructor ran and stored its result.
Service* g_seen_in_teardown = reinterpret_cast<Service*>(1);

// Older than the service, so destroyed after it.
struct Probe : cSingletonBase {
    ~Probe() override { g_seen_in_teardown = Service::Instance(); }
};

TEST_F(SingletonTest, AccessorCreatesOnceAndNotAgainDuringTeardown) {
    new Probe();
    Service* first = Service::Instance();
    EXPECT_EQ(Service::Instance(), first);
    EXPECT_EQ(SingletonCount(), 2u);
    // The service goes first and clears its pointer; the probe then asks for it and must get null,
    // not a new service.
    DestroyAllSingletons();
    EXPECT_EQ(g_seen_in_teardown, nullptr);
    EXPECT_EQ(Service::s_instance, nullptr);
}

} // namespace
