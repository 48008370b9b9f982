// The two stores, and the lists of objects that they give.
#include "host/automation.h"
#include "host/face.h"
#include "host/faces.h"

namespace host {
namespace {

using IdList = std::shared_ptr<const Ids>;

// Passes over the objects that were deleted since the list was made.
class EnumeratorFace : public Face<IEnumVARIANT, IEnumVARIANT> {
public:
    EnumeratorFace(SitePtr site, IdList ids, size_t next = 0) noexcept
        : m_site(std::move(site)), m_ids(std::move(ids)), m_next(next)
    {
    }

    // Made to give nothing, it still moves on, with empty elements: otherwise the list would never end.
    STDMETHODIMP Next(ULONG count, VARIANT* elements, ULONG* fetched) noexcept override
    {
        ULONG unwanted = 0;
        ULONG& done = fetched ? *fetched : unwanted;
        done = 0;
        return Gate::Instance().Pass({InterfaceName<IEnumVARIANT>(), "Next", {}, true}, [&](Gate::Verdict verdict) {
            if (!elements)
                throw Failure(E_POINTER, L"There is nowhere to put the elements");
            for (long id = 0; done < count && (id = Advance()) != 0; ++done)
                HandOver(elements[done], verdict == Gate::Verdict::Proceed ? MakeObject(m_site, id) : com::Variant());
            return done == count ? S_OK : S_FALSE;
        });
    }

    STDMETHODIMP Skip(ULONG count) noexcept override
    {
        const HRESULT hr = Act({}, [&] {
            while (count != 0 && Advance() != 0)
                --count;
        });
        return SUCCEEDED(hr) && count != 0 ? S_FALSE : hr;
    }

    STDMETHODIMP Reset() noexcept override
    {
        return Act({}, [&] { m_next = 0; });
    }

    STDMETHODIMP Clone(IEnumVARIANT** clone) noexcept override;

private:
    // The next id, or 0 at the end.
    long Advance()
    {
        while (m_next < m_ids->size()) {
            if (const Object* object = m_site->Find((*m_ids)[m_next++]))
                return object->Id();
        }
        return 0;
    }

    const SitePtr m_site;
    const IdList m_ids;
    size_t m_next;
};

com::Ptr<IEnumVARIANT> MakeEnumerator(const SitePtr& site, IdList ids, size_t next = 0)
{
    return com::Make<EnumeratorFace>(site, std::move(ids), next);
}

STDMETHODIMP EnumeratorFace::Clone(IEnumVARIANT** clone) noexcept
{
    return Give(clone, {}, [&] { return MakeEnumerator(m_site, m_ids, m_next); });
}

class ObjectCollectionFace : public Face<KMObjectCollection> {
public:
    ObjectCollectionFace(SitePtr site, IdList ids) noexcept : m_site(std::move(site)), m_ids(std::move(ids)) {}

    STDMETHODIMP GetCount(long* count) noexcept override
    {
        return Give(count, {}, [&] { return m_ids->size(); });
    }

    STDMETHODIMP GetItem(long index, KMObject** item) noexcept override
    {
        return Give(item, {index}, [&] { return MakeObject(m_site, ItemAt(*m_ids, index)); });
    }

    STDMETHODIMP GetEnumerator(IUnknown** enumerator) noexcept override
    {
        return Give(enumerator, {}, [&] { return MakeEnumerator(m_site, m_ids); });
    }

private:
    const SitePtr m_site;
    const IdList m_ids;
};

class QueryResultFace : public Face<KMQueryResult> {
public:
    QueryResultFace(SitePtr site, const Class& type) noexcept : m_site(std::move(site)), m_type(type) {}

    STDMETHODIMP GetObjects(IDispatch** objects) noexcept override
    {
        return Give(objects, {}, [&] { return MakeInstances(m_site, m_type); });
    }

private:
    const SitePtr m_site;
    const Class& m_type;
};

class ObjectStoreFace : public Face<KMObjectStore> {
public:
    explicit ObjectStoreFace(SitePtr site) noexcept : m_site(std::move(site)) {}

