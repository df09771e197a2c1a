// Bound callables: object and method, object and member function with a this-adjustment, or a plain
// function. Each takes one pointer-wide argument (an integer, a flag or a pointer, as the callback
// expects) and is held through cSharedPtr. A delegate does not keep its target alive.
#pragma once

#include "engine/core/sharedptr.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

class cDelegate {
public:
    // The object the delegate calls (for a plain function, the function).
    virtual const void* GetTarget() const = 0;
    // The function called on the target (null for a plain function).
    virtual const void* GetFunction() const = 0;
    virtual ~cDelegate() = default;
    virtual void Invoke(uintptr_t argument) = 0;

    cDelegate() = default;
    cDelegate(const cDelegate&) = delete;
    cDelegate& operator=(const cDelegate&) = delete;
};

using cDelegatePtr = cSharedPtr<cDelegate>;

// Object and method: calls (target->*method)(argument).
template <class T> class cMethodDelegate : public cDelegate {
public:
    using Method = void (T::*)(uintptr_t);

    cMethodDelegate(T* target, Method method) : m_method(method), m_target(target) {}

    const void* GetTarget() const override { return m_target; }
    const void* GetFunction() const override { return &m_method; }
    void Invoke(uintptr_t argument) override {
        if (m_target && m_method)
            (m_target->*m_method)(argument);
    }

private:
    Method m_method;
    T* m_target;
};

// Object and member function, called on the target moved by a this-adjustment in bytes.
template <class T> class cMemberDelegate : public cDelegate {
public:
    using Member = void (T::*)(uintptr_t);

    cMemberDelegate(Member member, std::ptrdiff_t adjustment, void* target)
        : m_member(member), m_adjustment(adjustment), m_target(target) {}

    const void* GetTarget() const override { return m_target; }
    const void* GetFunction() const override { return &m_member; }
    void Invoke(uintptr_t argument) override {
        if (!m_target || !m_member)
            return;
        T* object = reinterpret_cast<T*>(static_cast<char*>(m_target) + m_adjustment);
        (object->*m_member)(argument);
    }

private:
    Member m_member;
    std::ptrdiff_t m_adjustment;
    void* m_target;
};

template <class T>
cMemberDelegate<T>* MakeMemberDelegate(T* target, void (T::*member)(uintptr_t), std::ptrdiff_t adjustment = 0) {
    return new cMemberDelegate<T>(member, adjustment, target);
}

// A plain function. Functions taking a bool see the argument's low byte; integral and pointer
// parameters receive the argument converted to their type.
class cFunctionDelegate : public cDelegate {
public:
    using Function = void (*)(uintptr_t);

    explicit cFunctionDelegate(Function function) : m_function(reinterpret_cast<void (*)()>(function)) {
        m_thunk = [](void (*f)(), uintptr_t argument) { reinterpret_cast<Function>(f)(argument); };
    }
    template <class Arg>
    requires(!std::is_same_v<Arg, uintptr_t> &&
             (std::is_integral_v<Arg> || std::is_pointer_v<Arg>)) explicit cFunctionDelegate(void (*function)(Arg))
        : m_function(reinterpret_cast<void (*)()>(function)) {
        m_thunk = [](void (*f)(), uintptr_t argument) { reinterpret_cast<void (*)(Arg)>(f)(Convert<Arg>(argument)); };
    }

    const void* GetTarget() const override { return reinterpret_cast<const void*>(m_function); }
    const void* GetFunction() const override { return nullptr; }
    void Invoke(uintptr_t argument) override {
        if (m_function)
            m_thunk(m_function, argument);
    }

private:
    template <class Arg> static Arg Convert(uintptr_t argument) {
        if constexpr (std::is_same_v<Arg, bool>)
            return (argument & 0xFF) != 0;
        else if constexpr (std::is_pointer_v<Arg>)
            return reinterpret_cast<Arg>(argument);
        else
            return static_cast<Arg>(argument);
    }

    void (*m_function)();
    void (*m_thunk)(void (*)(), uintptr_t);
};

// Invokes a held delegate when there is one.
inline void InvokeDelegate(const cDelegatePtr& delegate, uintptr_t argument) {
    if (delegate)
        delegate->Invoke(argument);
}
