// GetAttributeProperties.
#include "tests/plantworkspace.h"

namespace test::plant {
namespace {

using testing::IsSupersetOf;

const std::string name = "GetAttributeProperties";

// The attributes go in unescaped, so a caller puts its own quotes around each value. Tests pass
// another id only to reach an object with no motor in it (11) or no object at all (99).
std::string Request(const std::string& attributes, long id = 10)
{
    return "<GetAttributeProperties OID='" + std::to_string(id) + "' " + attributes + "/>";
}

// From "name=value|name=value".
std::string Panel(const std::string& rows)
{
    std::string xml = "<AttributeProperties><Properties>";
    std::istringstream stream(rows);
    // A key runs up to '=' and its value up to the next '|'. In "Description=|Case Fixed=False"
    // the second getline reads just the '|', which succeeds with an empty value. An empty value at
    // the very end of the text would read nothing, fail and lose its row, so each list passed in
    // ends with a filled one.
    for (std::string key, value; std::getline(stream, key, '=') && std::getline(stream, value, '|');)
        xml.append(R"(<Property Name=")").append(key).append(R"(" Value=")").append(value).append(R"("/>)");
    return xml + "</Properties></AttributeProperties>";
}

// What stands after the rows.
std::string ValueElement(const Outcome& outcome)
{
    constexpr std::string_view endOfRows = "</Properties>";
    EXPECT_EQ(outcome.hr, S_OK) << outcome.error;
    // Takes the text between the end of the rows and the last closing tag. With no value element
    // the two positions meet and the result is empty, as the cases for Ratio and Motor expect.
    const size_t start = outcome.text.find(endOfRows) + endOfRows.size();
    return outcome.text.substr(start, outcome.text.rfind("</AttributeProperties>") - start);
}

// Begins with '|', like motor below, because it is appended to a list that already has rows.
const std::string noFlags = "|Description=|Case Fixed=False|Clone Fixed=False|Is Vector=False|Is Table Column=False";
const std::string motor = "|Contained Object OID=20|Contained Object Class=Machine part|Claim Status=Exclusive"
                          "|Claimed By=Cy|In Scope=Yes|Governing Case=Base";

TEST(AttributeProperties, OfTheObjectsOwnAttribute)
{
    // The rows of motor stand between this head and the flags when there is a contained object. At
    // index 2 and in object 11 there is none, and the flags follow directly.
    const std::string motorHead =
        "Name=Motor|Data Type=Object|Is Association=False|Object Attribute Class=Machine part";
    const Service s(Plant());
    // The lookup ignores case and the answer has the attribute's own spelling: 'tag' comes back as
    // Tag. An empty ClassView or CaseName counts as not given, so no value element follows the
    // rows. A real has its Quantity Name row even when the name is empty.
    s.Check(
        name,
        {{Request("Name='tag' ClassView='' CaseName=''"),
          Panel("Name=Tag|Data Type=String|Is Association=False|Description=On the plate|Case Fixed=True"
                "|Clone Fixed=False|Is Vector=False|Is Table Column=False")},
         {Request("Name='Notes'"),
          Panel("Name=Notes|Data Type=String|Is Association=False|Description=|Case Fixed=False|Clone Fixed=False"
                "|Is Vector=True|Is Table Column=True")},
         {Request("Name='Stages'"),
          Panel("Name=Stages|Data Type=Integer|Is Association=False|Description=|Case Fixed=False|Clone Fixed=True"
                "|Is Vector=False|Is Table Column=False")},
         {Request("Name='Seal'"),
          Panel("Name=Seal|Data Type=Enum|Is Association=False|Enumeration Name=eSeal|Enumeration Closed=True"
                + noFlags)},
         {Request("Name='Ratio'"), Panel("Name=Ratio|Data Type=Real|Is Association=False|Quantity Name=" + noFlags)},
         {Request("Name='Motor'"), Panel(motorHead + motor + noFlags)},
         {Request("Name='Motor' Index='2'"), Panel(motorHead + noFlags)},
         {Request("Name='Motor'", 11), Panel(motorHead + noFlags)},
         {Request("Name='Spares'"),
          Panel("Name=Spares|Data Type=Object|Is Association=True|Object Attribute Class=Machine part|Description="
                "|Case Fixed=False|Clone Fixed=False|Is Vector=True|Is Table Column=False")}});
}

TEST(AttributeProperties, ThroughAClassView)
{
    // Through a view, an object attribute names a class view in place of a class. Case Fixed,
    // Clone Fixed and Is Table Column are absent, so noFlags can't be used in these cases.
    const std::string reference = "|Data Type=Object|Is Association=False|Object Attribute ClassView=Label view";
    const Service s(Plant());
    s.Check(
        name,
        {{Request("ClassView='Duty' Name='Outlet'"),
          Panel("Name=Outlet|Data Type=Real|Is Association=False|Quantity Name=Pressure|Description=At the outlet"
                "|Is Vector=False")},
         {Request("ClassView='Duty' Name='Metal'"),
          Panel("Name=Metal|Data Type=Enum|Is Association=False|Enumeration Name=eMaterial"
                "|Enumeration Closed=False|Description=|Is Vector=False")},
         {Request("ClassView='Duty' Name='Drive' Index='2'"),
          Panel("Name=Drive" + reference + motor + "|Description=|Is Vector=False")},
         {Request("ClassView='Duty' Name='Drive'", 11),
          Panel("Name=Drive" + reference + "|Description=|Is Vector=False")},
         {Request("ClassView='Duty' Name='Stock'"), Panel("Name=Stock" + reference + "|Description=|Is Vector=True")}});
}

TEST(AttributeProperties, ACaseAddsTheValue)
{
    // These elements are shared because a request through the view Duty must give the same value
    // as one for the object's own attribute: Steps like Stages, Metal like Material, Outlet like
    // Pressure.
    const std::string integer = R"(<Integer Prefix="~" Postfix="max" Substitution="few" IsSet="true" Data="3"/>)";
    const std::string material = R"(<Enum IsSet="true" Data="Alloy" Closed="False">
        <EnumerationOptions EnumerationValue="Steel"/><EnumerationOptions EnumerationValue="Alloy"/></Enum>)";
    // Data is in the default unit and each UOMData repeats it in its own: 2.5 bar is 2.5 * 100000
    // = 250000 Pa.
    const std::string pressure =
        R"(<Real Prefix="ca." Postfix="" Substitution="" DefaultUOMName="bar a" IsSet="true" Data="2.5">
           <UOMData UOMDisplayName="Pa" Data="250000"/><UOMData UOMDisplayName="bar a" Data="2.5"/></Real>)";
    // An unset value keeps its element, with IsSet false and no Data; a real still lists its
    // units. Without UnitSetName the default unit of Curve is Pa, and 300000 Pa also appears as 3
    // bar. Ratio, a real with no quantity, and Motor, an object, get no value element even with a
    // case.
    const std::pair<std::string, std::string> cases[] = {
        {"CaseName='Base' Name='Stages'", integer},
        {"CaseName='Base' Name='Steps' ClassView='Duty'", integer},
        {"CaseName='Winter' Name='Stages'", R"(<Integer Prefix="" Postfix="" Substitution="" IsSet="false"/>)"},
        {"CaseName='Base' Name='Notes' Index='2'", R"(<String IsSet="true" Data="two"/>)"},
        {"CaseName='Base' Name='Notes' Index='3'", R"(<String IsSet="false"/>)"},
        {"CaseName='Base' Name='Spared'", R"(<Boolean IsSet="true" Data="False"/>)"},
        {"CaseName='Winter' Name='Spared'", R"(<Boolean IsSet="true" Data="True"/>)"},
        {"CaseName='Base' Name='Spared' Index='2'", R"(<Boolean IsSet="false"/>)"},
        {"CaseName='Base' Name='Installed'", R"(<Date IsSet="true" Data="45000.5"/>)"},
        {"CaseName='Base' Name='Material'", material},
        {"CaseName='Base' Name='Metal' ClassView='Duty'", material},
        {"CaseName='Base' Name='Seal'",
         R"(<Enum IsSet="false" Closed="True"><EnumerationOptions EnumerationValue="Dry"/></Enum>)"},
        {"CaseName='Base' Name='Pressure' UnitSetName='Field'", pressure},
        {"CaseName='Base' Name='Outlet' UnitSetName='Field' ClassView='Duty'", pressure},
        {"CaseName='Base' Name='Curve' Index='2'",
         R"(<Real Prefix="" Postfix="peak" Substitution="" DefaultUOMName="Pa" IsSet="true" Data="300000">
            <UOMData UOMDisplayName="Pa" Data="300000"/><UOMData UOMDisplayName="bar a" Data="3"/></Real>)"},
        {"CaseName='Winter' Name='Curve'",
         R"(<Real Prefix="" Postfix="" Substitution="" DefaultUOMName="Pa" IsSet="false">
            <UOMData UOMDisplayName="Pa"/><UOMData UOMDisplayName="bar a"/></Real>)"},
        {"CaseName='Base' Name='Ratio'", ""},
        {"CaseName='Base' Name='Motor'", ""},
    };
    const Service s(Plant());
    for (const auto& [attributes, expected] : cases)
        EXPECT_THAT(ValueElement(s.Run(name, Request(attributes))), IsXml(expected)) << attributes;
}

