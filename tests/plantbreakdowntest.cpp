// CreatePbsV2Container and GetFolderInfoForPbs.
#include "tests/folderworkspace.h"

namespace test::folders {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// The user has no discipline, which an access rule would refuse.
std::string Breakdown()
{
    // Configuration 10 is the root of 11, 12 and 13, which are nested in that order, and 15 is the
    // root of 16. Containers 20 and 21 share template 12 but not their class, 22 has no template,
    // and the template of 23 sits in a loop of 24 and 25. A 0 in a list is an entry without an
    // object. The highest id is 25, so the tests expect new objects from 26 on.
    const auto madeFrom = [](long id) { return Holds("PbsV2TemplateContainer", {id}); };
    return Classes() + R"(
        <Class Name="Area" Base="Folder" Display="Plant area"/>
        <Class Name="PbsV2TemplateConfig" Base="FolderBase" Display="Configuration"/>
        <Class Name="PbsV2TemplateContainer" Base="FolderBase" Display="Level">
          <Attribute Name="PbsV2ContainersUsingThisTemplate" Type="Object" Vector="1" Association="1"/>
        </Class>
        <Class Name="PbsV2TemplateItem" Display="Slot"/>
        <Class Name="PumpSlot" Base="PbsV2TemplateItem"/>
        <Class Name="PbsV2Container" Base="FolderBase">
          <Attribute Name="PbsV2TemplateContainer" Type="Object" Association="1"/>
        </Class>
        <Class Name="SpecialContainer" Base="PbsV2Container"/>)"
           + Object(1, "Area", "North") + Object(2, "DocumentFolder", "Documents") + Items({3})
           + Object(10, "PbsV2TemplateConfig", "R&amp;D", Holds("SubFolders", {11, 0}))
           + Object(11, "PbsV2TemplateContainer", "Site", Holds("SubFolders", {12}) + Holds("Contents", {0, 3}))
           + Object(12, "PbsV2TemplateContainer", "Unit", Holds("SubFolders", {13}) + Holds("Contents", {0, 14}))
           + Object(13, "PbsV2TemplateContainer", "Train") + Object(14, "PumpSlot", "Pump")
           + Object(15, "PbsV2TemplateConfig", "Other", Holds("SubFolders", {16}))
           + Object(16, "PbsV2TemplateContainer", "Yard") + Object(20, "PbsV2Container", "Unit 1", madeFrom(12))
           + Object(21, "SpecialContainer", "Unit 2", madeFrom(12)) + Object(22, "PbsV2Container", "Bare")
           + Object(23, "PbsV2Container", "Looped", madeFrom(24)) + Folder(24, {}, {25}) + Folder(25, {}, {24});
}

Outcome Create(const Service& service, const std::string& attributes)
{
    return service.Run("CreatePbsV2Container", "<CreatePbsV2Container " + attributes + "/>");
}

Outcome Info(const Service& service, long id)
{
    return service.Run("GetFolderInfoForPbs", "<GetFolderInfoForPbs OID='" + std::to_string(id) + "'/>");
}

TEST(CreatePbsV2Container, LinksTheContainerWithItsTemplateAndItsParent)
{
    const Service s(Breakdown());
    const Outcome created = Create(s, "templateOid='13' DisplayName='Train A' ParentOID='20'");
    EXPECT_TRUE(Answers(created, "26"));
    EXPECT_THAT(created.writerCalls, ElementsAre("WriteRaw(26)"));
    EXPECT_THAT(created.hostCalls, Contains("KMAttribute::SetValue(EMPTY, EMPTY, DISPATCH:object)"));
    EXPECT_EQ(s.ClassName(26), "PbsV2Container");
    EXPECT_EQ(s.Name(26), "Train A");
    // Neither attribute of this link declares an inverse, so both ends have to be written and are
    // checked separately.
    EXPECT_THAT(s.References(26, "PbsV2TemplateContainer"), ElementsAre(13));
    EXPECT_THAT(s.References(20, "SubFolders"), ElementsAre(26));

    // A ParentOID of -1 asks for no parent: the container has no owner, yet its template still
    // records it.
    EXPECT_TRUE(Answers(Create(s, "templateOid='13' ParentOID='-1'"), "27"));
    EXPECT_EQ(s.Owner(27), 0);
    EXPECT_THAT(s.References(13, "PbsV2ContainersUsingThisTemplate"), ElementsAre(26, 27));
}

