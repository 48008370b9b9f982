#pragma once

#include "globalinclude/comtypes.h"
#include "hostapi/hostapi.h"

// Hides the members of one list that belong to a discipline other than the user's. It starts switched off.
class DisciplineFilter {
public:
    // Switches it on if the folder asks for that, and the workspace works by disciplines.
    void CheckFolderDiscipline(KMHostContext* context, KMObject* folder);

    // Switches it on if the workspace works by disciplines.
    void CheckDisciplineSetting(KMHostContext* context);

    bool IsHiddenByDiscipline(KMObject* member) const;

private:
    Bstr m_userDiscipline;
    bool m_isOn = false;
};
