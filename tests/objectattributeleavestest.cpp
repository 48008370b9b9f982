// What the attribute view requests write for each data type, as the class defines it and through a class view.
#include "tests/support/service.h"

namespace test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsSupersetOf;

// Object 1 has every single value, 2 has none, and 3 has every vector. The view keeps the names.
const std::string workspace = R"(
    <Case Id="1" Name="Base"/>
    <Case Id="2" Name="Winter"/>
    <Quantity Name="Pressure"><Unit Name="Pa"/><Unit Name="bar" Display="bar a" Scale="100000" Sets="Plant"/></Quantity>
    <Enumeration Name="eMetal"><Option Text="Steel"/></Enumeration>
    <Class Name="Part"/>
    <Class Name="Singles">
      <Attribute Name="S" Type="String"/>
      <Attribute Name="I" Type="Integer"/>
      <Attribute Name="R" Type="Real" Quantity="Pressure"/>
      <Attribute Name="O" Type="Object" Class="Part"/>
      <Attribute Name="E" Type="Enum" Enumeration="eMetal"/>
      <Attribute Name="D" Type="Date"/>
      <Attribute Name="B" Type="Boolean"/>
    </Class>
    <Class Name="Vectors">
      <Attribute Name="S" Type="String" Vector="1"/>
      <Attribute Name="I" Type="Integer" Vector="1"/>
      <Attribute Name="R" Type="Real" Quantity="Pressure" Vector="1"/>
      <Attribute Name="O" Type="Object" Class="Part" Vector="1"/>
      <Attribute Name="E" Type="Enum" Enumeration="eMetal" Vector="1"/>
      <Attribute Name="D" Type="Date" Vector="1"/>
      <Attribute Name="B" Type="Boolean" Vector="1"/>
    </Class>
    <ClassView Name="PartView"/>
    <ClassView Name="V">
      <Attribute Name="S" Source="S"/><Attribute Name="I" Source="I"/><Attribute Name="R" Source="R"/>
      <Attribute Name="O" Source="O" View="PartView"/>
      <Attribute Name="E" Source="E"/><Attribute Name="D" Source="D"/><Attribute Name="B" Source="B"/>
    </ClassView>
    <Object Id="1" Class="Singles" Cases="1,2">
      <Value Name="S" Data=""/>
      <Value Name="I" Data="-7" Prefix="a" Postfix="b" Substitution="c"/>
      <Value Name="I" Case="2" Data="88"/>
      <Value Name="R" Data="250000" Prefix="d" Postfix="e" Substitution="f"/>
      <Value Name="O" Data="9"/>
      <Value Name="E" Data="Steel"/>
      <Value Name="D" Data="45000.5"/>
      <Value Name="B" Data="1"/>
    </Object>
    <Object Id="2" Class="Singles"/>
    <Object Id="3" Class="Vectors">
      <Value Name="S" Data="x"/><Value Name="S" Data=""/>
      <Value Name="I" Data="0"/><Value Name="I" Prefix="a" Postfix="b" Substitution="c"/>
      <Value Name="R" Prefix="d"/><Value Name="R" Data="50000" Postfix="e" Substitution="f"/>
      <Value Name="O"/><Value Name="O" Data="9"/>
      <Value Name="E" Data="Steel"/><Value Name="E"/>
      <Value Name="D"/><Value Name="D" Data="2.25"/>
      <Value Name="B" Data="0"/><Value Name="B"/>
    </Object>
    <Object Id="9" Class="Part" Name="Shaft"/>)";

const std::string throughView = " ClassView='V'";

Outcome Show(const Service& s, long id, const std::string& options = {})
{
    return s.Run("GetObjectAttributes",
                 "<Attributes CaseName='Base' AllAttributes='true' OID='" + std::to_string(id) + "' " + options + "/>");
}

// What stands inside the one Case element.
std::string Inside(const Outcome& outcome)
{
    const size_t first = outcome.text.find("<Attribute ");
    return first == std::string::npos ? "" : outcome.text.substr(first, outcome.text.rfind("</Case>") - first);
}

struct Content {
    std::string type;
    std::string xml;
    std::string viewXml = xml;
};

