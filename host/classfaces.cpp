// Classes, and what they are made of.
#include "host/automation.h"
#include "host/face.h"
#include "host/faces.h"

namespace host {
namespace {

// Shows one declaration of the workspace.
template <class Interface, class Declaration>
class DeclarationFace : public Face<Interface> {
public:
    DeclarationFace(SitePtr site, Declaration& declaration) noexcept : m_site(std::move(site)), m_shown(declaration) {}

    Declaration& Shown() const noexcept { return m_shown; }

protected:
    const SitePtr m_site;
    Declaration& m_shown;
};

template <class Interface, class Declaration>
class NamedFace : public DeclarationFace<Interface, Declaration> {
public:
    using DeclarationFace<Interface, Declaration>::DeclarationFace;

    STDMETHODIMP GetName(BSTR* name) noexcept override
    {
        return this->Give(name, {}, [&] { return this->m_shown.name; });
    }
};

template <class Class, class Declaration>
com::Ptr<com::Object<Class>> Show(const SitePtr& site, Declaration* declaration)
{
    return declaration ? com::Make<Class>(site, *declaration) : nullptr;
}

template <class Class>
auto* Behind(IUnknown* object)
{
    const Class* face = Unwrap<Class>(object);
    return face ? &face->Shown() : nullptr;
}

class EnumerationFace : public NamedFace<KMEnumeration, Enumeration> {
public:
    using NamedFace::NamedFace;

    STDMETHODIMP IsClosed(VARIANT_BOOL* answer) noexcept override
    {
        return Give(answer, {}, [&] { return m_shown.isClosed; });
    }

    STDMETHODIMP GetOptions(SAFEARRAY** options) noexcept override
    {
        return Give(options, {}, [&] { return MakeArray<com::Bstr>(m_shown.options, &Enumeration::Option::text); });
    }

    STDMETHODIMP IsExtension(BSTR option, VARIANT_BOOL* answer) noexcept override
    {
        return Give(answer, {option}, [&] {
            const Enumeration::Option* found = m_shown.FindOption(ViewOf(option));
            return found && found->isExtension;
        });
    }

    STDMETHODIMP AddOption(BSTR option) noexcept override
    {
        return Act({option}, [&] { m_shown.options.push_back({std::wstring(ViewOf(option)), true}); });
    }

    STDMETHODIMP ReplaceOption(BSTR option, VARIANT replacement) noexcept override
    {
        return Act({option, &replacement}, [&] {
            Enumeration::Option* found = m_shown.FindOption(ViewOf(option));
            if (!found)
                throw Failure::Unknown(L"option", ViewOf(option));
            found->text = TextOf(replacement);
        });
    }
};

class QuantityFace : public NamedFace<KMQuantityType, const Quantity> {
public:
    using NamedFace::NamedFace;

    STDMETHODIMP GetUnits(SAFEARRAY** units) noexcept override
    {
        return Give(units, {}, [&] { return MakeArray<com::Bstr>(m_shown.units.All(), &Unit::name); });
    }

    STDMETHODIMP GetUnitDisplayName(BSTR unit, BSTR* name) noexcept override
    {
        return Give(name, {unit}, [&] { return m_shown.GetUnit(ViewOf(unit)).displayName; });
    }

    STDMETHODIMP GetUnitForUnitSet(BSTR unitSet, BSTR* unit) noexcept override
    {
        return Give(unit, {unitSet}, [&] { return m_shown.UnitForSet(ViewOf(unitSet)).name; });
    }
};

class ClassFace : public NamedFace<KMClass, const Class> {
public:
    using NamedFace::NamedFace;

    STDMETHODIMP GetDisplayName(BSTR* name) noexcept override
    {
        return Give(name, {}, [&] { return m_shown.displayName; });
    }

    STDMETHODIMP IsDerivedFrom(VARIANT base, VARIANT_BOOL* answer) noexcept override
    {
        return Give(answer, {&base}, [&] { return host::IsDerivedFrom(*m_site, m_shown, base); });
    }

    STDMETHODIMP GetSubClasses(SAFEARRAY** classes) noexcept override
    {
        return Give(classes, {}, [&] { return MakeClassArray(m_site, m_shown.subClasses); });
    }

    STDMETHODIMP HasAttribute(BSTR name, VARIANT_BOOL* answer) noexcept override
    {
        return Give(answer, {name}, [&] { return m_site->FindAttribute(m_shown, ViewOf(name)) != nullptr; });
    }

    STDMETHODIMP GetQualifier(BSTR name, VARIANT* value) noexcept override
    {
        return Give(value, {name}, [&] {
            const auto found = m_shown.qualifiers.find(ViewOf(name));
            return found == m_shown.qualifiers.end() ? com::Variant() : com::Variant(found->second);
        });
    }

    STDMETHODIMP GetInstances(KMObjectCollection** instances) noexcept override
    {
        return Give(instances, {}, [&] { return MakeInstances(m_site, m_shown); });
    }

