// What the two requests that create a folder share. Both fetch all that they need before they create anything,
// so that a missing object leaves no orphan in the workspace.
#pragma once

#include "dataservices/kestrova/main.h"

class NewFolderPlace {
public:
    // An id of 0 or less is the top of the tree.
    NewFolderPlace(KMComException& status, const Main& main, long parentId);

    // Hangs the new folder under its parent, and answers its id.
    void Settle(KMComException& status, KMObject* folder) const;

private:
    Ptr<KMObject> m_parent;
    Ptr<KMQResponse> m_response;
};
