/*
 * Searches a schema table, a flat array of rows that is ended by a marker row and not by a count.
 * Every lookup is one forward scan by FindRow, with its own start, end kind and test. Elements are
 * sought from the root to the end of the table, while attributes and allowed children are sought
 * from their element's row to its end row.
 */
#include "globalinclude/saxschema.h"

#include "globalinclude/text.h"

namespace {

bool IsText(const SchemaEntry& row) noexcept
{
    // Relies on the four text kinds standing together in the enum, from StringText to BooleanText.
    return row.kind >= SchemaEntryKind::StringText && row.kind <= SchemaEntryKind::BooleanText;
}

bool IsAttribute(const SchemaEntry& row) noexcept
{
    return row.kind >= SchemaEntryKind::StringAttribute && row.kind <= SchemaEntryKind::BooleanAttribute;
}

bool HasName(const SchemaEntry& row, std::wstring_view name, bool caseInsensitive) noexcept
{
    return caseInsensitive ? EqualsIgnoringCase(row.name, name) : row.name == name;
}

// The first match among the rows after start, up to a row of the kind end or the end of the table.
const SchemaEntry* FindRow(const SchemaEntry& start, SchemaEntryKind end, const auto& matches) noexcept
{
    // The start row itself is not tested. It must lie in an array with an end row after it, since
    // nothing else stops the scan.
    for (const SchemaEntry* row = &start + 1; row->kind != end && row->kind != SchemaEntryKind::EndOfTable; ++row) {
        if (matches(*row))
            return row;
    }
    return nullptr;
}

} // namespace

const SchemaEntry* SchemaTable::FindElement(std::wstring_view name) const noexcept
{
    return FindRow(*root, SchemaEntryKind::EndOfTable, [&](const SchemaEntry& row) {
        // The kind is tested first, because end rows and AllowedChild rows have a null name, which
        // cannot be compared.
        return (row.kind == SchemaEntryKind::Element || IsText(row)) && HasName(row, name, caseInsensitive);
    });
}

const SchemaEntry* SchemaTable::FindAttribute(const SchemaEntry& element, std::wstring_view name) const noexcept
{
    return FindRow(element, SchemaEntryKind::EndOfElement,
                   [&](const SchemaEntry& row) { return IsAttribute(row) && HasName(row, name, caseInsensitive); });
}

bool SchemaTable::Allows(const SchemaEntry* parent, const SchemaEntry* child) noexcept
{
    if (!parent || !child)
        return false;
    // A text element has no rows of its own, so as a parent it allows nothing.
    if (parent->kind != SchemaEntryKind::Element)
        return parent->kind == SchemaEntryKind::Root;

    // Children are matched by id, not by name.
    const auto namesChild = [&](const SchemaEntry& row) {
        return row.kind == SchemaEntryKind::AllowedChild && row.id == child->id;
    };
    return FindRow(*parent, SchemaEntryKind::EndOfElement, namesChild) != nullptr;
}

ValueType SchemaTable::ValueTypeOf(const SchemaEntry& row) noexcept
{
    // Both groups of kinds are declared in the order of ValueType.
    const SchemaEntryKind first = IsText(row) ? SchemaEntryKind::StringText : SchemaEntryKind::StringAttribute;
    // IntegerAttribute is two places after StringAttribute, which gives 2, ValueType::Integer.
    return static_cast<ValueType>(static_cast<int>(row.kind) - static_cast<int>(first));
}