    STDMETHODIMP CreateInstance(KMObject** instance) noexcept override
    {
        return Give(instance, {}, [&] { return MakeObject(m_site, m_site->Create(m_shown).Id()); });
    }
};

class ClassViewFace : public NamedFace<KMClassView, const ClassView> {
public:
    using NamedFace::NamedFace;

    STDMETHODIMP GetDisplayName(BSTR* name) noexcept override
    {
        return Give(name, {}, [&] { return m_shown.displayName; });
    }
};

// What the definitions of attributes and of view attributes share.
template <class Interface>
class CommonDefinitionFace : public DeclarationFace<Interface, const AttributeDefinition> {
public:
    using DeclarationFace<Interface, const AttributeDefinition>::DeclarationFace;

    STDMETHODIMP GetDescription(BSTR* description) noexcept override
    {
        return this->Give(description, {}, [&] { return this->m_shown.description; });
    }

    STDMETHODIMP IsVector(VARIANT_BOOL* answer) noexcept override
    {
        return this->Give(answer, {}, [&] { return this->m_shown.isVector; });
    }

    STDMETHODIMP GetEnumeration(KMEnumeration** enumeration) noexcept override
    {
        return this->Give(enumeration, {}, [&] { return MakeEnumeration(this->m_site, this->m_shown.enumeration); });
    }

    STDMETHODIMP GetQuantityType(KMQuantityType** quantityType) noexcept override
    {
        return this->Give(quantityType, {}, [&] { return Show<QuantityFace>(this->m_site, this->m_shown.quantity); });
    }
};

class DefinitionFace : public CommonDefinitionFace<KMAttributeDefinition> {
public:
    using CommonDefinitionFace::CommonDefinitionFace;

    STDMETHODIMP GetAttributeClass(KMClass** referencedClass) noexcept override
    {
        return Give(referencedClass, {}, [&] { return MakeClass(m_site, m_shown.referencedClass); });
    }

    STDMETHODIMP IsAssociation(VARIANT_BOOL* answer) noexcept override
    {
        return Give(answer, {}, [&] { return m_shown.isAssociation; });
    }

    STDMETHODIMP IsCaseFixed(VARIANT_BOOL* answer) noexcept override
    {
        return Give(answer, {}, [&] { return m_shown.isCaseFixed; });
    }

    STDMETHODIMP IsCloneFixed(VARIANT_BOOL* answer) noexcept override
    {
        return Give(answer, {}, [&] { return m_shown.isCloneFixed; });
    }

    STDMETHODIMP IsTableColumn(VARIANT_BOOL* answer) noexcept override
    {
        return Give(answer, {}, [&] { return m_shown.isColumn; });
    }
};

class ViewDefinitionFace : public CommonDefinitionFace<KMViewAttributeDefinition> {
public:
    ViewDefinitionFace(SitePtr site, const AttributeDefinition& source, const ClassView* view) noexcept
        : CommonDefinitionFace(std::move(site), source), m_view(view)
    {
    }

    STDMETHODIMP GetClassView(KMClassView** classView) noexcept override
    {
        return Give(classView, {}, [&] { return MakeClassView(m_site, m_view); });
    }

private:
    const ClassView* m_view;
};

} // namespace

com::Ptr<KMClass> MakeClass(const SitePtr& site, const Class* type)
{
    return Show<ClassFace>(site, type);
}

com::SafeArray MakeClassArray(const SitePtr& site, const std::vector<const Class*>& classes)
{
    return MakeArray<com::Variant>(classes, [&](const Class* type) { return MakeClass(site, type); });
}

com::Ptr<KMClassView> MakeClassView(const SitePtr& site, const ClassView* view)
{
    return Show<ClassViewFace>(site, view);
}

com::Ptr<KMEnumeration> MakeEnumeration(const SitePtr& site, Enumeration* enumeration)
{
    return Show<EnumerationFace>(site, enumeration);
}

com::Ptr<KMAttributeDefinition> MakeDefinition(const SitePtr& site, const AttributeDefinition& attribute)
{
    return com::Make<DefinitionFace>(site, attribute);
}

com::Ptr<KMViewAttributeDefinition> MakeViewDefinition(const SitePtr& site, const AttributeDefinition& source,
                                                       const ClassView* view)
{
    return com::Make<ViewDefinitionFace>(site, source, view);
}

const Class* ClassBehind(IUnknown* face)
{
    return Behind<ClassFace>(face);
}

const ClassView* ClassViewBehind(IUnknown* face)
{
    return Behind<ClassViewFace>(face);
}

const Enumeration* EnumerationBehind(IUnknown* face)
{
    return Behind<EnumerationFace>(face);
}

bool IsDerivedFrom(const Site& site, const Class& type, const VARIANT& base)
{
    return type.IsDerivedFrom(base.vt == VT_BSTR ? site.classes.Find(ViewOf(base.bstrVal))
                                                 : ClassBehind(ObjectOf(base)));
}

} // namespace host
