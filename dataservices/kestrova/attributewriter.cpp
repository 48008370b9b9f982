/*
 * Writes one object as an Attributes element that holds a Case element per case, with the
 * Attribute elements inside. ProcessObject picks the path, and both paths then run through
 * StartAttributes, ForEachCase and WriteCase, handing in callbacks for the parts that differ. XML
 * attributes are first collected in the set inside m_out and go out with the next element started,
 * so the set has to be emptied after each element and on each early way out. m_currentObject and
 * m_viewName are shared state and must be set before the common methods read them.
 */
#include "dataservices/kestrova/attributewriter.h"

#include "dataservices/dataserviceinclude/dataserviceutils.h"
#include "dataservices/kestrova/attributevaluewriter.h"
#include "dataservices/kestrova/drawingkind.h"
#include "dataservices/kestrova/fetchobject.h"
#include "dataservices/kestrova/lookup.h"
#include "globalinclude/text.h"
#include "globalinclude/variantutil.h"

#include <algorithm>
#include <cwctype>

namespace {

long FilterOf(const AttributeViewRequest& request) noexcept
{
    // Restricted works the other way round from its neighbours: it is set when allAttributes is
    // off. With includeSystem alone the filter is System | Restricted, and with allAttributes
    // alone it is 0.
    return (request.includeSystem ? AttributeFilter::System : 0)
           | (request.includeAssociations ? AttributeFilter::Associations : 0)
           | (request.allAttributes ? 0 : AttributeFilter::Restricted);
}

bool IsDeprecated(std::wstring_view description) noexcept
{
    // Must stay in lower case, since only the letters of the description are lowered before they
    // are compared. The word may stand anywhere, so "Now DEPRECATED." matches, while an empty
    // description does not.
    constexpr std::wstring_view word = L"deprecated";
    const auto matches = [](wchar_t letter, wchar_t lowerCase) { return towlower(letter) == lowerCase; };
    return std::search(description.begin(), description.end(), word.begin(), word.end(), matches) != description.end();
}

std::wstring ViewNotFound(const Bstr& name, bool isDefault)
{
    // A default view is named by the class and not by the request, so only its message sends the
    // reader to the class definition.
    if (!isDefault)
        return Format(L"Could not find ClassView %ls", name.Text());
    return Format(L"Could not find default ClassView %ls.\n\n"
                  L"Please check that the ClassStore definition is correct for this class of object.",
                  name.Text());
}

} // namespace

// Keeps references to main, request and out, so all three must outlive the writer. The ValueFormat
// of each attribute refers to m_unitSet in turn, so that member must not change while values are
// written.
KMDBGetObjectAttributes::KMDBGetObjectAttributes(const Main& main, const AttributeViewRequest& request,
                                                 ResponseWriter& out)
    : m_main(main), m_request(request), m_out(out), m_unitSet(request.unitSet.Text())
{
}

HRESULT KMDBGetObjectAttributes::ProcessObject(long id)
{
    return SilentOperation(L"KMDBGetObjectAttributes::ProcessObject", [&](KMComException& status) {
        // Comes first because both paths read m_currentObject, down to the writing of the single
        // cases.
        m_currentObject = FetchObject(status, m_main, id, Missing::Item);
        const auto type = status.Require(GetObjectClass(m_currentObject));
        // A class view named in the request wins over everything else: this returns before the
        // default view or forceAttributeView is looked at.
        if (!m_request.classView.IsEmpty())
            return status.Check(EndElementClassView(type, {}));

        Bstr defaultView;
        const Variant qualifier = status.Get(type, &KMClass::GetQualifier, L"DefaultClassView");
        // A qualifier that does not convert to text means that there is no default view, and the
        // object takes the attribute path, just as it does under forceAttributeView.
        if (SUCCEEDED(VariantUtil::ToBSTR(qualifier, defaultView.Put())) && !m_request.forceAttributeView)
            status.Check(EndElementClassView(type, defaultView));
        else
            status.Check(WriteObjectAttributes(type));
    });
}

// ---- The attribute path

HRESULT KMDBGetObjectAttributes::WriteObjectAttributes(KMClass* type)
{
    return SilentOperation(L"KMDBGetObjectAttributes::WriteObjectAttributes", [&](KMComException& status) {
        // Parsed once for the object, before the walk over the cases, because
        // WriteAttributeCollection uses the list again for each case.
        m_specificAttributes = ParseSpecificAttributes(m_request.specificAttributes.Text());
        StartAttributes(status, [&] { return ShownClassNames(status, type); });
        ForEachCase(status, [&](long caseId, bool applies) { return ProcessAttributesForCase(caseId, applies); });
        status.Check(m_out.EndElement(L"Attributes"));
    });
}

