// Where one folder stands towards another. Filing and moving folders share it, so that neither can hang a folder
// below itself.
#pragma once

#include "dataservices/dataserviceinclude/dataserviceutils.h"

// A folder, with the id by which the request names it.
struct NamedFolder {
    KMObject* object;
    long id;
};

// A folder is an object whose class derives from "FolderBase". A class that the host cannot give fails.
bool IsFolder(KMComException& status, KMObject* object);

// Whether the destination is the folder or lies inside it: the folder above the destination through the owners,
// or the destination below the folder through the subfolders, which may hold a folder owned elsewhere. Each folder
// of the folder's tree is read once, however many roads lead to it. A cycle, or a tree deeper than a walk may go,
// fails.
bool LiesInside(NamedFolder destination, NamedFolder folder);
