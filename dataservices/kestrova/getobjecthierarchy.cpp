// GetObjectHierarchy: the equipment classes that have instances, nested as they derive, each with its objects.
#include "dataservices/dataserviceinclude/dataserviceutils.h"
#include "dataservices/dataserviceinclude/hostcoercion.h"
#include "dataservices/dataserviceinclude/walkguard.h"
#include "dataservices/kestrova/dombuilder.h"
#include "globalinclude/safearrayaccessor.h"
#include "globalinclude/variantutil.h"

namespace {

using Element = DomBuilder::Element;

// A value that is no Boolean hides the class too.
bool IsHiddenForDisplay(KMClass* type)
{
    const Variant qualifier = KMComException().Get(type, &KMClass::GetQualifier, L"HideForDisplay");
    bool isHidden = VariantUtil::HasValue(qualifier);
    if (isHidden)
        VariantUtil::ToBool(qualifier, &isHidden, true);
    return isHidden;
}

// An XPath expression, from the root to the element that the class is shown under; or empty.
Bstr GetDisplayUnderParent(KMClass* type)
{
    const Variant qualifier = KMComException().Get(type, &KMClass::GetQualifier, L"DisplayUnderParent");
    Bstr path;
    if (VariantUtil::HasValue(qualifier))
        VariantUtil::FormatForXML(qualifier, path.Put());
    return path;
}

bool IsListed(KMObject* object)
{
    const auto type = GetObjectClass(object);
    return !IsHiddenForDisplay(type) || !GetDisplayUnderParent(type).IsEmpty();
}

auto InstancesOf(KMComException& status, KMClass* type)
{
    return ObjectsOf(status.Get(type, &KMClass::GetInstances));
}

class ObjectTreeBuilder {
public:
    void Build(KMComException& status, Main& main, KMClass* rootClass)
    {
        if (rootClass)
            status.Check(WriteSubClassHierarchy(rootClass, m_dom.Root()));
        m_dom.Send(main);
    }

private:
    // The subclasses come first, and then the objects, those of the subclasses included.
    HRESULT WriteSubClassHierarchy(KMClass* type, const Element& element)
    {
        return Operation(L"Kestrova::WriteSubClassHierarchy", [&](KMComException& status) {
            const WalkGuard::Level guarded(m_guard, type);
            status.Get(type, &KMClass::GetName); // a class that the host cannot name fails the request, the root too
            const bool isHidden = IsHiddenForDisplay(type);
            const auto instances = InstancesOf(status, type);
            if (instances.Count() == 0)
                return;

            ForEachElement(TryGet(type, &KMClass::GetSubClasses), [&](const Variant& item) {
                const auto subClass = CoerceToClass(item);
                if (InstancesOf(status, subClass).Count() > 0)
                    status.Check(WriteSubClassHierarchy(subClass, ElementFor(status, subClass, element)));
            });
            if (!isHidden)
                instances.ForEachPresent([&](KMObject* object) { AppendObject(status, element, object); });
        });
    }

    // A hidden class has no element: its subclasses move up into its parent's.
    Element ElementFor(KMComException& status, KMClass* type, const Element& parent) const
    {
        const bool isHidden = IsHiddenForDisplay(type);
        const Bstr displayParent = GetDisplayUnderParent(type);
        const Bstr name = status.Get(type, &KMClass::GetName);
        const Bstr displayName = status.Get(type, &KMClass::GetDisplayName);
        if (isHidden)
            return parent;

        // The name is refused before the path is run.
        Element element = m_dom.Create(name);
        DomBuilder::SetAttributes(element, {{L"DisplayName", displayName}});
        // A node of another kind than an element is appended to all the same: the DOM decides what it takes.
        const DomBuilder::Node chosen = displayParent.IsEmpty() ? nullptr : m_dom.Select(displayParent);
        DomBuilder::Append(chosen ? chosen.Get() : parent.Get(), element);
        return element;
    }

    void AppendObject(KMComException& status, const Element& parent, KMObject* object) const
    {
        if (IsListed(object)) {
            m_dom.Append(
                parent, L"Object",
                {{L"OID", status.Get(object, &KMObject::GetOID)}, {L"ItemNumber", GetObjectName(object, false)}});
        }
    }

    DomBuilder m_dom{L"WorkspaceObjects"};
    WalkGuard m_guard;
};

} // namespace

HRESULT Main::GetObjectHierarchy(BSTR)
{
    return AnonymousOperation([this](KMComException& status) {
        const auto classes = status.Get(HostContext(), &KMHostContext::GetClassStore);
        const auto rootClass = status.Get(classes, &KMClassStore::GetClass, L"EquipmentViewItem");
        ObjectTreeBuilder().Build(status, *this, rootClass);
    });
}
