/*
 * Wraps the host's calls on objects, classes, attributes and relationships, so that callers get
 * plain results or exceptions instead of HRESULTs. Calls through KMComException throw on failure,
 * while those through TryGet turn a failure into an empty result; choosing between them decides
 * what callers get to see. Named attributes are fetched by GetAttribute and narrowed to
 * KMAttribute by QueryAttribute, on which the text and relationship functions build. No state is
 * kept between calls.
 */
#include "dataservices/dataserviceinclude/dataserviceutils.h"

#include "dataservices/dataserviceinclude/hostcoercion.h"
#include "dataservices/dataserviceinclude/walkguard.h"
#include "globalinclude/operation.h"
#include "globalinclude/safearrayaccessor.h"

namespace {

// Like KMComException::Get, but the failure gets a layer of its own, and no object gives an empty result.
template <class Interface, class... Parameters>
auto GetWithLayer(std::type_identity_t<Callee<Interface>> callee, com::Method<Interface, Parameters...> method,
                  const auto&... arguments)
{
    // Interface is deduced from the method alone, which lets a plain pointer convert to Callee on
    // the way in.
    auto result = com::Get(callee.object, method, arguments...);
    // Without an object the failure in result.hr is passed over, and the empty value is returned.
    if (callee.object)
        ThrowAtIfFailed(result.hr, {}, callee.site);
    // The value is a member of a local, which a plain return would copy; the move avoids that.
    return std::move(result.value);
}

} // namespace

Ptr<IDispatch> GetAttribute(KMObject* object, const Bstr& name, const Variant& caseSelector)
{
    return KMComException().Get(object, &KMObject::GetAttribute, name, caseSelector);
}

// Gives null for an attribute that the object lacks. GetRelationship turns that null into an
// exception, and FindAttributeText into an empty string.
Ptr<KMAttribute> QueryAttribute(KMObject* object, const Bstr& name, const Variant& caseSelector)
{
    return com::Query<KMAttribute>(GetAttribute(object, name, caseSelector));
}

long GetAttributeValueCount(KMObject* object, const Bstr& name, Ptr<KMAttribute>& attribute,
                            const Variant& caseSelector)
{
    // Cleared first, so that the caller is not left with an earlier attribute when the count is 0
    // or a call throws.
    attribute.Reset();
    const Ptr<IDispatch> found = GetAttribute(object, name, caseSelector);
    if (!found)
        return 0;
    // Something that was found but is no KMAttribute is a failure, not a count of 0.
    ThrowAtIfFailed(com::QueryInto(found, attribute));
    return GetValueCount(attribute);
}

long GetValueCount(KMAttribute* attribute)
{
    return KMComException().Get(attribute, &KMAttribute::GetCount);
}

bool AttributeHasValue(KMAttribute* attribute, ValueIndex index)
{
    // VARIANT_TRUE is -1, so the test is against VARIANT_FALSE; a comparison with 1 would miss it.
    return KMComException().Get(attribute, &KMAttribute::HasValue, ToVariant(index)) != VARIANT_FALSE;
}

Bstr GetAttributeName(KMAttribute* attribute)
{
    return TryGet(attribute, &KMAttribute::GetName);
}

// A missing attribute reaches CoerceAttributeToString as null and throws there. Since isSet is
// dropped, a value that is not set reads as empty text.
Bstr GetAttributeText(KMObject* object, const Bstr& name, const Variant& caseSelector)
{
    return CoerceAttributeToString(QueryAttribute(object, name, caseSelector)).value;
}

Bstr FindAttributeText(KMObject* object, const Bstr& name, const Variant& caseSelector)
{
    const auto attribute = QueryAttribute(object, name, caseSelector);
    // The test keeps a missing attribute away from CoerceAttributeToString, which would throw. A
    // missing object has already thrown in QueryAttribute.
    return attribute ? CoerceAttributeToString(attribute).value : Bstr();
}

Ptr<KMAttribute> GetRelationship(KMObject* object, const Bstr& name)
{
    return KMComException().Require(QueryAttribute(object, name));
}

// The lookup gives null when the object lacks the relationship, and the overload below then
// throws.
void AddToRelationship(KMObject* object, const Bstr& name, KMObject* item)
{
    AddToRelationship(QueryAttribute(object, name), item);
}

void AddToRelationship(KMAttribute* relationship, KMObject* item)
{
    KMComException().Get(relationship, &KMAttribute::AddValue, item, true, Variant());
}

