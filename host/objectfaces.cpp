// An object, seen directly or through a class view.
#include "host/automation.h"
#include "host/faces.h"
#include "host/listface.h"

namespace host {
namespace {

long SelectCase(const Site& site, const Object& object, const VARIANT& selector)
{
    const long id = IntegerOf(selector);
    return id == CaseId::Unnamed || id == CaseId::Independent ? object.governingCase : site.GetCase(id).id;
}

class ClaimantFace : public Face<KMClaimant> {
public:
    explicit ClaimantFace(std::wstring name) noexcept : m_name(std::move(name)) {}

    STDMETHODIMP GetName(BSTR* name) noexcept override
    {
        return Give(name, {}, [&] { return m_name; });
    }

private:
    const std::wstring m_name;
};

class ObjectViewFace : public Face<KMObjectView> {
public:
    ObjectViewFace(SitePtr site, long id, const ClassView* view) noexcept
        : m_site(std::move(site)), m_id(id), m_view(view)
    {
    }

    STDMETHODIMP GetObject(KMObject** viewed) noexcept override
    {
        return Give(viewed, {}, [&] { return MakeObject(m_site, m_id); });
    }

    STDMETHODIMP GetAttribute(BSTR name, VARIANT caseSelector, KMViewAttribute** attribute) noexcept override
    {
        return Give(attribute, {name, &caseSelector}, [&] {
            const long caseId = SelectCase(*m_site, m_site->Get(m_id), caseSelector);
            const ClassView::Attribute* found = m_view ? m_view->attributes.Find(ViewOf(name)) : nullptr;
            return found && HasSource(found) ? MakeViewAttribute(m_site, {m_id, found->source, caseId}, *found)
                                             : nullptr;
        });
    }

    STDMETHODIMP GetAttributes(VARIANT caseSelector, KMViewAttributeCollection** attributes) noexcept override
    {
        return Give(attributes, {&caseSelector}, [&] {
            const long caseId = SelectCase(*m_site, m_site->Get(m_id), caseSelector);
            std::vector<const ClassView::Attribute*> shown;
            if (m_view)
                shown.assign(m_view->attributes.All().begin(), m_view->attributes.All().end());
            std::erase_if(shown, [&](const auto* attribute) { return !HasSource(attribute); });

            return MakeList<KMViewAttributeCollection, KMViewAttribute>(
                std::move(shown), [site = m_site, id = m_id, caseId](const ClassView::Attribute* attribute) {
                    return MakeViewAttribute(site, {id, attribute->source, caseId}, *attribute);
                });
        });
    }

private:
    bool HasSource(const ClassView::Attribute* attribute) const
    {
        return m_site->Get(m_id).Type().FindAttribute(attribute->source) != nullptr;
    }

    const SitePtr m_site;
    const long m_id;
    const ClassView* m_view;
};

class ObjectFace : public Face<KMObject> {
public:
    ObjectFace(SitePtr site, long id) : m_site(std::move(site)), m_id(id) { m_site->objectFaces[m_id] = this; }
    ~ObjectFace() { m_site->objectFaces.erase(m_id); }

    long Id() const noexcept { return m_id; }

    // The one question that a deleted object still answers.
    STDMETHODIMP GetOID(long* id) noexcept override
    {
        return Give(id, {}, [&] { return m_id; });
    }

    STDMETHODIMP GetName(VARIANT flag, BSTR* name) noexcept override
    {
        return Give(name, {&flag}, [&] { return Live().name; });
    }

    STDMETHODIMP SetName(VARIANT option, BSTR name) noexcept override
    {
        return Act({&option, name}, [&] { Live().name = ViewOf(name); });
    }

    STDMETHODIMP GetClass(KMClass** objectClass) noexcept override
    {
        return Give(objectClass, {}, [&] { return MakeClass(m_site, &Live().Type()); });
    }

    STDMETHODIMP IsA(VARIANT className, VARIANT_BOOL* answer) noexcept override
    {
        return Give(answer, {&className}, [&] { return IsDerivedFrom(*m_site, Live().Type(), className); });
    }

    STDMETHODIMP ChangeClass(KMClass* newClass) noexcept override
    {
        return Act({}, [&] {
            const Class* type = ClassBehind(newClass);
            if (!type)
                throw Failure(E_INVALIDARG, L"No class was given");
            m_site->ChangeClass(m_id, *type);
        });
    }

    STDMETHODIMP GetAttribute(BSTR name, VARIANT caseSelector, IDispatch** attribute) noexcept override
    {
        return Give(attribute, {name, &caseSelector}, [&] {
            const std::optional<Address> address = Locate(name, caseSelector);
            return address ? MakeAttribute(m_site, *address) : nullptr;
        });
    }

    STDMETHODIMP GetAttributeEntry(BSTR name, VARIANT caseSelector, KMAttributeEntry** attributeEntry) noexcept override
    {
        return Give(attributeEntry, {name, &caseSelector}, [&] {
            const std::optional<Address> address = Locate(name, caseSelector);
            return address ? MakeAttributeEntry(m_site, *address) : nullptr;
        });
    }

    STDMETHODIMP GetAttributes(VARIANT caseSelector, VARIANT filter,
                               KMAttributeCollection** attributes) noexcept override
    {
        return Give(attributes, {&caseSelector, &filter}, [&] {
            return MakeList<KMAttributeCollection, KMAttribute>(
                Filtered(SelectCase(*m_site, Live(), caseSelector), IntegerOf(filter)),
                [site = m_site](const Address& address) { return MakeAttribute(site, address); });
        });
    }

