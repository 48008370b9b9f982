// AssertAttribute, RemoveAttribute and ChangeAttributeClass.
#include "tests/plantworkspace.h"

namespace test::plant {
namespace {

using testing::ElementsAre;

std::string Request(const std::string& name, const std::string& attributes)
{
    return '<' + name + ' ' + attributes + "/>";
}

void Edit(const Service& s, const std::string& name, const std::string& attributes)
{
    s.Check(name, {{Request(name, attributes), ""}});
}

// The rows hold the request's attributes.
void ExpectNoChange(const Service& s, const std::string& name, std::vector<Row> rows)
{
    const std::string before = s.Snapshot();
    for (Row& row : rows)
        row.request = Request(name, row.request);
    s.Check(name, rows);
    EXPECT_EQ(s.Snapshot(), before);
}

TEST(AssertAttribute, PutsAnObjectInItsPlace)
{
    constexpr long created = 26;
    const std::tuple<std::string, std::string, Ids> cases[] = {
        {"Name='Spares' NewObjectID='21'", "Spares", {23, 24, 21}},
        {"Name='Spares' NewObjectID='21' Index='2'", "Spares", {23, 21, 24}},
        {"Name='Spares' NewObjectID='21' Index='-3'", "Spares", {23, 24, 21}},
        {"Name='Motor' NewObjectID='23' Index='4'", "Motor", {23}},
        {"Name='Parts' Index='1' NewObjectID='-1' Class='Pump'", "Parts", {created, 21, 22}},
        {"ClassView='Duty' Name='Stock' NewObjectID='21' Index='1'", "Spares", {21, 23, 24}},
        {"ClassView='Duty' Name='Stock'", "Spares", {23, 24, created}},
        {"ClassView='Duty' Name='Drive' NewObjectID='23'", "Motor", {23}},
    };
    for (const auto& [attributes, changed, expected] : cases) {
        const Service s(User() + Plant());
        Edit(s, "AssertAttribute", "OID='10' " + attributes);
        EXPECT_EQ(s.References(10, changed), expected) << attributes;
    }
}

TEST(AssertAttribute, OtherTypesOnlyGainAnEmptyPosition)
{
    const Service s(User() + Plant());
    Edit(s, "AssertAttribute", "OID='10' Name='Notes' Index='2' CaseName='Base'");
    Edit(s, "AssertAttribute", "OID='10' Name='Notes'");
    EXPECT_THAT(s.Values(10, "Notes", 1), ElementsAre("one", "", "two"));
    EXPECT_THAT(s.Values(10, "Notes", 2), ElementsAre("cold", "wet", ""));
    ExpectNoChange(s, "AssertAttribute", {{"OID='10' Name='Tag'", ""}});
}

// How AssertAttribute says that an object is gone.
const std::string isGone = " no longer exists in this workspace.\nIt may have been deleted by another user.\n"
                           "Your view will now be refreshed to bring it up to date.";

TEST(AssertAttribute, ARefusalChangesNothing)
{
    const Service s(User() + Plant());
    ExpectNoChange(s, "AssertAttribute",
                   {{"OID='99' Name='Parts' NewObjectID='98'", E_FAIL, "This item" + isGone},
                    {"OID='10' Name='Parts' NewObjectID='99'", E_FAIL, "This item you are trying to insert" + isGone},
                    {"OID='12' Name='Parts'", E_FAIL, notYours},
                    {"OID='12' Name='Stock' ClassView='Duty'", E_FAIL, notYours},
                    {"OID='10' Name='Colour'", E_POINTER, SystemText(E_POINTER)},
                    {"OID='10' Name='Parts' ClassView='Duty'", E_POINTER, SystemText(E_POINTER)},
                    {"OID='10' Name='Stock' ClassView='Nowhere'", E_INVALIDARG, "Could not find class view Nowhere"}});

    const std::string inView = "OID='10' Name='Stock' ClassView='Duty'";
    Gate().Fail("KMClassStore::GetClassView", fault, 1);
    ExpectNoChange(s, "AssertAttribute", {{inView, fault.hr, "Could not find class view Duty"}});
    Gate().GiveNothing("KMObject::GetView", 1);
    ExpectNoChange(s, "AssertAttribute", {{inView, ""}});
}

TEST(AssertAttribute, DoesNotGuessAtAVectorItCannotAsk)
{
    // With the access rule in force, the first count asked for would be its own.
    const std::string workspace = "<Setting Key='IDWF' Value='FALSE'/>" + Plant();
    for (const auto& [face, target] : {std::pair<std::string, std::string>("KMAttribute::", "OID='10' Name='Spares'"),
                                       {"KMViewAttribute::", "OID='10' Name='Stock' ClassView='Duty'"}}) {
        const Service s(workspace);
        for (const char* call : {"IsVector", "GetCount", "InsertValues"}) {
            Gate().Fail(face + call, fault, 1);
            ExpectNoChange(s, "AssertAttribute", {{target + " NewObjectID='21'", fault.hr, fault.description}});
        }
    }
}

TEST(AssertAttribute, ANewPositionStaysWhenItCannotBeFilled)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Name='Spares'", "KMAttribute::GetTypeCode"},
        {"Name='Spares'", "KMAttribute::AssertObjectValue"},
        {"Name='Spares' NewObjectID='21'", "KMAttribute::SetValue"},
        {"Name='Stock' ClassView='Duty'", "KMViewAttribute::GetTypeCode"},
    };
    for (const auto& [attributes, call] : cases) {
        const Service s(User() + Plant());
        Gate().Fail(call, fault, 1);
        s.Check("AssertAttribute",
                {{Request("AssertAttribute", "OID='10' " + attributes), fault.hr, fault.description}});
        EXPECT_THAT(s.References(10, "Spares"), ElementsAre(23, 24, 0)) << call;
    }
}

