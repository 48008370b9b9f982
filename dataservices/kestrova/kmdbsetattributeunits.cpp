// SetAttribUnits: the value of a real attribute in another unit. Despite its name, it changes nothing.
#include "dataservices/kestrova/unithandler.h"
#include "globalinclude/text.h"
#include "globalinclude/variantutil.h"

namespace {

constexpr const wchar_t* activity = L"Kestrova::KMDBSetAttributeUnits";
constexpr auto schema = UnitTable(L"SetAttributeUnits", StringAttribute(L"Option", idUnitOption));

double RealOrZero(Variant value)
{
    bool isReal = false;
    IgnoreResult(AnonymousOperation([&](KMComException&) { isReal = CoerceVariantForXML(value, VT_R8); }));
    return isReal ? value.dblVal : 0;
}

class SetAttributeUnits : public UnitHandler {
public:
    using UnitHandler::UnitHandler;

    HRESULT EndElement(int) override
    {
        return Operation(activity, [this](KMComException& status) {
            const auto attribute = FindRealAttribute(status);
            if (!attribute)
                return;
            const double value =
                RealOrZero(status.Get(attribute, &KMAttribute::GetUnitValue, Variant(), m_request.option.Get()));

            // The explorer shows this text as it is, so it has the locale's decimal separator.
            status.Call(m_main.Response(), &KMQResponse::WriteRaw, Format(L"<Result Value=\"%f\" />", value));
        });
    }
};

using SetAttributeUnitsSchema = Schema<schema>;
using SetAttributeUnitsParser = RequestParser<SetAttributeUnitsSchema, SetAttributeUnits>;

} // namespace

HRESULT Main::SetAttribUnits(BSTR request)
{
    return Serve<SetAttributeUnitsParser>(activity, Writer::BeginEnd, request);
}
