// GetUnitOptions: the units in which a real attribute can be shown.
#include "dataservices/dataserviceinclude/responsewriter.h"
#include "dataservices/kestrova/unithandler.h"
#include "globalinclude/safearrayaccessor.h"
#include "globalinclude/variantutil.h"

namespace {

constexpr auto schema = UnitTable(L"UnitOptions");

class GetUnitOptions : public UnitHandler {
public:
    using UnitHandler::UnitHandler;

    HRESULT EndElement(int) override
    {
        return Operation(L"Kestrova::KMDBGetUnitOptions", [this](KMComException& status) {
            if (const auto quantity = FindQuantity(status))
                WriteUnits(status, quantity);
        });
    }

private:
    Ptr<KMQuantityType> FindQuantity(KMComException& status) const
    {
        const auto attribute = FindRealAttribute(status);
        const auto definition = attribute ? status.Get(attribute, &KMAttribute::GetDefinition) : nullptr;
        return definition ? status.Get(definition, &KMAttributeDefinition::GetQuantityType) : nullptr;
    }

    // Callers know the elements by this spelling.
    void WriteUnits(KMComException& status, KMQuantityType* quantity) const
    {
        com::SafeArray units = status.Get(quantity, &KMQuantityType::GetUnits);
        ResponseWriter out(m_main.Response());
        status.Check(out.StartPlainElement(L"OUMSet"));
        status.Check(out.CreateAttributeSet());
        ForEachElement(std::move(units), [&](const Variant& unit) {
            status.Check(out.Clear());
            status.Check(out.Add({
                {L"Name", unit},
                {L"Display", status.Get(quantity, &KMQuantityType::GetUnitDisplayName, VariantUtil::StringOf(unit))},
            }));
            status.Check(out.StartElement(L"OUM"));
            status.Check(out.EndElement(L"OUM"));
        });
        status.Check(out.EndElement(L"OUMSet"));
    }
};

using GetUnitOptionsSchema = Schema<schema>;
using GetUnitOptionsParser = RequestParser<GetUnitOptionsSchema, GetUnitOptions>;

} // namespace

HRESULT Main::GetUnitOptions(BSTR request)
{
    return Serve<GetUnitOptionsParser>(L"Kestrova::GetUnitOptions", Writer::BeginEnd, request);
}