    STDMETHODIMP GetObject(long id, KMObject** found) noexcept override
    {
        return Give(found, {id}, [&] { return MakeObject(m_site, id); });
    }

    STDMETHODIMP ObjectExists(long id, VARIANT_BOOL* answer) noexcept override
    {
        return Give(answer, {id}, [&] { return m_site->Find(id) != nullptr; });
    }

    STDMETHODIMP GetAllObjects(IUnknown** objects) noexcept override
    {
        return Give(objects, {}, [&] { return MakeEnumerator(m_site, m_site->Instances(nullptr)); });
    }

    STDMETHODIMP GetObjectsOfClass(BSTR className, KMObjectCollection** objects) noexcept override
    {
        return Give(objects, {className},
                    [&] { return MakeInstances(m_site, m_site->classes.Get(ViewOf(className))); });
    }

    STDMETHODIMP GetCaseId(BSTR name, long* caseId) noexcept override
    {
        return Give(caseId, {name},
                    [&] { return ViewOf(name).empty() ? CaseId::Unnamed : m_site->cases.Get(ViewOf(name)).id; });
    }

    STDMETHODIMP GetCaseName(long caseId, BSTR* name) noexcept override
    {
        return Give(name, {caseId}, [&] { return caseId == CaseId::Unnamed ? L"" : m_site->GetCase(caseId).name; });
    }

    STDMETHODIMP IsLocalCase(long caseId, VARIANT_BOOL* answer) noexcept override
    {
        return Give(answer, {caseId}, [&] { return caseId != CaseId::Unnamed && m_site->GetCase(caseId).isLocal; });
    }

private:
    const SitePtr m_site;
};

class ClassStoreFace : public Face<KMClassStore> {
public:
    explicit ClassStoreFace(SitePtr site) noexcept : m_site(std::move(site)) {}

    STDMETHODIMP GetClass(BSTR name, KMClass** found) noexcept override
    {
        return Give(found, {name}, [&] { return MakeClass(m_site, &m_site->classes.Get(ViewOf(name))); });
    }

    STDMETHODIMP GetClassView(BSTR name, KMClassView** found) noexcept override
    {
        return Give(found, {name}, [&] { return MakeClassView(m_site, m_site->classViews.Find(ViewOf(name))); });
    }

    STDMETHODIMP GetEnumerationCount(long* count) noexcept override
    {
        return Give(count, {}, [&] { return m_site->enumerations.All().size(); });
    }

    STDMETHODIMP GetEnumeration(long index, KMEnumeration** found) noexcept override
    {
        return Give(found, {index}, [&] { return MakeEnumeration(m_site, ItemAt(m_site->enumerations.All(), index)); });
    }

    STDMETHODIMP FindEnumeration(BSTR name, KMEnumeration** found) noexcept override
    {
        return Give(found, {name}, [&] { return MakeEnumeration(m_site, m_site->enumerations.Find(ViewOf(name))); });
    }

    STDMETHODIMP GetUnitSetNames(SAFEARRAY** names) noexcept override
    {
        return Give(names, {}, [&] { return MakeArray<com::Bstr>(m_site->unitSets.All(), &UnitSet::name); });
    }

    STDMETHODIMP Query(BSTR text, KMQueryResult** result) noexcept override
    {
        return Give(result, {text},
                    [&] { return com::Make<QueryResultFace>(m_site, m_site->classes.Get(ViewOf(text))); });
    }

private:
    const SitePtr m_site;
};

} // namespace

com::Ptr<KMObjectStore> MakeObjectStore(const SitePtr& site)
{
    return com::Make<ObjectStoreFace>(site);
}

com::Ptr<KMClassStore> MakeClassStore(const SitePtr& site)
{
    return com::Make<ClassStoreFace>(site);
}

com::Ptr<KMObjectCollection> MakeInstances(const SitePtr& site, const Class& type)
{
    return com::Make<ObjectCollectionFace>(site, site->Instances(&type));
}

} // namespace host
