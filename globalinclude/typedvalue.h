// From the text of a request to typed values. Text that cannot be read gives a null value, never an error,
// and no conversion depends on the locale.
#pragma once

#include "com/platform.h"

#include <span>
#include <string_view>

enum class ValueType { String, Real, Integer, Boolean };

struct TypedValue {
    ValueType type = ValueType::String;
    union {
        const wchar_t* string; // borrowed from the text that was converted; null for no text
        double real;
        long integer;
        bool boolean;
    } value = {};
    bool isNull = false;
};

// Fails only for a type that does not exist.
HRESULT ConvertValue(TypedValue* result, ValueType type, const wchar_t* text);

// The decimal number that the text starts with, after white space, read as the C library's wcstol reads it: its
// digits may be those of any script that the platform's C library knows ("１１" is 11). 0 when there is none, or
// no text. A number out of range saturates, so that it cannot wrap round to another object's id.
long ParseLong(const wchar_t* text) noexcept;

// The number that the text starts with, after white space. Without one the result is NaN, and false is returned.
bool ParseDouble(const wchar_t* text, double* result);

// As "%.16g", cut to fit the buffer and terminated.
void FormatDoubleForXML(std::span<wchar_t> buffer, double value) noexcept;
