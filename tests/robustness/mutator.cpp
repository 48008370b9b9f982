#include "tests/robustness/mutator.h"

#include <random>
#include <vector>

namespace test {
namespace {

using Text = std::wstring_view;

// clang-format off
constexpr Text numbers[] = {
    L"0", L"-1", L"-2", L"32768", L"65536", L"2147483646", L"2147483647", L"2147483648", L"-2147483647",
    L"-2147483648", L"-2147483649", L"4294967295", L"4294967297", L"99999999999999999999999", L"1e308", L"-1e999",
    L"1e-999", L"nan", L"inf", L"0x7fffffff", L"1.5", L"+1", L"-", L" 2 "};

// Words and objects of the example workspace, which get past the parser and do not fit the request.
constexpr Text strangers[] = {
    L"1", L"2", L"3", L"4", L"6", L"10", L"23", L"100", L"101", L"105", L"120", L"200", L"300", L"301", L"302",
    L"310", L"999", L"Folder", L"Pump", L"PumpSummary", L"Winter", L"Metric", L"DisplayName", L"SubFolders",
    L"Contents", L"Nozzles", L"Driver", L"Driver.RatedPower", L"TestHeads", L"Material", L"eMaterial", L"true"};

constexpr Text oddTexts[] = {
    L"", L" ", L",", L",,1,", L".", L"..", L"Driver.", L"(", L"[0]", L"&quot;", L"&lt;a&gt;", L"&#10;", L"&#0;", L"&e;",
    L"&", L"<", L"]]>", L"<![CDATA[1]]>", L"<!-- -->", L"<?p?>", L"a:", L"\u00E9\U0001F600", L"\xFFFF", {L"\0", 1},
    L"&lt;KMError Desc=&quot;"};

constexpr Text formats[] = {L"%s%n", L"%n%n%n%n", L"%ls%ls%ls%ls%ls%ls", L"%999999999d", L"%1!s!", L"%"};
constexpr Text surrogates[] = {L"\xD800", L"\xDFFF", L"\xDC00\xD800", L"&#xD800;"};

constexpr Text prologs[] = {
    L"<!DOCTYPE a>",
    L"<!DOCTYPE a [<!ENTITY e '1'>]>",
    L"<!DOCTYPE a [<!ENTITY e '&e;'>]>",
    L"<!DOCTYPE a [<!ENTITY c 'cccccccc'><!ENTITY d '&c;&c;&c;&c;&c;&c;'><!ENTITY e '&d;&d;&d;&d;&d;&d;'>]>",
    L"<!DOCTYPE a [<!ENTITY e SYSTEM 'missing.xml'>]>",
    L"<!DOCTYPE a SYSTEM 'missing.dtd'>",
    L"<!DOCTYPE a [<!ELEMENT a ANY><!ATTLIST Attributes OID CDATA '101'>]>",
    L"<!DOCTYPE a [",
    L"<?xml version='1.0' encoding='UTF-8'?>"};
// clang-format on

struct Span {
    size_t start = 0;
    size_t length = 0;

    size_t End() const noexcept { return start + length; }
};

class Mutator {
public:
    Mutator(MutatedRequest& request, unsigned seed) : m_name(request.name), m_xml(request.xml), m_random(seed) {}

    void Run()
    {
        // Most changes keep the text well formed, so that they reach the handlers.
        static constexpr void (Mutator::*changes[])() = {
            &Mutator::Truncate,    &Mutator::SwapElements,  &Mutator::NestElement,  &Mutator::RepeatElement,
            &Mutator::DropElement, &Mutator::DropAttribute, &Mutator::PutNumber,    &Mutator::PutNumber,
            &Mutator::PutNumber,   &Mutator::PutStranger,   &Mutator::PutStranger,  &Mutator::PutStranger,
            &Mutator::PutOddText,  &Mutator::PutFormat,     &Mutator::PutLongValue, &Mutator::PutSurrogate,
            &Mutator::AddProlog};
        for (size_t count = OneIn(3) ? 2 + Below(2) : 1; count > 0; --count)
            (this->*OneOf(changes))();
    }

private:
    // The standard fixes the engine's numbers, but not those of its distributions.
    size_t Below(size_t limit) { return m_random() % limit; }
    bool OneIn(size_t count) { return Below(count) == 0; }
    auto OneOf(const auto& items) -> std::decay_t<decltype(items[0])> { return items[Below(std::size(items))]; }

    Span Anywhere() { return {Below(m_xml.size() + 1), 0}; }
    Span OneOfOrAnywhere(const std::vector<Span>& spans) { return spans.empty() ? Anywhere() : OneOf(spans); }
    std::wstring TextOf(Span span) const { return m_xml.substr(span.start, span.length); }
    void Replace(Span span, Text text) { m_xml.replace(span.start, span.length, text); }

