#pragma once

#include "host/faces.h"
#include "tests/support/answers.h"

namespace test {

using host::Ids;

// A workspace, and what a test asks of it. The questions do not pass the gate. What is unknown throws.
class Model {
public:
    // The text of a workspace file, or only what stands inside its Workspace element.
    explicit Model(const std::string& xml);

    bool Exists(long id) const;
    Ids AllIds() const;
    std::string Name(long id) const;
    std::string ClassName(long id) const;
    long Owner(long id) const; // 0 for none

    // An empty position reads as 0.
    Ids References(long id, const std::string& attribute) const;

    // As the Data of a file, a Real as it is stored; an empty position reads as empty. Case 0 is the governing one.
    Strings Values(long id, const std::string& attribute, long caseId = 0) const;
    std::span<const host::Slot> Slots(long id, const std::string& attribute, long caseId = 0) const;

    Strings Options(const std::string& enumeration) const;
    std::string Snapshot() const;

    // The host's own objects, for unit tests. Calls on them do pass the gate.
    com::Ptr<KMObject> Object(long id) const { return host::MakeObject(m_site, id); }
    com::Ptr<KMAttribute> Attribute(long id, const std::string& attribute, long caseId = 0) const;
    com::Ptr<KMHostContext> Context() const { return host::MakeHostContext(m_site); }
    const host::SitePtr& Site() const noexcept { return m_site; }

private:
    host::Address Locate(long id, const std::string& attribute, long caseId) const;

    host::SitePtr m_site = std::make_shared<host::Site>();
};

} // namespace test