// The object to change is used only after the steps before it, which may fail first.
TEST(AttributeEditing, AnObjectThatTheHostDoesNotGiveFailsWhereItIsUsed)
{
    const std::tuple<std::string, std::string, HRESULT, std::string> cases[] = {
        {"AssertAttribute", "Name='Parts' NewObjectID='99'", E_FAIL, "This item you are trying to insert" + isGone},
        {"AssertAttribute", "Name='Stock' ClassView='Nowhere'", E_INVALIDARG, "Could not find class view Nowhere"},
        {"AssertAttribute", "Name='Stock' ClassView='Duty'", E_POINTER, SystemText(E_POINTER)},
        {"AssertAttribute", "Name='Parts'", E_POINTER, SystemText(E_POINTER)},
        {"RemoveAttribute", "Name='Stock' ClassView='Duty'", E_NOTIMPL,
         "A value cannot be removed through a class view."},
        {"RemoveAttribute", "Name='Parts'", E_POINTER, SystemText(E_POINTER)},
    };
    const Service s(User() + Plant());
    for (const auto& [name, attributes, hr, text] : cases) {
        Gate().GiveNothing("KMObjectStore::GetObject", 1);
        ExpectNoChange(s, name, {{"OID='10' " + attributes, hr, text}});
    }
}

TEST(RemoveAttribute, UnlinksDetachesOrDeletesAnObject)
{
    const Service s(User() + Plant());
    const auto changes = [&](const std::string& attributes) {
        const Outcome outcome = s.Run("RemoveAttribute", Request("RemoveAttribute", "OID='10' " + attributes));
        EXPECT_TRUE(Answers(outcome, ""));
        return outcome.hostCalls.back();
    };
    EXPECT_EQ(changes("Name='Spares' Index='2'"), "KMAttribute::RemoveValues(2, 1)");
    EXPECT_THAT(s.References(10, "Spares"), ElementsAre(23));

    EXPECT_EQ(changes("Name='Parts' Index='2' DeleteItem='false'"), "KMObject::Detach()");
    EXPECT_THAT(s.References(10, "Parts"), ElementsAre(21));

    EXPECT_EQ(changes("Name='Spares' Index='1' DeleteItem='true'"), "KMObject::Delete()");
    EXPECT_EQ(changes("Name='Motor' DeleteItem='1'"), "KMObject::Delete()");
    EXPECT_THAT(s.AllIds(), ElementsAre(1, 10, 11, 12, 21, 22, 24, 25));
}

TEST(RemoveAttribute, RemovesAPlainValueInItsCase)
{
    const Service s(User() + Plant());
    Edit(s, "RemoveAttribute", "OID='10' Name='Notes' Index='2' CaseName='Base' DeleteItem='true'");
    EXPECT_THAT(s.Run("RemoveAttribute", "<RemoveAttribute OID='10' Name='Notes' ClassView=''/>").hostCalls,
                testing::IsSupersetOf({"KMObject::GetAttribute(Notes, I4:0)", "KMAttribute::RemoveValues(-1, 1)"}));
    EXPECT_THAT(s.Values(10, "Notes", 1), ElementsAre("one"));
    EXPECT_THAT(s.Values(10, "Notes", 2), ElementsAre("wet"));
}

