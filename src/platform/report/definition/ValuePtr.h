#pragma once

#include <memory>

namespace r10::report {

// Owns one T on the heap and copies it with itself, as a member of value type would be: for a
// member whose type is incomplete where its owner is declared (a subreport's Report inside a
// PrintObject inside a Report). Moving leaves the source empty.
//
// T must be complete wherever a ValuePtr<T> is copied or destroyed.
template <typename T> class ValuePtr {
public:
    ValuePtr() = default;
    explicit ValuePtr(std::unique_ptr<T> owned)
        : m_owned(std::move(owned)) {}
    ~ValuePtr() = default;
    ValuePtr(const ValuePtr& other)
        : m_owned(other.m_owned ? std::make_unique<T>(*other.m_owned) : nullptr) {}
    ValuePtr& operator=(const ValuePtr& other) {
        ValuePtr copy(other);
        m_owned = std::move(copy.m_owned);
        return *this;
    }
    ValuePtr(ValuePtr&&) noexcept = default;
    ValuePtr& operator=(ValuePtr&&) noexcept = default;

    T* get() const { return m_owned.get(); }
    T& operator*() const { return *m_owned; }
    T* operator->() const { return m_owned.get(); }
    explicit operator bool() const { return m_owned != nullptr; }

private:
    std::unique_ptr<T> m_owned;
};

} // namespace r10::report