// Holds both ways of showing the object against the contents of its attributes, each named by its type's initial.
void ExpectContents(long id, const std::string& multiplicity, const std::vector<Content>& contents)
{
    std::ostringstream direct;
    std::ostringstream viewed;
    for (const auto& [type, xml, viewXml] : contents) {
        const std::string start = R"(<Attribute Name=")" + type.substr(0, 1) + R"(" DataType=")" + type + '"';
        const std::string end = R"( Multiplicity=")" + multiplicity + R"(">)";
        direct << start << end << xml << "</Attribute>";
        viewed << start << R"( ParentView="V" UnitSet="Plant")" << (type == "Object" ? R"( View="PartView")" : "")
               << end << viewXml << "</Attribute>";
    }
    const Service s(workspace);
    EXPECT_THAT(Inside(Show(s, id, "UnitSet='Plant'")), IsXml(direct.str()));
    EXPECT_THAT(Inside(Show(s, id, "UnitSet='Plant'" + throughView)), IsXml(viewed.str()));
}

TEST(AttributeLeaves, SingleValues)
{
    ExpectContents(1, "1",
                   {
                       {"String", R"(<String Data="" IsSet="true"/>)"},
                       {"Integer", R"(<Integer Data="-7" IsSet="true" Prefix="a" Postfix="b" Substitution="c"/>)"},
                       {"Real", R"(<Real Data="2.5" IsSet="true" Units="bar" UnitsDisplay="bar a" UnitsType="Pressure"
                          Prefix="d" Postfix="e" Substitution="f"/>)"},
                       {"Object", R"(<Object AttributeClass="Part" OID="9" Name="Shaft" IsSet="true"/>)",
                        R"(<Object AttributeClassView="PartView" OID="9" Name="Shaft" IsSet="true"/>)"},
                       {"Enum", R"(<Enum Data="Steel" Name="eMetal" IsSet="true"/>)"},
                       {"Date", R"(<Date Data="45000.5" IsSet="true"/>)"},
                       {"Boolean", R"(<Boolean Data="true" IsSet="true"/>)"},
                   });
}

TEST(AttributeLeaves, MissingValues)
{
    ExpectContents(2, "1",
                   {
                       {"String", R"(<String IsSet="false"/>)"},
                       {"Integer", R"(<Integer IsSet="false" Prefix="" Postfix="" Substitution=""/>)"},
                       {"Real", R"(<Real IsSet="false" Units="bar" UnitsDisplay="bar a" UnitsType="Pressure"
                          Prefix="" Postfix="" Substitution=""/>)"},
                       {"Object", R"(<Object AttributeClass="Part" IsSet="false"/>)",
                        R"(<Object AttributeClassView="PartView" IsSet="false"/>)"},
                       {"Enum", R"(<Enum Name="eMetal" IsSet="false"/>)"},
                       {"Date", R"(<Date IsSet="false"/>)"},
                       {"Boolean", R"(<Boolean IsSet="false"/>)"},
                   });
}

TEST(AttributeLeaves, Vectors)
{
    const std::string firstString = R"(<Vector Count="2"><String Data="x" IsSet="true" Index="1"/>)";
    const std::string options = R"(<Enum Data="Steel" Name="eMetal" IsSet="true" Index="1"/>
                                   <Enum Name="eMetal" IsSet="false" Index="2"/></Vector>)";
    ExpectContents(3, "n",
                   {
                       {"String", firstString + R"(<String IsSet="false" Index="2"/></Vector>)",
                        firstString + R"(<String Data="" IsSet="true" Index="2"/></Vector>)"},
                       {"Integer", R"(<Vector Count="2">
            <Integer Data="0" IsSet="true" Index="1" Prefix="" Postfix="" Substitution=""/>
            <Integer IsSet="false" Index="2" Prefix="a" Postfix="b" Substitution="c"/></Vector>)"},
                       {"Real", R"(<Vector Count="2" Units="bar" UnitsDisplay="bar a">
            <Real IsSet="false" Index="1" Units="bar" UnitsDisplay="bar a" UnitsType="Pressure"
                  Prefix="d" Postfix="" Substitution=""/>
            <Real Data="0.5" IsSet="true" Index="2" Units="bar" UnitsDisplay="bar a" UnitsType="Pressure"
                  Prefix="" Postfix="e" Substitution="f"/></Vector>)"},
                       {"Object", R"(<Vector Count="2" AttributeClass="Part">
            <Object AttributeClass="Part" IsSet="false" Index="1"/>
            <Object AttributeClass="Part" OID="9" Name="Shaft" IsSet="true" Index="2"/></Vector>)"},
                       {"Enum", R"(<Vector Count="2" EnumName="eMetal">)" + options, R"(<Vector Count="2">)" + options},
                       {"Date", R"(<Vector Count="2">
            <Date IsSet="false" Index="1"/><Date Data="2.25" IsSet="true" Index="2"/></Vector>)"},
                       {"Boolean", R"(<Vector Count="2">
            <Boolean Data="false" IsSet="true" Index="1"/><Boolean IsSet="false" Index="2"/></Vector>)"},
                   });
}

