// GetFolderContents for folders, queries and the top of the tree.
#include "tests/folderworkspace.h"

namespace test::folders {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsSupersetOf;
using testing::Not;

Outcome List(const Service& service, const std::string& attributes, const std::string& children = {})
{
    return service.Run("GetFolderContents",
                       "<GetFolderContents " + attributes + '>' + children + "</GetFolderContents>");
}

// The ids of each list of the answer, as in "[10 11][2]".
std::string Lists(const Outcome& outcome)
{
    EXPECT_EQ(outcome.hr, S_OK) << outcome.error;
    std::string lists;
    for (const std::string& found : Matches(outcome.text, R"(<(Objects|Object OID="\d+))")) {
        if (found == "Objects")
            lists += "[]";
        else
            lists.insert(lists.size() - 1, (lists.ends_with("[]") ? "" : " ") + found.substr(found.find('"') + 1));
    }
    return lists;
}

// The attributes of each Column element.
Strings Columns(const Outcome& outcome)
{
    EXPECT_EQ(outcome.hr, S_OK) << outcome.error;
    return Matches(outcome.text, "<Column( [^>]*|)/>");
}

std::string Column(const std::string& type, const std::string& more = {})
{
    return "<Columns><Column ColID='1' Type='" + type + "' " + more + "/></Columns>";
}

TEST(GetFolderContents, ListsContentsAndThenSubFolders)
{
    const Service s(Classes() + Folder(1, {10, 11}, {2, 3}) + Folder(2, {11}, {}, Value("EBSorSBS", "1"))
                    + Object(3, "DocumentFolder", "Documents", Value("EBSorSBS", "0")) + Items({10, 11}));
    const std::string before = s.Snapshot();
    EXPECT_TRUE(Answers(List(s, "FolderOID='1'"), R"(
        <FolderContents OID="1" Name="F1">
          <Objects>
            <Object OID="10" Class="Item" Name="I10" DataType="Object" IsShared="False"/>
            <Object OID="11" Class="Item" Name="I11" DataType="Object" IsShared="True"/>
          </Objects>
          <Objects>
            <Object OID="2" Class="Folder" Name="F2" DataType="Folder" EBSorSBS="True"/>
            <Object OID="3" Class="DocumentFolder" Name="Documents" DataType="DocumentFolder"/>
          </Objects>
        </FolderContents>)"));
    EXPECT_EQ(s.Snapshot(), before);
}

TEST(GetFolderContents, ChoosesBetweenQueryTopFoldersAndFolder)
{
    const Service s(Classes() + Folder(1, {}, {2}) + Folder(2) + Folder(3) + Items({10}));
    const std::string top = R"(
        <FolderContents OID="0">
          <Objects>
            <Object OID="1" Class="Folder" Name="F1" DataType="Folder"/>
            <Object OID="3" Class="Folder" Name="F3" DataType="Folder"/>
          </Objects>
        </FolderContents>)";
    s.Check(
        "GetFolderContents",
        {
            {"<GetFolderContents/>", top},
            {"<GetFolderContents Filter='' Pipe='-1' Start='2' Count='1'/>", top},
            {"<GetFolderContents FolderOID='2'/>", R"(<FolderContents OID="2" Name="F2"><Objects/></FolderContents>)"},
            {"<GetFolderContents FolderOID='10'/>", R"(<FolderContents OID="10" Name="I10"/>)"},
            {"<GetFolderContents Filter='Table'/>",
             R"(<FolderContents OID="0" Name="Table"><Objects/></FolderContents>)"},
            {"<GetFolderContents FolderOID='1' Filter='Item'/>", R"(
                    <FolderContents OID="0" Name="Item">
                      <Objects><Object OID="10" Class="Item" Name="I10" DataType="Object" IsShared="False"/></Objects>
                    </FolderContents>)"},
        });
    EXPECT_TRUE(Answers(List(Service(Classes()), ""), R"(<FolderContents OID="0"><Objects/></FolderContents>)"));
}

