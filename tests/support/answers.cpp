#include "tests/support/answers.h"

#include "host/markup.h"
#include "host/text.h"

namespace test {
namespace {

// A tag with one blank before each attribute, and none before its end.
std::string NormalTag(std::string_view tag)
{
    std::string result;
    bool isInValue = false;
    for (const char character : tag) {
        isInValue = isInValue != (character == '"');
        const bool isSpace = !isInValue && std::string_view(" \t\r\n").find(character) != std::string_view::npos;
        if (!isInValue && result.ends_with(' ') && (isSpace || character == '/' || character == '>'))
            result.pop_back();
        result += isSpace ? ' ' : character;
    }
    return result;
}

// Wine's DOM writes an attribute's non-ASCII characters as references, as in "&#xFC;".
std::string WithoutHexReferences(std::string text)
{
    for (size_t start = 0; (start = text.find("&#x", start)) != text.npos; ++start) {
        size_t digits = 0;
        const unsigned long code = std::stoul(text.substr(start + 3, 8), &digits, 16);
        std::wstring character{static_cast<wchar_t>(code)};
        if (code > 0xFFFF)
            character = {static_cast<wchar_t>(0xD7C0 + (code >> 10)), static_cast<wchar_t>(0xDC00 + (code & 0x3FF))};
        if (code > 0x7F)
            text.replace(start, digits + 4, host::ToUtf8(character));
    }
    return text;
}

bool Take(std::string_view& text, std::string_view prefix)
{
    const bool isThere = text.starts_with(prefix);
    if (isThere)
        text.remove_prefix(prefix.size());
    return isThere;
}

// A value holds no double quote, but may hold anything else, unescaped.
std::string TakeAttribute(std::string_view& text, const std::string& name)
{
    if (!Take(text, name + "=\""))
        return {};
    std::string value(text.substr(0, text.find('"')));
    text.remove_prefix(value.size());
    Take(text, "\" ");
    return value;
}

} // namespace

std::string NormalXml(std::string_view xml)
{
    using Kind = host::Markup::Kind;
    if (xml.find('<') == xml.npos)
        return std::string(xml);

    std::string compact;
    Kind previous = Kind::Other;
    for (const auto& [kind, text] : host::SplitMarkup(xml)) {
        if (kind == Kind::StartTag || kind == Kind::Other)
            compact += WithoutHexReferences(NormalTag(text));
        else
            compact += text;
        if (kind == Kind::EndTag && previous == Kind::StartTag)
            compact.replace(compact.size() - text.size() - 1, std::string::npos, "/>");
        previous = kind;
    }
    return host::Indent(compact);
}

testing::Matcher<const std::string&> IsXml(std::string_view expected)
{
    return testing::ResultOf("XML", NormalXml, testing::Eq(NormalXml(expected)));
}

void PrintTo(const ErrorElement& element, std::ostream* stream)
{
    *stream << "{Desc=\"" << element.desc << "\" Src=\"" << element.src << "\" Activity=\"" << element.activity
            << "\" HR=\"" << element.hr << "\"}";
}

std::vector<ErrorElement> SplitErrors(std::string_view text)
{
    std::vector<ErrorElement> elements;
    do {
        if (!Take(text, "<KMError "))
            return {};
        elements.push_back({TakeAttribute(text, "Desc"), TakeAttribute(text, "Src"), TakeAttribute(text, "Activity"),
                            TakeAttribute(text, "HR")});
        TakeAttribute(text, "File");
        TakeAttribute(text, "Line");
        if (!Take(text, "/>"))
            return {};
    } while (Take(text, "\r\n") && text.starts_with('<'));
    return elements;
}

std::string SystemText(HRESULT hr)
{
    wchar_t buffer[1024];
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        static_cast<DWORD>(hr), LANG_USER_DEFAULT, buffer, std::size(buffer), nullptr);
    if (length == 0)
        return "Unknown error " + host::FormatResult(hr);
    const std::string text = host::ToUtf8({buffer, length});
    return text.substr(0, text.find_last_not_of("\r\n") + 1);
}

std::string NoLongerExists(const std::string& subject)
{
    return subject
           + " no longer exists in the workspace.\nIt may have been deleted by another user.\n"
             "Your view will now be refreshed to bring it up to date.";
}

} // namespace test