TEST(AttributeLeaves, ValuesReachTheWriterTyped)
{
    const Service s(workspace);
    for (const std::string& options : {std::string(), throughView}) {
        EXPECT_THAT(Show(s, 1, options).writerCalls,
                    IsSupersetOf({"Add(OID, I4:1)", "Add(Local, BOOL:false)", "Add(Governing, BOOL:true)",
                                  "Add(Multiplicity, BSTR:1)", "Add(Data, I4:-7)", "Add(Data, R8:250000)",
                                  "Add(OID, I4:9)", "Add(Data, BSTR:Steel)", "Add(Data, R8:45000.5)",
                                  "Add(Data, BOOL:true)", "Add(IsSet, BOOL:true)", "WriteElement(Date, null)"}));
        EXPECT_THAT(Show(s, 3, options).writerCalls, IsSupersetOf({"Add(Count, I4:2)", "Add(Index, I4:2)"}));
    }
    EXPECT_THAT(s.Run("GetObjectAttributes", "<Attributes OID='2' CaseName='Winter'/>").writerCalls,
                IsSupersetOf({"Add(Applicable, BOOL:false)", R"(WriteElement(Case, ""))"}));
}

TEST(AttributeLeaves, AsksTheHostWithTheRightCaseIndexAndUnits)
{
    const Service s(workspace);
    for (const auto& [options, face] :
         {std::pair<std::string, std::string>("", "KMAttribute::"), {throughView, "KMViewAttribute::"}}) {
        EXPECT_THAT(Show(s, 1, options).hostCalls,
                    IsSupersetOf(Strings{face + "GetUnits(EMPTY)", face + "GetValue(EMPTY, BSTR:Pa)",
                                         face + "GetPrefix(I4:0)", "KMObject::GetName(BOOL:true)"}));
        EXPECT_THAT(s.Run("GetObjectAttributes", "<Attributes OID='1' CaseName='Winter'" + options + "/>").text,
                    HasSubstr(R"(<Integer Data="88")"));
    }
}

// The names of the calls of the last request that are among these, from the first one named `from` on, and
// before the first one named `to` after it.
Strings CallsAmong(const Strings& names, const std::string& from, const std::string& to = {})
{
    Strings among;
    bool hasBegun = false;
    for (const host::RecordedCall& call : Gate().Calls()) {
        const std::string name = call.Name();
        hasBegun = hasBegun || name == from;
        if (hasBegun && !among.empty() && name == to)
            break;
        if (hasBegun && std::ranges::find(names, name) != names.end())
            among.push_back(name);
    }
    return among;
}

