// The access rule, as the requests that ask it show it.
#include "tests/support/service.h"

namespace test {
namespace {

const std::string processUser = "<User Discipline='Process'/>";
const std::string refusal = "Only objects owned by your discipline can be modified.";

const std::string classes = R"(
    <Class Name="FolderBase">
      <Attribute Name="Parent" Type="Object" Association="1"/>
      <Attribute Name="OwningDiscipline" Type="String"/>
      <Attribute Name="Contents" Type="Object" Vector="1"/>
      <Attribute Name="SubFolders" Type="Object" Vector="1"/>
    </Class>
    <Class Name="Folder" Base="FolderBase"/>
    <Class Name="RetrievableFolder" Base="FolderBase"/>
    <Class Name="Pump">
      <Attribute Name="Folders" Type="Object" Vector="1" Association="1"/>
      <Attribute Name="OwningDiscipline" Type="String"/>
    </Class>
    <Class Name="Note"/>
    <Object Id="1" Class="RetrievableFolder"><Value Name="OwningDiscipline" Data="Piping"/></Object>
    <Object Id="2" Class="Folder"><Value Name="Parent" Data="1"/></Object>
    <Object Id="3" Class="Folder"><Value Name="OwningDiscipline" Data="Piping"/></Object>)";

// The object that the rule is asked about.
std::string Subject(const std::string& className, const std::string& values = {})
{
    return "<Object Id='9' Class='" + className + "'>" + values + "</Object>";
}

std::string Value(const std::string& name, const std::string& data)
{
    return "<Value Name='" + name + "' Data='" + data + "'/>";
}

std::string OwnedBy(const std::string& discipline)
{
    return Value("OwningDiscipline", discipline);
}

Outcome Edit(const Service& service)
{
    return service.Run("SetObjectAttributes", "<Attributes OID='9'/>");
}

testing::AssertionResult IsVerdict(const Outcome& outcome, bool isAllowed)
{
    return isAllowed ? Answers(outcome, "") : Fails(outcome, E_FAIL, refusal);
}

TEST(AccessRule, DependsOnWhatTheObjectIsAndWhereItLies)
{
    const std::string belowRelease = Value("Parent", "2");
    const std::string elsewhere = Value("Parent", "3");
    const std::pair<std::string, bool> cases[] = {
        {Subject("RetrievableFolder", OwnedBy("Process")), true},
        {Subject("RetrievableFolder", OwnedBy("Piping")), false},
        {Subject("RetrievableFolder", OwnedBy("")), false},
        {Subject("Folder", belowRelease + OwnedBy("Process")), true},
        {Subject("Folder", belowRelease + OwnedBy("Piping")), false},
        {Subject("Folder", belowRelease), false},
        {Subject("Folder", elsewhere), true},
        {Subject("Folder", elsewhere + OwnedBy("")), true},
        {Subject("Folder", elsewhere + OwnedBy("Process")), true},
        {Subject("Folder", OwnedBy("Piping")), false},
        {Subject("Folder", OwnedBy("process")), false},
        {Subject("Pump"), true},
        {Subject("Pump", Value("Folders", "3") + OwnedBy("Piping")), true},
        {Subject("Pump", Value("Folders", "1") + OwnedBy("Process")), false},
        {Subject("Pump", Value("Folders", "3") + "<Value Name='Folders'/>" + Value("Folders", "2")), false},
        {Subject("Note"), true},
    };
    const std::string surroundings = classes + processUser;
    for (const auto& [subject, isAllowed] : cases)
        EXPECT_TRUE(IsVerdict(Edit(Service(surroundings + subject)), isAllowed)) << subject;
}

TEST(AccessRule, NeedsAUserWithADisciplineUnlessItIsSwitchedOff)
{
    const std::pair<std::string, bool> cases[] = {
        {"<Setting Key='IDWF' Value='false'/>", true},
        {"<Setting Key='IDWF' Value='TRUE'/>" + processUser, true},
        {"<Setting Key='IDWF' Value='TRUE'/><User Discipline=''/>", false},
        {"<Setting Key='IDWF' Value='0'/>", false},
        {"", false},
    };
    const std::string workspace = classes + Subject("Note");
    for (const auto& [surroundings, isAllowed] : cases) {
        const Service service(workspace + surroundings);
        EXPECT_TRUE(IsVerdict(Edit(service), isAllowed)) << surroundings;

        // At the top there is no object to ask about.
        const Outcome created = service.Run("CreateFolder", "<CreateFolder Class='Folder' DisplayName='New'/>");
        EXPECT_EQ(created.hr, isAllowed ? S_OK : E_FAIL) << surroundings;
        EXPECT_EQ(service.Exists(10), isAllowed) << surroundings;
    }
}

TEST(AccessRule, SwitchedOffItAsksNothingMore)
{
    const Service service(classes + processUser + "<Setting Key='IDWF' Value='FALSE'/>");
    EXPECT_EQ(service.Run("DeleteFolder", "<DeleteFolder FolderID='1'/>").hr, S_OK);
    EXPECT_FALSE(service.Exists(1));
    EXPECT_EQ(Gate().Count("KMHostContext::GetCurrentUser"), 0U);
}

TEST(AccessRule, AFailingHostNeverGrantsAccess)
{
    const Service service(classes + processUser + Subject("Pump", Value("Folders", "3")));
    for (const char* call : {"KMClass::HasAttribute", "KMObject::IsA", "KMAttribute::HasValue"}) {
        Gate().Fail(call, {E_ABORT, "The host is busy"}, 1);
        EXPECT_TRUE(Fails(Edit(service), E_ABORT, "The host is busy")) << call;
    }
    for (const char* call : {"KMHostContext::GetCurrentUser", "KMUser::GetDiscipline"}) {
        Gate().Fail(call, {}, 1);
        EXPECT_TRUE(IsVerdict(Edit(service), false)) << call;
    }
    Gate().GiveNothing("KMObject::GetClass", 1);
    EXPECT_EQ(Edit(service).hr, E_POINTER);

    Gate().Fail("KMHostContext::GetSettings");
    EXPECT_TRUE(IsVerdict(Edit(service), true));
}

TEST(AccessRule, FindsAReleaseFarAboveAndRefusesACycle)
{
    std::string chain = classes + processUser;
    for (int id = 10; id < 510; ++id) {
        chain += "<Object Id='" + std::to_string(id) + "' Class='Folder'>";
        chain += Value("Parent", std::to_string(id < 509 ? id + 1 : 1)) + "</Object>\n";
    }
    EXPECT_TRUE(IsVerdict(Edit(Service(chain + Subject("Folder", Value("Parent", "10")))), false));
    EXPECT_TRUE(Fails(Edit(Service(chain + Subject("Folder", Value("Parent", "9")))), E_FAIL,
                      "The workspace has a cycle: an object contains itself."));
}

} // namespace
} // namespace test
