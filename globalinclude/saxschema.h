// The table by which a request declares its XML. It reads like the XML that it accepts:
//
//     constexpr SchemaEntry schema[] = {
//         Root(),
//         IntegerText(L"ObjectID", idObjectID),
//         Element(L"AddFolderContent", idRequest),
//         IntegerAttribute(L"FolderID", idFolderID),
//         AllowedChild(idObjectID),
//         EndOfElement(),
//         EndOfTable(),
//     };
//
// An element's attributes and allowed children follow it up to its end row. A text element stands alone.
#pragma once

#include "globalinclude/typedvalue.h"

#include <string_view>

enum class SchemaEntryKind {
    Root,
    EndOfTable,
    Element,
    EndOfElement,
    StringText,
    RealText,
    IntegerText,
    BooleanText,
    StringAttribute,
    RealAttribute,
    IntegerAttribute,
    BooleanAttribute,
    AllowedChild,
};

struct SchemaEntry {
    SchemaEntryKind kind;
    const wchar_t* name = nullptr;
    int id = 0;
};

// clang-format off
constexpr SchemaEntry Root()                                        { return {SchemaEntryKind::Root}; }
constexpr SchemaEntry EndOfTable()                                  { return {SchemaEntryKind::EndOfTable}; }
constexpr SchemaEntry Element(const wchar_t* name, int id)          { return {SchemaEntryKind::Element, name, id}; }
constexpr SchemaEntry EndOfElement()                                { return {SchemaEntryKind::EndOfElement}; }
constexpr SchemaEntry IntegerText(const wchar_t* name, int id)      { return {SchemaEntryKind::IntegerText, name, id}; }
constexpr SchemaEntry StringAttribute(const wchar_t* name, int id)  { return {SchemaEntryKind::StringAttribute, name, id}; }
constexpr SchemaEntry IntegerAttribute(const wchar_t* name, int id) { return {SchemaEntryKind::IntegerAttribute, name, id}; }
constexpr SchemaEntry BooleanAttribute(const wchar_t* name, int id) { return {SchemaEntryKind::BooleanAttribute, name, id}; }
constexpr SchemaEntry AllowedChild(int id)                          { return {SchemaEntryKind::AllowedChild, nullptr, id}; }
// clang-format on

// Looks names up in a table. A row that is not found is null.
struct SchemaTable {
    const SchemaEntry* root = nullptr;
    bool caseInsensitive = false;

    // An element is found wherever in the table it stands.
    const SchemaEntry* FindElement(std::wstring_view name) const noexcept;
    const SchemaEntry* FindAttribute(const SchemaEntry& element, std::wstring_view name) const noexcept;

    // The root allows every declared element, and an undeclared parent none.
    static bool Allows(const SchemaEntry* parent, const SchemaEntry* child) noexcept;

    // For the row of a text element or of an attribute.
    static ValueType ValueTypeOf(const SchemaEntry& row) noexcept;
};