TEST(AttributeLeaves, EachPathAsksTheHostInItsOwnOrder)
{
    const Service s(R"(
        <Case Id="1" Name="Base"/>
        <Quantity Name="Length"><Unit Name="m"/></Quantity>
        <Class Name="Part"/>
        <Class Name="Tied" Display="Tie"><Attribute Name="O" Type="Object" Class="Part"/></Class>
        <Class Name="Measured"><Attribute Name="R" Type="Real" Quantity="Length"/></Class>
        <ClassView Name="PartView"/>
        <ClassView Name="VO"><Attribute Name="O" Source="O" View="PartView"/></ClassView>
        <ClassView Name="VR"><Attribute Name="R" Source="R"/></ClassView>
        <Object Id="1" Class="Tied"><Value Name="O" Data="3"/></Object>
        <Object Id="2" Class="Measured"><Value Name="R" Data="4"/></Object>
        <Object Id="3" Class="Part"/>)");
    const Strings reads = {
        "KMAttribute::GetValue",
        "KMViewAttribute::GetValue",
        "KMAttribute::GetAttributeClass",
        "KMViewAttributeDefinition::GetClassView",
        "KMObjectView::GetObject",
        "KMAttributeDefinition::GetQuantityType",
        "KMViewAttributeDefinition::GetQuantityType",
    };
    const std::string attributeStart = "KMQResponse::StartElement";

    // A single reference is read before what it refers to is named, and a real seen through a view asks for its
    // quantity before its value.
    const std::tuple<long, std::string, Strings> rows[] = {
        {1, "", {"KMAttribute::GetValue", "KMAttribute::GetAttributeClass"}},
        {1,
         "VO",
         {"KMViewAttributeDefinition::GetClassView", "KMViewAttribute::GetValue",
          "KMViewAttributeDefinition::GetClassView", "KMObjectView::GetObject"}},
        {2,
         "",
         {"KMAttributeDefinition::GetQuantityType", "KMAttribute::GetValue", "KMAttributeDefinition::GetQuantityType"}},
        {2,
         "VR",
         {"KMViewAttributeDefinition::GetQuantityType", "KMViewAttributeDefinition::GetQuantityType",
          "KMViewAttribute::GetValue"}},
    };
    for (const auto& [id, view, expected] : rows) {
        Show(s, id, "ClassView='" + view + "'");
        EXPECT_THAT(CallsAmong(reads, attributeStart), ElementsAreArray(expected)) << id << view;
    }

    // The Attributes element takes its set first, and its class's name twice through a view.
    const Strings heads = {
        "KMQResponse::CreateAttributeSet", "KMObject::GetOID",          "KMClass::GetName", "KMObject::IsA",
        "KMClass::GetDisplayName",         "KMClassStore::GetClassView"};
    Show(s, 1);
    EXPECT_THAT(CallsAmong(heads, "KMObjectStore::GetObject", attributeStart),
                ElementsAre("KMQResponse::CreateAttributeSet", "KMObject::GetOID", "KMClass::GetName", "KMObject::IsA",
                            "KMClass::GetDisplayName"));
    Show(s, 1, "ClassView='VO'");
    EXPECT_THAT(CallsAmong(heads, "KMObjectStore::GetObject", attributeStart),
                ElementsAre("KMClassStore::GetClassView", "KMQResponse::CreateAttributeSet", "KMObject::GetOID",
                            "KMClass::GetName", "KMClass::GetName"));
}

TEST(AttributeLeaves, AViewVectorWithoutASourceNamesTheView)
{
    const Service s(workspace);
    Gate().GiveNothing("KMViewAttribute::GetSourceAttribute");
    const Outcome outcome = Show(s, 3, throughView);
    EXPECT_THAT(outcome.hostCalls, Contains("KMViewAttribute::GetSourceAttribute(I4:1)"));
    EXPECT_THAT(outcome.text, HasSubstr(R"(<Vector Count="2" AttributeClassView="PartView">)"
                                        R"(<Object AttributeClass="PartView" IsSet="false" Index="1"/>)"));
}

TEST(AttributeLeaves, WhatTheHostLacksIsWrittenEmpty)
{
    const Service s(workspace);
    const std::tuple<std::string, long, std::string, std::string> rows[] = {
        {"KMAttributeDefinition::GetEnumeration", 1, "", R"(<Enum Data="Steel" Name="" IsSet="true"/>)"},
        {"KMAttributeDefinition::GetEnumeration", 3, "", R"(<Vector Count="2" EnumName=""><Enum Data="Steel" Name="")"},
        {"KMViewAttributeDefinition::GetEnumeration", 1, throughView, R"(<Enum Data="Steel" Name="" IsSet="true"/>)"},
        {"KMViewAttributeDefinition::GetEnumeration", 3, throughView,
         R"(<Vector Count="2"><Enum Data="Steel" Name="")"},
        {"KMAttribute::GetAttributeClass", 1, "", R"(<Object AttributeClass="" OID="9")"},
        {"KMAttribute::GetAttributeClass", 3, throughView, R"(<Vector Count="2" AttributeClass="">)"},
        {"KMAttribute::GetTypeName", 1, "", R"(<Attribute Name="B" DataType="" Multiplicity="1"/>)"},
        {"KMAttribute::GetTypeName", 3, "", R"(<Attribute Name="B" DataType="" Multiplicity="n"><Vector Count="2"/>)"},
    };
    for (const auto& [call, id, options, expected] : rows) {
        Gate().Reset();
        Gate().GiveNothing(call);
        EXPECT_THAT(Show(s, id, options).text, HasSubstr(expected)) << call;
    }
}

