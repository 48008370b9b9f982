#include "dataservices/kestrova/releaseworkflow.h"

#include "dataservices/kestrova/discipline.h"

bool IsReleaseGateOpen(const Main& main)
{
    return GetDisciplineSetting(main.HostContext()) == DisciplineSetting::On;
}

Bstr PassReleaseGate(const Main& main)
{
    return IsReleaseGateOpen(main) ? GetUserDiscipline(main.HostContext()) : Bstr();
}

void RequireFolder(KMComException& status, KMObject* folder, SourceLocation site)
{
    if (!folder)
        status.ThrowAt(site, E_INVALIDARG, L"No folder was specified");
}

Ptr<KMObjectCollection> FindInstances(const Main& main, const Bstr& className)
{
    const auto type = TryGet(main.ClassStore(), &KMClassStore::GetClass, className);
    return type ? KMComException().Get(type, &KMClass::GetInstances) : nullptr;
}

void ForEachContent(KMObject* folder, FunctionRef<void(KMObject*)> visit)
{
    if (const auto contents = QueryAttribute(folder, L"Contents"))
        ObjectsOf(contents).ForEachPresent(visit);
}

Bstr NameOrAttribute(KMObject* object, const wchar_t* attribute, const Variant& caseSelector)
{
    Bstr name = GetObjectName(object, false);
    return name.IsEmpty() ? GetAttributeText(object, attribute, caseSelector) : name;
}
