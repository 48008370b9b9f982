#include "bench/plant.h"

#include "com/boundary.h"
#include "host/loader.h"

namespace bench {

Plant::Plant(const std::wstring& examples)
{
    const std::wstring file = examples + L"/workspace.xml";
    host::Load(*m_site, host::ReadTextFile(file), file);
    com::ThrowIfFailed(m_session.Register());
    com::ThrowIfFailed(m_session.Initialize());
}

long Plant::Create(std::wstring_view className)
{
    host::Object& object = m_site->Create(m_site->classes.Get(className), m_nextId++);
    object.name = L"N-" + std::to_wstring(object.Id());
    return object.Id();
}

void Plant::Put(long id, std::wstring_view attribute, host::Value value)
{
    m_site->Append(AddressOf(id, attribute), std::move(value));
}

host::Answer Plant::Send(const std::string& name, const std::string& xml) const
{
    host::Answer answer = m_session.Execute(host::ToWide(name), host::ToWide(xml));
    if (FAILED(answer.hr))
        throw std::runtime_error(name + " failed with " + host::FormatResult(answer.hr) + '\n' + answer.error);
    return answer;
}

void Plant::SendRefused(const std::string& name, const std::string& xml) const
{
    if (SUCCEEDED(m_session.Execute(host::ToWide(name), host::ToWide(xml)).hr))
        throw std::runtime_error(name + " succeeded, and was to fail: " + xml);
}

host::Address Plant::AddressOf(long id, std::wstring_view attribute) const
{
    const host::Object& object = m_site->Get(id);
    const host::AttributeDefinition* definition = m_site->FindAttribute(object.Type(), attribute);
    if (!definition)
        throw host::Failure::Unknown(L"attribute", attribute);
    return {id, definition->key, object.governingCase};
}

} // namespace bench
