// ReadElements, on MSXML's SAX reader.
#include "com/boundary.h"
#include "com/msxml.h"
#include "com/object.h"
#include "com/variant.h"
#include "host/element.h"

#include <algorithm>

namespace host {
namespace {

struct Rule {
    std::wstring_view parent;
    std::wstring_view element;
    std::vector<std::wstring_view> attributes;
};

const Rule& RuleFor(std::wstring_view parent, std::wstring_view element)
{
    static const Rule grammar[] = {
        {L"", L"Workspace", {L"SubProjects"}},
        {L"Workspace", L"Setting", {L"Key", L"Value"}},
        {L"Workspace", L"User", {L"Discipline", L"Privileges"}},
        {L"Workspace", L"Case", {L"Id", L"Name", L"Local"}},
        {L"Workspace", L"UnitSet", {L"Name"}},
        {L"Workspace", L"Quantity", {L"Name"}},
        {L"Quantity", L"Unit", {L"Name", L"Display", L"Scale", L"Offset", L"Sets"}},
        {L"Workspace", L"Enumeration", {L"Name", L"Closed"}},
        {L"Enumeration", L"Option", {L"Text", L"Extension"}},
        {L"Workspace", L"Class", {L"Name", L"Base", L"Display"}},
        {L"Class", L"Qualifier", {L"Name", L"Value"}},
        {L"Class",
         L"Attribute",
         {L"Name", L"Type", L"Description", L"Quantity", L"Enumeration", L"Class", L"Inverse", L"Vector",
          L"Association", L"System", L"CaseFixed", L"CloneFixed", L"Table", L"Column"}},
        {L"Workspace", L"ClassView", {L"Name", L"Display"}},
        {L"ClassView", L"Attribute", {L"Name", L"Source", L"View"}},
        {L"Workspace", L"Template", {L"Name", L"Type", L"Classes"}},
        {L"Workspace",
         L"Object",
         {L"Id", L"Class", L"Name", L"Cases", L"Governing", L"LockOwner", L"Claim", L"Claimants", L"CorrelatesWith",
          L"InScope", L"HasClones", L"NotExpandable"}},
        {L"Object", L"Value", {L"Name", L"Case", L"Data", L"Prefix", L"Postfix", L"Substitution"}},
    };
    for (const Rule& rule : grammar) {
        if (rule.parent == parent && rule.element == element)
            return rule;
    }
    throw Failure(E_INVALIDARG,
                  L"Unknown element " + Quoted(element) + (parent.empty() ? L"" : L" in " + Quoted(parent)));
}

// The text as the reader gets it. Wine's takes quadratic time over a long line, so each tag begins one. It also
// refuses leading white space, and a declaration would name an encoding that the text no longer has.
class Source {
public:
    explicit Source(std::string_view xml)
    {
        constexpr std::string_view space = " \t\r\n";
        size_t start = xml.find_first_not_of(space);
        if (start != xml.npos && xml.substr(start).starts_with("<?xml ") && xml.find("?>") != xml.npos)
            start = xml.find_first_not_of(space, xml.find("?>") + 2);
        if (start == xml.npos)
            throw FileError(1, "The file holds no element");

        m_lines.push_back(1 + static_cast<size_t>(std::ranges::count(xml.substr(0, start), '\n')));
        for (const char character : xml.substr(start)) {
            if (character == '<' && !m_text.empty() && m_text.back() != '\n') {
                m_text += '\n';
                m_lines.push_back(m_lines.back());
            } else if (character == '\n') {
                m_lines.push_back(m_lines.back() + 1);
            }
            m_text += character;
        }
    }

    std::wstring Text() const { return ToWide(m_text); }

    size_t LineInFile(ISAXLocator* locator) const
    {
        int line = 1;
        if (locator)
            locator->getLineNumber(&line);
        return m_lines[std::min(static_cast<size_t>(std::max(line, 1)), m_lines.size()) - 1];
    }

private:
    std::string m_text;
    std::vector<size_t> m_lines;
};

std::wstring_view Counted(const wchar_t* text, int length) noexcept
{
    return {text, static_cast<size_t>(length)};
}

class Handler : public ISAXContentHandler, public ISAXErrorHandler {
public:
    using Interfaces = com::InterfaceList<ISAXContentHandler, ISAXErrorHandler>;
    using Text = const wchar_t*;

    explicit Handler(const Source& source) : m_source(source) {}

    Element TakeRoot(HRESULT parseResult)
    {
        if (m_error)
            throw FileError(*m_error);
        if (FAILED(parseResult) || m_document.children.empty())
            throw FileError(1, "The XML cannot be read (" + FormatResult(parseResult) + ')');
        return std::move(m_document.children.front());
    }

