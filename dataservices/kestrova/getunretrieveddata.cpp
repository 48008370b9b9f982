// GetUnretrievedData: the releases of other disciplines that are still to be retrieved, and the local documents
// that a later release supersedes.
#include "dataservices/dataserviceinclude/dataserviceutils.h"
#include "dataservices/kestrova/releasewriter.h"

namespace {

// Left out when the folder lacks the attribute, and empty when that has no value.
void AddTextOf(Main& main, const wchar_t* name, KMObject* folder, const wchar_t* attributeName)
{
    if (const auto attribute = QueryAttribute(folder, attributeName))
        IgnoreResult(main.AddAttribute(name, CoerceAttributeToString(attribute).value.Text()));
}

void WriteUnretrievedItems(KMComException& status, Main& main)
{
    main.WriteStartElement(L"UnretrievedItems");
    std::vector<Ptr<KMObject>> folders;
    status.Check(main.getUnRetrievedContainers(folders));
    for (const auto& folder : folders) {
        IgnoreResult(main.AddAttribute(L"OID", status.Get(folder, &KMObject::GetOID)));
        AddTextOf(main, L"Name", folder, L"FolderName");
        AddTextOf(main, L"Discipline", folder, L"OwningDiscipline");
        main.WriteElement(L"Item");
    }
    main.WriteEndElement(L"UnretrievedItems");
}

void WriteReleasedDocuments(KMComException& status, Main& main)
{
    main.WriteStartElement(L"ReleasedDocuments");
    ReleaseItems documents;
    status.Check(main.getDocumentsReleasedSinceLastRetrieve(documents));
    for (const ReleaseItem& document : documents)
        WriteReleaseItem(main, L"Document", document);
    main.WriteEndElement(L"ReleasedDocuments");
}

} // namespace

HRESULT Main::GetUnretrievedData(BSTR)
{
    return Operation(L"Kestrova::GetUnretrievedData", [this](KMComException& status) {
        WriteStartElement(L"UnretrievedDataSummary");
        WriteUnretrievedItems(status, *this);
        WriteReleasedDocuments(status, *this);
        WriteEndElement(L"UnretrievedDataSummary");
        EndResponse();
    });
}