    STDMETHODIMP GetAttributesUsingEnumeration(KMEnumeration* enumeration, SAFEARRAY** attributes) noexcept override
    {
        return Give(attributes, {}, [&] {
            return MakeArray<com::Variant>(Using(EnumerationBehind(enumeration)),
                                           [&](const Address& address) { return MakeAttribute(m_site, address); });
        });
    }

    STDMETHODIMP GetView(VARIANT classView, KMObjectView** view) noexcept override
    {
        return Give(view, {&classView}, [&] {
            const long id = Live().Id();
            if (IsAbsent(classView))
                throw Failure(E_INVALIDARG, L"No class view was given");
            const ClassView* found = classView.vt == VT_BSTR ? m_site->classViews.Find(ViewOf(classView.bstrVal))
                                                             : ClassViewBehind(ObjectOf(classView));
            return found ? MakeObjectView(m_site, id, found) : nullptr;
        });
    }

    STDMETHODIMP GetCases(SAFEARRAY** caseIds) noexcept override
    {
        return Give(caseIds, {}, [&] { return MakeArray<long>(Live().cases, std::identity()); });
    }

    STDMETHODIMP GetGoverningCase(long* caseId) noexcept override
    {
        return Give(caseId, {}, [&] { return Live().governingCase; });
    }

    STDMETHODIMP GetOwner(KMObject** owner) noexcept override
    {
        return Give(owner, {}, [&] {
            const std::optional<Address>& address = Live().Owner();
            return address ? MakeObject(m_site, address->object) : nullptr;
        });
    }

    STDMETHODIMP GetOwnerAttribute(KMAttribute** attribute) noexcept override
    {
        return Give(attribute, {}, [&] {
            const std::optional<Address>& address = Live().Owner();
            return address ? MakeAttribute(m_site, *address) : nullptr;
        });
    }

    STDMETHODIMP IsExpandable(VARIANT_BOOL* answer) noexcept override
    {
        return Give(answer, {}, [&] { return Live().isExpandable; });
    }

    STDMETHODIMP HasClones(VARIANT_BOOL* answer) noexcept override
    {
        return Give(answer, {}, [&] { return Live().hasClones; });
    }

    STDMETHODIMP GetLockOwner(BSTR* owner) noexcept override
    {
        return Give(owner, {}, [&] { return Live().lockOwner; });
    }

    STDMETHODIMP GetClaimInfo(VARIANT selector, long* answer) noexcept override
    {
        return Give(answer, {&selector}, [&] { return IntegerOf(selector) ? Live().claim : long{Live().isInScope}; });
    }

    STDMETHODIMP GetClaimants(SAFEARRAY** claimants) noexcept override
    {
        return Give(claimants, {}, [&] {
            return MakeArray<com::Variant>(Live().claimants,
                                           [](const std::wstring& name) { return com::Make<ClaimantFace>(name); });
        });
    }

    STDMETHODIMP GetAutoCorrelationTarget(KMObject** target) noexcept override
    {
        return Give(target, {}, [&] {
            const long id = Live().correlatesWith;
            return m_site->Find(id) ? MakeObject(m_site, id) : nullptr;
        });
    }

    STDMETHODIMP Copy(KMObject** duplicate) noexcept override
    {
        return Give(duplicate, {}, [&] { return MakeObject(m_site, m_site->Copy(m_id)); });
    }

    STDMETHODIMP Detach() noexcept override
    {
        return Act({}, [&] { m_site->Detach(m_id); });
    }

    STDMETHODIMP Delete() noexcept override
    {
        return Act({}, [&] { m_site->Delete(m_id); });
    }

private:
    Object& Live() const { return m_site->Get(m_id); }

    std::optional<Address> Locate(BSTR name, const VARIANT& caseSelector) const
    {
        const Object& object = Live();
        const long caseId = SelectCase(*m_site, object, caseSelector);
        const AttributeDefinition* attribute = m_site->FindAttribute(object.Type(), ViewOf(name));
        return attribute ? std::optional(Address{m_id, attribute->key, caseId}) : std::nullopt;
    }

    std::vector<Address> Filtered(long caseId, long filter) const
    {
        std::vector<Address> addresses;
        for (const AttributeDefinition* attribute : Live().Type().Attributes()) {
            const Address address{m_id, attribute->key, caseId};
            const bool isLeftOut = (attribute->isSystem && !(filter & AttributeFilter::System))
                                   || (attribute->isAssociation && !(filter & AttributeFilter::Associations))
                                   || ((filter & AttributeFilter::Restricted)
                                       && std::ranges::none_of(m_site->Read(address), &Slot::HasValue));
            if (!isLeftOut)
                addresses.push_back(address);
        }
        return addresses;
    }

    std::vector<Address> Using(const Enumeration* enumeration) const
    {
        const Object& object = Live();
        std::vector<Address> addresses;
        for (const AttributeDefinition* attribute : object.Type().Attributes()) {
            if (!enumeration || attribute->enumeration != enumeration)
                continue;
            for (const long caseId : attribute->isCaseFixed ? Ids{object.governingCase} : object.cases)
                addresses.push_back({m_id, attribute->key, caseId});
        }
        return addresses;
    }

    const SitePtr m_site;
    const long m_id;
};

} // namespace

com::Ptr<KMObject> MakeObject(const SitePtr& site, long id)
{
    const auto held = site->objectFaces.find(site->Get(id).Id());
    if (held != site->objectFaces.end())
        return held->second;
    return com::Make<ObjectFace>(site, id);
}

com::Ptr<KMObjectView> MakeObjectView(const SitePtr& site, long id, const ClassView* view)
{
    return com::Make<ObjectViewFace>(site, id, view);
}

long ObjectBehind(IUnknown* face)
{
    const ObjectFace* object = Unwrap<ObjectFace>(face);
    return object ? object->Id() : 0;
}

} // namespace host
