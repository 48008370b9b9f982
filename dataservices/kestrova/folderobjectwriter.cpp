#include "dataservices/kestrova/folderobjectwriter.h"

#include "dataservices/dataserviceinclude/dataserviceutils.h"
#include "dataservices/kestrova/claims.h"
#include "globalinclude/text.h"
#include "globalinclude/variantutil.h"

#include <optional>

namespace {

enum class MemberColumn {
    Icon,
    Name,
    Attribute,
    OID,
    Class,
    Locked,
    LockedBy,
    Clone,
    Shared,
    InScope,
    Claim,
    ClaimedBy
};

constexpr std::pair<std::wstring_view, MemberColumn> memberColumns[] = {
    {L"Icon", MemberColumn::Icon},
    {L"DisplayName", MemberColumn::Name},
    {L"Name", MemberColumn::Name},
    {L"Attribute", MemberColumn::Attribute},
    {L"OID", MemberColumn::OID},
    {L"Class", MemberColumn::Class},
    {L"Locked", MemberColumn::Locked},
    {L"Locked By", MemberColumn::LockedBy},
    {L"Clone", MemberColumn::Clone},
    {L"Shared", MemberColumn::Shared},
    {L"In Scope", MemberColumn::InScope},
    {L"Claim Status", MemberColumn::Claim},
    {L"Claimed By", MemberColumn::ClaimedBy},
};

// Only segments answer those from NominalBore on.
enum class PipeColumn { Type, Name, Order, OID, Class, NominalBore, MaterialCode, FluidCode };

constexpr std::pair<std::wstring_view, PipeColumn> pipeColumns[] = {
    {L"Type", PipeColumn::Type},
    {L"DisplayName", PipeColumn::Name},
    {L"Name", PipeColumn::Name},
    {L"Order", PipeColumn::Order},
    {L"OID", PipeColumn::OID},
    {L"Class", PipeColumn::Class},
    {L"NominalBore", PipeColumn::NominalBore},
    {L"MaterialCode", PipeColumn::MaterialCode},
    {L"FluidCode", PipeColumn::FluidCode},
};

// A column without a valid id has no type either.
template <class Type, size_t count>
std::optional<Type> TypeOf(const FolderColumn& column, const std::pair<std::wstring_view, Type> (&types)[count])
{
    return column.colID >= 1 ? FindIgnoringCase(types, column.type.Text()) : std::nullopt;
}

// A column's Data. It may have none.
using ColumnData = std::optional<Variant>;

ColumnData TextIf(bool condition, const wchar_t* text)
{
    return condition ? ColumnData(text) : std::nullopt;
}

Bstr ClassDisplayName(KMComException& status, KMObject* object)
{
    return status.Get(status.Get(object, &KMObject::GetClass), &KMClass::GetDisplayName);
}

// A claim that the host cannot tell must not look like no claim.
const wchar_t* ClaimStatusOf(KMObject* object)
{
    const auto [hr, code] = com::Get(object, &KMObject::GetClaimInfo, ClaimQuery::Code);
    IgnoreResult(hr);
    return SUCCEEDED(hr) ? ClaimStatusText(code) : unknownClaimText;
}

ColumnData MemberData(KMComException& status, const FolderRow& row, MemberColumn column)
{
    KMObject* object = row.object;
    switch (column) {
    case MemberColumn::Name:
        return row.name;
    case MemberColumn::Class:
        return row.drawingTemplate.IsEmpty() ? ClassDisplayName(status, object) : row.drawingTemplate;
    case MemberColumn::Shared:
        return TextIf(row.isShared != nullptr, row.isShared);
    case MemberColumn::OID:
        return GetObjectOID(object);
    case MemberColumn::Locked:
        return TextIf(!status.Get(object, &KMObject::GetLockOwner).IsEmpty(), L"Yes");
    case MemberColumn::LockedBy:
        return status.Get(object, &KMObject::GetLockOwner);
    case MemberColumn::Clone:
        return TextIf(status.Get(object, &KMObject::HasClones) == VARIANT_TRUE, L"Clone");
    case MemberColumn::InScope:
        return InScopeText(TryGet(object, &KMObject::GetClaimInfo, ClaimQuery::InScope));
    case MemberColumn::Claim:
        return ClaimStatusOf(object);
    case MemberColumn::ClaimedBy:
        return ClaimantNames(TryGet(object, &KMObject::GetClaimants));
    default:
        return {};
    }
}

// Follows the references to the object that holds the text. A reference without a value gives no data.
ColumnData TextBehind(Ptr<KMObject> object, std::initializer_list<const wchar_t*> references, const wchar_t* name)
{
    for (const wchar_t* reference : references) {
        const auto attribute = QueryAttribute(object, reference);
        if (!AttributeHasValue(attribute))
            return {};
        object = GetAttributeObject(attribute, 1);
    }
    return GetAttributeText(object, name);
}

ColumnData PipeData(KMComException& status, const FolderRow& row, PipePosition position, PipeColumn column)
{
    KMObject* part = row.object;
    constexpr double millimetresInMetre = 1000.0;
    switch (column) {
    case PipeColumn::Type:
        return position.label;
    case PipeColumn::Name:
        return row.name;
    case PipeColumn::Order:
        return position.order;
    case PipeColumn::OID:
        return GetObjectOID(part);
    case PipeColumn::Class:
        return ClassDisplayName(status, part);
    case PipeColumn::NominalBore:
        return CoerceAttributeToReal(QueryAttribute(part, L"NominalBore")).value * millimetresInMetre;
    case PipeColumn::MaterialCode:
        return TextBehind(part, {L"PipeClass", L"ConstructionMaterial"}, L"MaterialClass");
    case PipeColumn::FluidCode:
        return TextBehind(part, {L"FluidMedium"}, L"MediumCode");
    }
    return {};
}

// Converts an attribute's value to its type, and names that. An object reference is left as it is.
const wchar_t* ConvertToType(Variant& value, AttributeType type)
{
    static constexpr std::tuple<AttributeType, VARTYPE, const wchar_t*> conversions[] = {
        {AttributeType::String, VT_BSTR, L"String"}, {AttributeType::Real, VT_R8, L"Real"},
        {AttributeType::Enum, VT_BSTR, L"Enum"},     {AttributeType::Integer, VT_I4, L"Integer"},
        {AttributeType::Date, VT_DATE, L"Date"},     {AttributeType::Boolean, VT_BOOL, L"Boolean"},
    };
    for (const auto& [candidate, target, name] : conversions) {
        if (candidate == type) {
            CoerceVariantForXML(value, target);
            return name;
        }
    }
    return L"";
}

bool IsBreakdownFolder(KMObject* object, KMClass* type)
{
    if (!ClassIsDerivedFrom(type, L"FolderBase"))
        return false;
    const auto flag = QueryAttribute(object, L"EBSorSBS", CaseId::Independent);
    return flag && CoerceAttributeToBoolean(flag).value;
}

} // namespace

