// GUIChildList: the ordered, non-owning list of a node's children (windows, draw groups). It reads like a
// vector of pointers. Each item carries a GUIListing that the lists keep, so that asking whether an item
// is listed costs O(1) while it is held by one list (the tree's case); appending, and removing or moving
// an item at either end, cost O(1), and a removal inside moves the shorter side.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// Which child lists hold an item: the one list while it is exactly one, and how many.
struct GUIListing {
    const void* list = nullptr; // valid while count is 1; null then when the list is not known
    uint32_t count = 0;
};

template <class T> class GUIChildList {
public:
    using value_type = T*;
    using const_iterator = T* const*;
    using iterator = const_iterator;

    GUIChildList() = default;
    GUIChildList(const GUIChildList&) = delete;
    GUIChildList& operator=(const GUIChildList&) = delete;
    // Items still listed forget this list.
    ~GUIChildList() {
        for (T* item : *this)
            Unlisted(item);
    }

    bool empty() const { return m_head == m_items.size(); }
    size_t size() const { return m_items.size() - m_head; }
    T* operator[](size_t i) const { return m_items[m_head + i]; }
    T* front() const { return m_items[m_head]; }
    T* back() const { return m_items.back(); }
    const_iterator begin() const { return m_items.data() + m_head; }
    const_iterator end() const { return m_items.data() + m_items.size(); }

    bool Contains(const T* item) const {
        const GUIListing& listing = item->m_listing;
        if (listing.count == 0)
            return false;
        if (listing.count == 1 && listing.list)
            return listing.list == this;
        return IndexOf(item) != size();
    }
    // The item's position, or size(); searched from both ends, so an item near either end is found at
    // once. A list holds an item at most once.
    size_t IndexOf(const T* item) const {
        const size_t n = size();
        for (size_t i = 0, j = n; i < j; ++i) {
            if ((*this)[i] == item)
                return i;
            if ((*this)[--j] == item)
                return j;
        }
        return n;
    }
    // Appends unless listed; true when appended.
    bool AppendUnique(T* item) {
        if (Contains(item))
            return false;
        if (m_head > 0 && m_items.size() == m_items.capacity() && m_head >= size())
            Pack();
        m_items.push_back(item);
        Listed(item);
        return true;
    }
    // Removes the first occurrence; true when it was listed.
    bool Remove(T* item) {
        if (!Contains(item))
            return false;
        EraseAt(IndexOf(item));
        Unlisted(item);
        return true;
    }
    // A listed item goes to the head (front) or the tail; false when it is not listed or already there.
    bool MoveWithin(T* item, bool to_front) {
        if (!Contains(item))
            return false;
        const size_t at = IndexOf(item);
        if (to_front ? at == 0 : at + 1 == size())
            return false;
        EraseAt(at);
        if (!to_front) {
            m_items.push_back(item);
        } else if (m_head > 0) {
            m_items[--m_head] = item;
        } else {
            m_items.insert(m_items.begin(), item);
        }
        return true;
    }

    friend bool operator==(const GUIChildList& list, const std::vector<T*>& items) {
        return std::equal(list.begin(), list.end(), items.begin(), items.end());
    }

private:
    void Listed(T* item) {
        GUIListing& listing = item->m_listing;
        ++listing.count;
        listing.list = listing.count == 1 ? this : nullptr;
    }
    void Unlisted(T* item) {
        GUIListing& listing = item->m_listing;
        if (listing.count > 0)
            --listing.count;
        // With one list left it is not known which it is.
        listing.list = nullptr;
    }
    // Removes the item at i, moving the shorter side.
    void EraseAt(size_t i) {
        const auto at = m_items.begin() + static_cast<std::ptrdiff_t>(m_head + i);
        if (i < size() / 2) {
            std::move_backward(m_items.begin() + static_cast<std::ptrdiff_t>(m_head), at, at + 1);
            m_items[m_head++] = nullptr;
        } else {
            m_items.erase(at);
        }
        if (empty()) {
            m_items.clear();
            m_head = 0;
        }
    }
    // The free slots before the head are given back to the tail.
    void Pack() {
        m_items.erase(m_items.begin(), m_items.begin() + static_cast<std::ptrdiff_t>(m_head));
        m_head = 0;
    }

    std::vector<T*> m_items; // m_items[m_head..] are the list
    size_t m_head = 0;
};
