#include "host/markup.h"

#include <algorithm>

namespace host {
namespace {

using Kind = Markup::Kind;

// The piece with which a text begins.
Markup FirstPiece(std::string_view text)
{
    if (text.front() != '<')
        return {Kind::Text, text.substr(0, text.find('<'))};

    size_t end = text.find_first_of("\"'>");
    while (end != text.npos && text[end] != '>') {
        const size_t closingQuote = text.find(text[end], end + 1);
        end = closingQuote == text.npos ? text.npos : text.find_first_of("\"'>", closingQuote + 1);
    }
    if (end == text.npos)
        return {Kind::Text, text};

    const std::string_view tag = text.substr(0, end + 1);
    if (tag.starts_with("</"))
        return {Kind::EndTag, tag};
    return {tag.ends_with("/>") || tag.starts_with("<?") || tag.starts_with("<!") ? Kind::Other : Kind::StartTag, tag};
}

} // namespace

std::vector<Markup> SplitMarkup(std::string_view text)
{
    std::vector<Markup> pieces;
    while (!text.empty()) {
        const Markup piece = FirstPiece(text);
        text.remove_prefix(piece.text.size());

        const bool isSpace = piece.text.find_first_not_of(" \t\r\n") == text.npos;
        const bool isWholeContent = !pieces.empty() && pieces.back().kind == Kind::StartTag && text.starts_with("</");
        if (!isSpace || (isWholeContent && piece.text.find('\n') == text.npos))
            pieces.push_back(piece);
    }
    return pieces;
}

std::string Indent(std::string_view text)
{
    // Deeper lines go no further right, or the blanks would outgrow the answer.
    constexpr size_t deepestIndent = 100;

    const std::vector<Markup> pieces = SplitMarkup(text);
    const auto is = [&](size_t index, Kind kind) { return index < pieces.size() && pieces[index].kind == kind; };

    std::string result;
    size_t depth = 0;
    for (size_t index = 0; index < pieces.size(); ++index) {
        if (is(index, Kind::EndTag) && depth > 0)
            --depth;
        result.append(2 * std::min(depth, deepestIndent), ' ').append(pieces[index].text);
        if (is(index, Kind::StartTag)) {
            const size_t endTag = index + (is(index + 1, Kind::Text) ? 2 : 1);
            if (is(endTag, Kind::EndTag)) {
                while (index < endTag)
                    result += pieces[++index].text;
            } else {
                ++depth;
            }
        }
        result += '\n';
    }
    return result;
}

} // namespace host
