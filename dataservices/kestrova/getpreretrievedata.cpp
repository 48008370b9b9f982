// GetPreRetrieveData: the objects that retrieving a folder would bring, each with what it could be correlated with.
#include "dataservices/dataserviceinclude/responsewriter.h"
#include "dataservices/kestrova/fetchobject.h"
#include "dataservices/kestrova/oidhandler.h"

namespace {

constexpr auto schema = OidTable(L"GetPreRetrieveData");

void WriteCandidates(KMComException& status, ResponseWriter& out, const std::vector<CorrelationCandidate>& candidates)
{
    status.Check(out.StartPlainElement(L"CorrelateCandidates"));
    for (const CorrelationCandidate& candidate : candidates) {
        status.Check(out.CreateAttributeSet());
        status.Check(out.Add({{L"OID", candidate.oid}, {L"Name", candidate.name}}));
        status.Check(out.WriteElement(L"Object", L""));
    }
    status.Check(out.EndElement(L"CorrelateCandidates"));
}

void WriteItem(KMComException& status, ResponseWriter& out, const RetrieveItem& item, const CandidatesById& candidates)
{
    status.Check(out.CreateAttributeSet());
    status.Check(out.Add({
        {L"OID", item.oid},
        {L"Name", item.name},
        {L"AutoCorrelateOID", item.autoCorrelateOID},
        {L"Class", item.className},
    }));
    status.Check(out.StartElement(L"Object"));
    if (const auto found = candidates.find(item.oid); found != candidates.end())
        WriteCandidates(status, out, found->second);
    status.Check(out.EndElement(L"Object"));
}

class GetPreRetrieveDataHandler : public OidHandler {
public:
    using OidHandler::OidHandler;

    HRESULT EndElement(int) override
    {
        return Operation(L"GetPreRetrieveData", [this](KMComException& status) {
            RetrieveItems items;
            CandidatesById candidates;
            if (const auto folder = FetchObjectOrNone(status, m_main, m_request.oid, Missing::ReleaseFolder))
                status.Check(m_main.getRetrieveObjectsAndCorrelationCandidates(folder, items, candidates));

            ResponseWriter out(m_main.Response());
            status.Call(m_main.Response(), &KMQResponse::Begin);
            status.Check(out.StartPlainElement(L"RetrieveData"));
            for (const RetrieveItem& item : items)
                WriteItem(status, out, item, candidates);
            status.Check(out.EndElement(L"RetrieveData"));
            status.Call(m_main.Response(), &KMQResponse::End);
        });
    }
};

using GetPreRetrieveDataSchema = Schema<schema>;
using GetPreRetrieveDataParser = RequestParser<GetPreRetrieveDataSchema, GetPreRetrieveDataHandler>;

} // namespace

HRESULT Main::GetPreRetrieveData(BSTR request)
{
    return Serve<GetPreRetrieveDataParser>(L"Kestrova::GetPreRetrieveData", Writer::Handler, request);
}
