// The application around the workspace.
#include "host/faces.h"
#include "host/journal.h"
#include "host/listface.h"

namespace host {
namespace {

class TemplateDefinitionFace : public Face<KMTemplateDefinition> {
public:
    TemplateDefinitionFace(SitePtr site, const Template& shown) noexcept : m_site(std::move(site)), m_template(shown) {}

    STDMETHODIMP GetClasses(BSTR role, SAFEARRAY** classes) noexcept override
    {
        return Give(classes, {role}, [&] { return MakeClassArray(m_site, m_template.classes); });
    }

private:
    const SitePtr m_site;
    const Template& m_template;
};

class TemplateFace : public Face<KMTemplate> {
public:
    TemplateFace(SitePtr site, const Template& shown) noexcept : m_site(std::move(site)), m_template(shown) {}

    STDMETHODIMP GetName(BSTR* name) noexcept override
    {
        return Give(name, {}, [&] { return m_template.name; });
    }

    STDMETHODIMP GetType(BSTR* type) noexcept override
    {
        return Give(type, {}, [&] { return m_template.type; });
    }

    STDMETHODIMP GetDefinition(KMTemplateDefinition** definition) noexcept override
    {
        return Give(definition, {}, [&] { return com::Make<TemplateDefinitionFace>(m_site, m_template); });
    }

private:
    const SitePtr m_site;
    const Template& m_template;
};

class SubProjectsFace : public Face<KMSubProjectCollection> {
public:
    explicit SubProjectsFace(long count) noexcept : m_count(count) {}

    STDMETHODIMP GetCount(long* count) noexcept override
    {
        return Give(count, {}, [&] { return m_count; });
    }

private:
    const long m_count;
};

class SettingsFace : public Face<KMSettings> {
public:
    explicit SettingsFace(SitePtr site) noexcept : m_site(std::move(site)) {}

    STDMETHODIMP GetValue(BSTR key, BSTR* value) noexcept override
    {
        return Give(value, {key}, [&] {
            const auto found = m_site->settings.find(ViewOf(key));
            return found == m_site->settings.end() ? com::Bstr() : com::Bstr(found->second);
        });
    }

private:
    const SitePtr m_site;
};

class UserFace : public Face<KMUser> {
public:
    explicit UserFace(User user) noexcept : m_user(std::move(user)) {}

    STDMETHODIMP GetDiscipline(BSTR* discipline) noexcept override
    {
        return Give(discipline, {}, [&] { return m_user.discipline; });
    }

    STDMETHODIMP HasPrivilege(BSTR privilege, VARIANT_BOOL* answer) noexcept override
    {
        return Give(answer, {privilege}, [&] { return std::ranges::count(m_user.privileges, ViewOf(privilege)) != 0; });
    }

private:
    const User m_user;
};

// It keeps nothing: the gate's record shows what was declared.
class PrivilegeRegistryFace : public Face<KMPrivilegeRegistry> {
public:
    STDMETHODIMP RegisterPrivilege(BSTR name, BSTR group, BSTR description) noexcept override
    {
        return Act({name, group, description}, [] {});
    }

    STDMETHODIMP ConfigurePrivilege(BSTR name, BSTR group, long value) noexcept override
    {
        return Act({name, group, value}, [] {});
    }
};

class HostContextFace : public Face<KMHostContext> {
public:
    explicit HostContextFace(SitePtr site) noexcept : m_site(std::move(site)) {}

    STDMETHODIMP GetObjectStore(KMObjectStore** store) noexcept override
    {
        return Give(store, {}, [&] { return MakeObjectStore(m_site); });
    }

    STDMETHODIMP GetClassStore(KMClassStore** store) noexcept override
    {
        return Give(store, {}, [&] { return MakeClassStore(m_site); });
    }

    STDMETHODIMP GetTemplateList(KMTemplateList** templates) noexcept override
    {
        return Give(templates, {}, [&] {
            return MakeList<KMTemplateList, KMTemplate>(
                std::span<const Template>(m_site->templates),
                [site = m_site](const Template& item) { return com::Make<TemplateFace>(site, item); });
        });
    }

    STDMETHODIMP GetSubProjects(KMSubProjectCollection** subProjects) noexcept override
    {
        return Give(subProjects, {},
                    [&] { return m_site->subProjects ? com::Make<SubProjectsFace>(*m_site->subProjects) : nullptr; });
    }

    STDMETHODIMP GetSettings(KMSettings** settings) noexcept override
    {
        return Give(settings, {}, [&] { return com::Make<SettingsFace>(m_site); });
    }

    STDMETHODIMP GetCurrentUser(KMUser** user) noexcept override
    {
        return Give(user, {}, [&] { return m_site->user ? com::Make<UserFace>(*m_site->user) : nullptr; });
    }

    STDMETHODIMP GetJournalSink(KMJournalSink** sink) noexcept override { return Give(sink, {}, MakeJournalSink); }

    // The caller of Execute gets the same text, so only the gate's record keeps it.
    STDMETHODIMP ReportError(BSTR text) noexcept override
    {
        return Act({text}, [] {});
    }

private:
    const SitePtr m_site;
};

} // namespace

com::Ptr<KMHostContext> MakeHostContext(const SitePtr& site)
{
    return com::Make<HostContextFace>(site);
}

com::Ptr<KMPrivilegeRegistry> MakePrivilegeRegistry()
{
    return com::Make<PrivilegeRegistryFace>();
}

} // namespace host
