// Small generic operations over vectors, lists and maps of pointers, shared by the engine and the GUI.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

// An allocator whose elements grown without a value are left unwritten, for buffers that the caller
// fills whole right after growing them. Trivially copyable elements are not even default-initialised:
// their member initialisers would write them once more.
template <class T> struct cNoFillAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = cNoFillAllocator<U>; };
    cNoFillAllocator() = default;
    template <class U> cNoFillAllocator(const cNoFillAllocator<U>&) {}
    template <class U> void construct(U* at) {
        if constexpr (!std::is_trivially_copyable_v<U> || !std::is_trivially_destructible_v<U>)
            ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args> void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

// Bytes of a device buffer.
using cBufferBytes = std::vector<uint8_t, cNoFillAllocator<uint8_t>>;

// Bytes whose first lies at an address that is a multiple of Multiple (1 to 255), so that any two such
// blocks lie a whole number of records of that size apart. The offset from the allocation is kept in
// the byte before the first.
template <size_t Multiple> struct cSpacedByteAllocator : cNoFillAllocator<uint8_t> {
    static_assert(Multiple > 0 && Multiple < 256);
    template <class U> struct rebind { using other = cSpacedByteAllocator<Multiple>; };
    cSpacedByteAllocator() = default;
    uint8_t* allocate(size_t n) {
        auto* raw = static_cast<uint8_t*>(::operator new(n + Multiple));
        const size_t offset = Multiple - reinterpret_cast<uintptr_t>(raw) % Multiple;
        raw[offset - 1] = static_cast<uint8_t>(offset);
        return raw + offset;
    }
    void deallocate(uint8_t* p, size_t) { ::operator delete(p - p[-1]); }
};

// Appends the pointer when the vector does not hold it yet; true when appended.
template <class T> bool AddUniquePointer(std::vector<T*>& values, T* pointer) {
    if (std::find(values.begin(), values.end(), pointer) != values.end())
        return false;
    values.push_back(pointer);
    return true;
}

// Removes the first element equal to the pointer, keeping the order of the rest; true when removed.
template <class T> bool RemovePointer(T* pointer, std::vector<T*>& values) {
    const auto found = std::find(values.begin(), values.end(), pointer);
    if (found == values.end())
        return false;
    values.erase(found);
    return true;
}

// Unlinks the first list node holding the pointer; true when removed.
template <class T> bool ListRemovePointer(T* pointer, std::list<T*>& values) {
    const auto found = std::find(values.begin(), values.end(), pointer);
    if (found == values.end())
        return false;
    values.erase(found);
    return true;
}

// Frees every element's memory without running a destructor (so only for types that need none), then
// clears the vector.
template <class T> void DeleteAllPointers(std::vector<T*>& values) {
    static_assert(std::is_trivially_destructible_v<T>, "elements with a destructor need DeleteAllObjects");
    for (T* value : values)
        ::operator delete(value);
    values.clear();
}

// Deletes every non-null element through its virtual destructor, then clears.
template <class T> void DeleteAllObjects(std::vector<T*>& values) {
    for (T* value : values)
        delete value;
    values.clear();
}

template <class T> void DeleteAllElements(std::vector<T*>& values) {
    DeleteAllObjects(values);
}

// For a map: deletes every value.
template <class K, class T, class C> void DeleteAllElements(std::map<K, T*, C>& values) {
    for (auto& [key, value] : values)
        delete value;
    values.clear();
}

// Destroys and frees every sound instance, then clears.
template <class T> void DeleteAllSoundInstances(std::vector<T*>& values) {
    DeleteAllObjects(values);
}

// Deletes the object when the pointer is not null.
template <class T> void SafeDelete(T* pointer) {
    delete pointer;
}
