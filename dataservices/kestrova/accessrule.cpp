// Who may change what. Released data lies in retrievable folders: those belong to the discipline that released
// them, and what is filed there may be changed by nobody.
#include "dataservices/kestrova/accessrule.h"

#include "dataservices/dataserviceinclude/dataserviceutils.h"
#include "dataservices/dataserviceinclude/walkguard.h"
#include "dataservices/kestrova/discipline.h"
#include "globalinclude/text.h"

namespace {

bool IsRetrievable(KMObject* folder)
{
    return ObjectIsA(folder, L"RetrievableFolder");
}

bool LiesBelowRetrievableFolder(Ptr<KMObject> folder)
{
    WalkGuard guard;
    do {
        guard.Visit(folder);
        const auto parent = QueryAttribute(folder, L"Parent");
        if (!parent || !AttributeHasValue(parent, 1))
            return false;
        folder = CoerceAttributeToObject(parent, 1);
    } while (!IsRetrievable(folder));
    return true;
}

bool IsFiledInRetrievableFolder(KMObject* object)
{
    if (KMComException().Get(GetObjectClass(object), &KMClass::HasAttribute, L"Folders") == VARIANT_FALSE)
        return false;

    const auto folders = QueryAttribute(object, L"Folders");
    for (long index = 1; folders && index <= GetValueCount(folders); ++index) {
        if (!AttributeHasValue(folders, index))
            continue;
        const auto folder = CoerceAttributeToObject(folders, index);
        if (IsRetrievable(folder) || LiesBelowRetrievableFolder(folder))
            return true;
    }
    return false;
}

bool MayChange(KMHostContext* context, KMObject* object)
{
    if (GetDisciplineSetting(context) == DisciplineSetting::Off)
        return true;
    const Bstr user = GetUserDiscipline(context);
    if (user.IsEmpty())
        return false;
    if (!object)
        return true;

    const Bstr owner = GetOwningDiscipline(object);
    const bool isOwnedByUser = !owner.IsEmpty() && EqualsInUserLocale(owner, user);
    if (IsRetrievable(object))
        return isOwnedByUser;
    if (!ObjectIsA(object, L"FolderBase"))
        return !IsFiledInRetrievableFolder(object);
    return LiesBelowRetrievableFolder(object) ? isOwnedByUser : isOwnedByUser || owner.IsEmpty();
}

} // namespace

bool Main::CanUserManipulateObject(KMObject* object) const
{
    bool mayChange = false;
    KMComException().Check(Operation(L"Kestrova::CanUserManipulateObject",
                                     [&](KMComException&) { mayChange = MayChange(HostContext(), object); }));
    return mayChange;
}

void RequireAccess(KMComException& status, const Main& main, KMObject* object, const wchar_t* refusal,
                   SourceLocation site)
{
    if (!main.CanUserManipulateObject(object))
        status.ThrowAt(site, E_FAIL, refusal);
}
