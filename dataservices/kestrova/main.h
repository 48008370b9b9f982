#pragma once

#include "dataservices/dataserviceinclude/dataservicecoclass.h"
#include "dataservices/dataserviceinclude/dataserviceimpl.h"
#include "dataservices/dataserviceinclude/dataservicemap.h"
#include "dataservices/kestrova/releaserecords.h"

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

    // Writes one Enumeration element with its options.
    HRESULT WriteEnumerationOptions(const Bstr& name, KMEnumeration* enumeration);

    // ---- The release queries. These and the retrieve queries append to lists that a failure leaves incomplete.

    // A document's released copy, and the retrievable folder of the document's discipline that holds it.
    HRESULT getIDWFDocumentsFromFolder(KMObject* document, Ptr<KMObject>& released, Ptr<KMObject>& folder) const;

    // The changed documents of the user's discipline in a folder.
    HRESULT getIDWFDocumentsFromFolder(KMObject* folder, ReleaseItems& items) const;

    HRESULT getUnReleasedFolders(ReleaseItems& items) const;

    // ---- The retrieve queries

    HRESULT getUnRetrievedContainers(std::vector<Ptr<KMObject>>& containers) const;
    HRESULT getDocumentsReleasedSinceLastRetrieve(ReleaseItems& items) const;
    HRESULT getRetrieveObjectsAndCorrelationCandidates(KMObject* folder, RetrieveItems& items,
                                                       CandidatesById& candidates) const;

private:
    HRESULT DispatchRequest(BSTR name, BSTR request) override;
    HRESULT DispatchRequestEx(BSTR name, BSTR request, const VARIANT& argument) override;

    // ---- The folder tree
    HRESULT GetSubFolders(BSTR request);
    HRESULT GetFolderContents(BSTR request);
    HRESULT CreateFolder(BSTR request);
    HRESULT AddFolderContent(BSTR request);
    HRESULT AddFolderOriginalContent(BSTR request);
    HRESULT RemoveFolderContent(BSTR request);
    HRESULT RemoveFolderOriginalContent(BSTR request);
    HRESULT DeleteFolder(BSTR request);
    HRESULT CanDeleteFolder(BSTR request);
    HRESULT PasteFolderContents(BSTR request);
    HRESULT CreatePbsV2Container(BSTR request);
    HRESULT GetFolderInfoForPbs(BSTR request);
    HRESULT GetDocumentFolderContentDeep(BSTR request);

    // ---- Attribute views
    HRESULT GetObjectAttributes(BSTR request);
    HRESULT GetMultipleObjectAttributes(BSTR request);

    // ---- Properties, units and editing
    HRESULT GetObjectProperties(BSTR request);
    HRESULT GetMultipleObjectProperties(BSTR request);
    HRESULT GetAttributeProperties(BSTR request);
    HRESULT GetUnitOptions(BSTR request);
    HRESULT GetUnitSets(BSTR request);
    HRESULT SetAttribUnits(BSTR request);
    HRESULT GetModifyViewAttrPriviledge(BSTR request);
    HRESULT SetObjectAttributes(BSTR request);
    HRESULT AssertAttribute(BSTR request);
    HRESULT RemoveAttribute(BSTR request);
    HRESULT ChangeAttributeClass(BSTR request);
    HRESULT GetAllOpenEnumerations(BSTR request);
    HRESULT AddOpenEnumerationOption(BSTR request);
    HRESULT ModifyOpenEnumerationOption(BSTR request);
    HRESULT QueryEnumerationOptionUsage(BSTR request);

    // ---- Documents, hierarchies, release and retrieval
    HRESULT GetDocumentHierarchy(BSTR request);
    HRESULT GetObjectHierarchy(BSTR request);
    HRESULT GetUnfiledObjects(BSTR request);
    HRESULT DoSubProjectsExist(BSTR request);
    HRESULT GetUnreleasedData(BSTR request);
    HRESULT GetUnretrievedData(BSTR request);
    HRESULT GetPreRetrieveData(BSTR request);
};
