// AddFolderOriginalContent: files objects among a folder's original contents.
#include "dataservices/kestrova/folderhandler.h"

namespace {

constexpr auto schema = FolderAndObjectsTable(L"AddFolderOriginalContent");
constexpr Filing filing{.activity = L"Kestrova::AddFolderOriginalContent",
                        .change = AddToRelationship,
                        .relationship = L"OriginalContents",
                        .filesObjects = true};

using AddFolderOriginalContentSchema = Schema<schema>;
using AddFolderOriginalContentHandler = FilingHandler<AddFolderOriginalContentSchema, filing>;

} // namespace

HRESULT Main::AddFolderOriginalContent(BSTR request)
{
    return Serve<AddFolderOriginalContentHandler>(filing.activity, Writer::Handler, request);
}
