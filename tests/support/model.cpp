#include "tests/support/model.h"

#include "host/loader.h"
#include "host/snapshot.h"

namespace test {

Model::Model(const std::string& xml)
{
    const bool isWhole = xml.find("<Workspace") != xml.npos;
    host::Load(*m_site, isWhole ? xml : "<Workspace>" + xml + "</Workspace>", L"The test's workspace");
}

bool Model::Exists(long id) const
{
    return m_site->Find(id) != nullptr;
}

Ids Model::AllIds() const
{
    return *m_site->Instances(nullptr);
}

std::string Model::Name(long id) const
{
    return host::ToUtf8(m_site->Get(id).name);
}

std::string Model::ClassName(long id) const
{
    return host::ToUtf8(m_site->Get(id).Type().name);
}

long Model::Owner(long id) const
{
    return m_site->Get(id).Owner().value_or(host::Address()).object;
}

Ids Model::References(long id, const std::string& attribute) const
{
    Ids ids;
    for (const host::Slot& slot : Slots(id, attribute))
        ids.push_back(slot.HasValue() ? std::get<host::Reference>(slot.value).id : 0);
    return ids;
}

Strings Model::Values(long id, const std::string& attribute, long caseId) const
{
    Strings values;
    for (const host::Slot& slot : Slots(id, attribute, caseId))
        values.push_back(host::ToText(slot.value));
    return values;
}

std::span<const host::Slot> Model::Slots(long id, const std::string& attribute, long caseId) const
{
    const host::Address address = Locate(id, attribute, caseId);
    return m_site->Read(address).first(m_site->Count(address));
}

Strings Model::Options(const std::string& enumeration) const
{
    Strings options;
    for (const auto& option : m_site->enumerations.Get(host::ToWide(enumeration)).options)
        options.push_back(host::ToUtf8(option.text));
    return options;
}

std::string Model::Snapshot() const
{
    return host::Snapshot(*m_site);
}

com::Ptr<KMAttribute> Model::Attribute(long id, const std::string& attribute, long caseId) const
{
    return host::MakeAttribute(m_site, Locate(id, attribute, caseId));
}

host::Address Model::Locate(long id, const std::string& attribute, long caseId) const
{
    const host::Object& object = m_site->Get(id);
    const host::AttributeDefinition* definition = m_site->FindAttribute(object.Type(), host::ToWide(attribute));
    if (!definition)
        throw host::Failure::Unknown(L"attribute", host::ToWide(attribute));
    return {id, definition->key, caseId == 0 ? object.governingCase : m_site->GetCase(caseId).id};
}

} // namespace test