    STDMETHODIMP putDocumentLocator(ISAXLocator* locator) noexcept override
    {
        m_locator = locator;
        return S_OK;
    }

    STDMETHODIMP startElement(Text, int, Text, int, Text name, int length, ISAXAttributes* attributes) noexcept override
    {
        return Step(m_locator, [&] { Open(Counted(name, length), attributes); });
    }

    STDMETHODIMP endElement(Text, int, Text, int, Text, int) noexcept override
    {
        return Step(m_locator, [&] { m_open.pop_back(); });
    }

    STDMETHODIMP characters(Text text, int length) noexcept override
    {
        return Step(m_locator, [&] {
            if (Counted(text, length).find_first_not_of(L" \t\r\n") != std::wstring_view::npos)
                throw Failure(E_INVALIDARG, L"Unexpected text in " + Quoted(m_open.back()->name));
        });
    }

    STDMETHODIMP fatalError(ISAXLocator* locator, Text message, HRESULT hr) noexcept override
    {
        return Step(locator, [&] {
            const std::wstring_view text = message ? message : L"";
            throw Failure(hr, L"Malformed XML: " + std::wstring(text.substr(0, text.find_first_of(L"\r\n"))));
        });
    }

    STDMETHODIMP error(ISAXLocator* locator, Text message, HRESULT hr) noexcept override
    {
        return fatalError(locator, message, hr);
    }

    STDMETHODIMP ignorableWarning(ISAXLocator*, Text, HRESULT) noexcept override { return S_OK; }
    STDMETHODIMP startDocument() noexcept override { return S_OK; }
    STDMETHODIMP endDocument() noexcept override { return S_OK; }
    STDMETHODIMP startPrefixMapping(Text, int, Text, int) noexcept override { return S_OK; }
    STDMETHODIMP endPrefixMapping(Text, int) noexcept override { return S_OK; }
    STDMETHODIMP ignorableWhitespace(Text, int) noexcept override { return S_OK; }
    STDMETHODIMP processingInstruction(Text, int, Text, int) noexcept override { return S_OK; }
    STDMETHODIMP skippedEntity(Text, int) noexcept override { return S_OK; }

private:
    // Keeps the first error, and does nothing after it.
    HRESULT Step(ISAXLocator* locator, const auto& work) noexcept
    {
        return com::Boundary([&] {
            try {
                if (!m_error)
                    work();
            } catch (const Failure& failure) {
                m_error.emplace(m_source.LineInFile(locator), failure.what());
            }
            return m_error ? E_FAIL : S_OK;
        });
    }

    void Open(std::wstring_view name, ISAXAttributes* attributes)
    {
        const Rule& rule = RuleFor(m_open.back()->name, name);
        Element& element = m_open.back()->children.emplace_back();
        element.name = rule.element;
        element.line = m_source.LineInFile(m_locator);
        m_open.push_back(&element);

        int count = 0;
        if (attributes)
            com::ThrowIfFailed(attributes->getLength(&count));
        element.attributes.reserve(static_cast<size_t>(count));
        for (int index = 0; index < count; ++index) {
            const auto read = [&](auto method) {
                Text text = nullptr;
                int length = 0;
                com::ThrowIfFailed((attributes->*method)(index, &text, &length));
                return Counted(text, length);
            };
            const std::wstring_view attribute = read(&ISAXAttributes::getQName);
            const auto known = std::ranges::find(rule.attributes, attribute);
            if (known == rule.attributes.end())
                throw Failure(E_INVALIDARG, L"Unknown attribute " + Quoted(attribute) + L" of " + Quoted(name));
            element.attributes.emplace_back(*known, read(&ISAXAttributes::getValue));
        }
    }

    const Source& m_source;
    ISAXLocator* m_locator = nullptr; // the reader's, for the length of the parse
    Element m_document;
    std::vector<Element*> m_open{&m_document};
    std::optional<FileError> m_error;
};

} // namespace

Element ReadElements(std::string_view xml)
{
    const Source source(xml);
    const auto handler = com::Make<Handler>(source);

    com::Ptr<ISAXXMLReader> reader;
    if (const HRESULT hr = com::CreateInstance(CLSID_SAXXMLReader60, CLSCTX_INPROC_SERVER, reader); FAILED(hr))
        throw Failure(hr, L"Cannot create the SAX reader of MSXML 6.0");
    reader->putContentHandler(handler);
    reader->putErrorHandler(handler);
    return handler->TakeRoot(reader->parse(com::Variant(source.Text())));
}

} // namespace host
