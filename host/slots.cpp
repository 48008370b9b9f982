#include "host/slots.h"

#include <algorithm>

namespace host {

std::optional<size_t> Slots::Find(const Value& value) const
{
    const std::span<const Slot> slots = All();
    for (size_t distance = 0; distance < (slots.size() + 1) / 2; ++distance) {
        for (const size_t position : {distance, slots.size() - 1 - distance}) {
            if (slots[position].value == value)
                return position;
        }
    }
    return std::nullopt;
}

void Slots::InsertEmpty(size_t position, size_t count)
{
    m_slots.insert(At(position), count, Slot());
}

Value Slots::Erase(size_t position)
{
    Value erased = std::move(At(position)->value);
    if (position < Size() / 2) {
        std::move_backward(At(0), At(position), At(position + 1));
        ++m_first;
    } else {
        m_slots.erase(At(position));
    }

    if (m_first > Size()) {
        m_slots.erase(m_slots.begin(), At(0));
        m_first = 0;
    }
    return erased;
}

std::vector<Slot>::iterator Slots::At(size_t position)
{
    return m_slots.begin() + static_cast<std::ptrdiff_t>(m_first + position);
}

} // namespace host
