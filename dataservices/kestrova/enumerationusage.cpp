/*
 * Finds where an object uses one option of an enumeration and writes a Usage element for each such
 * value. The host names the attributes that use the enumeration, FindMatches picks the positions
 * that hold the option, and PathOf and CaseTextOf supply the words around each position. Failures
 * of the host's calls for paths and cases are thrown through the caller's status, possibly after
 * some elements have been written.
 */
#include "dataservices/kestrova/enumerationusage.h"

#include "dataservices/dataserviceinclude/dataserviceutils.h"
#include "globalinclude/safearrayaccessor.h"
#include "globalinclude/text.h"
#include "globalinclude/variantutil.h"

namespace {

// A missing text equals only another missing one.
bool IsOption(const Bstr& text, const HeapWString& option) noexcept
{
    // The null test comes first so that a null text does not match an option that is empty but not
    // null.
    return (text.Get() == nullptr) == (option.Get() == nullptr) && EqualsIgnoringCase(text.View(), option.Text());
}

// A single value matches without an index.
GrowableArray<ValueIndex> FindMatches(const Ptr<KMAttribute>& attribute, const HeapWString& option)
{
    GrowableArray<ValueIndex> matches;
    const auto test = [&](ValueIndex index) {
        if (IsOption(CoerceAttributeToString(attribute, index).value, option))
            matches.Append(index);
    };

    if (TryGet(attribute, &KMAttribute::IsVector) == VARIANT_FALSE) {
        test({});
    } else {
        // The host counts values from 1 and the last is included, so three values are tested as 1,
        // 2 and 3.
        for (long index = 1; index <= GetValueCount(attribute); ++index)
            test(index);
    }
    return matches;
}

// Callers rely on the nearest owner coming first.
std::wstring PathOf(KMComException& status, KMObject* object, KMAttribute* attribute)
{
    const auto partOf = [&](KMObject* holder, KMAttribute* held) {
        const Bstr holderName = GetObjectName(holder, true);
        // An owner attribute may be null; its name is then left blank and the path goes on.
        const Bstr heldName = held ? status.Get(held, &KMAttribute::GetName) : Bstr();
        return Format(L"%ls: %ls", holderName.Text(), heldName.Text());
    };

    const std::wstring ownPart = partOf(object, attribute);
    std::wstring ownerParts;
    Ptr<KMObject> owned = object;
    ForEachOwner(object, [&](KMObject* owner) {
        // The owner attribute is asked of the object below, as it tells which attribute of this
        // owner holds it. For C in B in A, the first round asks C and adds B's part, and the
        // second asks B and adds A's; C's own part follows at the end.
        ownerParts += partOf(owner, status.Get(owned, &KMObject::GetOwnerAttribute)) + L": ";
        owned = owner;
        return true;
    });
    return ownerParts + ownPart;
}

std::wstring CaseTextOf(KMComException& status, const Main& main, KMAttribute* attribute)
{
    const auto definition = status.Get(attribute, &KMAttribute::GetDefinition);
    // A case-fixed attribute gets fixed words in place of a case name, so its case id is never
    // looked up.
    if (status.Get(definition, &KMAttributeDefinition::IsCaseFixed) == VARIANT_TRUE)
        return L" for case fixed attribute ";

    const long caseId = status.Get(attribute, &KMAttribute::GetCaseId);
    return Format(L" for case %ls", status.Get(main.ObjectStore(), &KMObjectStore::GetCaseName, caseId).Text());
}

} // namespace

void WriteOptionUsage(KMComException& status, Main& main, KMObject* object, KMEnumeration* enumeration,
                      const HeapWString& option)
{
    const SafeArrayAccessor attributes(SafeArrayAccessor::Elements::Interfaces,
                                       status.Get(object, &KMObject::GetAttributesUsingEnumeration, enumeration));
    attributes.ForEach([&](const Variant& element) {
        const auto attribute = status.Require(com::Query<KMAttribute>(VariantUtil::InterfaceOf(element)));
        const auto matches = FindMatches(attribute, option);
        // The path and the case are worked out only for an attribute with a match, and once for
        // all its matches.
        if (matches.IsEmpty())
            return;

        const std::wstring path = PathOf(status, object, attribute);
        const std::wstring caseText = CaseTextOf(status, main, attribute);
        for (const ValueIndex& index : matches) {
            // Matches at 1 and 3 give two elements, with (1) and (3) after the same path. A single
            // value has no index, and so no brackets.
            const std::wstring position = index ? Format(L"(%ld)", *index) : L"";
            IgnoreResult(main.AddAttribute(L"UsedBy", std::wstring(path).append(position).append(caseText)));
            main.WriteElement(L"Usage");
        }
    });
}
