// GetModifyViewAttrPriviledge, as callers spell it: whether the user may modify view attributes.
#include "dataservices/kestrova/main.h"
#include "globalinclude/text.h"

HRESULT Main::GetModifyViewAttrPriviledge(BSTR)
{
    return Operation(L"Kestrova::GetModifyViewAttrPriviledge", [this](KMComException& status) {
        status.Call(Response(), &KMQResponse::WriteRaw, TrueOrFalse(UserHasPrivilege(Privilege::ModifyViewAttributes)));
    });
}
