#pragma once

#include "dataservices/dataserviceinclude/dataservicecoclass.h"
#include "dataservices/dataserviceinclude/dataserviceimpl.h"
#include "dataservices/dataserviceinclude/dataservicemap.h"

#include <kestrova_i.h>

inline constexpr com::TypeLibrary kestrovaLibrary{LIBID_Kestrova, 380, 0, 0x409};

namespace Privilege {
inline constexpr const wchar_t* ModifyOpenEnumerationOptions = L"Modify Open Enumeration Options";
inline constexpr const wchar_t* ModifyViewAttributes = L"Modify View Attributes";
} // namespace Privilege

// The data service behind the host's explorer views. Each request is a member, defined in the request's own source.
class Main : public KMQDataServiceCoClass<IKestrovaMain, CLSID_Main, kestrovaLibrary>, public IKMQDataServiceImpl {
public:
    STDMETHODIMP Register(KMPrivilegeRegistry* registry) noexcept override;

    static const DataServiceMapEntry<Main>* GetDataServiceMap() noexcept;

    // The access rule: whether the current user may change the object or, given none, create one.
    bool CanUserManipulateObject(KMObject* object) const;

private:
    HRESULT DispatchRequest(BSTR name, BSTR request) override;
    HRESULT DispatchRequestEx(BSTR name, BSTR request, const VARIANT& argument) override;

    // ---- The folder tree
    HRESULT GetSubFolders(BSTR request);
};
