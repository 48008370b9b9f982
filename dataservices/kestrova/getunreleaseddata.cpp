// GetUnreleasedData: what has been changed and not yet released, with the release state of each folder's documents.
#include "dataservices/kestrova/fetchobject.h"
#include "dataservices/kestrova/releasewriter.h"

namespace {

void WriteDocumentsOfFolder(KMComException& status, Main& main, long folderId)
{
    const auto folder = FetchObjectOrNone(status, main, folderId, Missing::ReleaseFolder);
    if (!folder)
        return;

    ReleaseItems documents;
    status.Check(main.getIDWFDocumentsFromFolder(folder, documents));
    main.WriteStartElement(L"ReleasedDocuments");
    for (const ReleaseItem& document : documents)
        WriteReleaseItem(main, L"Document", document);
    main.WriteEndElement(L"ReleasedDocuments");
}

} // namespace

HRESULT Main::GetUnreleasedData(BSTR)
{
    return Operation(L"Kestrova::GetUnreleasedData", [this](KMComException& status) {
        WriteStartElement(L"UnreleasedDataSummary");
        WriteStartElement(L"UnreleasedItems");

        ReleaseItems items;
        status.Check(getUnReleasedFolders(items));
        for (const ReleaseItem& item : items) {
            WriteReleaseItem(*this, L"Item", item);
            if (item.className == ReleaseItem::folderClass)
                WriteDocumentsOfFolder(status, *this, item.oid);
        }

        WriteEndElement(L"UnreleasedItems");
        WriteEndElement(L"UnreleasedDataSummary");
        EndResponse();
    });
}