TEST(GetFolderContents, PagesEachListOnItsOwn)
{
    const Service s(Classes() + Folder(1, {10, 11, 12}, {2, 3}) + Folder(2, {10, 0, 12}) + Folder(3, {}, {4})
                    + Folder(4) + Items({10, 11, 12}));
    const std::pair<const char*, const char*> cases[] = {
        {"FolderOID='1' Start='2' Count='1'", "[11][3]"},
        {"FolderOID='1' Start='3'", "[12][]"},
        {"FolderOID='1' Start='-4' Count='2'", "[10 11][2 3]"},
        {"FolderOID='1' Count='-1'", "[][]"},
        {"FolderOID='1' Start='2' Count='2147483647'", "[11 12][3]"},
        {"FolderOID='1' Start='2147483647' Count='2147483647'", "[][]"},
        {"FolderOID='1' Start='-2147483648' Count='-2147483648'", "[][]"},
        {"FolderOID='2'", "[10 12]"},
        {"FolderOID='2' Count='2'", "[10]"},
        {"FolderOID='2' Start='5'", "[]"},
        {"FolderOID='3'", "[4]"},
        {"Filter='Item' Start='2' Count='1'", "[11]"},
    };
    for (const auto& [attributes, lists] : cases)
        EXPECT_EQ(Lists(List(s, attributes)), lists) << attributes;
}

TEST(GetFolderContents, APageCostsTheSameInAFolderOfAnySize)
{
    const auto cost = [](long size, const std::string& source) {
        const Ids ids = Sequence(10, size);
        const Service s(Classes() + Folder(1, ids) + Items(ids));
        host::LiveObject::ResetPeak();
        const Outcome page = List(s, source + " Start='101' Count='50'", Column("Name"));
        EXPECT_THAT(Columns(page), testing::SizeIs(50));
        return std::pair(Gate().Count(), host::LiveObject::Peak());
    };
    for (const char* source : {"FolderOID='1'", "Filter='Item'"})
        EXPECT_EQ(cost(200, source), cost(5000, source)) << source;
}

std::string Disciplines()
{
    const auto of = [](const char* discipline) { return Value("OwningDiscipline", discipline); };
    return Classes() + Folder(1, {10, 11, 12, 13}, {2, 3}, Value("CheckForDiscipline", "1"))
           + Folder(2, {10, 11}, {}, of("Piping")) + Object(3, "RetrievableFolder", "R", of("Piping"))
           + Folder(4, {}, {}, of("Piping") + Value("CheckForDiscipline", "1")) + Object(10, "Item", "A", of("Piping"))
           + Object(11, "Item", "B", of("Process")) + Object(12, "Item", "C") + Object(13, "Item", "D", of("process"));
}

TEST(GetFolderContents, HidesWhatBelongsToAnotherDiscipline)
{
    const Service s(ProcessUser() + Disciplines());
    const std::pair<const char*, const char*> cases[] = {
        {"FolderOID='1'", "[11 12][3]"},
        {"FolderOID='1' Count='2'", "[11][3]"},
        {"FolderOID='2'", "[10 11]"},
        {"Filter='Item'", "[11 12]"},
        {"", "[1 4]"},
    };
    for (const auto& [attributes, lists] : cases)
        EXPECT_EQ(Lists(List(s, attributes)), lists) << attributes;

    for (const char* nothingToFilter : {"FolderOID='4'", "Filter='Table'"})
        EXPECT_THAT(List(s, nothingToFilter).hostCalls, Not(Contains(HasSubstr("IDWF")))) << nothingToFilter;

    const Service unfiltered(Disciplines());
    EXPECT_EQ(Lists(List(unfiltered, "FolderOID='1'")), "[10 11 12 13][2 3]");
    EXPECT_EQ(Lists(List(unfiltered, "Filter='Item'")), "[10 11 12 13]");
}

