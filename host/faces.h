// The COM objects through which a workspace is seen. Each keeps the workspace alive, and none keeps a pointer to
// an object of it. Where a factory takes a pointer, null gives no face.
#pragma once

#include "com/ptr.h"
#include "com/safearray.h"
#include "host/workspace.h"

namespace host {

// A workspace, with the face of each object that someone holds, so that an object has one identity.
struct Site : Workspace {
    std::unordered_map<long, KMObject*> objectFaces;
};

using SitePtr = std::shared_ptr<Site>;

com::Ptr<KMHostContext> MakeHostContext(const SitePtr& site);
com::Ptr<KMPrivilegeRegistry> MakePrivilegeRegistry();

com::Ptr<KMObjectStore> MakeObjectStore(const SitePtr& site);
com::Ptr<KMClassStore> MakeClassStore(const SitePtr& site);
com::Ptr<KMObjectCollection> MakeInstances(const SitePtr& site, const Class& type);

com::Ptr<KMClass> MakeClass(const SitePtr& site, const Class* type);
com::SafeArray MakeClassArray(const SitePtr& site, const std::vector<const Class*>& classes);
com::Ptr<KMClassView> MakeClassView(const SitePtr& site, const ClassView* view);
com::Ptr<KMEnumeration> MakeEnumeration(const SitePtr& site, Enumeration* enumeration);
com::Ptr<KMAttributeDefinition> MakeDefinition(const SitePtr& site, const AttributeDefinition& attribute);
com::Ptr<KMViewAttributeDefinition> MakeViewDefinition(const SitePtr& site, const AttributeDefinition& source,
                                                       const ClassView* view);

com::Ptr<KMObject> MakeObject(const SitePtr& site, long id);
com::Ptr<KMObjectView> MakeObjectView(const SitePtr& site, long id, const ClassView* view); // null shows nothing

com::Ptr<KMAttribute> MakeAttribute(const SitePtr& site, const Address& address);
com::Ptr<KMAttributeEntry> MakeAttributeEntry(const SitePtr& site, const Address& address);
com::Ptr<KMViewAttribute> MakeViewAttribute(const SitePtr& site, const Address& source,
                                            const ClassView::Attribute& attribute);

// What a face stands for; null or 0 for no face.
const Class* ClassBehind(IUnknown* face);
const ClassView* ClassViewBehind(IUnknown* face);
const Enumeration* EnumerationBehind(IUnknown* face);
long ObjectBehind(IUnknown* face);

// The base is a class or its name. An unknown one answers false.
bool IsDerivedFrom(const Site& site, const Class& type, const VARIANT& base);

} // namespace host
