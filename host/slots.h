#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace host {

struct Reference {
    long id = 0;

    bool operator==(const Reference&) const = default;
};

// An Enum is its option's text, a Date its OLE number.
using Value = std::variant<std::monostate, std::wstring, double, long, bool, Reference>;

struct Slot {
    Value value;
    std::wstring prefix;
    std::wstring postfix;
    std::wstring substitution;

    bool HasValue() const noexcept { return !std::holds_alternative<std::monostate>(value); }
};

// The positions of one attribute, from 0. Finding and erasing cost the distance to the nearer end, as they
// would in a deque, which is too large to give to every attribute of every object.
class Slots {
public:
    std::span<const Slot> All() const noexcept { return std::span(m_slots).subspan(m_first); }
    size_t Size() const noexcept { return m_slots.size() - m_first; }
    Slot& operator[](size_t position) { return m_slots[m_first + position]; }

    std::optional<size_t> Find(const Value& value) const;
    void InsertEmpty(size_t position, size_t count);
    Value Erase(size_t position);

private:
    std::vector<Slot>::iterator At(size_t position);

    std::vector<Slot> m_slots;
    size_t m_first = 0; // those before it are erased
};

} // namespace host
