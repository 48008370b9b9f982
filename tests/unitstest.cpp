// GetUnitOptions, GetUnitSets and SetAttribUnits.
#include "tests/plantworkspace.h"

#include <clocale>

namespace test::plant {
namespace {

// Runs the unit requests against a service built on the plant workspace and compares the answers,
// errors, writer calls and host calls. The small builders wrap attribute text in the request
// element or a value in the expected answer, so a test spells out just what it varies. Gate()
// makes a chosen host call fail or give nothing, and is set right before the run it should affect.
std::string Options(const std::string& attributes)
{
    return "<UnitOptions " + attributes + "/>";
}

std::string Conversion(const std::string& attributes)
{
    return "<SetAttributeUnits " + attributes + "/>";
}

std::string Result(const std::string& value)
{
    return R"(<Result Value=")" + value + R"(" />)";
}

// Ends in a space so that tests can append further attributes directly.
const std::string pressure = "OID='10' Case='Base' AttrName='Pressure' ";

TEST(Units, OptionsAreThoseOfTheQuantity)
{
    const Service s(Plant());
    const Outcome outcome = s.Run("GetUnitOptions", Options(pressure + "SetName='SI'"));
    EXPECT_TRUE(Answers(outcome, R"(<OUMSet><OUM Name="Pa" Display="Pa"/><OUM Name="bar" Display="bar a"/></OUMSet>)"));
    EXPECT_THAT(CallsWith(outcome.writerCalls, "Element"),
                testing::ElementsAre("StartElement(OUMSet)", "StartElement(OUM)", "EndElement(OUM)",
                                     "StartElement(OUM)", "EndElement(OUM)", "EndElement(OUMSet)"));

    s.Check("GetUnitOptions", {{Options("OID='10' Case='Base' AttrName='Ratio'"), ""}});
    Gate().GiveNothing("KMAttribute::GetDefinition");
    s.Check("GetUnitOptions", {{Options(pressure), ""}});
}

TEST(Units, OnlyANamedRealAttributeIsAnswered)
{
    const Service s(Plant());
    // Both requests must treat the same bad input alike. The explicit pair fixes the element type
    // of the list, and the braced one converts to it.
    for (const auto& [name, request] : {std::pair("GetUnitOptions", &Options), {"SetAttribUnits", &Conversion}}) {
        // OID='99' lacks an attribute name too, yet expects an error, so the object is looked up
        // before a missing name gives the empty answer.
        s.Check(name,
                {{request("OID='10' Case='Base' AttrName='Stages'"), ""},
                 {request("OID='10' Case='Spring'"), ""},
                 {request("OID='10' Case='' AttrName='Pressure'"), ""},
                 {request("OID='99'"), E_FAIL, itemIsGone},
                 {request("OID='10' Case='Base' AttrName='Colour'"), E_POINTER, "Could not find attribute Colour"}});

        // The loop's next pass needs object 10 to be found again, so this must not outlast the run
        // below.
        Gate().GiveNothing("KMObjectStore::GetObject", 1);
        EXPECT_EQ(s.Run(name, request("OID='10'")).hr, E_POINTER) << name;
    }
}

TEST(Units, AValueIsConvertedAndStaysAsItWas)
{
    // 2.5 bar is 250000 Pa, so the first two rows show one stored pressure: Option converts it,
    // SetName='Field' alone leaves it in Pa.
    const std::pair<std::string, std::string> cases[] = {
        {pressure + "Option='bar' SetName='SI'", "2.500000"},
        {pressure + "SetName='Field'", "250000.000000"},
        {"OID='10' Case='Winter' AttrName='Pressure' Option='bar'", "-12.500000"},
        {"OID='11' Case='Base' AttrName='Pressure' Option='bar'", "0.000000"},
    };
    const Service s(Plant());
    const std::string before = s.Snapshot();
    for (const auto& [attributes, value] : cases)
        EXPECT_EQ(s.Run("SetAttribUnits", Conversion(attributes)).text, Result(value));
    EXPECT_EQ(s.Snapshot(), before);
    // Without Option and SetName the host gets an empty variant and a null string.
    EXPECT_THAT(s.Run("SetAttribUnits", Conversion(pressure)).hostCalls,
                testing::Contains("KMAttribute::GetUnitValue(EMPTY, BSTR:null)"));
}

TEST(Units, TheLongestValueIsWrittenInFull)
{
    // -1.5e308 has 309 digits before the point, as many as a double can have. The size check adds
    // them to the sign, point and six decimals; only the leading digits are compared, as the
    // stored binary value is not exactly 15 and zeros.
    const Service s(Plant() + "<Object Id='30' Class='Pump'><Value Name='Ratio' Data='-1.5e308'/></Object>");
    const std::string text = s.Run("SetAttribUnits", Conversion("OID='30' Case='Base' AttrName='Ratio'")).text;
    EXPECT_THAT(text, testing::StartsWith(R"(<Result Value="-15000000000)"));
    EXPECT_THAT(text, testing::EndsWith(R"(.000000" />)"));
    EXPECT_EQ(text.size(), Result("-.000000").size() + 309);
}

TEST(Units, AConvertedValueHasTheLocalesDecimalSeparator)
{
    const Service s(Plant());
    // The locale is process-wide, so it is set back to "C" below for later tests. If it can't be
    // set, the test ends here with the locale unchanged.
    ASSERT_TRUE(std::setlocale(LC_ALL, "German"));
    EXPECT_EQ(s.Run("SetAttribUnits", Conversion(pressure)).text, Result("250000,000000"));
    std::setlocale(LC_ALL, "C");
}

TEST(Units, PassOnTheHostsFailures)
{
    ExpectFailuresPassedOn(Plant(), "GetUnitOptions", Options(pressure),
                           {"KMObjectStore::GetCaseId", "KMObject::GetAttribute", "KMAttribute::GetTypeCode",
                            "KMAttribute::GetDefinition", "KMAttributeDefinition::GetQuantityType",
                            "KMQuantityType::GetUnits", "KMQuantityType::GetUnitDisplayName",
                            "KMQResponse::CreateAttributeSet", "KMQAttributeSet::Clear", "KMQAttributeSet::Add"});
    ExpectFailuresPassedOn(Plant(), "SetAttribUnits", Conversion(pressure),
                           {"KMAttribute::GetUnitValue", "KMQResponse::WriteRaw"});
}

TEST(Units, SetsAreListedWhateverTheRequestAndNeverFail)
{
    const Service s(Plant());
    s.Check("GetUnitSets", {{"<Malformed", R"(<Sets><Set Name="SI"/><Set Name="Field"/></Sets>)"}});
    Gate().Fail("KMClassStore::GetUnitSetNames", fault, 1);
    s.Check("GetUnitSets", {{"", "<Sets/>"}});
    Gate().GiveNothing("KMClassStore::GetUnitSetNames", 1);
    s.Check("GetUnitSets", {{"", "<Sets/>"}});

    // GetUnitOptions passes on failures of the same attribute set calls; here they must be
    // swallowed.
    ExpectFailuresIgnored(Plant(), "GetUnitSets", "",
                          {"KMQResponse::StartElement", "KMQResponse::CreateAttributeSet", "KMQAttributeSet::Add",
                           "KMQAttributeSet::Clear", "KMQResponse::WriteElement", "KMQResponse::EndElement"});
}

} // namespace
} // namespace test::plant