TEST(AttributeProperties, ValuesReachTheWriterTyped)
{
    // The answer's text can't show these types, since Data="3" looks the same from a number and
    // from a string, so the calls to the writer are compared. A boolean's Data goes out as the
    // string False, whereas IsSet is a BOOL.
    const std::pair<std::string, Strings> cases[] = {
        {"Motor", {"Add(Value, I4:20)", "WriteElement(Property, null)", "EndElement(AttributeProperties)"}},
        {"Stages", {"Add(IsSet, BOOL:true)", "Add(Data, I4:3)", R"(WriteElement(Integer, ""))"}},
        {"Spared", {"Add(Data, BSTR:False)"}},
        {"Installed", {"Add(Data, R8:45000.5)"}},
        {"Material", {"Add(Closed, BSTR:False)", R"(WriteElement(EnumerationOptions, ""))", "EndElement(Enum)"}},
        {"Pressure", {R"(WriteElement(Property, ""))", "Add(Data, R8:2.5)", R"(WriteElement(UOMData, ""))"}},
    };
    const Service s(Plant());
    // IsSupersetOf asks only that the listed calls occur; their order and further calls are left
    // open.
    for (const auto& [attribute, calls] : cases)
        EXPECT_THAT(s.Run(name, Request("CaseName='Base' Name='" + attribute + "'")).writerCalls, IsSupersetOf(calls));
}

