#include "dataservices/kestrova/specificattributes.h"

#include "dataservices/dataserviceinclude/dataserviceutils.h"
#include "globalinclude/operation.h"
#include "globalinclude/text.h"

#include <algorithm>

namespace {

std::vector<Bstr> Split(std::wstring_view text, std::wstring_view separator)
{
    std::vector<Bstr> pieces;
    ForEachToken(text, separator, [&](std::wstring_view piece) { pieces.emplace_back(piece); });
    return pieces;
}

bool IsReference(const Ptr<KMAttribute>& attribute)
{
    return GetAttributeType(attribute) == AttributeType::Object;
}

// The object that an attribute refers to; of a vector, the first. A failure is traced, and gives none.
Ptr<KMObject> ReturnSubObject(KMObject* object, const Bstr& name)
{
    Ptr<KMObject> referenced;
    IgnoreResult(Operation(L"Kestrova::ReturnSubObject", [&](KMComException& status) {
        const auto attribute = QueryAttribute(object, name);
        if (!IsReference(attribute))
            return;
        const bool isVector = status.Get(attribute, &KMAttribute::IsVector) != VARIANT_FALSE;
        referenced = CoerceAttributeToObject(attribute, isVector ? ValueIndex(1) : std::nullopt);
    }));
    return referenced;
}

// Each segment that leads to no object is written, if the object reached so far has it.
void FollowPath(const Bstr& path, const std::vector<Bstr>& segments, Ptr<KMObject> object, long caseId,
                SelectedAttributeWriter write)
{
    for (const Bstr& segment : segments) {
        if (auto referenced = ReturnSubObject(object, segment)) {
            object = std::move(referenced);
            continue;
        }
        const auto attribute = com::Query<KMAttribute>(TryGet(object, &KMObject::GetAttribute, segment, caseId));
        if (!attribute)
            continue;
        write(attribute, path);

        // The rest of the path is meant for the object that is missing here, not for this one.
        if (IsReference(attribute))
            return;
    }
}

// Unlike a plain name, the first segment is compared character by character.
bool StartsAt(const std::vector<Bstr>& segments, KMAttribute* attribute)
{
    const Bstr name = GetAttributeName(attribute);
    if (!name.Get())
        KMComException().Throw(E_FAIL);
    return !segments.empty() && segments.front().View() == name.View();
}

} // namespace

SpecificAttributeList ParseSpecificAttributes(std::wstring_view text)
{
    return Split(text, L",");
}

void MatchSpecificAttribute(const SpecificAttributeList& tokens, KMObject* object, const Ptr<KMAttribute>& attribute,
                            long caseId, SelectedAttributeWriter write)
{
    const Bstr name = KMComException().Get(attribute, &KMAttribute::GetName);
    const bool isReference = IsReference(attribute);
    if (name.IsEmpty())
        return;

    // A value is written once, but a reference once for each token that names it.
    const auto namesAttribute = [&](const Bstr& token) { return EqualsInUserLocale(token, name); };
    if (!isReference) {
        if (std::ranges::any_of(tokens, namesAttribute))
            write(attribute, {});
        return;
    }

    for (const Bstr& token : tokens) {
        if (token.View().find(L'.') == std::wstring_view::npos) {
            if (namesAttribute(token))
                write(attribute, {});
        } else if (const auto segments = Split(token.View(), L"."); StartsAt(segments, attribute)) {
            FollowPath(token, segments, object, caseId, write);
        }
    }
}
