// The process-wide singleton list. Every service derives from cSingletonBase first, so it enters the
// front of the list when its construction begins; DestroyAllSingletons deletes the newest first.
//
// Each service keeps one global instance pointer and two accessors:
//   static cFoo* Instance();        // get-or-create
//   static cFoo* CreateInstance();  // allocate, store in the global (null on allocation failure)
// and clears its global in its destructor.
#pragma once

#include <cstddef>
#include <new>

class cSingletonBase {
public:
    // Registers at the front of the list. A service that must register later (the game object registers
    // only after its initialisation) passes false and calls RegisterSingleton itself.
    explicit cSingletonBase(bool register_now = true);
    virtual ~cSingletonBase();

    cSingletonBase(const cSingletonBase&) = delete;
    cSingletonBase& operator=(const cSingletonBase&) = delete;
};

// Creates the empty list and registers DestroySingletonsAtExit as an exit routine (once).
void InitSingletonList();
// Exit routine: DestroyAllSingletons.
void DestroySingletonsAtExit();
// Deletes every registered service, newest first; services created by a destructor are deleted too.
void DestroyAllSingletons();
// Enters an object at the front of the list.
void RegisterSingleton(cSingletonBase* object);
// Number of registered services.
std::size_t SingletonCount();
// True once DestroyAllSingletons has started; accessors do not create services from then on.
bool SingletonTeardownStarted();

// The get-or-create accessor shared by every service: creates T into the global when it is null,
// except during the teardown.
template <class T> T* CreateSingleton(T*& instance) {
    if (SingletonTeardownStarted())
        return instance;
    instance = new (std::nothrow) T();
    return instance;
}
template <class T> T* GetSingleton(T*& instance) {
    return instance ? instance : CreateSingleton(instance);
}
