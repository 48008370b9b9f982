// What the release and the retrieve queries share.
//
// A discipline releases copies of its documents into retrievable folders that it owns, and the other disciplines
// retrieve copies from there. "IDWFReferences" holds the ids of a document's other copies.
#pragma once

#include "dataservices/dataserviceinclude/dataserviceutils.h"
#include "dataservices/kestrova/main.h"

// The release gate: the queries find nothing unless the workspace works by disciplines.
bool IsReleaseGateOpen(const Main& main);

// The user's discipline. It is empty when the gate is closed, which having none does too.
Bstr PassReleaseGate(const Main& main);

void RequireFolder(KMComException& status, KMObject* folder, SourceLocation site = Here());

// Null when the host supplies no such class.
Ptr<KMObjectCollection> FindInstances(const Main& main, const Bstr& className);

// Visits the objects filed in a folder. It may lack "Contents".
void ForEachContent(KMObject* folder, FunctionRef<void(KMObject*)> visit);

// The object's own name, or else the text of the attribute.
Bstr NameOrAttribute(KMObject* object, const wchar_t* attribute, const Variant& caseSelector);

// The values of "IDWFReferences"; an empty position reads as 0.
inline auto IdsOf(const Ptr<KMAttribute>& references)
{
    return HostSequence(GetValueCount(references),
                        [references](long index) { return CoerceAttributeToInteger(references, index).value; });
}

inline Ptr<KMAttribute> ReferencesOf(KMObject* document)
{
    return QueryAttribute(document, L"IDWFReferences");
}
