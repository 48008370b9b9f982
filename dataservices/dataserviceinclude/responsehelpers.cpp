// The members of IKMQDataServiceImpl that write the answer.
#include "dataservices/dataserviceinclude/dataserviceimpl.h"

KMQResponse* IKMQDataServiceImpl::Response() const
{
    if (!m_spResponse)
        KMComException().Throw(E_FAIL, L"Cannot access the KMQResponse object to write to it");
    return m_spResponse;
}

void IKMQDataServiceImpl::EnsureResponseStarted()
{
    KMQResponse* response = Response();
    if (m_spResponseAttributes)
        return;
    TryCall(response, &KMQResponse::Begin);
    m_spResponseAttributes = TryGet(response, &KMQResponse::CreateAttributeSet);
}

HRESULT IKMQDataServiceImpl::AddAttribute(const Bstr& name, const Variant& value)
{
    EnsureResponseStarted();
    KMComException().Require(m_spResponseAttributes.Get());
    m_hasPendingAttributes = true;
    return com::Call(m_spResponseAttributes, &KMQAttributeSet::Add, name, value);
}

void IKMQDataServiceImpl::WriteStartElement(const Bstr& name)
{
    EnsureResponseStarted();
    KMComException().Call(Response(), &KMQResponse::StartElement, name, m_spResponseAttributes);
    ClearAttributes();
}

void IKMQDataServiceImpl::WriteElement(const Bstr& name, const Bstr& text)
{
    EnsureResponseStarted();
    KMComException().Call(Response(), &KMQResponse::WriteElement, name, m_spResponseAttributes, text);
    ClearAttributes();
}

void IKMQDataServiceImpl::WriteEndElement(const Bstr& name) const
{
    KMComException().Call(Response(), &KMQResponse::EndElement, name);
}

void IKMQDataServiceImpl::WriteResponse(const Bstr& text) const
{
    KMComException status;
    if (!m_spResponse)
        status.Throw(E_FAIL, L"Do not have access to KMQResponse object");
    status.Call(m_spResponse, &KMQResponse::WriteRaw, text);
}

void IKMQDataServiceImpl::EndResponse() const
{
    KMComException().Call(Response(), &KMQResponse::End);
}

void IKMQDataServiceImpl::ClearAttributes() noexcept
{
    const HRESULT hr = com::Call(m_spResponseAttributes, &KMQAttributeSet::Clear);
    IgnoreResult(hr);
    if (SUCCEEDED(hr))
        m_hasPendingAttributes = false;
}