HRESULT FolderObjectWriter::ProcessFolderObject(KMObject* object)
{
    return Operation(L"KMDBGetFolderContents::ProcessFolderObject", [&](KMComException& status) {
        FolderRow row = BeginRow(status, object);
        if (ClassIsDerivedFrom(row.type, L"Diagram"))
            row.drawingTemplate = GetAttributeText(object, L"DrawingTemplate", CaseId::Independent);
        AddCommonAttributes(status, row);
        if (IsBreakdownFolder(object, row.type))
            status.Check(m_out.Add(L"EBSorSBS", L"True"));
        WriteObject(status, [&](const FolderColumn& column) { WriteFolderColumn(status, row, column); });
    });
}

HRESULT FolderObjectWriter::ProcessPipeObject(KMObject* part, PipePosition position)
{
    return Operation(L"KMDBGetFolderContents::ProcessPipeObject", [&](KMComException& status) {
        FolderRow row = BeginRow(status, part);
        AddCommonAttributes(status, row);
        const bool isSegment = !m_columns.IsEmpty() && ObjectIsA(part, L"PipeSegment");
        WriteObject(status,
                    [&](const FolderColumn& column) { WritePipeColumn(status, row, position, isSegment, column); });
    });
}

FolderRow FolderObjectWriter::BeginRow(KMComException& status, KMObject* object) const
{
    status.Check(m_out.Clear());
    return {.object = object, .type = status.Require(GetObjectClass(object)), .name = GetObjectName(object, false)};
}

void FolderObjectWriter::AddCommonAttributes(KMComException& status, FolderRow& row) const
{
    status.Check(m_out.Add({
        {L"OID", GetObjectOID(row.object)},
        {L"Class", row.drawingTemplate.IsEmpty() ? GetClassName(row.type) : row.drawingTemplate},
        {L"Name", row.name},
    }));
    status.Check(FindIconClass(row.type));

    if (TryGet(row.type, &KMClass::HasAttribute, L"Folders") != VARIANT_FALSE) {
        row.isShared = TrueOrFalse(GetValueCount(QueryAttribute(row.object, L"Folders")) > 1);
        status.Check(m_out.Add(L"IsShared", row.isShared));
    }
}

