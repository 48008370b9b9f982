// SetObjectAttributes.
#include "tests/plantworkspace.h"

namespace test::plant {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const std::string name = "SetObjectAttributes";

// The arguments of these builders go into the XML as they are, so a caller escapes special
// characters itself.
std::string Attribute(const std::string& attribute, const std::string& values)
{
    return "<Attribute Name='" + attribute + "'>" + values + "</Attribute>";
}

std::string InCase(const std::string& caseName, const std::string& attributes)
{
    return "<Case Name='" + caseName + "'>" + attributes + "</Case>";
}

// The target is the raw list of XML attributes. It may be empty, or name the object and the class
// view in either order.
std::string Request(const std::string& target, const std::string& cases)
{
    return "<Attributes " + target + '>' + cases + "</Attributes>";
}

// By default the edit goes to object 10, in the case Base.
std::string Edit(const std::string& attribute, const std::string& values, const std::string& target = "OID='10'")
{
    return Request(target, InCase("Base", Attribute(attribute, values)));
}

const std::string inView = "OID='10' ClassView='Duty'";

TEST(SetObjectAttributes, StoresEveryTypeInItsCase)
{
    const Service s(User() + Plant());
    const std::string base = Attribute("Tag", "<String Data='B2'/>") + Attribute("Spared", "<Boolean Data='true'/>")
                             + Attribute("Installed", "<Date Data='46000.25'/>")
                             + Attribute("Material", "<Enum Data='Steel'/>")
                             + Attribute("Stages", "<Integer Data='5'/>");
    const std::string winter = Attribute("Pressure", "<Real Data='1.5' Units='bar' Postfix='min'/>");
    // One request writes to two cases. In the checks below, 1 is the id of Base and 2 that of
    // Winter.
    const Outcome outcome = s.Run(name, Request("OID='10'", InCase("Base", base) + InCase("Winter", winter)));
    EXPECT_EQ(outcome.hr, S_OK) << outcome.error;
    EXPECT_THAT(outcome.writerCalls, IsEmpty());

    EXPECT_THAT(s.Values(10, "Tag"), ElementsAre("B2"));
    EXPECT_THAT(s.Values(10, "Spared", 1), ElementsAre("1"));
    EXPECT_THAT(s.Values(10, "Installed", 1), ElementsAre("46000.25"));
    EXPECT_THAT(s.Values(10, "Material", 1), ElementsAre("Steel"));
    // This must be an ASSERT, since the next line indexes the first slot, which an empty list
    // would not have.
    ASSERT_THAT(s.Values(10, "Stages", 1), ElementsAre("5"));
    EXPECT_EQ(s.Slots(10, "Stages", 1)[0].prefix, L"");
    // Writing Winter leaves the value in Base alone. In Winter, 1.5 bar is stored as 150000.
    EXPECT_THAT(s.Values(10, "Pressure", 1), ElementsAre("250000"));
    ASSERT_THAT(s.Values(10, "Pressure", 2), ElementsAre("150000"));
    EXPECT_EQ(s.Slots(10, "Pressure", 2)[0].postfix, L"min");
}

TEST(SetObjectAttributes, TheElementDecidesWhatTheHostIsGiven)
{
    // The arguments are index, units and value. Tag is given dates, booleans and numbers alike,
    // because the element and not the attribute picks the type. Only a Real passes units on, as a
    // null string if it has none; an Integer drops its own. Unreadable input differs by type: an
    // Integer gives 0, a Real or a Date gives NULL. An empty Real gives EMPTY.
    const std::pair<std::string, std::string> cases[] = {
        {"<String Data='12' Index='1'/>", "I4:1, EMPTY, BSTR:12"},
        {"<String Data=''/>", "EMPTY, EMPTY, EMPTY"},
        {"<String Data='&lt;Enter new value>'/>", "EMPTY, EMPTY, BSTR:<Enter new value>"},
        {"<Enum Data='Steel'/>", "EMPTY, EMPTY, BSTR:Steel"},
        {"<Enum/>", "EMPTY, EMPTY, EMPTY"},
        {"<Boolean Data='false'/>", "EMPTY, EMPTY, BOOL:false"},
        {"<Date Data='45000'/>", "EMPTY, EMPTY, DATE:45000"},
        {"<Date Data='soon'/>", "EMPTY, EMPTY, NULL"},
        {"<Integer Data='12.9 bolts'/>", "EMPTY, EMPTY, I4:12"},
        {"<Integer Data='many' Units='bar'/>", "EMPTY, EMPTY, I4:0"},
        {"<Real Data='1.5'/>", "EMPTY, BSTR:null, R8:1.5"},
        {"<Real Data='high'/>", "EMPTY, BSTR:null, NULL"},
        {"<Real Data=''/>", "EMPTY, BSTR:null, EMPTY"},
    };
    const Service s(User() + Plant());
    for (const auto& [value, arguments] : cases) {
        // Each value is sent bare and then inside a Vector. The host must see the same single
        // call, whatever Count says.
        for (const std::string& values : {value, "<Vector Count='9'>" + value + "</Vector>"}) {
            EXPECT_THAT(CallsWith(s.Run(name, Edit("Tag", values)).hostCalls, "SetUnitValue"),
                        ElementsAre("KMAttribute::SetUnitValue(" + arguments + ')'));
        }
    }
    // An unreadable Boolean is not turned into NULL as a Date is: it fails the request.
    s.Check(name, {{Edit("Spared", "<Boolean Data='perhaps'/>"), E_FAIL, SystemText(E_FAIL)}});
}

TEST(SetObjectAttributes, ANumberSetsItsThreeTextsAndLeavesNothingToTheNext)
{
    const Service s(User() + Plant());
    // The texts are written in the reverse of the order in which they are set. The second Real has
    // no attributes, so an index of 2, a unit of bar or a prefix in its calls would be left over
    // from the first.
    const Outcome outcome = s.Run(
        name, Edit("Curve", "<Real Data='4' Index='2' Units='bar' Substitution='c' Postfix='b' Prefix='a'/><Real/>"));
    EXPECT_THAT(CallsWith(outcome.hostCalls, "KMAttribute::Set"),
                ElementsAre("KMAttribute::SetUnitValue(I4:2, BSTR:bar, R8:4)", "KMAttribute::SetPrefix(I4:2, a)",
                            "KMAttribute::SetPostfix(I4:2, b)", "KMAttribute::SetSubstitution(I4:2, c)",
                            "KMAttribute::SetUnitValue(EMPTY, BSTR:null, EMPTY)", "KMAttribute::SetPrefix(EMPTY, null)",
                            "KMAttribute::SetPostfix(EMPTY, null)", "KMAttribute::SetSubstitution(EMPTY, null)"));
}

TEST(SetObjectAttributes, AppliesValuesInOrderUpToTheFirstFailure)
{
    const Service s(User() + Plant());
    // Slot 3 takes x and then y, and z, which has no index, lands in the first slot. The index of
    // -5 fails, so late never replaces two in slot 2, but what was stored before the failure
    // stays.
    const Outcome outcome =
        s.Run(name, Edit("Notes",
                         "<String Data='x' Index='3'/><Vector><String Data='y' Index='3'/><String Data='z'/></Vector>"
                         "<String Data='bad' Index='-5'/><String Data='late' Index='2'/>"));
    EXPECT_EQ(outcome.hr, E_INVALIDARG);
    EXPECT_THAT(s.Values(10, "Notes", 1), ElementsAre("z", "two", "y"));
}

TEST(SetObjectAttributes, WorksThroughAClassView)
{
    const Service s(User() + Plant());
    // The view has its own names: Plate is Tag, Outlet is Pressure, Drive is Motor and Stock is
    // Spares. The checks read the object by its own names.
    const std::string attributes =
        Attribute("Plate", "<String Data='B2'/>") + Attribute("Outlet", "<Real Data='4' Units='bar' Prefix='&gt;'/>")
        + Attribute("Drive", "<Object OID='23'/>") + Attribute("Stock", "<Object OID='21' Index='1'/>");
    s.Check(name, {{Request("ClassView='Duty' OID='10'", InCase("Base", attributes)), ""}});
    EXPECT_THAT(s.Values(10, "Tag"), ElementsAre("B2"));
    ASSERT_THAT(s.Values(10, "Pressure", 1), ElementsAre("400000"));
    EXPECT_EQ(s.Slots(10, "Pressure", 1)[0].prefix, L">");
    EXPECT_THAT(s.References(10, "Motor"), ElementsAre(23));
    EXPECT_THAT(s.References(10, "Spares"), ElementsAre(23, 24, 21));
}

TEST(SetObjectAttributes, AnObjectIsAddedWhateverTheCaseAndIndex)
{
    const Service s(User() + Plant());
    // The index of 1 does not place the object: 21 goes to the end, after 23 and 24. The second
    // Object has no OID and adds nothing.
    const Outcome outcome = s.Run(
        name, Request("OID='10'", InCase("Spring", Attribute("Spares", "<Object OID='21' Index='1'/><Object/>"))));
    EXPECT_THAT(outcome.hostCalls, testing::IsSupersetOf({"KMObject::GetAttribute(Spares, EMPTY)",
                                                          "KMAttribute::AddValue(DISPATCH:object, BOOL:true, EMPTY)"}));
    EXPECT_EQ(outcome.hr, S_OK);
    EXPECT_THAT(s.References(10, "Spares"), ElementsAre(23, 24, 21));
}

TEST(SetObjectAttributes, DisplayNameRenamesTheObjectWithoutACase)
{
    const Service s(User() + Plant());
    // The attribute's name matches in lower case too, and the Case around it needs no name.
    s.Check(name, {{Request("OID='10'", "<Case>" + Attribute("displayname", "<String Data='P-7'/>") + "</Case>"), ""},
                   {Edit("DisplayName", "<String Data=''/><Enum Data='Steel'/>"), ""}});
    // The second request succeeds as well, but neither its empty String nor its Enum replaces the
    // name.
    EXPECT_EQ(s.Name(10), "P-7");
}

TEST(SetObjectAttributes, PassesOverWhatItCannotPlace)
{
    const std::string text = "<String Data='x'/>";
    const Service s(User() + Plant());
    const std::string before = s.Snapshot();
    // Each request succeeds without effect. Among the reasons are a missing OID, an unknown
    // attribute or view, a nameless case or attribute, and Tag sought in a view that calls it
    // Plate. The Enum's placeholder text is recognised in capitals too; a String with that text,
    // by contrast, is passed to the host.
    s.Check(name,
            {{Edit("Tag", text + "<Object OID='21'/>", ""), ""},
             {Edit("Colour", text), ""},
             {Edit("Tag", text, inView), ""},
             {Edit("Tag", text, "OID='10' ClassView='Nowhere'"), ""},
             {Edit("Material", "<Enum Data='&lt;ENTER NEW VALUE>'/>"), ""},
             {Edit("", "<Object OID='0'/>"), ""},
             {Request("OID='11'", InCase("Winter", Attribute("Pressure", "<Real Data='1'/>"))), ""},
             {Request("OID='10'", InCase("Base", "") + "<Case>" + Attribute("Tag", text) + "</Case>"), ""},
             {Request("OID='10'", InCase("Base", Attribute("Tag", "") + "<Attribute>" + text + "</Attribute>")), ""}});

    // A host that hands back no object, or below no cases, leads to the same quiet success.
    Gate().GiveNothing("KMObjectStore::GetObject", 1);
    s.Check(name, {{Edit("Tag", text), ""}});
    Gate().GiveNothing("KMObject::GetCases", 1);
    s.Check(name, {{Edit("Pressure", "<Real Data='1'/>"), ""}});
    EXPECT_EQ(s.Snapshot(), before);
}

TEST(SetObjectAttributes, ARefusalChangesNothing)
{
    const std::string part = "<Object OID='21'/>";
    const Service s(User() + Plant());
    const std::string before = s.Snapshot();
    // An unknown attribute is passed over for a text but is an error for an object. Object 99 is
    // reported as gone even though Colour does not exist either, so the object is looked up before
    // the attribute matters. With a real object, the same request gives E_POINTER.
    s.Check(name, {{Edit("Tag", "<String Data='x'/>", "OID='12'"), E_FAIL, notYours},
                   {Edit("", part), E_FAIL, "No attribute specified"},
                   {Edit("Colour", "<Object OID='99'/>"), E_FAIL, itemIsGone},
                   {Edit("Colour", "<Object OID='99'/>", inView), E_FAIL, itemIsGone},
                   {Edit("Colour", part), E_POINTER, SystemText(E_POINTER)},
                   {Edit("Colour", part, inView), E_POINTER, SystemText(E_POINTER)},
                   {Edit("Stock", part, "OID='10' ClassView='Nowhere'"), E_POINTER, SystemText(E_POINTER)}});
    EXPECT_EQ(s.Run(name, Edit("Tag", "<String Data='x'/>", "OID='99'")).hr, KM_E_OBJECT_DELETED);
    EXPECT_EQ(s.Snapshot(), before);
}

TEST(SetObjectAttributes, OnlyTextsPassOnTheHostsErrorForAnUnknownCase)
{
    const Service s(User() + Plant());
    Gate().Fail("KMObjectStore::GetCaseId", fault);
    for (const char* value : {"<Boolean/>", "<Date/>", "<Integer/>", "<Real/>"}) {
        // These types replace the host's error with one of their own, but keep the host's
        // description in an older element.
        const Outcome outcome = s.Run(name, Edit("Tag", value));
        EXPECT_TRUE(Fails(outcome, E_FAIL, "Unable to retrieve the caseid for the case passed")) << value;
        EXPECT_THAT(outcome.Descs(), testing::Contains(fault.description)) << value;
    }
    // The placeholder Enum would otherwise be passed over; here it fails, so the case is looked up
    // even for a value that is not stored.
    for (const char* value : {"<String/>", "<Enum Data='&lt;Enter new value>'/>"})
        s.Check(name, {{Edit("Tag", value), fault.hr, fault.description}});
}

TEST(SetObjectAttributes, PassesOnTheHostsFailures)
{
    const std::string workspace = User() + Plant();
    // Each request is picked to reach the calls listed with it. A Real sets a value and three
    // texts. An Integer sets texts as well, which is why the view's list has SetSubstitution.
    ExpectFailuresPassedOn(workspace, name, Edit("Pressure", "<Real Data='1'/>"),
                           {"KMObject::GetCases", "KMAttribute::SetUnitValue", "KMAttribute::SetPrefix",
                            "KMAttribute::SetPostfix", "KMAttribute::SetSubstitution"});
    ExpectFailuresPassedOn(workspace, name, Edit("Steps", "<Integer Data='1'/>", inView),
                           {"KMClassStore::GetClassView", "KMObject::GetView", "KMObjectView::GetAttribute",
                            "KMViewAttribute::SetUnitValue", "KMViewAttribute::SetSubstitution"});
    ExpectFailuresPassedOn(workspace, name, Edit("DisplayName", "<String Data='x'/>"), {"KMObject::SetName"});
    ExpectFailuresPassedOn(workspace, name, Edit("Spares", "<Object OID='21'/>"), {"KMAttribute::AddValue"});
}

} // namespace
} // namespace test::plant
