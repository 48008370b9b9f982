// GetUnitSets: the names of the unit sets. No failure of the host fails it; the list is then empty.
#include "dataservices/dataserviceinclude/responsewriter.h"
#include "dataservices/kestrova/requesthandler.h"
#include "globalinclude/safearrayaccessor.h"

namespace {

constexpr SchemaEntry schema[] = {
    Root(),
    Element(L"GetUnitSets", idRequest),
    EndOfElement(),
    EndOfTable(),
};

struct Parameters {};

void WriteSets(ResponseWriter& out, com::SafeArray names)
{
    IgnoreResult(out.CreateAttributeSet());
    ForEachElement(std::move(names), [&](const Variant& name) {
        IgnoreResult(out.Clear());
        IgnoreResult(out.Add(L"Name", name));
        IgnoreResult(out.WriteElement(L"Set"));
    });
}

class GetUnitSetsHandler : public RequestHandler<Parameters> {
public:
    using RequestHandler::RequestHandler;

    HRESULT EndElement(int) override
    {
        return AnonymousOperation([this](KMComException&) {
            ResponseWriter out(m_main.Response());
            IgnoreResult(out.StartPlainElement(L"Sets"));
            if (com::SafeArray names = TryGet(m_main.ClassStore(), &KMClassStore::GetUnitSetNames); names.Get())
                WriteSets(out, std::move(names));
            IgnoreResult(out.EndElement(L"Sets"));
        });
    }
};

using GetUnitSetsSchema = Schema<schema>;
using GetUnitSetsParser = RequestParser<GetUnitSetsSchema, GetUnitSetsHandler>;

} // namespace

// Callers send any text, or none.
HRESULT Main::GetUnitSets(BSTR)
{
    return Serve<GetUnitSetsParser>(L"Kestrova::GetUnitSets", Writer::BeginEnd,
                                    Bstr(L"<GetUnitSets></GetUnitSets>").Get());
}
