/*
 * Reads the three facts that work by disciplines depends on: the workspace's switch, the current
 * user's discipline and an object's owning discipline. Nothing is cached, so each call asks the
 * host again.
 */
#include "dataservices/kestrova/discipline.h"

#include "dataservices/dataserviceinclude/dataserviceutils.h"
#include "globalinclude/text.h"

DisciplineSetting GetDisciplineSetting(KMHostContext* context)
{
    const Bstr value = TryGet(TryGet(context, &KMHostContext::GetSettings), &KMSettings::GetValue, L"IDWF");
    if (value.IsEmpty())
        return DisciplineSetting::Unset;

    CharUpperBuffW(value.Get(), SysStringLen(value.Get()));
    if (EqualsInUserLocale(value, L"TRUE"))
        return DisciplineSetting::On;
    // Text other than TRUE or FALSE counts as Unset, so "Yes" has the same effect as no setting.
    return EqualsInUserLocale(value, L"FALSE") ? DisciplineSetting::Off : DisciplineSetting::Unset;
}

Bstr GetUserDiscipline(KMHostContext* context)
{
    return TryGet(TryGet(context, &KMHostContext::GetCurrentUser), &KMUser::GetDiscipline);
}

Bstr GetOwningDiscipline(KMObject* object)
{
    return FindAttributeText(object, L"OwningDiscipline");
}
