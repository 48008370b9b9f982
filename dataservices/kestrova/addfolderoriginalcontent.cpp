// AddFolderOriginalContent: files objects among a folder's original contents.
#include "dataservices/kestrova/folderhandler.h"

namespace {

constexpr auto schema = FolderAndObjectsTable(L"AddFolderOriginalContent");
constexpr Filing filing{L"Kestrova::AddFolderOriginalContent", AddToRelationship, L"OriginalContents"};

using AddFolderOriginalContentSchema = Schema<schema>;
using AddFolderOriginalContentHandler = FilingHandler<AddFolderOriginalContentSchema, filing>;

} // namespace

HRESULT Main::AddFolderOriginalContent(BSTR request)
{
    return Serve<AddFolderOriginalContentHandler>(filing.activity, Writer::Handler, request);
}
