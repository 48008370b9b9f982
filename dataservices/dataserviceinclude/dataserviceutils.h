// Access to the host's objects, classes and relationships. A failing call is thrown, unless it is said here to
// give an empty result.
#pragma once

#include "dataservices/dataserviceinclude/attributevalues.h"
#include "dataservices/dataserviceinclude/hostsequence.h"
#include "globalinclude/functionref.h"
#include "globalinclude/growablearray.h"
#include "globalinclude/kmcomexception.h"

// ---- Attributes. No object, and no attribute, are an E_POINTER.

// The selector is a case id, or empty for relationships and other attributes without cases.
// An attribute that the object lacks is no failure.
Ptr<IDispatch> GetAttribute(KMObject* object, const Bstr& name, const Variant& caseSelector = {});
Ptr<KMAttribute> QueryAttribute(KMObject* object, const Bstr& name, const Variant& caseSelector = {});

// An attribute that the object lacks has no values.
long GetAttributeValueCount(KMObject* object, const Bstr& name, Ptr<KMAttribute>& attribute,
                            const Variant& caseSelector = {});

long GetValueCount(KMAttribute* attribute);
bool AttributeHasValue(KMAttribute* attribute, ValueIndex index = {});

// Null for no attribute, and when the host cannot say.
Bstr GetAttributeName(KMAttribute* attribute);

// The text of an attribute that the object must have, or of one that it may lack.
Bstr GetAttributeText(KMObject* object, const Bstr& name, const Variant& caseSelector = {});
Bstr FindAttributeText(KMObject* object, const Bstr& name, const Variant& caseSelector = {});

// ---- Relationships

// A relationship that the object must have. A request that changes several things takes each one first, so that
// an object without it fails the request before anything has changed.
Ptr<KMAttribute> GetRelationship(KMObject* object, const Bstr& name);

void AddToRelationship(KMObject* object, const Bstr& name, KMObject* item);
void AddToRelationship(KMAttribute* relationship, KMObject* item);
void RemoveFromRelationship(KMObject* object, const Bstr& name, KMObject* item);
void RemoveFromRelationship(KMAttribute* relationship, KMObject* item);
void SetRelationshipObject(KMObject* object, const Bstr& name, KMObject* item);

// The objects that a relationship holds; an empty position gives no object.
inline auto ObjectsOf(const Ptr<KMAttribute>& relationship, long count)
{
    return HostSequence(count, [relationship](long index) { return CoerceAttributeToObject(relationship, index); });
}

inline auto ObjectsOf(const Ptr<KMAttribute>& relationship)
{
    return ObjectsOf(relationship, GetValueCount(relationship));
}

// ---- Collections

// A position that the host cannot fetch gives no object.
inline auto ObjectsOf(const Ptr<KMObjectCollection>& collection, long count)
{
    return HostSequence(count,
                        [collection](long index) { return TryGet(collection, &KMObjectCollection::GetItem, index); });
}

// No collection, and one that the host cannot count, are empty.
inline auto ObjectsOf(const Ptr<KMObjectCollection>& collection)
{
    return ObjectsOf(collection, TryGet(collection, &KMObjectCollection::GetCount));
}

// Like ObjectsOf, but every failure of the host is thrown.
inline auto CheckedObjectsOf(const Ptr<KMObjectCollection>& collection)
{
    const long count = collection ? KMComException().Get(collection, &KMObjectCollection::GetCount) : 0;
    return HostSequence(count, [collection](long index) {
        return KMComException().Get(collection, &KMObjectCollection::GetItem, index);
    });
}

// Visits what is left of an enumeration, one object at a time. An empty element gives no object.
void ForEachObject(IEnumVARIANT& objects, FunctionRef<void(KMObject*)> visit);

using ObjectPointerArray = GrowableArray<Ptr<KMObject>>;

// Appends the objects of the collection.
void LoadObjectArray(ObjectPointerArray& objects, KMObjectCollection* collection);

// ---- Objects and classes. No object or class gives an empty result.

// So does a failure, for these four.
Ptr<KMClass> GetObjectClass(KMObject* object);
long GetObjectOID(KMObject* object);
Bstr GetClassName(KMClass* type);
Bstr GetClassDisplayName(KMClass* type);

Bstr GetObjectName(KMObject* object, bool flag);
Ptr<KMObject> GetParentFolder(KMObject* object);
Ptr<KMObject> GetObjectFromView(KMObjectView* view);
bool ClassIsDerivedFrom(KMClass* type, const wchar_t* className);
bool ObjectIsA(KMObject* object, const wchar_t* className);

// Visits an object's owners, the nearest first, for as long as the visitor returns true. It guards against cycles.
void ForEachOwner(KMObject* object, FunctionRef<bool(KMObject* owner)> visit);

// The cases that an object has. An id that cannot be read is left out.
GrowableArray<long> GetObjectCases(KMObject* object);
