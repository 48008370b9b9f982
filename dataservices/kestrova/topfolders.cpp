#include "dataservices/kestrova/topfolders.h"

#include "dataservices/dataserviceinclude/dataserviceutils.h"

void ForEachTopFolder(KMComException& status, const Main& main, FunctionRef<void(KMObject* folder)> visit)
{
    const auto [hr, folderClass] = com::Get(main.ClassStore(), &KMClassStore::GetClass, L"FolderBase");
    status.Check(hr, L"Missing system class 'FolderBase'");

    ObjectPointerArray folders;
    LoadObjectArray(folders, status.Get(folderClass, &KMClass::GetInstances));
    for (const auto& folder : folders) {
        if (folder && !GetParentFolder(folder))
            visit(folder);
    }
}
