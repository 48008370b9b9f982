#include "dataservices/kestrova/main.h"

#include "com/errorinfo.h"

const DataServiceMapEntry<Main>* Main::GetDataServiceMap() noexcept
{
    static constexpr DataServiceMapEntry<Main> map[] = {
        {L"GetSubFolders", &Main::GetSubFolders},
        {},
    };
    return map;
}

HRESULT Main::DispatchRequest(BSTR name, BSTR request)
{
    return ::DispatchRequest(*this, name, request);
}

HRESULT Main::DispatchRequestEx(BSTR name, BSTR request, const VARIANT& argument)
{
    return ::DispatchRequestEx(*this, name, request, argument);
}

STDMETHODIMP Main::Register(KMPrivilegeRegistry* registry) noexcept
{
    constexpr const wchar_t* group = L"Explorer";
    constexpr long viewAttributesSetting = 2;

    com::ClearErrorInfo();
    return ComMethod(KMComException(L"Kestrova::Register"), [&](KMComException& status) {
        status.Call(registry, &KMPrivilegeRegistry::RegisterPrivilege, Privilege::ModifyOpenEnumerationOptions, group,
                    L"The privilege required to modify open enumeration options");
        status.Call(registry, &KMPrivilegeRegistry::RegisterPrivilege, Privilege::ModifyViewAttributes, group,
                    L"The privilege required to modify view attributes");
        status.Call(registry, &KMPrivilegeRegistry::ConfigurePrivilege, Privilege::ModifyViewAttributes, group,
                    viewAttributesSetting);
    });
}
