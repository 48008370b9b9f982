// DoSubProjectsExist: "True" or "False". A host that knows nothing of sub-projects gets no answer.
#include "dataservices/kestrova/main.h"
#include "globalinclude/text.h"

HRESULT Main::DoSubProjectsExist(BSTR)
{
    return Operation(L"Kestrova::DoSubProjectsExist", [this](KMComException& status) {
        if (const auto subProjects = status.Get(HostContext(), &KMHostContext::GetSubProjects))
            WriteResponse(TrueOrFalse(status.Get(subProjects, &KMSubProjectCollection::GetCount) > 0));
    });
}
