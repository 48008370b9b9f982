// Reading the arguments of host calls, and building their arrays. What does not fit throws Failure.
#pragma once

#include "com/boundary.h"
#include "com/safearray.h"
#include "com/variant.h"

#include <functional>

namespace host {

// An empty or missing argument, or a null object.
bool IsAbsent(const VARIANT& argument) noexcept;

// Converts alike in every locale.
com::Variant Converted(const VARIANT& argument, VARTYPE type);

// An absent argument reads as 0, as the empty text, or as no object.
long IntegerOf(const VARIANT& argument);
std::wstring TextOf(const VARIANT& argument);
IUnknown* ObjectOf(const VARIANT& argument);

// From a value index, which counts from 1 and takes 0 and -1 for the first, to a position from 0.
size_t PositionOf(long index);
size_t PositionOf(const VARIANT& index);

// An array from index 0 with an element for each item. The element type is long, com::Bstr or com::Variant.
template <class Element>
com::SafeArray MakeArray(const auto& items, const auto& toElement)
{
    constexpr bool isText = std::same_as<Element, com::Bstr>;
    constexpr VARTYPE otherType = std::same_as<Element, long> ? VT_I4 : VT_VARIANT;
    com::SafeArray array(
        SafeArrayCreateVector(isText ? VARTYPE{VT_BSTR} : otherType, 0, static_cast<ULONG>(items.size())));
    if (!array.Get())
        com::Throw(E_OUTOFMEMORY);

    LONG index = 0;
    for (const auto& item : items) {
        Element element = std::invoke(toElement, item);
        if constexpr (isText)
            com::ThrowIfFailed(SafeArrayPutElement(array.Get(), &index, element.Get()));
        else
            com::ThrowIfFailed(SafeArrayPutElement(array.Get(), &index, &element));
        ++index;
    }
    return array;
}

} // namespace host
