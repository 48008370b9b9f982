// RemoveFolderOriginalContent: takes objects out of a folder's original contents, and deletes nothing.
#include "dataservices/kestrova/folderhandler.h"

namespace {

constexpr auto schema = FolderAndObjectsTable(L"RemoveFolderOriginalContent");
constexpr Filing filing{.activity = L"Kestrova::RemoveFolderOriginalContent",
                        .change = RemoveFromRelationship,
                        .relationship = L"OriginalContents",
                        .filesObjects = false};

using RemoveFolderOriginalContentSchema = Schema<schema>;
using RemoveFolderOriginalContentHandler = FilingHandler<RemoveFolderOriginalContentSchema, filing>;

} // namespace

HRESULT Main::RemoveFolderOriginalContent(BSTR request)
{
    return Serve<RemoveFolderOriginalContentHandler>(filing.activity, Writer::Handler, request);
}
