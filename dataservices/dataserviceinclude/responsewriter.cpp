#include "dataservices/dataserviceinclude/responsewriter.h"

#include "com/call.h"

HRESULT ResponseWriter::CreateAttributeSet() noexcept
{
    const HRESULT hr = com::Call(m_response, &KMQResponse::CreateAttributeSet, m_attributes.Put());
    return SUCCEEDED(hr) && !m_attributes ? E_POINTER : hr;
}

HRESULT ResponseWriter::Add(const wchar_t* name, const Variant& value) const
{
    return com::Call(m_attributes, &KMQAttributeSet::Add, name, value);
}

HRESULT ResponseWriter::Add(std::initializer_list<NamedValue> attributes) const
{
    for (const auto& [name, value, isPresent] : attributes) {
        if (const HRESULT hr = isPresent ? Add(name, value) : S_OK; FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT ResponseWriter::Clear() const noexcept
{
    return com::Call(m_attributes, &KMQAttributeSet::Clear);
}

HRESULT ResponseWriter::StartElement(const Bstr& name)
{
    return Start(name, m_attributes);
}

HRESULT ResponseWriter::WriteElement(const Bstr& name, const Bstr& text) const
{
    return com::Call(m_response, &KMQResponse::WriteElement, name, m_attributes, text);
}

HRESULT ResponseWriter::StartPlainElement(const Bstr& name)
{
    return Start(name, nullptr);
}

HRESULT ResponseWriter::WritePlainElement(const Bstr& name, const Bstr& text) const
{
    return com::Call(m_response, &KMQResponse::WriteElement, name, nullptr, text);
}

HRESULT ResponseWriter::WriteText(const Bstr& text) const
{
    return com::Call(m_response, &KMQResponse::WriteText, text);
}

HRESULT ResponseWriter::WriteRaw(const Bstr& text) const
{
    return com::Call(m_response, &KMQResponse::WriteRaw, text);
}

HRESULT ResponseWriter::EndElement(const Bstr& name)
{
    const HRESULT hr = com::Call(m_response, &KMQResponse::EndElement, name);
    if (SUCCEEDED(hr))
        --m_openElements;
    return hr;
}

HRESULT ResponseWriter::EndOpenElements()
{
    HRESULT hr = S_OK;
    while (m_openElements > 0 && SUCCEEDED(hr))
        hr = EndElement({});
    return hr;
}

HRESULT ResponseWriter::Start(const Bstr& name, KMQAttributeSet* attributes)
{
    const HRESULT hr = com::Call(m_response, &KMQResponse::StartElement, name, attributes);
    if (SUCCEEDED(hr))
        ++m_openElements;
    return hr;
}
