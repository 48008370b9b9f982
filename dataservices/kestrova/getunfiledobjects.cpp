// GetUnfiledObjects: equipment, piping systems and diagrams, each with whether it is filed. The explorer picks
// the unfiled ones itself.
#include "dataservices/dataserviceinclude/dataserviceutils.h"
#include "dataservices/kestrova/dombuilder.h"

namespace {

struct Listing {
    const wchar_t* className;
    const wchar_t* groupElement;
    const wchar_t* itemElement;
};

constexpr Listing listings[] = {
    {L"EquipmentViewItem", L"Objects", L"Object"},
    {L"PipingSystem", L"PipingSystems", L"PipingSystem"},
    {L"Diagram", L"Diagrams", L"Diagram"},
};

bool IsInFolder(KMObject* object)
{
    const auto folders = QueryAttribute(object, L"Folders");
    return folders && AttributeHasValue(folders);
}

} // namespace

HRESULT Main::GetUnfiledObjects(BSTR)
{
    return AnonymousOperation([this](KMComException& status) {
        const auto store = status.Get(HostContext(), &KMHostContext::GetObjectStore);
        const DomBuilder dom(L"GetUnfiledObjects");
        for (const Listing& listing : listings) {
            const auto objects = ObjectsOf(status.Get(store, &KMObjectStore::GetObjectsOfClass, listing.className));
            const auto group = dom.Append(dom.Root(), listing.groupElement);
            objects.ForEachPresent([&](KMObject* object) {
                dom.Append(
                    group, listing.itemElement,
                    {{L"OID", status.Get(object, &KMObject::GetOID)}, {L"InFolder", IsInFolder(object) ? 1 : 0}});
            });
        }
        dom.Send(*this);
    });
}