TEST(AttributeLeaves, OnlySomeFailuresEndTheObject)
{
    enum Effect { GoesOn, EndsObject };
    const Service s(workspace);
    const std::tuple<std::string, size_t, long, std::string, Effect> rows[] = {
        {"KMAttributeDefinition::GetEnumeration", 1, 1, "", GoesOn},
        {"KMAttributeDefinition::GetEnumeration", 1, 3, "", EndsObject},
        {"KMEnumeration::GetName", 1, 1, "", EndsObject},
        {"KMEnumeration::GetName", 1, 3, "", GoesOn},
        {"KMEnumeration::GetName", 1, 1, throughView, GoesOn},
        {"KMEnumeration::GetName", 1, 3, throughView, EndsObject},
        {"KMAttribute::GetCount", 1, 3, "", EndsObject},
        {"KMViewAttribute::GetCount", 1, 3, throughView, GoesOn},
        {"KMObject::GetOID", 1, 1, "", EndsObject},
        {"KMObject::GetOID", 2, 1, "", GoesOn},
        {"KMClass::GetName", 1, 3, "", EndsObject},
        {"KMClass::GetName", 2, 3, "", GoesOn},
        {"KMQuantityType::GetUnitDisplayName", 1, 1, "", GoesOn},
        {"KMQuantityType::GetName", 1, 1, "", EndsObject},
    };
    for (const auto& [call, occurrence, id, options, effect] : rows) {
        Gate().Reset();
        Gate().Fail(call, {}, occurrence);
        const bool reachesTheLast = Show(s, id, options).text.find("<Boolean") != std::string::npos;
        EXPECT_TRUE(Gate().HasFired()) << call;
        EXPECT_EQ(reachesTheLast, effect == GoesOn) << call << ' ' << id << options;
    }
}

TEST(AttributeLeaves, MarksTablesAssociationsAndDeprecatedAttributes)
{
    const Service s(R"(
        <Case Id="1" Name="Base"/>
        <Class Name="Odd">
          <Attribute Name="Old" Type="Date" Description="Now DEPRECATED."/>
          <Attribute Name="Link" Type="Object" Class="Odd" Table="1" Column="1" Association="1"/>
          <Attribute Name="Rows" Type="Object" Class="Odd" Table="1" Vector="1" Description="Not deprecate"/>
          <Attribute Name="Ratio" Type="Real" Column="1"/>
        </Class>
        <ClassView Name="V">
          <Attribute Name="Was" Source="Old"/>
          <Attribute Name="Viewless" Source="Rows"/>
          <Attribute Name="To" Source="Link" View="V"/>
        </ClassView>
        <Object Id="1" Class="Odd"><Value Name="Rows"/></Object>)");

    const std::string old = R"(
        <Attribute IsDeprecated="true" Name="Old" DataType="Date" Multiplicity="1"><Date IsSet="false"/></Attribute>)";
    const std::string current = R"(
        <Attribute Name="Link" DataType="Object" Table="1" Column="1" IsAssociation="true" Multiplicity="1">
          <Object AttributeClass="Odd" IsSet="false" Table="1"/>
        </Attribute>
        <Attribute Name="Rows" DataType="Object" Table="1" Multiplicity="n">
          <Vector Count="1" AttributeClass="Odd">
            <Object AttributeClass="Odd" IsSet="false" Table="1" Index="1"/>
          </Vector>
        </Attribute>
        <Attribute Name="Ratio" DataType="Real" Column="1" Multiplicity="1">
          <Real IsSet="false" Units="" UnitsDisplay="" UnitsType="" Prefix="" Postfix="" Substitution=""/>
        </Attribute>)";
    EXPECT_THAT(Inside(Show(s, 1, "IncludeAssociations='true'")), IsXml(current));
    const Outcome all = Show(s, 1, "IncludeAssociations='true' IncludeDeprecated='true'");
    EXPECT_THAT(Inside(all), IsXml(old + current));
    EXPECT_THAT(all.writerCalls, IsSupersetOf({"Add(Table, I4:1)", "Add(Column, I4:1)"}));

    const std::string was = R"(
        <Attribute IsDeprecated="true" Name="Was" DataType="Date" ParentView="V" UnitSet="" Multiplicity="1">
          <Date IsSet="false"/>
        </Attribute>)";
    const std::string to = R"(
        <Attribute Name="To" DataType="Object" ParentView="V" UnitSet="" View="V" Multiplicity="1">
          <Object AttributeClassView="V" IsSet="false"/>
        </Attribute>)";
    EXPECT_THAT(Inside(Show(s, 1, throughView)), IsXml(to));
    EXPECT_THAT(Inside(Show(s, 1, "IncludeDeprecated='true'" + throughView)), IsXml(was + to));
}