// A drawing shows two of its templates as its class, and has no display name with any other.
KMDBGetObjectAttributes::ClassNames KMDBGetObjectAttributes::ShownClassNames(KMComException& status,
                                                                             KMClass* type) const
{
    const Bstr name = status.Get(type, &KMClass::GetName);
    Bstr drawingTemplate;
    if (TryGet(m_currentObject, &KMObject::IsA, L"PFD") != VARIANT_FALSE)
        drawingTemplate = GetAttributeText(m_currentObject, L"DrawingTemplate", CaseId::Independent);
    // Objects that are not a PFD leave here too, as their drawingTemplate was never filled.
    if (drawingTemplate.IsEmpty())
        return {name, status.Get(type, &KMClass::GetDisplayName)};

    if (const wchar_t* kind = DrawingKindOf(drawingTemplate))
        return {kind, kind};
    return {name, {}};
}

HRESULT KMDBGetObjectAttributes::ProcessAttributesForCase(long caseId, bool isApplicable)
{
    return Operation(L"KMDBGetObjectAttributes::ProcessAttributesForCase", [&](KMComException& status) {
        Ptr<KMAttributeCollection> attributes;
        // WriteCase calls the first callback before the second, and both only for an applicable
        // case, so attributes has been fetched by the time it is written.
        WriteCase(
            status, caseId, isApplicable,
            [&] { attributes = status.Get(m_currentObject, &KMObject::GetAttributes, caseId, FilterOf(m_request)); },
            [&] { return WriteAttributeCollection(attributes, caseId); });
    });
}

HRESULT KMDBGetObjectAttributes::WriteAttributeCollection(KMAttributeCollection* attributes, long caseId)
{
    return Operation(L"KMDBGetObjectAttributes::WriteAttributeCollection", [&](KMComException& status) {
        const auto write = [&](const Ptr<KMAttribute>& attribute, const Bstr& path) {
            status.Check(WriteAttribute(attribute, path));
        };

        const long count = status.Get(attributes, &KMAttributeCollection::GetCount);
        // Collection indexes start at 1: a count of 3 means items 1, 2 and 3, and a count of 0
        // writes nothing.
        for (long index = 1; index <= count; ++index) {
            const auto attribute = status.Get(attributes, &KMAttributeCollection::GetItem, index);
            // The text of the request decides, not the parsed list. Without a text each attribute
            // is written under its own name; with one, MatchSpecificAttribute is handed the
            // callback and supplies the path.
            if (m_request.specificAttributes.IsEmpty())
                write(attribute, {});
            else
                MatchSpecificAttribute(m_specificAttributes, m_currentObject, attribute, caseId, write);
        }
    });
}

// The path, if there is one, stands in for the attribute's name. The activity is that of the collection.
HRESULT KMDBGetObjectAttributes::WriteAttribute(const Ptr<KMAttribute>& attribute, const Bstr& path)
{
    return Operation(L"KMDBGetObjectAttributes::WriteAttributeCollection", [&](KMComException& status) {
        const auto definition = status.Get(attribute, &KMAttribute::GetDefinition);
        const bool isVector = status.Get(attribute, &KMAttribute::IsVector) != VARIANT_FALSE;
        if (!AdmitDescription(status, status.Get(definition, &KMAttributeDefinition::GetDescription)))
            return;

        const Bstr name = status.Get(attribute, &KMAttribute::GetName);
        const Bstr typeName = status.Get(attribute, &KMAttribute::GetTypeName);
        const bool isTable = status.Get(attribute, &KMAttribute::IsTable) == VARIANT_TRUE;
        status.Check(m_out.Add({
            {L"Name", path.IsEmpty() ? name : path},
            {L"DataType", typeName},
            {L"Table", 1, isTable},
            {L"Column", 1, status.Get(attribute, &KMAttribute::IsColumn) != VARIANT_FALSE},
            {L"IsAssociation", true, status.Get(definition, &KMAttributeDefinition::IsAssociation) == VARIANT_TRUE},
        }));
        StartAttribute(status, isVector);

        const ValueFormat format{AttributeTypeFromName(typeName), m_unitSet, isTable};
        status.Check(isVector ? WriteVectorAttribute(m_out, attribute, format)
                              : WriteSingleAttribute(m_out, attribute, format));
        status.Check(m_out.EndElement(L"Attribute"));
    });
}

// ---- The class-view path

