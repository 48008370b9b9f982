/*
 * Decides, member by member, whether a list hides an object for its discipline. One of the two
 * Check methods has to run first, as it sets the switch and the user's discipline that
 * IsHiddenByDiscipline reads.
 */
#include "dataservices/kestrova/disciplinefilter.h"

#include "dataservices/dataserviceinclude/dataserviceutils.h"
#include "dataservices/kestrova/discipline.h"
#include "globalinclude/text.h"

void DisciplineFilter::CheckFolderDiscipline(KMHostContext* context, KMObject* folder)
{
    const auto asksForFilter = QueryAttribute(folder, L"CheckForDiscipline", Variant::Int(CaseId::Unnamed));
    // A folder without the attribute, or with a false value, leaves the filter as it stood.
    if (asksForFilter && CoerceAttributeToBoolean(asksForFilter).value)
        CheckDisciplineSetting(context);
}

void DisciplineFilter::CheckDisciplineSetting(KMHostContext* context)
{
    m_isOn = GetDisciplineSetting(context) == DisciplineSetting::On;
    if (m_isOn)
        m_userDiscipline = GetUserDiscipline(context);
}

bool DisciplineFilter::IsHiddenByDiscipline(KMObject* member) const
{
    if (!m_isOn)
        return false;
    const Bstr owner = GetOwningDiscipline(member);
    // An object that no discipline owns is shown to everyone.
    return !owner.IsEmpty() && !EqualsInUserLocale(owner, m_userDiscipline);
}
