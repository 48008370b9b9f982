// The activities of the requests about properties, units and editing, in the journal and in the error text.
#include "tests/plantworkspace.h"

namespace test::plant {
namespace {

// The name selects the request to run and can differ from the element in its text, as with
// GetUnitOptions and UnitOptions. The activities are compared in order, repeats included. The
// tests unpack the fields by position, so their order matters.
struct Case {
    std::string name;
    std::string request;
    Strings activities;
};

// Expected after the request's own activities in the edits of an object, since access is asked for
// within them.
const std::string rule = "Kestrova::CanUserManipulateObject";

std::vector<Case> ReadingCases()
{
    // One object gives this entry twice, and the two objects of the multiple request give theirs
    // three times.
    const std::string one = "Kestrova::KMDBGetObjectProperties";
    const std::string many = "Kestrova::KMDBGetMultipleObjectProperties";
    return {
        {"GetObjectProperties", "<GetObjectProperties OID='10'/>", {"Kestrova::GetObjectProperties", one, one}},
        {"GetMultipleObjectProperties",
         "<GetMultipleObjectProperties MultipleOIDs='10,11'/>",
         {"Kestrova::GetMultipleObjectProperties", many, many, many}},
        {"GetAttributeProperties",
         "<GetAttributeProperties OID='10' Name='Motor' CaseName='Base'/>",
         {"Kestrova::GetAttributeProperties", "Kestrova::GetAttributeProperties", "WriteRealOrIntegerXML"}},
        {"GetUnitOptions", "<UnitOptions OID='10'/>", {"Kestrova::GetUnitOptions", "Kestrova::KMDBGetUnitOptions"}},
        {"GetUnitSets", "", {"Kestrova::GetUnitSets"}},
        {"SetAttribUnits", "<SetAttributeUnits OID='10'/>", Strings(2, "Kestrova::KMDBSetAttributeUnits")},
        {"GetModifyViewAttrPriviledge", "", {"Kestrova::GetModifyViewAttrPriviledge"}},
        {"QueryEnumerationOptionUsage", "<QueryEnumerationOptionUsage/>",
         Strings(2, "KMDBOpenEnumerations::QueryEnumerationOptionUsage")},
    };
}

std::vector<Case> EditingCases()
{
    const std::string options = "KMDBOpenEnumerations::WriteEnumerationOptions";
    // Builds a row for a request that enters its own activity twice and then one more:
    // AssertAttribute gives Kestrova::AssertAttribute two times, followed by the rule.
    const auto edit = [](const std::string& name, const std::string& attributes, const std::string& prefix,
                         const std::string& last) {
        return Case{name, '<' + name + ' ' + attributes + "/>", {prefix + name, prefix + name, last}};
    };
    // The rows run in this order on one workspace, and some build on earlier ones: Tin is added
    // before the row that replaces it with Zinc. The seven value elements of the first row lead to
    // only six handler entries, as Object enters none.
    return {
        {"SetObjectAttributes",
         "<Attributes OID='10'><Case><Attribute><Boolean/><Date/><Enum/><Integer/><Object/><Real/><String/>"
         "</Attribute></Case></Attributes>",
         {"Pellmora::SetObjectAttributes", rule, "Kestrova::ObjectBooleanHandler", "Kestrovd::ObjectDateHandler",
          "Kestrova::ObjectEnumerationHandler", "Kestrova::ObjectIntegerHandler", "Kestrova::ObjectRealHandler",
          "Kestrova::ObjectStringHandler"}},
        edit("AssertAttribute", "OID='10' Name='Parts'", "Kestrova::", rule),
        edit("RemoveAttribute", "OID='10' Name='Parts'", "Kestrova::", rule),
        edit("ChangeAttributeClass", "OID='11' NewClass='Component'", "Kestrova::", rule),
        {"GetAllOpenEnumerations", "", {"KMDBOpenEnumerations::GetAllOpenEnumerations", options}},
        edit("AddOpenEnumerationOption", "EnumerationName='eMaterial' NewOption='Tin'",
             "KMDBOpenEnumerations::", options),
        edit("ModifyOpenEnumerationOption",
             "EnumerationName='eMaterial' OptionToReplace='Tin' ReplacementOption='Zinc'",
             "KMDBOpenEnumerations::", options),
    };
}

// The journal is a list of pieces in which the name of an activity directly follows the marker for
// entering. The loop looks one piece back, so it starts at 1, and an empty journal gives an empty
// list.
Strings TakeActivities()
{
    const Strings pieces = host::TakeJournal();
    Strings activities;
    for (size_t i = 1; i < pieces.size(); ++i) {
        if (pieces[i - 1] == " >>>> Enter ")
            activities.push_back(pieces[i]);
    }
    return activities;
}

TEST(EditingRequests, EnterTheirActivities)
{
    // The expected lists depend on both settings, which turn the journal on and set its level. The
    // user needs the named right for the rows that change enumeration options.
    const Service s("<Setting Key='TraceLevel::JournalTrace' Value='yes'/>"
                    "<Setting Key='TraceLevel::General' Value='high'/>"
                    + User("Modify Open Enumeration Options") + Plant());
    // Drops what building the workspace wrote, which would otherwise be counted for the first
    // request.
    host::TakeJournal();
    for (const std::vector<Case>& cases : {ReadingCases(), EditingCases()}) {
        for (const auto& [name, request, activities] : cases) {
            EXPECT_EQ(s.Run(name, request).hr, S_OK) << name;
            EXPECT_EQ(TakeActivities(), activities) << name;
        }
    }
}

// Above the host's own element, one for each activity that the failure leaves and one for the parser.
TEST(EditingRequests, AFailureGainsALayerInEachActivity)
{
    const std::string stages = "<GetAttributeProperties OID='10' Name='Stages' CaseName='Base'/>";
    // The number is how many elements the error text must have. GetTypeName and GetPrefix fail
    // within the same request but give 3 and 4, because the second is called one activity deeper.
    // GetModifyViewAttrPriviledge has no text to parse, so it gets 2: the host's element and one
    // activity.
    const std::tuple<std::string, std::string, std::string, size_t> cases[] = {
        {"GetAttributeProperties", stages, "KMAttribute::GetTypeName", 3},
        {"GetAttributeProperties", stages, "KMAttribute::GetPrefix", 4},
        {"GetUnitOptions", "<UnitOptions OID='10' Case='Base' AttrName='Ratio'/>", "KMAttribute::GetTypeCode", 3},
        {"GetModifyViewAttrPriviledge", "", "KMQResponse::WriteRaw", 2},
        {"SetObjectAttributes", "<Attributes OID='10'/>", "KMObjectStore::GetObject", 2},
        {"SetObjectAttributes",
         "<Attributes OID='10'><Case><Attribute Name='Motor'><Object OID='23'/></Attribute></Case></Attributes>",
         "KMAttribute::AddValue", 3},
        {"RemoveAttribute", "<RemoveAttribute OID='10' Name='Motor'/>", "KMObject::Detach", 3},
        {"GetAllOpenEnumerations", "", "KMEnumeration::GetOptions", 3},
    };
    const Service s(User() + Plant());
    for (const auto& [name, request, call, layers] : cases) {
        // The last argument says which call fails, here the first.
        Gate().Fail(call, fault, 1);
        // Each layer repeats the host's description, so one comparison checks both the number of
        // layers and their text.
        EXPECT_EQ(s.Run(name, request).Descs(), Strings(layers, fault.description)) << call;
    }
}

} // namespace
} // namespace test::plant
