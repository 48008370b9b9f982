#include "bench/shapes.h"

namespace bench {
namespace {

constexpr long fanOut = 10;
constexpr long documentsInFolder = 100;

void CreateSubject(Plant& plant, std::wstring_view className)
{
    plant.Create(className);
    plant.Create(L"Folder");
}

long CreateIn(Plant& plant, long holder, std::wstring_view attribute, std::wstring_view className)
{
    const long id = plant.Create(className);
    plant.Link(holder, attribute, id);
    return id;
}

host::Ids CreateTree(Plant& plant, std::wstring_view className, long size)
{
    CreateSubject(plant, className);
    host::Ids folders{subjectId};
    for (long index = 0; index + 1 < size; ++index)
        folders.push_back(CreateIn(plant, folders[index / fanOut], L"SubFolders", className));
    return folders;
}

// Hands `link` a document in a folder of the user's discipline, and its copy in a release of the given one.
void CreateReleases(Plant& plant, long size, const std::wstring& discipline, const auto& link)
{
    CreateSubject(plant, L"Folder");
    for (long count = 0; count < size; count += 2 * documentsInFolder) {
        const long folder = CreateIn(plant, subjectId, L"SubFolders", L"DocumentFolder");
        const long release = CreateIn(plant, subjectId, L"SubFolders", L"RetrievableFolder");
        plant.Put(release, L"OwningDiscipline", discipline);
        for (long index = 0; index < documentsInFolder; ++index) {
            const long local = CreateIn(plant, folder, L"Contents", L"Datasheet");
            plant.Put(local, L"OwningDiscipline", L"Process");
            link(local, CreateIn(plant, release, L"Contents", L"Datasheet"));
        }
    }
}

} // namespace

void Pumps(Plant& plant, long size)
{
    CreateSubject(plant, L"Folder");
    for (long count = 0; count < size; ++count) {
        const long pump = CreateIn(plant, subjectId, L"Contents", L"Pump");
        plant.Link(subjectId, L"OriginalContents", pump);
        plant.Put(pump, L"DesignPressure", 1.2e6);
        plant.Put(pump, L"Material", L"Duplex");
    }
}

void FolderTree(Plant& plant, long size)
{
    for (const long folder : CreateTree(plant, L"DocumentFolder", size / 2))
        CreateIn(plant, folder, L"Contents", L"Datasheet");
}

void TopFolders(Plant& plant, long size)
{
    for (long count = 0; count < size; ++count)
        plant.Create(L"Folder");
}

void LongPipe(Plant& plant, long size)
{
    CreateSubject(plant, L"PipingSystem");
    long node = CreateIn(plant, subjectId, L"Terminators", L"PipeTerminator");
    plant.Link(subjectId, L"FromTerminator", node);
    for (long count = 0; count < size; count += 2) {
        const long segment = CreateIn(plant, subjectId, L"Segments", L"PipeSegment");
        plant.Link(segment, L"FromTerminator", node);
        if (count > 0)
            plant.Link(node, L"TerminatedPipeSegments", segment);
        node = CreateIn(plant, subjectId, L"Fittings", L"PipeFitting");
        plant.Link(node, L"TerminatedPipeSegments", segment);
    }
    plant.Link(subjectId, L"ToTerminator", CreateIn(plant, subjectId, L"Terminators", L"PipeTerminator"));
}

void TemplateList(Plant& plant, long size)
{
    CreateSubject(plant, L"PbsV2TemplateConfig");
    for (long count = 0; count < size; ++count)
        CreateIn(plant, subjectId, L"SubFolders", L"PbsV2TemplateContainer");
}

void TemplateTree(Plant& plant, long size)
{
    CreateTree(plant, L"PbsV2TemplateContainer", size);
}

void Container(Plant& plant, long size)
{
    CreateSubject(plant, L"PbsV2Container");
    const long pattern = CreateIn(plant, subjectId, L"PbsV2TemplateContainer", L"PbsV2TemplateContainer");
    for (long count = 0; count < size; count += 2) {
        CreateIn(plant, pattern, L"SubFolders", L"PbsV2TemplateContainer");
        CreateIn(plant, pattern, L"Contents", L"PbsV2TemplateItem");
    }
}

void Documents(Plant& plant, long size)
{
    const auto create = [&](std::wstring_view className) {
        const long document = plant.Create(className);
        plant.Put(document, L"DefaultCase", 1L);
        plant.Put(document, L"Status", 4L);
        plant.Put(document, L"LastIssuedDate", 45000.0);
        return document;
    };
    for (long count = 0; count < size; count += 4) {
        plant.Put(create(L"Datasheet"), L"TemplateId", L"PumpSheet");
        plant.Put(create(L"Datasheet"), L"TemplateId", L"VesselSheet");
        create(L"PFD");
        create(L"PPID");
    }
}

void OwnReleases(Plant& plant, long size)
{
    CreateReleases(plant, size, L"Process", [&](long local, long released) {
        plant.Put(local, L"Dirty", true);
        plant.Put(local, L"IDWFReferences", released);
        plant.Put(released, L"IDWFReferences", local);
    });
}

void ForeignReleases(Plant& plant, long size)
{
    // Both refer to an original that is gone. Being far above every id, it is no document's.
    constexpr long originals = 10'000'000;
    CreateReleases(plant, size, L"Mechanical", [&](long local, long released) {
        plant.Put(local, L"IDWFReferences", originals + local);
        plant.Put(released, L"IDWFReferences", originals + local);
    });
}

void SmallRelease(Plant& plant, long size)
{
    constexpr long released = 3;
    CreateSubject(plant, L"RetrievableFolder");
    for (long count = 0; count < size; ++count) {
        const long pump = plant.Create(L"Pump");
        if (count < released)
            plant.Link(subjectId, L"Contents", pump);
    }
}

} // namespace bench