TEST(CreatePbsV2Container, ARefusalLeavesNoOrphan)
{
    const Service s(Breakdown());
    const std::string before = s.Snapshot();
    // Both ids are absent and the message names the template, so that is looked up before the
    // parent. Leaving templateOid out gets the same answer as an unknown id.
    EXPECT_TRUE(Fails(Create(s, "templateOid='99' ParentOID='98'"), E_FAIL, NoLongerExists("The template PBS")));
    EXPECT_TRUE(Fails(Create(s, "ParentOID='20'"), E_FAIL, NoLongerExists("The template PBS")));
    EXPECT_TRUE(Fails(Create(s, "templateOid='13' ParentOID='98'"), E_FAIL, NoLongerExists("The parent folder")));
    EXPECT_EQ(s.Snapshot(), before);
}

TEST(CreatePbsV2Container, AFailureAfterTheContainerExistsLeavesNoneBehind)
{
    const Service s(Breakdown());
    const std::string container = "<CreatePbsV2Container templateOid='13' DisplayName='New' ParentOID='20'/>";
    const std::string pointer = SystemText(E_POINTER);
    // The first four rows name no host call because the request fails by itself: the objects exist
    // but lack the list that the link needs, containers for 1 and 3 as templates, subfolders for 3
    // and 14 as parents. The other rows break one host call each, and the last number tells the
    // two AddValue failures apart. Even a container whose id cannot be written has to go.
    ExpectFailuresToChangeNothing(
        s, "CreatePbsV2Container",
        {
            {"<CreatePbsV2Container templateOid='1' ParentOID='20'/>", "", E_POINTER, pointer},
            {"<CreatePbsV2Container templateOid='3'/>", "", E_POINTER, pointer},
            {"<CreatePbsV2Container templateOid='13' ParentOID='3'/>", "", E_POINTER, pointer},
            {"<CreatePbsV2Container templateOid='13' ParentOID='14'/>", "", E_POINTER, pointer},
            {container, "KMObject::SetName", E_FAIL, injected},
            {container, "KMAttribute::AddValue", E_FAIL, injected, 1},
            {container, "KMAttribute::SetValue", E_FAIL, injected},
            {container, "KMAttribute::AddValue", E_FAIL, injected, 2},
            {container, "KMQResponse::WriteRaw", E_FAIL, injected},
        });
}

TEST(CreatePbsV2Container, FailsWhenTheIdCannotBeWritten)
{
    const Service s(Breakdown());
    Gate().Fail("KMQResponse::WriteRaw");
    EXPECT_TRUE(Fails(Create(s, "templateOid='13'"), E_FAIL, injected));
}