TEST(RemoveAttribute, ARefusalOrAnEmptyPositionChangesNothing)
{
    const Service s(User() + Plant());
    ExpectNoChange(
        s, "RemoveAttribute",
        {{"OID='10' Name='Parts' Index='3'", ""},
         {"OID='11' Name='Motor' DeleteItem='true'", ""},
         {"OID='99' Name='Stock' ClassView='Duty'", E_FAIL, itemIsGone},
         {"OID='12' Name='Parts' Index='1' DeleteItem='true'", E_FAIL, notYours},
         {"OID='10' Name='Colour'", E_POINTER, SystemText(E_POINTER)},
         {"OID='10' Name='Stock' ClassView='Duty'", E_NOTIMPL, "A value cannot be removed through a class view."},
         {"OID='12' Name='Stock' ClassView='Duty'", E_NOTIMPL, "A value cannot be removed through a class view."}});

    Gate().Fail("KMObjectStore::GetCaseId", fault);
    ExpectNoChange(s, "RemoveAttribute",
                   {{"OID='10' Name='Stock' ClassView='Duty' CaseName='Base'", fault.hr, fault.description}});
    Gate().GiveNothing("KMAttribute::GetDefinition");
    ExpectNoChange(s, "RemoveAttribute", {{"OID='10' Name='Parts'", E_POINTER, SystemText(E_POINTER)}});
}

// Pump 13 may be changed, but of what it refers to the access rule refuses the retrievable folder 1 and pump 12,
// which is filed there.
const std::string referringPump = R"(<Object Id="13" Class="Pump" Name="P-104">
      <Value Name="Spares" Data="1"/><Value Name="Spares" Data="12"/><Value Name="Spares" Data="24"/>
    </Object>)";

TEST(RemoveAttribute, DeletesOnlyAnItemThatTheUserMayChange)
{
    const Service s(User() + Plant() + referringPump);
    ExpectNoChange(s, "RemoveAttribute",
                   {{"OID='13' Name='Spares' Index='1' DeleteItem='true'", E_FAIL, notYours},
                    {"OID='13' Name='Spares' Index='2' DeleteItem='true'", E_FAIL, notYours}});
    EXPECT_TRUE(s.Exists(1));
    EXPECT_TRUE(s.Exists(12));
    EXPECT_THAT(s.References(13, "Spares"), ElementsAre(1, 12, 24));
    EXPECT_THAT(s.References(1, "Contents"), ElementsAre(12));

    // Without DeleteItem the reference alone goes, as before.
    Edit(s, "RemoveAttribute", "OID='13' Name='Spares' Index='2'");
    EXPECT_THAT(s.References(13, "Spares"), ElementsAre(1, 24));
    EXPECT_TRUE(s.Exists(12));
}

TEST(RemoveAttribute, DeletesAnyItemWhereTheRuleAllowsIt)
{
    const Service s("<Setting Key='IDWF' Value='FALSE'/>" + User() + Plant() + referringPump);
    Edit(s, "RemoveAttribute", "OID='13' Name='Spares' Index='2' DeleteItem='true'");
    Edit(s, "RemoveAttribute", "OID='13' Name='Spares' Index='1' DeleteItem='true'");
    EXPECT_FALSE(s.Exists(1));
    EXPECT_FALSE(s.Exists(12));
    EXPECT_THAT(s.References(13, "Spares"), ElementsAre(24));
}

TEST(RemoveAttribute, PassesOnTheHostsFailures)
{
    const std::pair<std::string, Strings> cases[] = {
        {"Name='Parts'", {"KMAttribute::GetTypeName", "KMAttributeDefinition::IsAssociation", "KMObject::Detach"}},
        {"Name='Parts' DeleteItem='true'", {"KMObject::Delete"}},
        {"Name='Spares'", {"KMAttribute::RemoveValues"}},
        {"Name='Notes'", {"KMAttribute::RemoveValues"}},
    };
    for (const auto& [attributes, calls] : cases) {
        ExpectFailuresPassedOn(User() + Plant(), "RemoveAttribute",
                               Request("RemoveAttribute", "OID='10' " + attributes), calls);
    }
}

TEST(ChangeAttributeClass, ChangesOnlyWhatTheUserMayChange)
{
    const std::string name = "ChangeAttributeClass";
    const Service s(User() + Plant());
    ExpectNoChange(
        s, name,
        {{"OID='99' NewClass='Component'", E_FAIL, itemIsGone}, {"OID='12' NewClass='Component'", E_FAIL, notYours}});

    Edit(s, name, "OID='10' NewClass='Component'");
    EXPECT_EQ(s.ClassName(10), "Component");
    ExpectFailuresPassedOn(User() + Plant(), name, Request(name, "OID='10' NewClass='Component'"),
                           {"KMClassStore::GetClass", "KMObject::ChangeClass"});
}

} // namespace
} // namespace test::plant
