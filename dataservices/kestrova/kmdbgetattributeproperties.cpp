// GetAttributeProperties: the property rows of one attribute and, for a named case, its value there.
#include "dataservices/kestrova/affixes.h"
#include "dataservices/kestrova/fetchobject.h"
#include "dataservices/kestrova/lookup.h"
#include "dataservices/kestrova/propertywriter.h"
#include "dataservices/kestrova/requesthandler.h"
#include "globalinclude/safearrayaccessor.h"
#include "globalinclude/text.h"
#include "globalinclude/variantutil.h"

namespace {

constexpr const wchar_t* activity = L"Kestrova::GetAttributeProperties";

enum { idOID = 1, idName, idClassView, idCaseName, idIndex, idUnitSetName };

constexpr SchemaEntry schema[] = {
    Root(),
    Element(L"GetAttributeProperties", idRequest),
    IntegerAttribute(L"OID", idOID),
    StringAttribute(L"Name", idName),
    StringAttribute(L"ClassView", idClassView),
    StringAttribute(L"CaseName", idCaseName),
    IntegerAttribute(L"Index", idIndex),
    StringAttribute(L"UnitSetName", idUnitSetName),
    EndOfElement(),
    EndOfTable(),
};

struct Parameters {
    long oid = 0;
    HeapWString name;
    HeapWString classView;
    HeapWString caseName;
    long index = 0;
    HeapWString unitSetName;
};

// The attribute asked for, with what its rows find out and its value needs again.
template <HostAttribute Attribute>
struct Subject {
    Ptr<Attribute> attribute;
    Ptr<DefinitionOf<Attribute>> definition;
    Bstr typeName = {};
    Ptr<KMQuantityType> quantity = {};
};

// The rows inside Properties. A class view knows fewer of the flags.
template <HostAttribute Attribute>
class RowWriter {
public:
    RowWriter(KMComException& status, const Main& main, const ResponseWriter& out, Subject<Attribute>& subject)
        : m_status(status), m_main(main), m_out(out), m_subject(subject)
    {
    }

    void WriteRows(long index)
    {
        WriteRow(L"Name", m_status.Get(m_subject.attribute, &Attribute::GetName));
        const VARIANT_BOOL isVector = m_status.Get(m_subject.definition, &Definition::IsVector);
        m_subject.typeName = m_status.Get(m_subject.attribute, &Attribute::GetTypeName);
        WriteRow(L"Data Type", m_subject.typeName);
        if constexpr (isView)
            WriteRow(L"Is Association", TrueOrFalse(false));
        else
            WriteFlagRow(L"Is Association", &Definition::IsAssociation);

        WriteRowsOfType(isVector == VARIANT_FALSE, index);
        WriteRow(L"Description", m_status.Get(m_subject.definition, &Definition::GetDescription));
        if constexpr (!isView) {
            WriteFlagRow(L"Case Fixed", &Definition::IsCaseFixed);
            WriteFlagRow(L"Clone Fixed", &Definition::IsCloneFixed);
        }
        WriteRow(L"Is Vector", TrueOrFalse(isVector == VARIANT_TRUE));
        if constexpr (!isView)
            WriteFlagRow(L"Is Table Column", &Definition::IsTableColumn);
    }

private:
    using Definition = DefinitionOf<Attribute>;
    static constexpr bool isView = std::same_as<Attribute, KMViewAttribute>;

    void WriteRowsOfType(bool isSingle, long index)
    {
        if (m_subject.typeName.View() == L"Object") {
            WriteReferencedClassRow();
            if (isSingle)
                WriteContainedObjectRows(GetAttributeObject(m_subject.attribute, isView ? ValueIndex() : index));
        } else if (m_subject.typeName.View() == L"Enum") {
            const auto enumeration = m_status.Get(m_subject.definition, &Definition::GetEnumeration);
            WriteRow(L"Enumeration Name", m_status.Get(enumeration, &KMEnumeration::GetName));
            WriteRow(L"Enumeration Closed",
                     TrueOrFalse(m_status.Get(enumeration, &KMEnumeration::IsClosed) == VARIANT_TRUE));
        } else if (AttributeTypeFromName(m_subject.typeName) == AttributeType::Real) {
            m_subject.quantity = m_status.Get(m_subject.definition, &Definition::GetQuantityType);
            const Bstr name = m_subject.quantity ? m_status.Get(m_subject.quantity, &KMQuantityType::GetName) : L"";
            WriteRow(L"Quantity Name", name, L"");
        }
    }

    void WriteReferencedClassRow() const
    {
        if constexpr (isView) {
            const auto view = m_status.Get(m_subject.definition, &Definition::GetClassView);
            WriteRow(L"Object Attribute ClassView", m_status.Get(view, &KMClassView::GetDisplayName));
        } else {
            const auto type = m_status.Get(m_subject.definition, &Definition::GetAttributeClass);
            WriteRow(L"Object Attribute Class", m_status.Get(type, &KMClass::GetDisplayName));
        }
    }

