#pragma once

#include <algorithm>
#include <utility>

// The positions 1 to count of one of the host's lists, for a range-based loop. An item is fetched when the loop
// reaches it, so that only one is held at a time.
template <class Fetch>
class HostSequence {
public:
    class Iterator {
    public:
        Iterator(const Fetch& fetch, long passed) noexcept : m_fetch(fetch), m_passed(passed) {}

        auto operator*() const { return m_fetch(m_passed + 1); }
        void operator++() noexcept { ++m_passed; }
        bool operator!=(const Iterator& other) const noexcept { return m_passed != other.m_passed; }

    private:
        const Fetch& m_fetch;
        long m_passed;
    };

    HostSequence(long count, Fetch fetch) : m_count(std::max(count, 0L)), m_fetch(std::move(fetch)) {}

    long Count() const noexcept { return m_count; }
    auto At(long position) const { return m_fetch(position); }

    // Visits the objects, and passes over the empty positions.
    void ForEachPresent(const auto& visit) const
    {
        for (const auto& item : *this) {
            if (item)
                visit(item);
        }
    }

    Iterator begin() const noexcept { return {m_fetch, 0}; }
    Iterator end() const noexcept { return {m_fetch, m_count}; }

private:
    long m_count;
    Fetch m_fetch;
};
