/*
 * Supplies a workspace of pumps, components and folders as markup text, and helpers that run a
 * request while one host call is made to fail. The text is handed to a Service, which is built
 * anew for each fault so that one run cannot affect the next. The fault itself is armed in the
 * shared Gate, which outlives the service and therefore has to be reset after the run. Two checks
 * build on this: one demands that the fault reaches the caller, the other that the request
 * succeeds in spite of it.
 */
#include "tests/plantworkspace.h"

namespace test::plant {
namespace {

constexpr const char* declarations = R"(
    <Case Id="1" Name="Base"/>
    <Case Id="2" Name="Winter"/>
    <UnitSet Name="SI"/>
    <UnitSet Name="Field"/>
    <Quantity Name="Pressure">
      <Unit Name="Pa" Sets="SI"/>
      <Unit Name="bar" Display="bar a" Scale="100000" Sets="Field"/>
    </Quantity>
    <Enumeration Name="eMaterial">
      <Option Text="Steel"/>
      <Option Text="Alloy" Extension="1"/>
    </Enumeration>
    <Enumeration Name="eSeal" Closed="1"><Option Text="Dry"/></Enumeration>
    <Class Name="FolderBase">
      <Attribute Name="Contents" Type="Object" Vector="1" Association="1" Inverse="Folders"/>
    </Class>
    <Class Name="RetrievableFolder" Base="FolderBase"/>
    <Class Name="Component" Display="Machine part"><Attribute Name="Tag" Type="String"/></Class>
    <Class Name="Pump" Display="Centrifugal pump">
      <Attribute Name="Folders" Type="Object" Vector="1" Association="1" Class="FolderBase"/>
      <Attribute Name="Tag" Type="String" Description="On the plate" CaseFixed="1"/>
      <Attribute Name="Notes" Type="String" Vector="1" Column="1"/>
      <Attribute Name="Stages" Type="Integer" CloneFixed="1"/>
      <Attribute Name="Spared" Type="Boolean"/>
      <Attribute Name="Installed" Type="Date"/>
      <Attribute Name="Pressure" Type="Real" Quantity="Pressure" Description="At the outlet"/>
      <Attribute Name="Curve" Type="Real" Quantity="Pressure" Vector="1"/>
      <Attribute Name="Ratio" Type="Real"/>
      <Attribute Name="Material" Type="Enum" Enumeration="eMaterial"/>
      <Attribute Name="Seal" Type="Enum" Enumeration="eSeal"/>
      <Attribute Name="Motor" Type="Object" Class="Component"/>
      <Attribute Name="Parts" Type="Object" Vector="1" Class="Component"/>
      <Attribute Name="Spares" Type="Object" Vector="1" Association="1" Class="Component"/>
    </Class>
    <ClassView Name="Label" Display="Label view"><Attribute Name="Text" Source="Tag"/></ClassView>
    <ClassView Name="Duty">
      <Attribute Name="Plate" Source="Tag"/>
      <Attribute Name="Steps" Source="Stages"/>
      <Attribute Name="Outlet" Source="Pressure"/>
      <Attribute Name="Metal" Source="Material"/>
      <Attribute Name="Drive" Source="Motor" View="Label"/>
      <Attribute Name="Stock" Source="Spares" View="Label"/>
    </ClassView>)";

// Repeated Value elements with the same name and case are the entries of a vector. Pump 10 is
// governed by case 2, but Stages, Installed, Curve, Ratio and Material have data in case 1 alone.
// Pump 11 has no values at all, and 12 is the one that folder 1 contains.
constexpr const char* objects = R"(
    <Object Id="1" Class="RetrievableFolder" Name="Retrieved"><Value Name="Contents" Data="12"/></Object>
    <Object Id="10" Class="Pump" Name="P-101" Cases="1,2" Governing="2" HasClones="1" LockOwner="ann" Claim="2"
            Claimants="Ann,Bob" InScope="1">
      <Value Name="Tag" Data="A1"/>
      <Value Name="Notes" Case="1" Data="one"/><Value Name="Notes" Case="1" Data="two"/>
      <Value Name="Notes" Case="2" Data="cold"/><Value Name="Notes" Case="2" Data="wet"/>
      <Value Name="Stages" Case="1" Data="3" Prefix="~" Postfix="max" Substitution="few"/>
      <Value Name="Spared" Case="1" Data="0"/><Value Name="Spared" Case="2" Data="1"/>
      <Value Name="Installed" Case="1" Data="45000.5"/>
      <Value Name="Pressure" Case="1" Data="250000" Prefix="ca."/><Value Name="Pressure" Case="2" Data="-1250000"/>
      <Value Name="Curve" Case="1" Data="100000"/><Value Name="Curve" Case="1" Data="300000" Postfix="peak"/>
      <Value Name="Ratio" Case="1" Data="0.5"/>
      <Value Name="Material" Case="1" Data="Alloy"/>
      <Value Name="Motor" Data="20"/>
      <Value Name="Parts" Data="21"/><Value Name="Parts" Data="22"/>
      <Value Name="Spares" Data="23"/><Value Name="Spares" Data="24"/>
    </Object>
    <Object Id="11" Class="Pump" Name="P-102"/>
    <Object Id="12" Class="Pump" Name="P-103"><Value Name="Parts" Data="25"/></Object>
    <Object Id="20" Class="Component" Name="M-1" Claim="3" Claimants="Cy" InScope="1"/>
    <Object Id="21" Class="Component" Name="C-21" Claim="1"/>
    <Object Id="22" Class="Component" Name="C-22" Claim="7"/>
    <Object Id="23" Class="Component" Name="C-23"/>
    <Object Id="24" Class="Component" Name="C-24"/>
    <Object Id="25" Class="Component" Name="C-25"/>)";

