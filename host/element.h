// The elements of a workspace file, checked against its grammar but not yet against each other.
#pragma once

#include "host/schema.h"

namespace host {

// The readers throw Failure for a text of the wrong form, and for a missing attribute without a default.
struct Element {
    std::wstring_view name;
    size_t line = 0;
    std::vector<std::pair<std::wstring_view, std::wstring>> attributes;
    std::vector<Element> children;

    const std::wstring* Find(std::wstring_view attribute) const;
    const std::wstring& Text(std::wstring_view attribute) const;
    std::wstring Text(std::wstring_view attribute, std::wstring_view fallback) const;
    Names List(std::wstring_view attribute) const;
    bool Flag(std::wstring_view attribute) const;
    long Id(std::wstring_view attribute) const;
};

long ParseInteger(std::wstring_view text);
double ParseReal(std::wstring_view text);
bool ParseBoolean(std::wstring_view text);

// What is wrong with a workspace file, and where.
class FileError : public std::runtime_error {
public:
    FileError(size_t line, const std::string& problem) : std::runtime_error(problem), m_line(line) {}

    size_t Line() const noexcept { return m_line; }

private:
    size_t m_line;
};

// The root element of a UTF-8 text. Throws FileError.
Element ReadElements(std::string_view xml);

} // namespace host
