// What the two requests that create a folder share. Both fetch and check all that they can before they create
// anything, and delete the new folder again when the request fails, so that a failure leaves no orphan.
#pragma once

#include "dataservices/kestrova/main.h"

// A folder that a request has made. The request succeeds only once the reader has read all of its text, which may
// still fail after the element that made the folder; until then the folder may be deleted again.
class NewFolder {
public:
    NewFolder() = default;
    NewFolder(const NewFolder&) = delete;
    NewFolder& operator=(const NewFolder&) = delete;
    ~NewFolder() { Conclude(E_ABORT); }

    // A request makes one folder at the most: its handler is offered for the request's own element only.
    KMObject* Make(KMComException& status, KMClass* type);
    KMObject* Get() const noexcept { return m_folder; }

    // Keeps the folder after a success, and deletes it otherwise. A failure of that delete is dropped, and the
    // thread's error object stays as it was: the user hears of the failure that undid the request.
    void Conclude(HRESULT result) noexcept;

private:
    Ptr<KMObject> m_folder;
};

class NewFolderPlace {
public:
    // An id of 0 or less is the top of the tree. A parent must have subfolders.
    NewFolderPlace(KMComException& status, const Main& main, long parentId);

    // Hangs the new folder under its parent, and answers its id.
    void Settle(KMComException& status, const NewFolder& folder) const;

private:
    Ptr<KMAttribute> m_subFolders; // none at the top
    Ptr<KMQResponse> m_response;
};