HRESULT KMDBGetObjectAttributes::EndElementClassView(KMClass* type, const Bstr& defaultView)
{
    return Operation(L"KMDBGetObjectAttributes::EndElementClassView", [&](KMComException& status) {
        // An empty defaultView means that the request named the view. The same test chooses the
        // name to look up and the message for a view that is not found.
        const bool isDefault = !defaultView.IsEmpty();
        // Has to be set before StartAttributes, which writes it as View; WriteViewAttribute later
        // repeats it as ParentView.
        m_viewName = isDefault ? defaultView.Text() : m_request.classView.Text();
        const auto classView = FindClassView(status, m_main, m_viewName, ViewNotFound(m_viewName, isDefault));

        // Callers expect the class's name as its display name here.
        StartAttributes(status, [&] {
            return ClassNames{status.Get(type, &KMClass::GetName), status.Get(type, &KMClass::GetName)};
        });

        // Fetched once for the object; each case then asks this same view for its own attributes.
        const auto view = status.Get(m_currentObject, &KMObject::GetView, classView);
        ForEachCase(status,
                    [&](long caseId, bool applies) { return ProcessViewAttributesForCase(view, caseId, applies); });
        status.Check(m_out.EndElement(L"Attributes"));
    });
}

HRESULT KMDBGetObjectAttributes::ProcessViewAttributesForCase(KMObjectView* view, long caseId, bool isApplicable)
{
    return Operation(L"KMDBGetObjectAttributes::ProcessViewAttributesForCase", [&](KMComException& status) {
        Ptr<KMViewAttributeCollection> attributes;
        WriteCase(
            status, caseId, isApplicable, [&] { attributes = status.Get(view, &KMObjectView::GetAttributes, caseId); },
            [&] { return WriteViewCollection(attributes); });
    });
}

HRESULT KMDBGetObjectAttributes::WriteViewCollection(KMViewAttributeCollection* attributes)
{
    return Operation(L"KMDBGetObjectAttributes::WriteViewCollection", [&](KMComException& status) {
        const long count = status.Get(attributes, &KMViewAttributeCollection::GetCount);
        // WriteViewAttribute has no Operation of its own, so what it does not handle itself is
        // reported through the status of this collection.
        for (long index = 1; index <= count; ++index)
            WriteViewAttribute(status, status.Get(attributes, &KMViewAttributeCollection::GetItem, index));
    });
}

void KMDBGetObjectAttributes::WriteViewAttribute(KMComException& status, const Ptr<KMViewAttribute>& attribute)
{
    const auto definition = status.Get(attribute, &KMViewAttribute::GetDefinition);
    const bool isVector = status.Get(attribute, &KMViewAttribute::IsVector) != VARIANT_FALSE;
    if (!AdmitDescription(status, status.Get(definition, &KMViewAttributeDefinition::GetDescription)))
        return;

    const Bstr name = status.Get(attribute, &KMViewAttribute::GetName);
    const Bstr typeName = status.Get(attribute, &KMViewAttribute::GetTypeName);
    status.Check(
        m_out.Add({{L"Name", name}, {L"DataType", typeName}, {L"ParentView", m_viewName}, {L"UnitSet", m_unitSet}}));

    // References that have no view to be shown through are left out.
    const ValueFormat format{AttributeTypeFromName(typeName), m_unitSet, false};
    // An unknown type name leaves format.type empty, which does not equal Object, so such an
    // attribute goes on without a View.
    if (format.type == AttributeType::Object) {
        const auto classView = status.Get(definition, &KMViewAttributeDefinition::GetClassView);
        // The name, the type and perhaps the deprecation mark are already in the set. Without
        // Clear they would turn up on the next element that is started.
        if (!classView)
            return status.Check(m_out.Clear());
        status.Check(m_out.Add(L"View", status.Get(classView, &KMClassView::GetName)));
    }
    StartAttribute(status, isVector);

    // A single value that fails is left out, and the object goes on.
    if (isVector) {
        status.Check(WriteVectorViewAttribute(m_out, attribute, format));
    } else if (const HRESULT hr = WriteStringViewAttribute(m_out, attribute, format); FAILED(hr)) {
        // The Attribute element is already open, so control must go on to EndElement below. Clear
        // drops whatever the failed write may have left in the set. A vector gets no such
        // leniency: its failure is passed to the status.
        IgnoreResult(hr);
        status.Check(m_out.Clear());
    }
    status.Check(m_out.EndElement(L"Attribute"));
}

// ---- The common road

// The set is made first, and the names are asked for once the id is in it.
void KMDBGetObjectAttributes::StartAttributes(KMComException& status, FunctionRef<ClassNames()> shownNames)
{
    // On both paths this is the first use of m_out for the object, and the Add calls that follow
    // rely on the set made here.
    status.Check(m_out.CreateAttributeSet());
    status.Check(m_out.Add(L"OID", status.Get(m_currentObject, &KMObject::GetOID)));
    const ClassNames names = shownNames();
    status.Check(m_out.Add({
        {L"Class", names.name},
        {L"ClassDisplayName", names.displayName},
        {L"View", m_viewName},
        {L"UnitSet", m_unitSet},
    }));
    StartElement(status, L"Attributes");
}

