#pragma once

#include "dataservices/dataserviceinclude/attributevalues.h"
#include "dataservices/dataserviceinclude/responsewriter.h"
#include "dataservices/kestrova/attributeviewrequest.h"
#include "dataservices/kestrova/main.h"
#include "dataservices/kestrova/specificattributes.h"

// Writes the Attributes element of one object, on one of two paths: with the attributes that its class defines,
// or with those that a class view shows. The two share the order of the cases, the Case element and the values.
class KMDBGetObjectAttributes {
public:
    KMDBGetObjectAttributes(const Main& main, const AttributeViewRequest& request, ResponseWriter& out);

    HRESULT ProcessObject(long id);

private:
    struct ClassNames {
        Bstr name;
        Bstr displayName;
    };

    // The attribute path
    HRESULT WriteObjectAttributes(KMClass* type);
    ClassNames ShownClassNames(KMComException& status, KMClass* type) const;
    HRESULT ProcessAttributesForCase(long caseId, bool isApplicable);
    HRESULT WriteAttributeCollection(KMAttributeCollection* attributes, long caseId);
    HRESULT WriteAttribute(const Ptr<KMAttribute>& attribute, const Bstr& path);

    // The class-view path
    HRESULT EndElementClassView(KMClass* type, const Bstr& defaultView);
    HRESULT ProcessViewAttributesForCase(KMObjectView* view, long caseId, bool isApplicable);
    HRESULT WriteViewCollection(KMViewAttributeCollection* attributes);
    void WriteViewAttribute(KMComException& status, const Ptr<KMViewAttribute>& attribute);

    // The common road
    void StartAttributes(KMComException& status, FunctionRef<ClassNames()> shownNames);
    void ForEachCase(KMComException& status, FunctionRef<HRESULT(long caseId, bool isApplicable)> write) const;
    void WriteCase(KMComException& status, long caseId, bool isApplicable, FunctionRef<void()> fetchAttributes,
                   FunctionRef<HRESULT()> writeAttributes);
    bool AdmitDescription(KMComException& status, const Bstr& description) const;
    void StartAttribute(KMComException& status, bool isVector);
    void StartElement(KMComException& status, const wchar_t* name);

    const Main& m_main;
    const AttributeViewRequest& m_request;
    ResponseWriter& m_out;
    Bstr m_unitSet;
    Bstr m_viewName = L""; // stays empty on the attribute path
    Ptr<KMObject> m_currentObject;
    SpecificAttributeList m_specificAttributes;
};