Outcome RunWhileFailing(const std::string& workspace, const std::string& name, const std::string& request,
                        const std::string& call)
{
    // The service is built before the fault is armed, so building it cannot use the fault up.
    const Service s(workspace);
    Gate().Fail(call, fault);
    Outcome outcome = s.Run(name, request);
    // Without this check a misspelt or unused call name would pass unnoticed wherever success is
    // expected.
    EXPECT_TRUE(Gate().HasFired()) << call << " in " << request;
    Gate().Reset();
    return outcome;
}

} // namespace

std::string User(const std::string& privileges)
{
    // Empty privileges leave the attribute out instead of writing it empty. The text goes between
    // single quotes unchanged, so it must not contain one.
    return "<User Discipline='Process'" + (privileges.empty() ? "" : " Privileges='" + privileges + "'") + "/>";
}

std::string Plant()
{
    return std::string(declarations) + objects;
}

Strings CallsWith(const Strings& calls, std::string_view text)
{
    Strings found = calls;
    // Order and duplicates are kept, and an empty text matches every call.
    std::erase_if(found, [&](const std::string& call) { return call.find(text) == call.npos; });
    return found;
}

void ExpectFailuresPassedOn(const std::string& workspace, const std::string& name, const std::string& request,
                            const Strings& calls)
{
    for (const std::string& call : calls) {
        // The expectation is not fatal, so the remaining calls are still tried, and the message
        // names the one that went wrong.
        EXPECT_TRUE(Fails(RunWhileFailing(workspace, name, request, call), fault.hr, fault.description))
            << call << " in " << request;
    }
}

void ExpectFailuresIgnored(const std::string& workspace, const std::string& name, const std::string& request,
                           const Strings& calls)
{
    // Only the result code is compared, so a caller that cares about the answer's text has to
    // check it separately.
    for (const std::string& call : calls)
        EXPECT_EQ(RunWhileFailing(workspace, name, request, call).hr, S_OK) << call << " in " << request;
}

} // namespace test::plant