    void WriteContainedObjectRows(KMObject* object) const
    {
        if (!object)
            return;
        WriteRow(L"Contained Object OID", GetObjectOID(object));
        WriteRow(L"Contained Object Class", m_status.Get(GetObjectClass(object), &KMClass::GetDisplayName));
        WriteClaimRows(m_status, m_main, object,
                       [&](const wchar_t* name, const Variant& value) { WriteRow(name, value); });
    }

    void WriteFlagRow(const wchar_t* name, com::Method<Definition, VARIANT_BOOL*> flag) const
    {
        WriteRow(name, TrueOrFalse(m_status.Get(m_subject.definition, flag) == VARIANT_TRUE));
    }

    void WriteRow(const wchar_t* name, const Variant& value, const Bstr& text = {}) const
    {
        m_status.Check(m_out.Add({{L"Name", name}, {L"Value", value}}));
        m_status.Check(m_out.WriteElement(L"Property", text));
        m_status.Check(m_out.Clear());
    }

    KMComException& m_status;
    const Main& m_main;
    const ResponseWriter& m_out;
    Subject<Attribute>& m_subject;
};

// The element that is named after the data type. A reference has none, nor has a real without a quantity.
template <HostAttribute Attribute>
class ValueElementWriter {
public:
    ValueElementWriter(KMComException& status, ResponseWriter& out, const Subject<Attribute>& subject, long index)
        : m_status(status), m_out(out), m_subject(subject), m_index(index)
    {
    }

    void Write(const HeapWString& unitSet)
    {
        const Ptr<Attribute>& attribute = m_subject.attribute;
        const auto type = AttributeTypeFromName(m_subject.typeName);
        m_status.Check(m_out.Clear());
        if (type == AttributeType::Real || type == AttributeType::Integer)
            m_status.Check(AddAffixes(m_out, GetAffixes(m_status, attribute, m_index)));

        if (type == AttributeType::Integer)
            WriteWhole(CoerceAttributeToInteger(attribute, m_index));
        else if (type == AttributeType::String)
            WriteWhole(CoerceAttributeToString(attribute, m_index));
        else if (type == AttributeType::Date)
            WriteWhole(CoerceAttributeToDate(attribute, m_index));
        else if (type == AttributeType::Boolean)
            WriteBoolean(CoerceAttributeToBoolean(attribute, m_index));
        else if (type == AttributeType::Enum)
            WriteEnum();
        else if (m_subject.typeName.View() == L"Real" && m_subject.quantity)
            WriteReal(unitSet);
    }

private:
    void WriteBoolean(AttributeValue<bool> data)
    {
        WriteWhole(AttributeValue<Bstr>{TrueOrFalse(data.value), data.isSet});
    }

    void WriteWhole(const auto& data)
    {
        AddData(data);
        m_status.Check(m_out.WriteElement(m_subject.typeName, L""));
    }

    void WriteEnum()
    {
        const auto data = CoerceAttributeToString(m_subject.attribute, m_index);
        const auto enumeration = m_status.Get(m_subject.definition, &DefinitionOf<Attribute>::GetEnumeration);
        AddData(data);
        m_status.Check(
            m_out.Add(L"Closed", TrueOrFalse(m_status.Get(enumeration, &KMEnumeration::IsClosed) == VARIANT_TRUE)));
        m_status.Check(m_out.StartElement(m_subject.typeName));

        const SafeArrayAccessor options(SafeArrayAccessor::Elements::Strings,
                                        m_status.Get(enumeration, &KMEnumeration::GetOptions));
        options.ForEach([&](Variant& option) {
            if (FAILED(option.ChangeType(VT_BSTR)))
                option = Bstr();
            WriteChild(L"EnumerationOptions", {{L"EnumerationValue", option}});
        });
        m_status.Check(m_out.EndElement(m_subject.typeName));
    }

    void WriteReal(const HeapWString& unitSet)
    {
        const Bstr defaultUnit = m_status.Get(m_subject.quantity, &KMQuantityType::GetUnitForUnitSet, unitSet);
        const Bstr defaultUnitName = DisplayNameOf(defaultUnit);
        const auto data = CoerceAttributeToReal(m_subject.attribute, m_index, defaultUnit);
        m_status.Check(m_out.Add(L"DefaultUOMName", defaultUnitName));
        AddData(data);
        m_status.Check(m_out.StartElement(m_subject.typeName));

        ForEachElement(m_status.Get(m_subject.quantity, &KMQuantityType::GetUnits), [&](const Variant& element) {
            if (!VariantUtil::HasValue(element))
                return;
            const Bstr unit = VariantUtil::StringOf(element);
            const Bstr name = DisplayNameOf(unit);
            const double value = data.isSet ? CoerceAttributeToReal(m_subject.attribute, m_index, unit).value : 0;
            WriteChild(L"UOMData", {{L"UOMDisplayName", name}, {L"Data", value, data.isSet}});
        });
        m_status.Check(m_out.EndElement(m_subject.typeName));
    }