// The activities entered since this was last asked.
Strings TakeActivities()
{
    Strings activities;
    const Strings pieces = host::TakeJournal();
    for (size_t i = 1; i < pieces.size(); ++i) {
        if (pieces[i - 1] == " >>>> Enter ")
            activities.push_back(pieces[i]);
    }
    return activities;
}

// The first activities, followed by those of each leaf with what leads up to it.
Strings WithLeaves(Strings activities, const Strings& beforeEach, int leavesEach)
{
    for (const char* leaf : {"String", "Integer", "Real", "Object", "Enumeration", "Date", "Bool"}) {
        activities.insert(activities.end(), beforeEach.begin(), beforeEach.end());
        activities.insert(activities.end(), leavesEach, std::string("KMDBGetObjectAttributes::Write") + leaf);
    }
    return activities;
}

TEST(AttributeLeaves, TracesEachStepUnderItsActivity)
{
    const Service s(workspace + R"(
        <Setting Key="TraceLevel::JournalTrace" Value="yes"/><Setting Key="TraceLevel::General" Value="high"/>)");
    const std::string own = "KMDBGetObjectAttributes::";
    const std::string member = "Kestrova::GetObjectAttributes";
    const std::string handler = "Kestrova::KMDBGetObjectAttributes";
    const std::string collection = own + "WriteAttributeCollection";
    const Strings direct = {member, handler, own + "ProcessAttributesForCase", collection};
    const Strings viewed = {member, handler, own + "EndElementClassView", own + "ProcessViewAttributesForCase",
                            own + "WriteViewCollection"};
    Strings walked = direct;
    walked.insert(walked.end(), 2, "Kestrova::ReturnSubObject");

    const std::tuple<long, std::string, Strings> rows[] = {
        {1, "", WithLeaves(direct, {collection, "KMDBGetObjectAttribute::WriteSingleAttribute"}, 1)},
        {3, "", WithLeaves(direct, {collection, own + "WriteVectorAttribute"}, 2)},
        {1, throughView, WithLeaves(viewed, {own + "WriteStringViewAttribute"}, 1)},
        {3, throughView, WithLeaves(viewed, {own + "WriteVectorViewAttribute"}, 2)},
        {1, "SpecificAttributes='O.Nope'", walked},
    };
    for (const auto& [id, options, activities] : rows) {
        host::TakeJournal();
        Show(s, id, options);
        EXPECT_THAT(TakeActivities(), ElementsAreArray(activities)) << id << options;
    }

    // Both requests trace a case id under the name of the multiple one.
    const std::string several = "Kestrova::GetMultipleObjectAttributes";
    const std::string request = "<Attributes MultipleOIDs=','><CaseOrder><CaseId>1</CaseId></CaseOrder></Attributes>";
    s.Run("GetObjectAttributes", request);
    EXPECT_EQ(TakeActivities(), (Strings{member, several, handler}));
    s.Run("GetMultipleObjectAttributes", request);
    EXPECT_EQ(TakeActivities(), (Strings{several, several, "Kestrova::KMDBGetMultipleObjectAttributes"}));
}

} // namespace
} // namespace test
