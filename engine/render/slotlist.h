// SlotList: object pointers in stable slots. A removed object leaves a null slot that the next addition
// takes (oldest freed first); once fewer than half of the slots are live, the null slots are dropped
// in one pass and the remaining entries move up.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

template <class T> class SlotList {
public:
    // Null is ignored.
    void Add(T* object) {
        if (!object)
            return;
        if (!m_free.empty()) {
            m_slots[m_free.front()] = object;
            m_free.pop_front();
        } else {
            m_slots.push_back(object);
        }
        ++m_live;
    }
    // False for null or an object not listed.
    bool Remove(T* object) {
        if (!object)
            return false;
        auto found = std::find(m_slots.begin(), m_slots.end(), object);
        if (found == m_slots.end())
            return false;
        *found = nullptr;
        m_free.push_back(static_cast<uint32_t>(found - m_slots.begin()));
        --m_live;
        if (2 * static_cast<size_t>(m_live) < m_slots.size()) {
            m_slots.erase(std::remove(m_slots.begin(), m_slots.end(), nullptr), m_slots.end());
            m_free.clear();
        }
        return true;
    }
    bool Contains(const T* object) const {
        return object && std::find(m_slots.begin(), m_slots.end(), object) != m_slots.end();
    }
    // Every live entry in slot order. The call may remove entries (their slots are skipped).
    template <class F> void ForEach(F f) const {
        for (size_t i = 0; i < m_slots.size(); ++i)
            if (T* object = m_slots[i])
                f(object);
    }

    uint32_t m_live = 0;
    std::vector<T*> m_slots;     // a freed slot holds null
    std::deque<uint32_t> m_free; // freed slot indices, oldest first
};
