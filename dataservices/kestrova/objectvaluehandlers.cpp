/*
 * Applies one value element to an object's attribute when the element ends. Attribute collects the
 * element's own fields in m_request, while m_target carries what the surrounding elements gave.
 * EndElement then runs Apply inside Operation: the typed handlers look up the case, coerce the
 * text and set it on the attribute, either directly or through a class view, with IsToBeSet and
 * Units as hooks for the kinds that differ. Object references take a path of their own, which
 * fetches the referenced object and adds it as a value.
 */
#include "dataservices/kestrova/objectvaluehandlers.h"

#include "dataservices/kestrova/fetchobject.h"
#include "globalinclude/text.h"
#include "globalinclude/variantutil.h"

namespace {

Ptr<KMObjectView> GetObjectView(KMObject* object, const HeapWString& viewName)
{
    KMComException status;
    status.CheckPointer(object);
    return status.Get(object, &KMObject::GetView, viewName.Get());
}

} // namespace

HRESULT ValueHandler::Attribute(int id, TypedValue value)
{
    const AttributeField fields[] = {
        {idData, &m_request.data},     {idIndex, &m_request.index},     {idUnits, &m_request.units},
        {idPrefix, &m_request.prefix}, {idPostfix, &m_request.postfix}, {idSubstitution, &m_request.substitution},
        {idOID, &m_request.oid},
    };
    // idUnused has no entry in the table, so it is answered before the lookup.
    return id == idUnused ? S_OK : StoreAttribute(id, value, fields);
}

HRESULT TypedValueHandler::EndElement(int)
{
    return Operation(m_kind.activity, [this](KMComException& status) { Apply(status); });
}

void TypedValueHandler::Apply(KMComException& status) const
{
    // An incomplete target ends the element with success and sets nothing.
    if (!m_target.object || m_target.attributeName.IsEmpty() || m_target.caseName.IsEmpty())
        return;

    // The result code is taken here rather than checked at once, so that kinds with
    // explainsUnknownCase can replace it with a readable message; the others report the store's
    // own code through the Check below.
    const auto [hr, caseId] = com::Get(m_main.ObjectStore(), &KMObjectStore::GetCaseId, m_target.caseName);
    if (FAILED(hr) && m_kind.explainsUnknownCase)
        status.SetHResult(hr).ThrowAt(Here(), E_FAIL, L"Unable to retrieve the caseid for the case passed");
    status.Check(hr);
    if (!IsToBeSet(caseId))
        return;

    // Without data the variant stays empty and uncoerced, and SetValue still passes it on.
    Variant data;
    if (!m_request.data.IsEmpty()) {
        data = m_request.data.Get();
        CoerceVariantForXML(data, m_kind.type);
    }
    if (m_target.classView.IsEmpty())
        SetValue(status, QueryAttribute(m_target.object, m_target.attributeName, caseId), data);
    else
        SetValue(status, FindViewAttribute(status, caseId), data);
}

Ptr<KMViewAttribute> TypedValueHandler::FindViewAttribute(KMComException& status, long caseId) const
{
    // A null at one step carries through to the result, and SetValue then returns without setting
    // anything.
    const auto classView = status.Get(m_main.ClassStore(), &KMClassStore::GetClassView, m_target.classView);
    const auto view = classView ? status.Get(m_target.object, &KMObject::GetView, classView) : nullptr;
    return view ? status.Get(view, &KMObjectView::GetAttribute, m_target.attributeName, caseId) : nullptr;
}

// Affixes that the request does not give are set too, to null.
template <HostAttribute Target>
void TypedValueHandler::SetValue(KMComException& status, const Ptr<Target>& attribute, const Variant& data) const
{
    if (!attribute)
        return;
    const Variant index = ToVariant(m_request.index);
    status.Call(attribute, &Target::SetUnitValue, index, Units(), data);
    if (m_kind.hasAffixes) {
        status.Call(attribute, &Target::SetPrefix, index, m_request.prefix);
        status.Call(attribute, &Target::SetPostfix, index, m_request.postfix);
        status.Call(attribute, &Target::SetSubstitution, index, m_request.substitution);
    }
}

bool ObjectEnumerationHandler::IsToBeSet(long) const
{
    // The comparison is made on the raw text and ignores case, so "<enter new value>" is passed
    // over as well.
    return !EqualsIgnoringCase(m_request.data.Text(), L"<Enter new value>");
}

bool ObjectRealHandler::IsToBeSet(long caseId) const
{
    return GetObjectCases(m_target.object).Contains(caseId);
}

Variant ObjectRealHandler::Units() const
{
    return m_request.units.Get();
}

void ObjectStringHandler::Apply(KMComException& status) const
{
    // Renaming needs no case, so this path skips the check for a case name and the case lookup.
    // "DisplayName" with empty data goes the ordinary way.
    if (m_target.object && EqualsIgnoringCase(m_target.attributeName.Text(), L"DisplayName")
        && !m_request.data.IsEmpty())
        status.Call(m_target.object, &KMObject::SetName, Variant(), m_request.data);
    else
        TypedValueHandler::Apply(status);
}

// The activity is known by this name.
HRESULT ObjectObjectHandler::EndElement(int)
{
    return Operation(KMComException(L"Varnholt::SetObjectAttribute", TraceLevelInternal),
                     [this](KMComException& status) { Apply(status); });
}

void ObjectObjectHandler::Apply(KMComException& status) const
{
    // An oid of 0 is the default, so an element without one is dropped before a missing attribute
    // name can raise the error below.
    if (!m_target.object || m_request.oid == 0)
        return;
    if (m_target.attributeName.IsEmpty())
        status.ThrowAt(Here(), E_FAIL, L"No attribute specified");

    if (m_target.classView.IsEmpty()) {
        const auto referenced = FetchObject(status, m_main, m_request.oid, Missing::Item);
        const auto attribute = QueryAttribute(m_target.object, m_target.attributeName);
        status.Get(attribute, &KMAttribute::AddValue, referenced, true, Variant());
    } else {
        AddThroughView(status);
    }
}

void ObjectObjectHandler::AddThroughView(KMComException& status) const
{
    const auto view = GetObjectView(m_target.object, m_target.classView);
    const auto attribute = status.Get(view, &KMObjectView::GetAttribute, m_target.attributeName, Variant());
    const auto referenced = FetchObject(status, m_main, m_request.oid, Missing::Item);
    status.Get(attribute, &KMViewAttribute::AddValue, referenced, true, Variant());
}
