#pragma once

#include <string_view>

// Whether an XML text holds a name, a reference, a namespace or a literal of its prolog that is longer than 300 bytes
// of UTF-8. Wine's SAX reader quotes up to three of these in an error message, and overruns its stack doing so.
// Ordinary attribute values, content and comments may have any length.
bool HasOverlongMarkup(std::wstring_view xml) noexcept;

// Whether the reader will take an XML text as the UTF-16 it is, and so see what HasOverlongMarkup saw. The reader
// guesses an encoding from the first four bytes, and changes to the one that the XML declaration names.
bool IsReadAsUtf16(std::wstring_view xml) noexcept;

// Whether an XML text holds a document type declaration: markup that opens with "<!DOCTYPE" outside a comment, a
// section of character data and a processing instruction. Wherever else that stands, the text is either a DTD or
// malformed.
bool HoldsDocumentType(std::wstring_view xml) noexcept;
