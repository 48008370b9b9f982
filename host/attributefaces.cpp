// One attribute of one object in one case, seen directly or through a class view.
#include "host/automation.h"
#include "host/face.h"
#include "host/faces.h"

namespace host {
namespace {

Value ToValue(const VARIANT& argument, AttributeType type, const Unit& unit)
{
    if (IsAbsent(argument))
        return {};
    switch (type) {
    case AttributeType::Real:
        return unit.ToStored(Converted(argument, VT_R8).dblVal);
    case AttributeType::Date:
        return Converted(argument, VT_DATE).date;
    case AttributeType::Integer:
        return IntegerOf(argument);
    case AttributeType::Boolean:
        return Converted(argument, VT_BOOL).boolVal != VARIANT_FALSE;
    case AttributeType::Object:
        return Reference{ObjectBehind(ObjectOf(argument))};
    default:
        return TextOf(argument);
    }
}

size_t CountOf(long count)
{
    if (count < 0)
        throw Failure(E_INVALIDARG, L"The count " + std::to_wstring(count) + L" is negative");
    return static_cast<size_t>(count);
}

// What attributes and view attributes share.
template <class Interface>
class CommonAttributeFace : public Face<Interface> {
protected:
    using Face<Interface>::Act;
    using Face<Interface>::Give;

public:
    CommonAttributeFace(SitePtr site, const Address& address) noexcept : m_site(std::move(site)), m_address(address) {}

    STDMETHODIMP GetName(BSTR* name) noexcept override
    {
        return Give(name, {}, [&] { return NameFor(Definition()); });
    }

    STDMETHODIMP GetTypeName(BSTR* name) noexcept override
    {
        return Give(name, {}, [&] { return NameOf(Definition().type); });
    }

    STDMETHODIMP GetTypeCode(long* code) noexcept override
    {
        return Give(code, {}, [&] { return static_cast<long>(Definition().type); });
    }

    STDMETHODIMP IsVector(VARIANT_BOOL* answer) noexcept override
    {
        return Give(answer, {}, [&] { return Definition().isVector; });
    }

    STDMETHODIMP GetCount(long* count) noexcept override
    {
        return Give(count, {}, [&] { return m_site->Count(m_address); });
    }

    STDMETHODIMP GetUnits(VARIANT unitSet, BSTR* units) noexcept override
    {
        return Give(units, {&unitSet}, [&] {
            const Quantity* quantity = Definition().quantity;
            return quantity ? quantity->UnitForSet(TextOf(unitSet)).name : std::wstring();
        });
    }

    STDMETHODIMP GetValue(VARIANT index, VARIANT units, VARIANT* value) noexcept override
    {
        return Give(value, {&index, &units}, [&] { return Read(index, units); });
    }

    STDMETHODIMP SetValue(VARIANT index, VARIANT units, VARIANT value) noexcept override
    {
        return Act({&index, &units, &value}, [&] { Write(index, units, value); });
    }

    STDMETHODIMP SetUnitValue(VARIANT index, VARIANT units, VARIANT value) noexcept override
    {
        return Act({&index, &units, &value}, [&] { Write(index, units, value); });
    }

    STDMETHODIMP AddValue(VARIANT value, VARIANT flag, VARIANT option, VARIANT* added) noexcept override
    {
        if (added)
            *added = {};
        return Act({&value, &flag, &option}, [&] { m_site->Add(m_address, InFirstUnit(value)); });
    }

    STDMETHODIMP InsertValues(long index, long count) noexcept override
    {
        return Act({index, count}, [&] { m_site->Insert(m_address, PositionOf(index), CountOf(count)); });
    }

    STDMETHODIMP AssertObjectValue(VARIANT index, VARIANT firstOption, VARIANT secondOption) noexcept override
    {
        return Act({&index, &firstOption, &secondOption}, [&] { m_site->AssertObject(m_address, PositionOf(index)); });
    }

    STDMETHODIMP GetPrefix(VARIANT index, BSTR* text) noexcept override
    {
        return Give(text, {&index}, [&] { return At(index).prefix; });
    }

    STDMETHODIMP GetPostfix(VARIANT index, BSTR* text) noexcept override
    {
        return Give(text, {&index}, [&] { return At(index).postfix; });
    }

    STDMETHODIMP GetSubstitution(VARIANT index, BSTR* text) noexcept override
    {
        return Give(text, {&index}, [&] { return At(index).substitution; });
    }

    STDMETHODIMP SetPrefix(VARIANT index, BSTR text) noexcept override
    {
        return Act({&index, text}, [&] { Reach(index).prefix = ViewOf(text); });
    }

    STDMETHODIMP SetPostfix(VARIANT index, BSTR text) noexcept override
    {
        return Act({&index, text}, [&] { Reach(index).postfix = ViewOf(text); });
    }

    STDMETHODIMP SetSubstitution(VARIANT index, BSTR text) noexcept override
    {
        return Act({&index, text}, [&] { Reach(index).substitution = ViewOf(text); });
    }

protected:
    virtual std::wstring_view NameFor(const AttributeDefinition& definition) const = 0;
    virtual com::Variant ShowObject(long id) const = 0;

    const AttributeDefinition& Definition() const { return m_site->DefinitionOf(m_address); }

    const Slot& At(const VARIANT& index) const
    {
        static const Slot pastTheEnd;
        const std::span<const Slot> slots = m_site->Read(m_address);
        const size_t position = PositionOf(index);
        return position < slots.size() ? slots[position] : pastTheEnd;
    }

