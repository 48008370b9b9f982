#include "dataservices/dataserviceinclude/dataserviceimpl.h"

#include "com/errorinfo.h"
#include "dataservices/dataserviceinclude/dataservicetracer.h"
#include "globalinclude/kmerrortext.h"

#include <exception>

namespace {

Bstr TextForHost(const KMComException& failure)
{
    Bstr text = com::DescriptionOf(failure.ErrorInfo());
    if (text.IsEmpty())
        text = GetSystemErrorText(failure.Code());
    return text;
}

} // namespace

// Holds a request's context and writer while it is served. What was there before comes back afterwards,
// because a host that shows a message may send the next request from inside one of our calls.
class IKMQDataServiceImpl::RequestScope {
public:
    RequestScope(IKMQDataServiceImpl& service, KMQRequestContext* context) noexcept
        : m_service(service),
          m_outerRequest(std::exchange(service.m_spRequest, context)),
          m_outerResponse(std::exchange(service.m_spResponse, TryGet(context, &KMQRequestContext::GetResponse)))
    {
    }

    ~RequestScope()
    {
        m_service.m_spRequest = std::move(m_outerRequest);
        m_service.m_spResponse = std::move(m_outerResponse);
    }

private:
    IKMQDataServiceImpl& m_service;
    Ptr<KMQRequestContext> m_outerRequest;
    Ptr<KMQResponse> m_outerResponse;
};

IKMQDataServiceImpl::IKMQDataServiceImpl() noexcept
{
    // The runtime allocates a thread's exception state on first use, and aborts if it cannot. That use must not
    // be the exception that reports a lack of memory.
    std::current_exception();
}

STDMETHODIMP IKMQDataServiceImpl::Initialize(KMHostContext* context) noexcept
{
    com::ClearErrorInfo();
    return ComMethod({}, [&](KMComException& status) {
        m_spHostContext = status.Require(context);
        m_spClassStore = TryGet(context, &KMHostContext::GetClassStore);
        m_spObjectStore = TryGet(context, &KMHostContext::GetObjectStore);
        ApplyTraceSettings(*context);
    });
}

STDMETHODIMP IKMQDataServiceImpl::Uninitialize() noexcept
{
    m_spHostContext.Reset();
    m_spClassStore.Reset();
    m_spObjectStore.Reset();
    return S_OK;
}

STDMETHODIMP IKMQDataServiceImpl::Execute(BSTR name, BSTR request, KMQRequestContext* context) noexcept
{
    return RunRequest(context, [&](KMComException& status) {
        if (!m_spHostContext)
            status.Throw(E_UNEXPECTED, L"The data service is not initialized");
        if (!m_spObjectStore || !m_spClassStore)
            status.Throw(E_UNEXPECTED, L"The data service was initialized without an object store or a class store");
        status.Check(DispatchRequest(name, request));
    });
}

STDMETHODIMP IKMQDataServiceImpl::ExecuteEx(BSTR name, BSTR request, KMQRequestContext* context,
                                            VARIANT argument) noexcept
{
    return RunRequest(context,
                      [&](KMComException& status) { status.Check(DispatchRequestEx(name, request, argument)); });
}

HRESULT IKMQDataServiceImpl::RunRequest(KMQRequestContext* context, Work dispatch) noexcept
{
    com::ClearErrorInfo();
    return ComMethod({}, [&](KMComException& status) {
        const RequestScope scope(*this, status.Require(context));

        // What a failed request left in the shared set must not reach this answer.
        if (m_hasPendingAttributes)
            ClearAttributes();
        if (std::exchange(m_hasPendingAttributes, false))
            m_spResponseAttributes.Reset();

        dispatch(status);

        // Hosts rely on this End, though it is often the writer's second.
        if (m_spResponseAttributes)
            TryCall(m_spResponse, &KMQResponse::End);
    });
}

HRESULT IKMQDataServiceImpl::Serve(const wchar_t* activity, Work work, SourceLocation site) const
{
    KMComException result;
    if (result.SetHResult(Operation(activity, work, site)).Failed())
        TryCall(m_spHostContext, &KMHostContext::ReportError, TextForHost(result));
    return result.GetResult();
}

HRESULT IKMQDataServiceImpl::ServeParsed(const wchar_t* activity, Writer writer, FunctionRef<HRESULT()> parse,
                                         ParseFailure onFailure, SourceLocation site)
{
    const auto work = [&](KMComException& status) {
        if (writer == Writer::BeginEnd)
            TryCall(Response(), &KMQResponse::Begin);
        else if (writer == Writer::Helpers)
            EnsureResponseStarted();

        if (status.SetHResult(parse()).Failed()) {
            if (onFailure == ParseFailure::Layer)
                status.ThrowAt(site);
            status.Report();
            throw status;
        }

        if (writer == Writer::BeginEnd)
            TryCall(Response(), &KMQResponse::End);
        else if (writer == Writer::Helpers)
            EndResponse();
    };
    return Serve(activity, work, site);
}

bool IKMQDataServiceImpl::UserHasPrivilege(const wchar_t* privilege) const
{
    const auto user = TryGet(m_spHostContext, &KMHostContext::GetCurrentUser);
    return TryGet(user, &KMUser::HasPrivilege, privilege) != VARIANT_FALSE;
}
