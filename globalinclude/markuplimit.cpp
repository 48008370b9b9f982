#include "globalinclude/markuplimit.h"

#include "globalinclude/text.h"

#include <algorithm>

namespace {

// What a scan of the markup found.
struct Markup {
    bool isOverlong = false;
    bool holdsDocumentType = false;
};

// It need agree with a parser only up to the first error, which ends the parse. What comments, sections of character
// data and processing instructions hold is text, whatever it looks like.
class MarkupScanner {
public:
    explicit MarkupScanner(std::wstring_view xml) noexcept : m_rest(xml) {}

    Markup Scan() noexcept
    {
        while (!m_rest.empty()) {
            if (Accept(L"<!--"))
                TakeThrough(L"-->");
            else if (Accept(L"<![CDATA["))
                TakeThrough(L"]]>");
            else if (Accept(L"<?"))
                Measure(TakeThrough(L"?>"));
            else if (Accept(L"<"))
                ScanTag();
            else
                MeasureReferences(Take(m_rest.find(L'<')));
        }
        return m_found;
    }

private:
    static constexpr std::wstring_view nameEnds = L" \t\r\n<>/=\"';&";

    // A declaration of a DTD ends where the next begins.
    void ScanTag() noexcept
    {
        const bool isDeclaration = m_rest.starts_with(L'!');
        m_isInDocumentType = isDeclaration;
        m_found.holdsDocumentType |= m_rest.starts_with(L"!DOCTYPE");
        std::wstring_view name;
        while (!m_rest.empty() && !m_rest.starts_with(L'<') && !Accept(L">")) {
            if (nameEnds.find(m_rest.front()) == nameEnds.npos) {
                name = Take(m_rest.find_first_of(nameEnds));
                Measure(name);
            } else if (const std::wstring_view mark = Take(1); mark == L"\"" || mark == L"'") {
                const std::wstring_view value = TakeThrough(mark);
                if (isDeclaration || name.starts_with(L"xml"))
                    Measure(value);
                MeasureReferences(value);
            }
        }
    }

    void MeasureReferences(std::wstring_view text) noexcept
    {
        const std::wstring_view starts = m_isInDocumentType ? L"&%" : L"&";
        for (size_t start = text.find_first_of(starts); start != text.npos;) {
            const size_t end = text.find_first_of(nameEnds, start + 1);
            Measure(text.substr(start, end - start));
            start = text.find_first_of(starts, end);
        }
    }

    void Measure(std::wstring_view markup) noexcept
    {
        constexpr size_t mostBytes = 300;
        m_found.isOverlong |= Utf8Length(markup) > mostBytes;
    }

    // A surrogate without its partner stands for a replacement character, of three bytes.
    static size_t Utf8Length(std::wstring_view text) noexcept
    {
        const auto isSurrogate = [](wchar_t character, wchar_t first) { return (character & 0xFC00) == first; };
        size_t bytes = 0;
        for (size_t index = 0; index < text.size(); ++index) {
            const wchar_t character = text[index];
            if (character < 0x80) {
                bytes += 1;
            } else if (character < 0x800) {
                bytes += 2;
            } else if (isSurrogate(character, 0xD800) && index + 1 < text.size()
                       && isSurrogate(text[index + 1], 0xDC00)) {
                bytes += 4;
                ++index;
            } else {
                bytes += 3;
            }
        }
        return bytes;
    }

    bool Accept(std::wstring_view start) noexcept
    {
        const bool isThere = m_rest.starts_with(start);
        Take(isThere ? start.size() : 0);
        return isThere;
    }

    std::wstring_view Take(size_t count) noexcept
    {
        const std::wstring_view taken = m_rest.substr(0, count);
        m_rest.remove_prefix(taken.size());
        return taken;
    }

    // Takes the end as well, but returns only what comes before it.
    std::wstring_view TakeThrough(std::wstring_view end) noexcept
    {
        const std::wstring_view taken = Take(m_rest.find(end));
        Take(end.size());
        return taken;
    }

    std::wstring_view m_rest;
    // Parameter references stand only between the declarations of a DTD, which all come before the first element.
    bool m_isInDocumentType = false;
    Markup m_found;
};

constexpr wchar_t byteOrderMark = 0xFEFF;
constexpr std::wstring_view blanks = L" \t\r\n";

// The encoding that the XML declaration names; empty without a declaration, or where it names none.
std::wstring_view DeclaredEncoding(std::wstring_view xml) noexcept
{
    if (xml.starts_with(byteOrderMark))
        xml.remove_prefix(1);
    constexpr std::wstring_view declarationStart = L"<?xml";
    if (!xml.starts_with(declarationStart) || xml.size() == declarationStart.size()
        || blanks.find(xml[declarationStart.size()]) == blanks.npos)
        return {};

    std::wstring_view rest = xml.substr(0, xml.find(L"?>"));
    rest.remove_prefix(std::min(rest.find(L"encoding"), rest.size()));
    rest.remove_prefix(std::min(rest.find_first_of(L"\"'"), rest.size()));
    if (rest.empty())
        return {};
    const wchar_t quote = rest.front();
    rest.remove_prefix(1);
    return rest.substr(0, rest.find(quote));
}

} // namespace

bool IsReadAsUtf16(std::wstring_view xml) noexcept
{
    // A NUL after the first character would make four bytes that stand for UCS-4.
    const bool beginsAsUtf16 =
        !xml.empty() && (xml.front() == byteOrderMark || xml.front() == L'<' || blanks.find(xml.front()) != blanks.npos)
        && (xml.size() < 2 || xml[1] != L'\0');
    if (!beginsAsUtf16)
        return false;

    // The reader keeps to UTF-16 for these names, and fails on those it does not know.
    const std::wstring_view encoding = DeclaredEncoding(xml);
    constexpr std::wstring_view kept[] = {L"UTF-16", L"UTF16", L"UTF-16LE", L"UTF-8", L"UTF8"};
    return encoding.empty()
           || std::ranges::any_of(kept, [&](std::wstring_view name) { return EqualsIgnoringCase(encoding, name); });
}

bool HasOverlongMarkup(std::wstring_view xml) noexcept
{
    return MarkupScanner(xml).Scan().isOverlong;
}

bool HoldsDocumentType(std::wstring_view xml) noexcept
{
    return MarkupScanner(xml).Scan().holdsDocumentType;
}