    com::Variant Read(const VARIANT& index, const VARIANT& units) const
    {
        const AttributeDefinition& definition = Definition();
        const Unit& unit = definition.GetUnit(TextOf(units));
        const auto show = [&]<class Type>(const Type& value) -> com::Variant {
            if constexpr (std::same_as<Type, std::monostate>)
                return {};
            else if constexpr (std::same_as<Type, Reference>)
                return ShowObject(value.id);
            else if constexpr (std::same_as<Type, double>)
                return definition.type == AttributeType::Date ? com::Variant::Date(value) : unit.FromStored(value);
            else
                return value;
        };
        return std::visit(show, At(index).value);
    }

    Value InFirstUnit(const VARIANT& value) const
    {
        return ToValue(value, Definition().type, Definition().GetUnit({}));
    }

    const SitePtr m_site;
    const Address m_address;

private:
    Slot& Reach(const VARIANT& index) { return m_site->Reach(m_address, PositionOf(index)); }

    void Write(const VARIANT& index, const VARIANT& units, const VARIANT& value)
    {
        const AttributeDefinition& definition = Definition();
        m_site->Set(m_address, PositionOf(index), ToValue(value, definition.type, definition.GetUnit(TextOf(units))));
    }
};

class AttributeFace : public CommonAttributeFace<KMAttribute> {
public:
    using CommonAttributeFace::CommonAttributeFace;

    STDMETHODIMP GetDefinition(KMAttributeDefinition** definition) noexcept override
    {
        return Give(definition, {}, [&] { return MakeDefinition(m_site, Definition()); });
    }

    STDMETHODIMP HasValue(VARIANT index, VARIANT_BOOL* answer) noexcept override
    {
        return Give(answer, {&index}, [&] { return At(index).HasValue(); });
    }

    STDMETHODIMP GetUnitValue(VARIANT index, VARIANT units, VARIANT* value) noexcept override
    {
        return Give(value, {&index, &units}, [&] { return Read(index, units); });
    }

    STDMETHODIMP RemoveValue(VARIANT value, VARIANT option) noexcept override
    {
        return Act({&value, &option}, [&] {
            if (!IsAbsent(value))
                m_site->Remove(m_address, InFirstUnit(value));
        });
    }

    STDMETHODIMP RemoveValues(long index, long count) noexcept override
    {
        return Act({index, count}, [&] { m_site->RemoveAt(m_address, PositionOf(index), CountOf(count)); });
    }

    STDMETHODIMP GetAttributeClass(KMClass** referencedClass) noexcept override
    {
        return Give(referencedClass, {}, [&] { return MakeClass(m_site, Definition().referencedClass); });
    }

    STDMETHODIMP GetCaseId(long* caseId) noexcept override
    {
        return Give(caseId, {}, [&] { return m_address.caseId; });
    }

    STDMETHODIMP IsTable(VARIANT_BOOL* answer) noexcept override
    {
        return Give(answer, {}, [&] { return Definition().isTable; });
    }

    STDMETHODIMP IsColumn(VARIANT_BOOL* answer) noexcept override
    {
        return Give(answer, {}, [&] { return Definition().isColumn; });
    }

private:
    std::wstring_view NameFor(const AttributeDefinition& definition) const override { return definition.name; }
    com::Variant ShowObject(long id) const override { return MakeObject(m_site, id); }
};

class ViewAttributeFace : public CommonAttributeFace<KMViewAttribute> {
public:
    ViewAttributeFace(SitePtr site, const Address& source, const ClassView::Attribute& attribute) noexcept
        : CommonAttributeFace(std::move(site), source), m_attribute(attribute)
    {
    }

    STDMETHODIMP GetDefinition(KMViewAttributeDefinition** definition) noexcept override
    {
        return Give(definition, {}, [&] { return MakeViewDefinition(m_site, Definition(), m_attribute.view); });
    }

    STDMETHODIMP GetSourceAttribute(VARIANT index, KMAttribute** source) noexcept override
    {
        return Give(source, {&index}, [&] { return MakeAttribute(m_site, m_address); });
    }

private:
    std::wstring_view NameFor(const AttributeDefinition&) const override { return m_attribute.name; }
    com::Variant ShowObject(long id) const override { return MakeObjectView(m_site, id, m_attribute.view); }

    const ClassView::Attribute& m_attribute;
};

class AttributeEntryFace : public Face<KMAttributeEntry> {
public:
    AttributeEntryFace(SitePtr site, const Address& address) noexcept : m_site(std::move(site)), m_address(address) {}

    STDMETHODIMP GetAttribute(KMAttribute** attribute) noexcept override
    {
        return Give(attribute, {}, [&] { return MakeAttribute(m_site, m_address); });
    }

    STDMETHODIMP GetDefinition(KMAttributeDefinition** definition) noexcept override
    {
        return Give(definition, {}, [&] { return MakeDefinition(m_site, m_site->DefinitionOf(m_address)); });
    }

private:
    const SitePtr m_site;
    const Address m_address;
};

} // namespace

com::Ptr<KMAttribute> MakeAttribute(const SitePtr& site, const Address& address)
{
    return com::Make<AttributeFace>(site, address);
}

com::Ptr<KMAttributeEntry> MakeAttributeEntry(const SitePtr& site, const Address& address)
{
    return com::Make<AttributeEntryFace>(site, address);
}

com::Ptr<KMViewAttribute> MakeViewAttribute(const SitePtr& site, const Address& source,
                                            const ClassView::Attribute& attribute)
{
    return com::Make<ViewAttributeFace>(site, source, attribute);
}

} // namespace host
