#pragma once

#include "host/session.h"

namespace bench {

// The sample workspace and a running module that serves it. Objects are added directly, which is much faster
// than loading them from a text. Whatever fails throws.
class Plant {
public:
    // The id of the first object that is added. The next ones count up from it.
    static constexpr long firstId = 1000;

    explicit Plant(const std::wstring& examples);
    Plant(const Plant&) = delete;
    Plant& operator=(const Plant&) = delete;
    ~Plant() { m_session.Uninitialize(); }

    long Create(std::wstring_view className);

    // Both append to a vector, and replace a single value.
    void Put(long id, std::wstring_view attribute, host::Value value);
    void Link(long id, std::wstring_view attribute, long target) { Put(id, attribute, host::Reference{target}); }

    size_t CountObjects() const { return m_site->Instances(nullptr)->size(); }
    size_t CountValues(long id, std::wstring_view attribute) const { return m_site->Count(AddressOf(id, attribute)); }

    // The request must succeed.
    host::Answer Send(const std::string& name, const std::string& xml) const;
    // The request must fail.
    void SendRefused(const std::string& name, const std::string& xml) const;

private:
    host::Address AddressOf(long id, std::wstring_view attribute) const;

    const host::SitePtr m_site = std::make_shared<host::Site>();
    const host::Session m_session{m_site};
    long m_nextId = firstId;
};

} // namespace bench