void FolderObjectWriter::WriteObject(KMComException& status, FunctionRef<void(const FolderColumn&)> writeColumn)
{
    status.Check(m_out.StartElement(L"Object"));
    if (m_columns.IsEmpty())
        return status.Check(m_out.EndElement(L"Object"));

    IgnoreResult(m_out.StartPlainElement(L"Columns"));
    for (const FolderColumn& column : m_columns) {
        status.Check(m_out.Clear());
        writeColumn(column);
    }
    IgnoreResult(m_out.EndElement(L"Columns"));
    IgnoreResult(m_out.EndElement(L"Object"));
}

// A column that cannot be answered keeps its place, as an empty element.
void FolderObjectWriter::WriteFolderColumn(KMComException& status, const FolderRow& row,
                                           const FolderColumn& column) const
{
    const auto type = TypeOf(column, memberColumns);
    if (type)
        status.Check(m_out.Add(L"ColID", column.colID));

    if (type == MemberColumn::Icon) {
        status.Check(FindIconClass(row.type));
    } else if (type == MemberColumn::Attribute) {
        // A value that cannot be had leaves the column without it. Only a missing attribute fails the request.
        bool isMissing = false;
        const HRESULT hr = WriteAttribute(row, column.attribute, isMissing);
        status.Check(isMissing ? hr : S_OK);
        IgnoreResult(hr);
    } else if (const ColumnData data = type ? MemberData(status, row, *type) : std::nullopt) {
        status.Check(m_out.Add(L"Data", *data));
    }
    status.Check(m_out.WriteElement(L"Column"));
}

// A column that cannot be answered is left out.
void FolderObjectWriter::WritePipeColumn(KMComException& status, const FolderRow& row, PipePosition position,
                                         bool isSegment, const FolderColumn& column) const
{
    const auto type = TypeOf(column, pipeColumns);
    if (!type || (*type >= PipeColumn::NominalBore && !isSegment))
        return;

    status.Check(m_out.Add(L"ColID", column.colID));
    if (const ColumnData data = PipeData(status, row, position, *type))
        status.Check(m_out.Add(L"Data", *data));
    status.Check(m_out.WriteElement(L"Column"));
}

// Adds DataType. Each kind of folder has an icon of its own.
HRESULT FolderObjectWriter::FindIconClass(KMClass* type) const
{
    return Operation(L"KMDBGetFolderContents::FindIconClass", [&](KMComException& status) {
        for (const std::wstring_view icon : {L"Diagram", L"Datasheet", L"FolderBase", L"File", L"Bridge", L"Table"}) {
            bool isDerived = false;
            status.Check(IsClassDerivedFrom(type, icon.data(), isDerived));
            if (isDerived)
                return status.Check(m_out.Add(L"DataType", icon == L"FolderBase" ? GetClassName(type) : Bstr(icon)));
        }
        status.Check(m_out.Add(L"DataType", L"Object"));
    });
}

HRESULT FolderObjectWriter::IsClassDerivedFrom(KMClass* type, const wchar_t* baseName, bool& isDerived) const
{
    return Operation(L"KMDBGetFolderContents::IsClassDerivedFrom", [&](KMComException& status) {
        const auto [fetched, base] = com::Get(m_main.ClassStore(), &KMClassStore::GetClass, baseName);
        if (status.SetHResult(fetched).Failed() || !base)
            status.ThrowAt(Here(), E_FAIL);

        const auto [asked, answer] = com::Get(type, &KMClass::IsDerivedFrom, base);
        if (status.SetHResult(asked).Failed())
            status.ThrowAt(Here(), E_FAIL);
        isDerived = answer == VARIANT_TRUE;
    });
}

HRESULT FolderObjectWriter::WriteAttribute(const FolderRow& row, const HeapWString& name, bool& isMissing) const
{
    return Operation(L"KMDBGetFolderContents::WriteAttribute", [&](KMComException& status) {
        if (status.Get(row.type, &KMClass::HasAttribute, name) != VARIANT_TRUE)
            return;

        const auto attribute = QueryAttribute(row.object, name);
        isMissing = !attribute;
        status.Require(attribute);

        const auto type = static_cast<AttributeType>(TryGet(attribute, &KMAttribute::GetTypeCode));
        const Bstr units = GetAttributeUnitsForUnitSet(attribute, L"DefaultUnits");
        Variant value = TryGet(attribute, &KMAttribute::GetUnitValue, 0, units);
        if (!VariantUtil::HasValue(value))
            return;

        const wchar_t* typeName = ConvertToType(value, type);
        status.Check(m_out.Add({{L"Data", value}, {L"DataType", typeName}}));
    });
}
