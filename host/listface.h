#pragma once

#include "host/face.h"

namespace host {

// A collection that makes the face of an item when that is asked for.
template <class Interface, class ItemInterface, class Items, class MakeItem>
class ListFace : public Face<Interface> {
public:
    ListFace(Items items, MakeItem makeItem) : m_items(std::move(items)), m_makeItem(std::move(makeItem)) {}

    STDMETHODIMP GetCount(long* count) noexcept override
    {
        return this->Give(count, {}, [&] { return m_items.size(); });
    }

    STDMETHODIMP GetItem(long index, ItemInterface** item) noexcept override
    {
        return this->Give(item, {index}, [&] { return m_makeItem(ItemAt(m_items, index)); });
    }

private:
    const Items m_items;
    const MakeItem m_makeItem;
};

template <class Interface, class ItemInterface, class Items, class MakeItem>
com::Ptr<Interface> MakeList(Items items, MakeItem makeItem)
{
    return com::Make<ListFace<Interface, ItemInterface, Items, MakeItem>>(std::move(items), std::move(makeItem));
}

} // namespace host
