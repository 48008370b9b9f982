// Reading what a request wrote, and the text of its failure. All texts are UTF-8.
#pragma once

#include "com/platform.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace test {

using Strings = std::vector<std::string>;

// An element a line, without regard to the white space between elements or to how an empty element is written.
// The order of attributes and the escapes stay. A text that is no XML stays as it is.
std::string NormalXml(std::string_view xml);

// Matches a text with the same NormalXml.
testing::Matcher<const std::string&> IsXml(std::string_view expected);

// One KMError element. An attribute that it lacks is empty.
struct ErrorElement {
    std::string desc = {};
    std::string src = {};
    std::string activity = {};
    std::string hr = {};

    bool operator==(const ErrorElement&) const = default;
};

void PrintTo(const ErrorElement& element, std::ostream* stream);

// Newest first. A text of any other form gives none.
std::vector<ErrorElement> SplitErrors(std::string_view text);

// The Desc of a failure that has no description: the words of the system, or "Unknown error" and the code.
std::string SystemText(HRESULT hr);

// The message for something deleted, whose subject is "This item", "The parent folder" and so on.
std::string NoLongerExists(const std::string& subject);

} // namespace test
