#pragma once

#include "com/dispatch.h"
#include "globalinclude/operation.h"
#include "hostapi/hostapi.h"

// Who begins and ends the writer of a request that is parsed.
enum class Writer {
    BeginEnd, // the member: Begin before the parse, End after a successful one
    Helpers,  // likewise, through EnsureResponseStarted and EndResponse
    Handler,  // the request's handler, if anyone
};

// Whether the member adds a layer of its own to a failed parse.
enum class ParseFailure { Report, Layer };

// IKMQDataService, and what the requests of any data service stand on. An object lives in one apartment.
class IKMQDataServiceImpl : public com::Dispatch<IKMQDataService, quennetLibrary> {
public:
    STDMETHODIMP Register(KMPrivilegeRegistry*) noexcept override { return S_OK; }
    STDMETHODIMP Initialize(KMHostContext* context) noexcept override;
    STDMETHODIMP Uninitialize() noexcept override;
    STDMETHODIMP Execute(BSTR name, BSTR request, KMQRequestContext* context) noexcept override;
    STDMETHODIMP ExecuteEx(BSTR name, BSTR request, KMQRequestContext* context, VARIANT argument) noexcept override;

    STDMETHODIMP Reserved1() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Reserved2() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Reserved3() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Reserved4() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Reserved5() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Reserved6() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Reserved7() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Reserved8() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Reserved9() noexcept override { return E_NOTIMPL; }

    // ---- The host, while a request is served

    KMHostContext* HostContext() const noexcept { return m_spHostContext; }
    KMObjectStore* ObjectStore() const noexcept { return m_spObjectStore; }
    KMClassStore* ClassStore() const noexcept { return m_spClassStore; }

    // Throws when the request came without a writer.
    KMQResponse* Response() const;

    // False also when the host cannot say.
    bool UserHasPrivilege(const wchar_t* privilege) const;

    // ---- Writing through the attribute set that the object keeps for its whole life. Failures are thrown.

    // Only the first use on an object sends Begin; the host's writers do not wait for one.
    void EnsureResponseStarted();

    // For the next element. The result is the set's.
    HRESULT AddAttribute(const Bstr& name, const Variant& value);

    void WriteStartElement(const Bstr& name);
    void WriteElement(const Bstr& name, const Bstr& text = {});

    // Without a name it ends the innermost element.
    void WriteEndElement(const Bstr& name = {}) const;

    // Writes the text as it is, and neither begins nor ends the response.
    void WriteResponse(const Bstr& text) const;

    void EndResponse() const;

protected:
    IKMQDataServiceImpl() noexcept;
    ~IKMQDataServiceImpl() = default;

    virtual HRESULT DispatchRequest(BSTR name, BSTR request) = 0;
    virtual HRESULT DispatchRequestEx(BSTR name, BSTR request, const VARIANT& argument) = 0;

    // ---- The body of a request member: an operation whose failure is also reported to the host

    HRESULT Serve(const wchar_t* activity, Work work, SourceLocation site = Here()) const;

    // The parser is constructed from the service, and its handlers do the request's work.
    template <class Parser>
    HRESULT Serve(const wchar_t* activity, Writer writer, BSTR request, ParseFailure onFailure = ParseFailure::Report,
                  SourceLocation site = Here())
    {
        const auto parse = [&] { return Parser(static_cast<typename Parser::Service&>(*this)).Parse(request); };
        return ServeParsed(activity, writer, parse, onFailure, site);
    }

private:
    class RequestScope;

    HRESULT RunRequest(KMQRequestContext* context, Work dispatch) noexcept;
    HRESULT ServeParsed(const wchar_t* activity, Writer writer, FunctionRef<HRESULT()> parse, ParseFailure onFailure,
                        SourceLocation site);
    void ClearAttributes() noexcept;

    Ptr<KMQRequestContext> m_spRequest;
    Ptr<KMHostContext> m_spHostContext;
    Ptr<KMQResponse> m_spResponse;
    Ptr<KMObjectStore> m_spObjectStore;
    Ptr<KMClassStore> m_spClassStore;
    Ptr<KMQAttributeSet> m_spResponseAttributes;
    bool m_hasPendingAttributes = false;
};