// The named case comes first. Then the governing case, the other global ones and the local ones, or else the
// cases asked for. Callers rely on a case being written again wherever this order reaches it.
void KMDBGetObjectAttributes::ForEachCase(KMComException& status,
                                          FunctionRef<HRESULT(long caseId, bool isApplicable)> write) const
{
    const GrowableArray<long> cases = GetObjectCases(m_currentObject);
    // A case that was asked for but does not belong to the object is still written, only as not
    // applicable, which makes WriteCase produce an empty element.
    const auto writeAskedFor = [&](long caseId) { status.Check(write(caseId, cases.Contains(caseId))); };
    const auto isLocal = [&](long id) { return status.Get(m_main.ObjectStore(), &KMObjectStore::IsLocalCase, id); };

    if (!m_request.caseName.IsEmpty())
        writeAskedFor(FindCaseId(status, m_main, m_request.caseName));
    // With allCases the caseOrder list is ignored. Without it, an empty list leaves just the named
    // case, or no case at all if none was named.
    if (!m_request.allCases) {
        std::ranges::for_each(m_request.caseOrder, writeAskedFor);
        return;
    }

    const long governing = status.Get(m_currentObject, &KMObject::GetGoverningCase);
    // A governing case that is not among the object's cases is passed over here, and the others
    // still follow.
    if (cases.Contains(governing))
        status.Check(write(governing, true));
    for (const long caseId : cases) {
        // Leaves out the governing case, which has just been written, but not the named one. With
        // cases 5, 7 and 9, where 7 governs and only 9 is local, the order is 7, 5, 9; if the
        // request names 5, it is 5, 7, 5, 9.
        if (isLocal(caseId) == VARIANT_FALSE && caseId != governing)
            status.Check(write(caseId, true));
    }
    // There is no test for the governing case here, so one that is local is written twice. With
    // cases 5, 7 and 9, where 9 governs and is the only local one, the order is 9, 5, 7, 9.
    for (const long caseId : cases) {
        if (isLocal(caseId) == VARIANT_TRUE)
            status.Check(write(caseId, true));
    }
}

// A case without a name is left out.
void KMDBGetObjectAttributes::WriteCase(KMComException& status, long caseId, bool isApplicable,
                                        FunctionRef<void()> fetchAttributes, FunctionRef<HRESULT()> writeAttributes)
{
    const Bstr name = status.Get(m_main.ObjectStore(), &KMObjectStore::GetCaseName, caseId);
    const bool isLocal = status.Get(m_main.ObjectStore(), &KMObjectStore::IsLocalCase, caseId) != VARIANT_FALSE;
    const bool isGoverning = status.Get(m_currentObject, &KMObject::GetGoverningCase) == caseId;
    // The fetch comes before anything is added or opened, so a failure in it leaves no
    // half-written Case. It also runs for a case that the next test then drops for its empty name.
    if (isApplicable)
        fetchAttributes();
    if (name.IsEmpty())
        return;

    status.Check(m_out.Add({
        {L"Name", name},
        {L"Local", isLocal},
        {L"Governing", true, isGoverning},
        {L"Applicable", false, !isApplicable},
    }));
    if (isApplicable) {
        StartElement(status, L"Case");
        status.Check(writeAttributes());
        status.Check(m_out.EndElement(L"Case"));
    } else {
        // This branch does not go through the StartElement helper, so it has to empty the set
        // itself.
        status.Check(m_out.WriteElement(L"Case", L""));
        status.Check(m_out.Clear());
    }
}

// Whether an attribute with this description is shown. A deprecated one that is gets its mark.
bool KMDBGetObjectAttributes::AdmitDescription(KMComException& status, const Bstr& description) const
{
    if (!IsDeprecated(description.View()))
        return true;
    // A refused attribute adds nothing to the set, which is why both callers can return at once
    // without calling Clear.
    if (m_request.includeDeprecated)
        status.Check(m_out.Add(L"IsDeprecated", true));
    return m_request.includeDeprecated;
}

// Whatever else belongs on the Attribute element must be in the set before this call, because
// starting the element empties it.
void KMDBGetObjectAttributes::StartAttribute(KMComException& status, bool isVector)
{
    status.Check(m_out.Add(L"Multiplicity", isVector ? L"n" : L"1"));
    StartElement(status, L"Attribute");
}

void KMDBGetObjectAttributes::StartElement(KMComException& status, const wchar_t* name)
{
    // The order matters: clearing first would lose the element's own attributes, and not clearing
    // at all would repeat them on its first child.
    status.Check(m_out.StartElement(name));
    status.Check(m_out.Clear());
}