void RemoveFromRelationship(KMObject* object, const Bstr& name, KMObject* item)
{
    RemoveFromRelationship(QueryAttribute(object, name), item);
}

void RemoveFromRelationship(KMAttribute* relationship, KMObject* item)
{
    KMComException().Call(relationship, &KMAttribute::RemoveValue, item, Variant());
}

void SetRelationshipObject(KMObject* object, const Bstr& name, KMObject* item)
{
    KMComException().Call(QueryAttribute(object, name), &KMAttribute::SetValue, Variant(), Variant(), item);
}

void ForEachObject(IEnumVARIANT& objects, FunctionRef<void(KMObject*)> visit)
{
    for (Variant element;;) {
        ULONG fetched = 0;
        const HRESULT hr = objects.Next(1, element.Put(), &fetched);
        // Must come before the test for S_OK, or a failure would pass for the end of the
        // enumeration. With three objects, Next gives S_OK three times and then S_FALSE, which
        // ends the loop.
        KMComException().Check(hr);
        if (hr != S_OK)
            return;
        visit(CoerceToObject(element));
    }
}

// Appends without clearing the array first. If the enumeration fails midway, the objects appended
// so far stay in it.
void LoadObjectArray(ObjectPointerArray& objects, KMObjectCollection* collection)
{
    KMComException status;
    Ptr<IEnumVARIANT> enumerator;
    status.Check(com::QueryInto(status.Get(collection, &KMObjectCollection::GetEnumerator), enumerator));
    ForEachObject(*enumerator, [&](KMObject* object) { objects.Append(object); });
}

Ptr<KMClass> GetObjectClass(KMObject* object)
{
    // The failure stays with the thread, so that a caller that cannot do without the class says why it has none.
    Ptr<KMClass> type;
    KMComException holder;
    // Attempt keeps the exception from leaving this function, so the caller just gets null. With
    // no object the host is not called, and null comes back without a failure.
    Attempt(holder, [&](KMComException& status) {
        if (object && status.SetHResult(object->GetClass(type.Put())).Failed())
            status.ThrowAt(Here());
    });
    return type;
}

// A result of 0 can mean no object or a failed call; the two cannot be told apart here.
long GetObjectOID(KMObject* object)
{
    return TryGet(object, &KMObject::GetOID);
}

Bstr GetClassName(KMClass* type)
{
    return TryGet(type, &KMClass::GetName);
}

Bstr GetClassDisplayName(KMClass* type)
{
    return TryGet(type, &KMClass::GetDisplayName);
}

Bstr GetObjectName(KMObject* object, bool flag)
{
    return object ? KMComException().Get(object, &KMObject::GetName, flag) : Bstr();
}

// Null for no object and for an object without an owner alike, which is what ends the loop in
// ForEachOwner.
Ptr<KMObject> GetParentFolder(KMObject* object)
{
    return object ? KMComException().Get(object, &KMObject::GetOwner) : nullptr;
}

Ptr<KMObject> GetObjectFromView(KMObjectView* view)
{
    return GetWithLayer(view, &KMObjectView::GetObject);
}

bool ClassIsDerivedFrom(KMClass* type, const wchar_t* className)
{
    return GetWithLayer(type, &KMClass::IsDerivedFrom, className) != VARIANT_FALSE;
}

bool ObjectIsA(KMObject* object, const wchar_t* className)
{
    return GetWithLayer(object, &KMObject::IsA, className) != VARIANT_FALSE;
}

void ForEachOwner(KMObject* object, FunctionRef<bool(KMObject* owner)> visit)
{
    WalkGuard guard;
    // The starting object is entered too, though the visitor never gets it as the start. If A is
    // owned by B and B by A, the guard meets A again before the visitor would be given it.
    guard.Visit(object);
    for (auto owner = GetParentFolder(object); owner; owner = GetParentFolder(owner)) {
        guard.Visit(owner);
        if (!visit(owner))
            return;
    }
}

GrowableArray<long> GetObjectCases(KMObject* object)
{
    const SafeArrayAccessor ids(SafeArrayAccessor::Elements::Integers,
                                KMComException().Get(object, &KMObject::GetCases));
    GrowableArray<long> cases;
    for (int index = 0; index < ids.Count(); ++index) {
        // Unreadable ids are skipped, so positions in the result need not match those in the
        // host's array: five ids with one unreadable give four cases.
        if (long id = 0; SUCCEEDED(ids.GetLong(index, &id)))
            cases.Append(id);
    }
    return cases;
}
