#include "host/writer.h"

#include "host/automation.h"
#include "host/face.h"

namespace host {
namespace {

std::wstring Render(const VARIANT& value)
{
    switch (value.vt) {
    case VT_I4:
        return ToWide(std::to_string(value.lVal));
    case VT_R8:
    case VT_DATE:
        return ToWide(FormatReal(value.dblVal));
    case VT_BOOL:
        return value.boolVal ? L"true" : L"false";
    case VT_DISPATCH:
    case VT_UNKNOWN:
        return {};
    default:
        return TextOf(value);
    }
}

// In an attribute value, a parser would turn a literal tab or line break into a blank.
constexpr std::wstring_view specialInText = L"&<>";
constexpr std::wstring_view specialInAttribute = L"&<>\"\t\n\r";

void AppendEscaped(std::wstring& output, std::wstring_view text, std::wstring_view special)
{
    constexpr std::wstring_view references[] = {L"&amp;", L"&lt;", L"&gt;", L"&quot;", L"&#9;", L"&#10;", L"&#13;"};
    for (const wchar_t character : text) {
        const size_t found = special.find(character);
        if (found == special.npos)
            output += character;
        else
            output += references[found];
    }
}

// It belongs to no writer: the module uses one set with the writers of many requests.
class AttributeSetFace : public Face<KMQAttributeSet> {
public:
    STDMETHODIMP Add(BSTR name, VARIANT value) noexcept override
    {
        return Act({name, &value}, [&] { m_attributes.emplace_back(ViewOf(name), Render(value)); });
    }

    STDMETHODIMP Clear() noexcept override
    {
        return Act({}, [&] { m_attributes.clear(); });
    }

    void RequireDistinctNames() const
    {
        for (const Attribute& attribute : m_attributes) {
            if (std::ranges::count(m_attributes, attribute.first, &Attribute::first) > 1)
                throw Failure(E_INVALIDARG, L"The element has the attribute " + Quoted(attribute.first) + L" twice");
        }
    }

    void AppendTo(std::wstring& output) const
    {
        for (const auto& [name, value] : m_attributes) {
            output.append(L" ").append(name).append(L"=\"");
            AppendEscaped(output, value, specialInAttribute);
            output += L'"';
        }
    }

private:
    using Attribute = std::pair<std::wstring, std::wstring>;

    std::vector<Attribute> m_attributes;
};

class WriterFace : public Face<KMQResponse> {
public:
    explicit WriterFace(std::shared_ptr<std::wstring> output) noexcept : m_output(std::move(output)) {}

    STDMETHODIMP WriteRaw(BSTR text) noexcept override
    {
        return Act({text}, [&] { *m_output += ViewOf(text); });
    }

    STDMETHODIMP Begin() noexcept override
    {
        return Act({}, [] {});
    }

    STDMETHODIMP End() noexcept override
    {
        return Act({}, [&] {
            while (!m_open.empty())
                Close();
        });
    }

    STDMETHODIMP CreateAttributeSet(KMQAttributeSet** attributes) noexcept override
    {
        return Give(attributes, {}, [] { return com::Make<AttributeSetFace>(); });
    }

    STDMETHODIMP StartElement(BSTR name, KMQAttributeSet* attributes) noexcept override
    {
        return Act({name}, [&] { Open(ViewOf(name), attributes); });
    }

    STDMETHODIMP EndElement(BSTR name) noexcept override
    {
        return Act({name}, [&] {
            const std::wstring_view given = ViewOf(name);
            if (m_open.empty())
                throw Failure(E_INVALIDARG, L"No element is open");
            if (!given.empty() && given != m_open.back().name)
                throw Failure(E_INVALIDARG,
                              L"The open element is " + Quoted(m_open.back().name) + L", not " + Quoted(given));
            Close();
        });
    }

    STDMETHODIMP WriteText(BSTR text) noexcept override
    {
        return Act({text}, [&] { AppendEscaped(*m_output, ViewOf(text), specialInText); });
    }

    STDMETHODIMP WriteElement(BSTR name, KMQAttributeSet* attributes, BSTR text) noexcept override
    {
        return Act({name, text}, [&] {
            Open(ViewOf(name), attributes);
            AppendEscaped(*m_output, ViewOf(text), specialInText);
            Close();
        });
    }

private:
    struct OpenElement {
        std::wstring name;
        size_t contentStart;
    };

    void Open(std::wstring_view name, KMQAttributeSet* attributes)
    {
        const AttributeSetFace* set = Unwrap<AttributeSetFace>(attributes);
        if (set)
            set->RequireDistinctNames();
        m_output->append(L"<").append(name);
        if (set)
            set->AppendTo(*m_output);
        *m_output += L'>';
        m_open.push_back({std::wstring(name), m_output->size()});
    }

    void Close()
    {
        const OpenElement& element = m_open.back();
        if (m_output->size() == element.contentStart)
            m_output->insert(element.contentStart - 1, L"/");
        else
            m_output->append(L"</").append(element.name).append(L">");
        m_open.pop_back();
    }

    const std::shared_ptr<std::wstring> m_output;
    std::vector<OpenElement> m_open;
};

class RequestContextFace : public Face<KMQRequestContext> {
public:
    explicit RequestContextFace(com::Ptr<KMQResponse> writer) noexcept : m_writer(std::move(writer)) {}

    STDMETHODIMP GetResponse(KMQResponse** response) noexcept override
    {
        return Give(response, {}, [&] { return m_writer; });
    }

private:
    const com::Ptr<KMQResponse> m_writer;
};

} // namespace

com::Ptr<KMQRequestContext> MakeRequestContext(std::shared_ptr<std::wstring> output)
{
    return com::Make<RequestContextFace>(com::Make<WriterFace>(std::move(output)));
}

} // namespace host
