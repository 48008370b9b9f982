/*
 * Answers the properties of one object as rows of name and value, all marked as String. The call
 * operator opens the Properties element and hands one row writer to WriteObjectRows and then to
 * WriteClaimRows, which read the object and pass on each value. The row writer alone touches the
 * response, so the two functions do not depend on its format.
 */
#include "dataservices/kestrova/propertywriter.h"

#include "dataservices/dataserviceinclude/dataserviceutils.h"
#include "dataservices/kestrova/claims.h"
#include "dataservices/kestrova/fetchobject.h"
#include "globalinclude/text.h"

namespace {

// Callers rely on "Name" being the class's name, and on the id being an integer.
void WriteObjectRows(KMComException& status, KMObject* object, long id, PropertyRowWriter writeRow)
{
    writeRow(L"Name", GetClassName(GetObjectClass(object)));
    writeRow(L"DisplayName", GetObjectName(object, false));
    writeRow(L"OID", id);
    writeRow(L"Class", GetClassDisplayName(GetObjectClass(object)));
    writeRow(L"Has Clones", TrueOrFalse(status.Get(object, &KMObject::HasClones) == VARIANT_TRUE));

    // The lock state is derived from the owner: an empty name counts as not locked, and the
    // owner's row is written even then.
    const Bstr lockOwner = status.Get(object, &KMObject::GetLockOwner);
    writeRow(L"Is Locked", TrueOrFalse(!lockOwner.IsEmpty()));
    writeRow(L"Lock Owner", lockOwner);
}

} // namespace

HRESULT KMDBGetObjectProperties::operator()(ResponseWriter& out, long id) const
{
    return Operation(m_activity, [&](KMComException& status) {
        const auto writeRow = [&](const wchar_t* name, const Variant& value) {
            status.Check(out.Add({{L"DataType", L"String"}, {L"Name", name}, {L"Value", value}}));
            status.Check(out.WriteElement(L"Property"));
            // The rows share one attribute set, so it is emptied before the next row fills it.
            status.Check(out.Clear());
        };

        // Fetched before any output, so that a failed fetch leaves no half-written Properties
        // element.
        const auto object = FetchObject(status, m_main, id, Missing::Item);
        status.Check(out.CreateAttributeSet());
        status.Check(out.StartPlainElement(L"Properties"));
        WriteObjectRows(status, object, id, writeRow);
        WriteClaimRows(status, m_main, object, writeRow);
        status.Check(out.EndElement(L"Properties"));
    });
}

void WriteClaimRows(KMComException& status, const Main& main, KMObject* object, PropertyRowWriter writeRow)
{
    writeRow(L"Claim Status", ClaimStatusText(status.Get(object, &KMObject::GetClaimInfo, ClaimQuery::Code)));
    writeRow(L"Claimed By", ClaimantNames(status.Get(object, &KMObject::GetClaimants)));
    writeRow(L"In Scope", InScopeText(status.Get(object, &KMObject::GetClaimInfo, ClaimQuery::InScope)));

    // The object gives only the case's id; the store supplies the name.
    const long governingCase = status.Get(object, &KMObject::GetGoverningCase);
    writeRow(L"Governing Case", status.Get(main.ObjectStore(), &KMObjectStore::GetCaseName, governingCase));
}
