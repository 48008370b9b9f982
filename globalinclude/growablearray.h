#pragma once

#include <algorithm>
#include <utility>
#include <vector>

// A list that doubles while it is short and then grows by 512 elements. Past 4,096 it grows by an eighth,
// which keeps the cost of an element constant however long the list gets.
template <class Element>
class GrowableArray {
public:
    int Count() const noexcept { return static_cast<int>(m_items.size()); }
    int Capacity() const noexcept { return static_cast<int>(m_items.capacity()); }
    bool IsEmpty() const noexcept { return m_items.empty(); }

    auto begin() const noexcept { return m_items.begin(); }
    auto end() const noexcept { return m_items.end(); }
    const Element& Last() const noexcept { return m_items.back(); }
    bool Contains(const Element& element) const noexcept { return std::ranges::find(m_items, element) != end(); }

    void InsertAt(int index, Element element)
    {
        if (Count() == Capacity())
            m_items.reserve(NextCapacity(m_items.capacity()));
        m_items.insert(m_items.begin() + index, std::move(element));
    }

    void Append(Element element) { InsertAt(Count(), std::move(element)); }

    Element Pop() noexcept
    {
        Element last = std::move(m_items.back());
        m_items.pop_back();
        return last;
    }

    // Lets go of the elements and of the block that held them.
    void RemoveAll() noexcept { m_items = std::vector<Element>(); }

private:
    static size_t NextCapacity(size_t capacity) noexcept
    {
        constexpr size_t granule = sizeof(Element) <= 4 ? 8 : 4;
        const size_t step = std::max(std::clamp<size_t>(capacity, 1, 512), capacity / 8);
        return (capacity + step + granule - 1) / granule * granule;
    }

    std::vector<Element> m_items;
};