    Bstr DisplayNameOf(const Bstr& unit) const
    {
        return m_status.Get(m_subject.quantity, &KMQuantityType::GetUnitDisplayName, unit);
    }

    void AddData(const auto& data) const
    {
        m_status.Check(m_out.Add({{L"IsSet", data.isSet}, {L"Data", data.value, data.isSet}}));
    }

    void WriteChild(const wchar_t* element, std::initializer_list<NamedValue> attributes) const
    {
        m_status.Check(m_out.Clear());
        m_status.Check(m_out.Add(attributes));
        m_status.Check(m_out.WriteElement(element, L""));
    }

    KMComException& m_status;
    ResponseWriter& m_out;
    const Subject<Attribute>& m_subject;
    long m_index;
};

class GetAttributePropertiesHandler : public RequestHandler<Parameters> {
public:
    using RequestHandler::RequestHandler;

    HRESULT Attribute(int id, TypedValue value) override
    {
        const AttributeField fields[] = {
            {idOID, &m_request.oid},           {idName, &m_request.name},   {idClassView, &m_request.classView},
            {idCaseName, &m_request.caseName}, {idIndex, &m_request.index}, {idUnitSetName, &m_request.unitSetName},
        };
        return StoreAttribute(id, value, fields);
    }

    HRESULT EndElement(int) override
    {
        return Operation(activity, [this](KMComException& status) {
            const auto object = FetchObject(status, m_main, m_request.oid, Missing::Item);
            ResponseWriter out(m_main.Response());
            status.Check(out.CreateAttributeSet());
            status.Check(out.StartPlainElement(L"AttributeProperties"));
            status.Check(out.StartPlainElement(L"Properties"));

            const long caseId = FindCaseId(status, m_main, m_request.caseName);
            if (m_request.classView.IsEmpty())
                WriteRowsAndValue(status, out, FindOwnAttribute(status, object, caseId));
            else
                WriteRowsAndValue(status, out, FindViewAttribute(status, object, caseId));
            status.Check(out.EndElement(L"AttributeProperties"));
        });
    }

private:
    Subject<KMAttribute> FindOwnAttribute(KMComException& status, KMObject* object, long caseId) const
    {
        const auto entry = status.Get(object, &KMObject::GetAttributeEntry, m_request.name, caseId);
        RequireAttribute(status, entry, m_request.name);
        const auto attribute = status.Get(entry, &KMAttributeEntry::GetAttribute);
        RequireAttribute(status, attribute, m_request.name);
        return {attribute, status.Get(entry, &KMAttributeEntry::GetDefinition)};
    }

    Subject<KMViewAttribute> FindViewAttribute(KMComException& status, KMObject* object, long caseId) const
    {
        const auto classView = status.Get(m_main.ClassStore(), &KMClassStore::GetClassView, m_request.classView);
        if (!classView)
            status.ThrowAt(Here(), E_INVALIDARG, ClassViewNotFound(m_request.classView));

        const auto view = status.Get(object, &KMObject::GetView, classView);
        const auto attribute = status.Get(view, &KMObjectView::GetAttribute, m_request.name, caseId);
        RequireAttribute(status, attribute, m_request.name);
        return {attribute, status.Get(attribute, &KMViewAttribute::GetDefinition)};
    }

    void WriteRowsAndValue(KMComException& status, ResponseWriter& out, auto subject) const
    {
        RowWriter(status, m_main, out, subject).WriteRows(m_request.index);
        status.Check(out.EndElement(L"Properties"));
        if (!m_request.caseName.IsEmpty())
            status.Check(WriteRealOrIntegerXML(out, subject));
    }

    // Despite its name, for a value of any type.
    HRESULT WriteRealOrIntegerXML(ResponseWriter& out, const auto& subject) const
    {
        return Operation(L"WriteRealOrIntegerXML", [&](KMComException& status) {
            ValueElementWriter(status, out, subject, m_request.index).Write(m_request.unitSetName);
        });
    }
};

using GetAttributePropertiesSchema = Schema<schema>;
using GetAttributePropertiesParser = RequestParser<GetAttributePropertiesSchema, GetAttributePropertiesHandler>;

} // namespace

HRESULT Main::GetAttributeProperties(BSTR request)
{
    return Serve<GetAttributePropertiesParser>(activity, Writer::BeginEnd, request);
}
