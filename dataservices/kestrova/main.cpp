#include "dataservices/kestrova/main.h"

#include "com/errorinfo.h"

const DataServiceMapEntry<Main>* Main::GetDataServiceMap() noexcept
{
    static constexpr DataServiceMapEntry<Main> map[] = {
        {L"GetObjectAttributes", &Main::GetObjectAttributes},
        {L"GetMultipleObjectAttributes", &Main::GetMultipleObjectAttributes},
        {L"SetObjectAttributes", &Main::SetObjectAttributes},
        {L"GetSubFolders", &Main::GetSubFolders},
        {L"GetFolderContents", &Main::GetFolderContents},
        {L"CreateFolder", &Main::CreateFolder},
        {L"PasteFolderContents", &Main::PasteFolderContents},
        {L"GetUnitOptions", &Main::GetUnitOptions},
        {L"SetAttribUnits", &Main::SetAttribUnits},
        {L"GetObjectProperties", &Main::GetObjectProperties},
        {L"GetMultipleObjectProperties", &Main::GetMultipleObjectProperties},
        {L"GetAttributeProperties", &Main::GetAttributeProperties},
        {L"AddFolderContent", &Main::AddFolderContent},
        {L"AddFolderOriginalContent", &Main::AddFolderOriginalContent},
        {L"RemoveFolderContent", &Main::RemoveFolderContent},
        {L"RemoveFolderOriginalContent", &Main::RemoveFolderOriginalContent},
        {L"GetUnitSets", &Main::GetUnitSets},
        {L"AssertAttribute", &Main::AssertAttribute},
        {L"RemoveAttribute", &Main::RemoveAttribute},
        {L"ChangeAttributeClass", &Main::ChangeAttributeClass},
        {L"DeleteFolder", &Main::DeleteFolder},
        {L"GetAllOpenEnumerations", &Main::GetAllOpenEnumerations},
        {L"AddOpenEnumerationOption", &Main::AddOpenEnumerationOption},
        {L"ModifyOpenEnumerationOption", &Main::ModifyOpenEnumerationOption},
        {L"QueryEnumerationOptionUsage", &Main::QueryEnumerationOptionUsage},
        {L"DoSubProjectsExist", &Main::DoSubProjectsExist},
        {L"GetFolderInfoForPbs", &Main::GetFolderInfoForPbs},
        {L"CreatePbsV2Container", &Main::CreatePbsV2Container},
        {L"CanDeleteFolder", &Main::CanDeleteFolder},
        {L"GetDocumentFolderContentDeep", &Main::GetDocumentFolderContentDeep},
        {L"GetUnreleasedData", &Main::GetUnreleasedData},
        {L"GetUnretrievedData", &Main::GetUnretrievedData},
        {L"GetPreRetrieveData", &Main::GetPreRetrieveData},
        {L"GetObjectHierarchy", &Main::GetObjectHierarchy},
        {L"GetDocumentHierarchy", &Main::GetDocumentHierarchy},
        {L"GetUnfiledObjects", &Main::GetUnfiledObjects},
        {L"GetModifyViewAttrPriviledge", &Main::GetModifyViewAttrPriviledge},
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