TEST(AttributeProperties, WhatIsMissingIsNamed)
{
    const Service s(Plant());
    // Object 10 has a Tag but Duty does not, and the object's own attributes are no fallback for
    // the view's. The name %s must come back unchanged, so it can't be read as part of a format
    // string.
    s.Check(name, {{Request("Name='Tag'", 99), E_FAIL, itemIsGone},
                   {Request("Name='Colour'"), E_POINTER, "Could not find attribute Colour"},
                   {Request("Name='Tag' ClassView='Duty'"), E_POINTER, "Could not find attribute Tag"},
                   {Request("Name='Tag' ClassView='%s'"), E_INVALIDARG, "Could not find class view %s"}});
}

TEST(AttributeProperties, AFailureLeavesWhatWasWrittenAndEndsNothing)
{
    const Service s(Plant());
    // The unknown case is reported when two start tags are already out, and they stay without end
    // tags. That is not well-formed XML, so the text is compared as a plain string.
    const Outcome outcome = s.Run(name, Request("Name='Tag' CaseName='Spring'"));
    EXPECT_EQ(outcome.hr, E_INVALIDARG);
    EXPECT_EQ(outcome.text, "<AttributeProperties><Properties>");
}

TEST(AttributeProperties, PassOnTheHostsFailures)
{
    // A call can fail only in a request that makes it, so each request is picked for its list.
    // Pressure in a case needs the quantity, unit and value calls.
    ExpectFailuresPassedOn(Plant(), name, Request("Name='Pressure' CaseName='Base'"),
                           {"KMQResponse::CreateAttributeSet", "KMQAttributeSet::Add", "KMQAttributeSet::Clear",
                            "KMObject::GetAttributeEntry", "KMAttribute::GetName", "KMAttribute::GetTypeName",
                            "KMAttributeDefinition::IsVector", "KMAttributeDefinition::GetQuantityType",
                            "KMQuantityType::GetName", "KMAttributeDefinition::GetDescription",
                            "KMAttribute::GetPrefix", "KMQuantityType::GetUnitForUnitSet",
                            "KMQuantityType::GetUnitDisplayName", "KMAttribute::GetValue", "KMQuantityType::GetUnits"});
    ExpectFailuresPassedOn(Plant(), name, Request("Name='Metal' CaseName='Base' ClassView='Duty'"),
                           {"KMClassStore::GetClassView", "KMObject::GetView", "KMViewAttribute::GetDefinition",
                            "KMEnumeration::GetName", "KMEnumeration::IsClosed", "KMEnumeration::GetOptions"});
    // No case is given, as the claim and the governing case belong to the contained object's rows.
    ExpectFailuresPassedOn(Plant(), name, Request("Name='Motor'"),
                           {"KMAttributeDefinition::GetAttributeClass", "KMClass::GetDisplayName",
                            "KMObject::GetClaimInfo", "KMObject::GetClaimants", "KMObjectStore::GetCaseName"});
    ExpectFailuresIgnored(Plant(), name, Request("Name='Motor'"), {"KMObject::GetOID"});
}

} // namespace
} // namespace test::plant
