// AddFolderContent: files objects in a folder.
#include "dataservices/kestrova/folderhandler.h"

namespace {

constexpr auto schema = FolderAndObjectsTable(L"AddFolderContent");
constexpr Filing filing{.activity = L"Kestrova::AddFolderContent",
                        .change = AddToRelationship,
                        .relationship = L"Contents",
                        .filesObjects = true};

using AddFolderContentSchema = Schema<schema>;
using AddFolderContentHandler = FilingHandler<AddFolderContentSchema, filing>;

} // namespace

HRESULT Main::AddFolderContent(BSTR request)
{
    return Serve<AddFolderContentHandler>(filing.activity, Writer::Handler, request);
}
