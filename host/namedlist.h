#pragma once

#include "host/failure.h"

#include <list>
#include <map>
#include <vector>

namespace host {

// Items in the order added, and by name. An item never moves.
template <class Item, class Less = std::less<>>
class NamedList {
public:
    // The kind is what messages call an item.
    explicit NamedList(const wchar_t* kind) noexcept : m_kind(kind) {}
    NamedList(const NamedList&) = delete;
    NamedList& operator=(const NamedList&) = delete;

    Item& Add(const std::wstring& name)
    {
        if (Find(name))
            throw Failure(E_INVALIDARG, L"The " + std::wstring(m_kind) + L' ' + Quoted(name) + L" is declared twice");
        Item& item = m_items.emplace_back();
        item.name = name;
        m_byName.emplace(item.name, &item);
        m_inOrder.push_back(&item);
        return item;
    }

    Item* Find(std::wstring_view name) const
    {
        const auto found = m_byName.find(name);
        return found == m_byName.end() ? nullptr : found->second;
    }

    Item& Get(std::wstring_view name) const
    {
        if (Item* item = Find(name))
            return *item;
        throw Failure::Unknown(m_kind, name);
    }

    const std::vector<Item*>& All() const noexcept { return m_inOrder; }

private:
    const wchar_t* m_kind;
    std::list<Item> m_items;
    std::vector<Item*> m_inOrder;
    std::map<std::wstring_view, Item*, Less> m_byName;
};

} // namespace host