    // Adds what lies between each opening text and the next of the closing characters.
    void Find(std::vector<Span>& spans, Text opening, Text closing) const
    {
        size_t end = 0;
        for (size_t start = m_xml.find(opening); start != Text::npos; start = m_xml.find(opening, start)) {
            start += opening.size();
            if (end < start) // searching anew from each of a million blanks would take hours
                end = m_xml.find_first_of(closing, start);
            if (end != Text::npos && end > start)
                spans.push_back({start, end - start});
        }
    }

    // Of an attribute, or the text of an element.
    Span AnyValue()
    {
        std::vector<Span> spans;
        Find(spans, L"=\"", L"\"");
        Find(spans, L">", L"<");
        return OneOfOrAnywhere(spans);
    }

    Span AnyName()
    {
        std::vector<Span> spans;
        Find(spans, L"<", L" />");
        Find(spans, L" ", L"=");
        return OneOfOrAnywhere(spans);
    }

    Span AnyElement()
    {
        std::vector<Span> tags;
        Find(tags, L"<", L">");

        std::vector<Span> elements;
        std::vector<size_t> open;
        for (const Span& tag : tags) {
            const bool isEndTag = m_xml[tag.start] == L'/';
            if (!isEndTag)
                open.push_back(tag.start - 1);
            if (!open.empty() && (isEndTag || m_xml[tag.End() - 1] == L'/')) {
                elements.push_back({open.back(), tag.End() + 1 - open.back()});
                open.pop_back();
            }
        }
        return OneOfOrAnywhere(elements);
    }

    void Truncate() { m_xml.resize(Anywhere().start); }
    void DropElement() { Replace(AnyElement(), {}); }
    void PutNumber() { Put(OneOf(numbers)); }
    void PutStranger() { Put(OneOf(strangers)); }
    void PutOddText() { Scatter(OneOf(oddTexts)); }
    void PutFormat() { Scatter(OneOf(formats)); }
    void PutSurrogate() { Scatter(OneOf(surrogates)); }
    void Put(Text value) { Replace(AnyValue(), value); }

    // As a value, as a name in the XML, in the request's own name, or just anywhere.
    void Scatter(Text text)
    {
        if (OneIn(2))
            Put(text);
        else if (OneIn(8))
            m_name += text;
        else
            Replace(OneIn(2) ? AnyName() : Anywhere(), text);
    }

    // Around the sizes of the module's fixed buffers, and a megabyte.
    void PutLongValue()
    {
        constexpr size_t lengths[] = {128, 256, 512, 1024, 2056, 5102, 1 << 20};
        const size_t length = OneOf(lengths) - 2;
        const std::wstring text(length + Below(4), OneOf(Text(L"x9 ")));
        Scatter(text);
    }

    void DropAttribute()
    {
        const Span value = AnyValue();
        if (const size_t blank = m_xml.rfind(L' ', value.start); blank != Text::npos)
            Replace({blank, value.End() + 1 - blank}, {});
    }

    // Where one holds the other, the inner one takes the place of the outer.
    void SwapElements()
    {
        Span first = AnyElement();
        Span second = AnyElement();
        if (second.start < first.start)
            std::swap(first, second);
        const std::wstring secondText = TextOf(second);
        if (first.End() <= second.start)
            Replace(second, TextOf(first));
        Replace(first, secondText);
    }

    void RepeatElement()
    {
        const Span element = AnyElement();
        Replace({element.End(), 0}, TextOf(element));
    }

    // Puts an element into copies of the start tag of another, or of its own.
    void NestElement()
    {
        const std::wstring outer = TextOf(AnyElement());
        const size_t nameEnd = outer.find_first_of(L" />");
        if (nameEnd == Text::npos)
            return;
        std::wstring start = outer.substr(0, outer.find(L'>'));
        if (start.ends_with(L'/'))
            start.pop_back();
        if (start.size() > 1000)
            start.resize(nameEnd);

        const Span inner = AnyElement();
        std::wstring starts;
        std::wstring ends;
        for (size_t depth = OneIn(8) ? 300 : 1; depth > 0; --depth) {
            starts += start + L">\n";
            ends += L"</" + outer.substr(1, nameEnd - 1) + L">\n";
        }
        Replace(inner, starts + TextOf(inner) + ends);
    }

    void AddProlog()
    {
        if (OneIn(2))
            Put(L"&e;");
        m_xml.insert(0, OneOf(prologs));
    }

    std::wstring& m_name;
    std::wstring& m_xml;
    std::mt19937 m_random;
};

} // namespace

MutatedRequest Mutate(MutatedRequest request, unsigned seed)
{
    Mutator(request, seed).Run();
    return request;
}

} // namespace test