TEST(GetFolderContents, NamesIconsAndDrawingTemplates)
{
    const Service s(Classes() + "<Class Name='Pfd' Base='Diagram' Display='Flow sheet'/><Class Name='Pdf' Base='File'/>"
                    + Folder(1, Sequence(10, 6)) + Object(10, "Pfd", "A", Value("DrawingTemplate", "A3"))
                    + Object(11, "Pfd", "B", Value("DrawingTemplate", "")) + Object(12, "Datasheet", "C")
                    + Object(13, "Pdf", "D") + Object(14, "Bridge", "E") + Object(15, "Table", "F"));
    const Outcome listed = List(s, "FolderOID='1'", Column("Class"));
    EXPECT_THAT(Matches(listed.text, R"re( Class="(\w*)")re"),
                ElementsAre("A3", "Pfd", "Datasheet", "Pdf", "Bridge", "Table"));
    EXPECT_THAT(Matches(listed.text, R"re( DataType="(\w*)")re"),
                ElementsAre("Diagram", "Diagram", "Datasheet", "File", "Bridge", "Table"));
    EXPECT_THAT(Matches(listed.text, R"re( Data="([^"]*)")re"),
                ElementsAre("A3", "Flow sheet", "Datasheet", "Pdf", "Bridge", "Table"));
    EXPECT_THAT(listed.hostCalls, IsSupersetOf({"KMObject::GetAttribute(DrawingTemplate, I4:-1)",
                                                "KMClass::IsDerivedFrom(DISPATCH:object)"}));
}

TEST(GetFolderContents, AnswersEveryColumnType)
{
    const Service s(Classes() + Folder(1, {10, 11}) + Folder(2, {10}) + Object(11, "File", "Plain") + R"(
        <Object Id="10" Class="Item" Name="Busy" LockOwner="Ann" HasClones="1" InScope="1" Claim="3"
                Claimants="North,South"/>)");
    const std::tuple<const char*, std::string, std::string> cases[] = {
        {"Icon", R"( DataType="Object")", R"( DataType="File")"},
        {"DisplayName", R"( Data="Busy")", R"( Data="Plain")"},
        {"nAME", R"( Data="Busy")", R"( Data="Plain")"},
        {"OID", R"( Data="10")", R"( Data="11")"},
        {"Class", R"( Data="Plant item")", R"( Data="File")"},
        {"Locked", R"( Data="Yes")", ""},
        {"Locked By", R"( Data="Ann")", R"( Data="")"},
        {"Clone", R"( Data="Clone")", ""},
        {"Shared", R"( Data="True")", ""},
        {"In Scope", R"( Data="Yes")", R"( Data="No")"},
        {"Claim Status", R"( Data="Exclusive")", R"( Data="None")"},
        {"Claimed By", R"( Data="North; South")", R"( Data="")"},
    };
    for (const auto& [type, busy, plain] : cases) {
        EXPECT_THAT(Columns(List(s, "FolderOID='1'", Column(type))),
                    ElementsAre(R"( ColID="1")" + busy, R"( ColID="1")" + plain))
            << type;
    }
}

TEST(GetFolderContents, WritesTheLastColumnsInOrderWithTypedValues)
{
    const Service s(Classes() + Folder(1, {10}) + Object(10, "File", "A"));
    const Outcome listed = List(s, "FolderOID='1'", Column("Icon") + R"(
        <Columns>
          <Column ColID="7" Type="OID" Case="9"/>
          <Column ColID="2"/>
          <Column Type="Name"/>
          <Column ColID="3" Type="Order"/>
        </Columns>)");
    Strings calls = listed.writerCalls;
    std::erase(calls, "Clear()");
    EXPECT_THAT(calls, testing::ElementsAreArray<std::string>({
                           "Begin()",
                           "CreateAttributeSet()",
                           "Add(OID, I4:1)",
                           "Add(Name, BSTR:F1)",
                           "StartElement(FolderContents)",
                           "StartElement(Objects)",
                           "Add(OID, I4:10)",
                           "Add(Class, BSTR:File)",
                           "Add(Name, BSTR:A)",
                           "Add(DataType, BSTR:File)",
                           "StartElement(Object)",
                           "StartElement(Columns)",
                           "Add(ColID, I4:7)",
                           "Add(Data, I4:10)",
                           "WriteElement(Column, null)",
                           "WriteElement(Column, null)",
                           "WriteElement(Column, null)",
                           "WriteElement(Column, null)",
                           "EndElement(Columns)",
                           "EndElement(Object)",
                           "EndElement(Objects)",
                           "EndElement(FolderContents)",
                           "End()",
                       }));
    EXPECT_THAT(Columns(listed), ElementsAre(R"( ColID="7" Data="10")", "", "", ""));
}

std::string Pump()
{
    return Classes() + Folder(1, {10}) + R"(
        <Quantity Name="Pressure"><Unit Name="Pa"/><Unit Name="bar" Scale="100000" Sets="DefaultUnits"/></Quantity>
        <Enumeration Name="eMaterial"><Option Text="Steel"/></Enumeration>
        <Class Name="Pump">
          <Attribute Name="Tag" Type="String"/>
          <Attribute Name="Pressure" Type="Real" Quantity="Pressure"/>
          <Attribute Name="Flow" Type="Real"/>
          <Attribute Name="Material" Type="Enum" Enumeration="eMaterial"/>
          <Attribute Name="Stages" Type="Integer"/>
          <Attribute Name="Ordered" Type="Date"/>
          <Attribute Name="Spare" Type="Boolean"/>
          <Attribute Name="Place" Type="Object" Association="1"/>
        </Class>)"
           + Object(10, "Pump", "P",
                    Value("Tag", "P-1") + Value("Pressure", "250000") + Value("Material", "Steel")
                        + Value("Stages", "3") + Value("Ordered", "45000") + Value("Spare", "1") + Value("Place", "1"));
}

Outcome ListAttribute(const Service& service, const std::string& attribute)
{
    return List(service, "FolderOID='1'", Column("Attribute", "Attribute='" + attribute + "'"));
}

TEST(GetFolderContents, AnAttributeColumnIsTypedAndInDefaultUnits)
{
    const Service s(Pump());
    const std::tuple<const char*, std::string, std::string> cases[] = {
        {"Tag", "BSTR:P-1", "String"},    {"Pressure", "R8:2.5", "Real"},    {"Material", "BSTR:Steel", "Enum"},
        {"Stages", "I4:3", "Integer"},    {"Ordered", "DATE:45000", "Date"}, {"Spare", "BOOL:true", "Boolean"},
        {"Place", "DISPATCH:object", ""},
    };
    for (const auto& [attribute, data, type] : cases) {
        const Outcome listed = ListAttribute(s, attribute);
        EXPECT_THAT(listed.writerCalls, Contains("Add(Data, " + data + ')'));
        EXPECT_THAT(Columns(listed), ElementsAre(testing::EndsWith(R"(" DataType=")" + type + '"')));
    }
    EXPECT_THAT(ListAttribute(s, "Pressure").hostCalls, Contains("KMAttribute::GetUnitValue(I4:0, BSTR:bar)"));
    for (const char* attribute : {"Flow", "Unknown", ""})
        EXPECT_THAT(Columns(ListAttribute(s, attribute)), ElementsAre(R"( ColID="1")")) << attribute;
}

TEST(GetFolderContents, AnAttributeThatCannotBeReadLeavesItsColumnBare)
{
    const Service s(Pump());
    for (const char* call : {"KMAttribute::GetUnitValue", "KMAttribute::GetUnits"}) {
        Gate().Reset();
        Gate().Fail(call, {E_POINTER, "Cannot be read"});
        EXPECT_THAT(Columns(ListAttribute(s, "Pressure")), ElementsAre(R"( ColID="1")")) << call;
    }
}

TEST(GetFolderContents, FailsWhenTheHostWithholdsAnAttributeThatTheClassHas)
{
    const Service s(Pump());
    Gate().GiveNothing("KMObject::GetAttribute");
    EXPECT_EQ(List(s, "Filter='Pump'", Column("Attribute", "Attribute='Tag'")).hr, E_POINTER);
}

TEST(GetFolderContents, RefusesBadRequests)
{
    const Service s(Classes() + Folder(1));
    s.Check("GetFolderContents",
            {
                {"<GetFolderContents FolderOID='9'/>", E_FAIL, NoLongerExists("This folder")},
                {"<GetFolderContents Pipe='9' FolderOID='1'/>", E_FAIL, NoLongerExists("This item")},
            });
    for (const char* misplaced : {"<Column/>", "<Columns><Columns/></Columns>"})
        EXPECT_EQ(List(s, "", misplaced).hr, E_INVALIDARG) << misplaced;

    const Outcome negative = List(s, "FolderOID='-1' Pipe='1' Filter='Item'");
    EXPECT_EQ(negative.hr, E_INVALIDARG);
    EXPECT_THAT(negative.writerCalls, ElementsAre("Begin()"));
}

TEST(GetFolderContents, NeedsTheSystemClasses)
{
    EXPECT_TRUE(Fails(List(Service("<Class Name='Item'/>"), ""), E_INVALIDARG, "Missing system class 'FolderBase'"));
    EXPECT_EQ(List(Service("<Class Name='Item'/>" + Items({10})), "Filter='Item'").hr, E_FAIL);
}

TEST(GetFolderContents, StopsWhereTheHostFails)
{
    const Service s(Classes() + Folder(1, {10, 11}) + Items({10, 11}));
    Gate().Fail("KMObjectCollection::GetCount");
    const Outcome uncounted = List(s, "Filter='Item'");
    EXPECT_TRUE(Fails(uncounted, E_FAIL, injected));
    EXPECT_THAT(uncounted.text, testing::EndsWith("<Objects>"));

    Gate().Fail("KMClassStore::Query", {E_ACCESSDENIED, "No such query"});
    EXPECT_TRUE(Fails(List(s, "Filter='Item'"), E_ACCESSDENIED, "No such query"));

    Gate().GiveNothing("KMObject::GetClass", 2);
    const Outcome classless = List(s, "FolderOID='1'");
    EXPECT_EQ(classless.hr, E_POINTER);
    EXPECT_THAT(classless.text,
                testing::EndsWith(R"(<Object OID="10" Class="Item" Name="I10" DataType="Object" IsShared="False"/>)"));
}

} // namespace
} // namespace test::folders