TEST(GetFolderInfoForPbs, OffersTheTopClassesAndEveryConfiguredTemplate)
{
    // The temporary service is gone after this statement, so the outcome has to hold all that is
    // checked below.
    const Outcome info = Info(Service(Breakdown()), 0);
    // A configuration gives one entry per subfolder, its own name and the template's joined by
    // colons. Configuration 10 lists 11 and an empty entry, hence R&D::Site and then OID 0 with
    // nothing after the colons. Area is not offered although it derives from Folder.
    EXPECT_TRUE(Answers(info, R"(
        <PbsFolderInfo>
          <Class><Name>DocumentFolder</Name><DisplayName>Document folder</DisplayName></Class>
          <Class><Name>Folder</Name><DisplayName>Plain folder</DisplayName></Class>
          <Class><Name>PbsV2TemplateConfig</Name><DisplayName>Configuration</DisplayName></Class>
          <Template><OID>11</OID><ConfigTemplateName>R&amp;D::Site</ConfigTemplateName></Template>
          <Template><OID>0</OID><ConfigTemplateName>R&amp;D::</ConfigTemplateName></Template>
          <Template><OID>16</OID><ConfigTemplateName>Other::Yard</ConfigTemplateName></Template>
        </PbsFolderInfo>)"));
    EXPECT_THAT(info.writerCalls, Contains("WriteRaw(11)"));
    EXPECT_THAT(info.hostCalls, Contains("KMObject::GetAttribute(Subfolders, EMPTY)"));
}

TEST(GetFolderInfoForPbs, AnswersByTheClassOfTheFolder)
{
    const Service s(Breakdown());
    const std::string level = "<Class><Name>PbsV2TemplateContainer</Name><DisplayName>Level</DisplayName></Class>";
    // Folders 1 and 2 answer with their own class, without a Class element around it. Templates 11
    // and 12 are of one class, yet only 11 is also offered the slot class. Container 20 leads to
    // template 12: subfolder 13 appears under its bare name, while the contents carry the name of
    // the root, reached from 12 through 11 to 10.
    const std::pair<long, std::string> cases[] = {
        {1, "<Name>Area</Name><DisplayName>Plant area</DisplayName>"},
        {2, "<Name>DocumentFolder</Name><DisplayName>Document folder</DisplayName>"},
        {10, level},
        {11, level + "<Class><Name>PbsV2TemplateItem</Name><DisplayName>Slot</DisplayName></Class>"},
        {12, level},
        {20, R"(<Template><OID>13</OID><ConfigTemplateName>Train</ConfigTemplateName></Template>
                <Template><OID>0</OID><ConfigTemplateItemName>R&amp;D::</ConfigTemplateItemName></Template>
                <Template><OID>14</OID><ConfigTemplateItemName>R&amp;D::Pump</ConfigTemplateItemName></Template>)"},
    };
    for (const auto& [id, content] : cases)
        EXPECT_TRUE(Answers(Info(s, id), "<PbsFolderInfo>" + content + "</PbsFolderInfo>")) << id;

    EXPECT_THAT(Info(s, 1).writerCalls,
                ElementsAre("Begin()", "StartElement(PbsFolderInfo)", "WriteElement(Name, Area)",
                            "WriteElement(DisplayName, Plant area)", R"(EndElement(""))", "End()"));
    EXPECT_THAT(Info(s, 20).hostCalls, Contains("KMObject::GetAttribute(PbsV2TemplateContainer, I4:-1)"));
}

TEST(GetFolderInfoForPbs, IsSilentAboutOtherClassesAndDeletedObjects)
{
    const Service s(Breakdown());
    // Object 21 has the same template as 20 but a derived class, so a container must match its
    // class exactly. Silence means success without a single writer call, not even Begin.
    for (const long id : {3, 21, 99, -1}) {
        const Outcome info = Info(s, id);
        EXPECT_EQ(info.hr, S_OK) << id;
        EXPECT_THAT(info.writerCalls, IsEmpty()) << id;
    }
}

TEST(GetFolderInfoForPbs, AContainerNeedsATemplateWithARoot)
{
    const Service s(Breakdown());
    // The missing template is noticed after the root element has been opened, so the answer breaks
    // off there.
    const Outcome bare = Info(s, 22);
    EXPECT_EQ(bare.hr, E_POINTER);
    EXPECT_THAT(bare.writerCalls, ElementsAre("Begin()", "StartElement(PbsFolderInfo)"));
    // Template 24 lies in 25 and 25 in 24, so the way up meets no root and has to end as a cycle.
    EXPECT_TRUE(Fails(Info(s, 23), E_FAIL, cycle));
}

TEST(GetFolderInfoForPbs, OneHostCodeCutsTheAnswerShortWithoutFailing)
{
    const Service s(Breakdown());
    // The literal is unsigned and too large for a signed HRESULT, so the braces need the cast. The
    // classes are written before the instances are asked for, which is why the cut answer still
    // ends with a complete Class element.
    Gate().Fail("KMClass::GetInstances", {static_cast<HRESULT>(0x8004B004), "Not available"}, 1);
    const Outcome cut = Info(s, 0);
    EXPECT_EQ(cut.hr, S_OK);
    EXPECT_THAT(cut.text, testing::EndsWith("</Class>"));
    EXPECT_THAT(cut.writerCalls, Not(Contains("End()")));
    EXPECT_THAT(cut.reported, IsEmpty());

    // An ordinary fault in the same call does fail the request, so the leniency depends on the
    // code and not on the call.
    Gate().Fail("KMClass::GetInstances");
    EXPECT_TRUE(Fails(Info(s, 0), E_FAIL, injected));
}

} // namespace
} // namespace test::folders
