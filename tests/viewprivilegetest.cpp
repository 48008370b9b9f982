// GetModifyViewAttrPriviledge.
#include "tests/plantworkspace.h"

namespace test::plant {
namespace {

// Checks an answer written raw as True or False, whatever the request text. Failed user or
// privilege lookups count as False, so only a failed write reaches the caller.
const std::string name = "GetModifyViewAttrPriviledge";
const std::string privileged = User("Modify View Attributes");

TEST(ViewPrivilege, IsAnsweredAsBareText)
{
    EXPECT_THAT(Service(privileged).Run(name, "<Malformed").writerCalls, testing::ElementsAre("WriteRaw(True)"));
    Service(User("Modify Open Enumeration Options")).Check(name, {{"", "False"}});
    Service("").Check(name, {{"", "False"}});
}

TEST(ViewPrivilege, OnlyALostAnswerIsAFailure)
{
    const Service s(privileged);
    for (const char* call : {"KMHostContext::GetCurrentUser", "KMUser::HasPrivilege"}) {
        // This user normally gets True, so False shows that the injected failure took effect.
        Gate().Fail(call, fault, 1);
        s.Check(name, {{"", "False"}});
    }
    ExpectFailuresPassedOn(privileged, name, "", {"KMQResponse::WriteRaw"});
}

} // namespace
} // namespace test::plant
