// Lays out what a request wrote, which need not be well formed, nor XML at all.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

struct Markup {
    enum class Kind { StartTag, EndTag, Text, Other }; // Other: an empty-element tag, a declaration, a comment

    Kind kind;
    std::string_view text;
};

// Leaves out the white space between tags, unless it is all of an element's content and on one line.
std::vector<Markup> SplitMarkup(std::string_view text);

// An element a line, each line ended. An element that holds only text stays on one line.
std::string Indent(std::string_view text);

} // namespace host
