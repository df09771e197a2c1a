// cSharedPtr: shared ownership with a separately allocated count. The last holder deletes the object
// through its virtual destructor. Counts are plain integers: copies of one holder stay on one thread.
#pragma once

#include <cstdint>
#include <utility>

template <class T> class cSharedPtr {
public:
    cSharedPtr() = default;
    explicit cSharedPtr(T* object) { Hold(object); }
    cSharedPtr(const cSharedPtr& other) : m_object(other.m_object), m_count(other.m_count) {
        if (m_count)
            ++*m_count;
    }
    template <class U> cSharedPtr(const cSharedPtr<U>& other) : m_object(other.m_object), m_count(other.m_count) {
        if (m_count)
            ++*m_count;
    }
    cSharedPtr(cSharedPtr&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr)), m_count(std::exchange(other.m_count, nullptr)) {}
    ~cSharedPtr() { Drop(); }

    cSharedPtr& operator=(const cSharedPtr& other) {
        if (this != &other) {
            cSharedPtr copy(other);
            Swap(copy);
        }
        return *this;
    }
    cSharedPtr& operator=(cSharedPtr&& other) noexcept {
        if (this != &other) {
            Drop();
            m_object = std::exchange(other.m_object, nullptr);
            m_count = std::exchange(other.m_count, nullptr);
        }
        return *this;
    }

    // Drops the current object, then holds the new one with a count of 1 (empty for null).
    void Reset(T* object = nullptr) {
        Drop();
        Hold(object);
    }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool IsEmpty() const { return m_object == nullptr; }
    // The number of holders; 0 when empty.
    int32_t GetCount() const { return m_count ? *m_count : 0; }

    void Swap(cSharedPtr& other) noexcept {
        std::swap(m_object, other.m_object);
        std::swap(m_count, other.m_count);
    }

    friend bool operator==(const cSharedPtr& a, const cSharedPtr& b) { return a.m_object == b.m_object; }

private:
    template <class U> friend class cSharedPtr;

    void Hold(T* object) {
        m_object = object;
        m_count = object ? new int32_t(1) : nullptr;
    }
    // GCC 12 cannot see that two holders share one count and warns about the second drop.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
    void Drop() {
        T* object = std::exchange(m_object, nullptr);
        int32_t* count = std::exchange(m_count, nullptr);
        if (count && --*count <= 0) {
            delete count;
            delete object;
        }
    }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

    T* m_object = nullptr;
    int32_t* m_count = nullptr;
};
