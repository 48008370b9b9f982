// DeleteFolder and CanDeleteFolder.
#include "tests/folderworkspace.h"

namespace test::folders {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// The id goes into the request as it is, so 0 and negative ids can be sent too.
Outcome Delete(const Service& service, long id)
{
    return service.Run("DeleteFolder", "<DeleteFolder FolderID='" + std::to_string(id) + "'/>");
}

// Success gives the text "Y" or "N". A test that fails on the way can leave an "N" and an error at
// once, so callers look at both.
Outcome CanDelete(const Service& service, long id)
{
    return service.Run("CanDeleteFolder", "<CanDeleteFolder FolderID='" + std::to_string(id) + "'/>");
}

// The objects go to the end of the folder's contents in the order given. The deletion walks the
// contents from the last, so this order decides what it meets first.
Step File(long folder, const Ids& objects)
{
    return {"AddFolderContent", ContentRequest("AddFolderContent", std::to_string(folder), objects)};
}

// Takes folder out of from and puts it, or for a copy its double, under to. A from of 0 stands for
// a top folder, which has no parent to leave.
Step Paste(PasteType type, long folder, long from, long to)
{
    return {"PasteFolderContents", PasteRequest(type, folder, from, to)};
}

Step Move(long folder, long from, long to)
{
    return Paste(move, folder, from, to);
}

// The ids that a report names in elements of this name, sorted.
Ids Reported(const Outcome& outcome, const std::string& element)
{
    // The pattern relies on Name coming before OID in the element. Ids that occur twice stay in
    // the result, so a folder reported twice shows up as a difference.
    Ids ids;
    for (const std::string& id : Matches(outcome.text, '<' + element + R"re( Name="[^"]*" OID="(\d+)")re"))
        ids.push_back(std::stol(id));
    std::ranges::sort(ids);
    return ids;
}

TEST(DeleteFolder, DeletesAndReportsTheTreeFromLastToFirst)
{
    // Folder 1 holds what the walk has to pass over: an empty reference in each list, a VRNQ, and
    // a Site, whose class is derived from GlobalsClass. Item 11 is also filed in folder 4, which
    // lies outside the tree, and that does not save it.
    const Service s(ProcessUser() + Classes()
                    + "<Class Name='GlobalsClass'/><Class Name='VRNQ'/><Class Name='Site' Base='GlobalsClass'/>"
                    + Folder(4, {11}) + Folder(1, {10, 20, 0, 11, 21}, {2, 0, 3}) + Folder(2, {12}) + Folder(3)
                    + Items({10, 11, 12}) + Object(20, "Site", "Kept") + Object(21, "VRNQ", "Kept"));
    // The contents 10, 20, 0, 11, 21 are taken from the end, which gives I11 and then I10, with
    // 21, 0 and 20 passed over. The subfolders 2, 0, 3 follow in the same way, F3 before F2.
    EXPECT_TRUE(Answers(Delete(s, 1), R"(
        <DeleteFolderReport ForFolderItem="1">
          <DeletedFolder Name="F1" OID="1">
            <DeletedItem Name="I11" OID="11"/>
            <DeletedItem Name="I10" OID="10"/>
            <DeletedFolder Name="F3" OID="3"/>
            <DeletedFolder Name="F2" OID="2"><DeletedItem Name="I12" OID="12"/></DeletedFolder>
          </DeletedFolder>
        </DeleteFolderReport>)"));
    EXPECT_THAT(s.AllIds(), ElementsAre(4, 20, 21));
}

TEST(DeleteFolder, WritesIdsAsTextAndBeginsOnlyTheFirstResponse)
{
    const Service s(ProcessUser() + Classes() + Folder(1, {10}) + Items({10}));
    Strings calls = Delete(s, 1).writerCalls;
    // How often the attribute set is cleared is not part of what is promised here, so those calls
    // are left out of the comparison.
    std::erase(calls, "Clear()");
    EXPECT_THAT(calls, ElementsAre("Begin()", "CreateAttributeSet()", "Add(ForFolderItem, BSTR:1)",
                                   "StartElement(DeleteFolderReport)", "Add(Name, BSTR:F1)", "Add(OID, BSTR:1)",
                                   "StartElement(DeletedFolder)", "Add(Name, BSTR:I10)", "Add(OID, BSTR:10)",
                                   "WriteElement(DeletedItem, null)", "EndElement(null)", "End()", "End()"));

    // Id 0 deletes nothing and writes no element, yet both Ends are written. There is no Begin,
    // since the first request has already used it.
    calls = Delete(s, 0).writerCalls;
    std::erase(calls, "Clear()");
    EXPECT_THAT(calls, ElementsAre("End()", "End()"));
}

TEST(DeleteFolder, DeletesNothingButAFolder)
{
    const Service s(ProcessUser() + Classes() + Items({10}));
    // A missing or negative id succeeds with an empty answer. Only an id that could name an object
    // is looked up, and it fails if the object is gone or is no folder.
    s.Check("DeleteFolder",
            {
                {"<DeleteFolder/>", ""},
                {"<DeleteFolder FolderID='-1'/>", ""},
                {"<DeleteFolder FolderID='9'/>", E_FAIL, NoLongerExists("This folder")},
                {"<DeleteFolder FolderID='10'/>", E_FAIL, "Item sent for deletion was not of class folder"},
            });
    EXPECT_TRUE(s.Exists(10));
}

TEST(DeleteFolder, StopsPartWayAtARefusedSubFolder)
{
    // Folder 1 loses item 10 first and then goes through its subfolders from the end: 4 is
    // deleted, 3 belongs to another discipline and is refused, and 2 is not reached.
    const Service s(ProcessUser() + Classes() + Folder(1, {10}, {2, 3, 4}) + Folder(2)
                    + Folder(3, {11}, {}, Value("OwningDiscipline", "Piping")) + Folder(4) + Items({10, 11}));
    const Outcome refused = Delete(s, 1);
    EXPECT_TRUE(Fails(refused, E_FAIL, "Folders can be deleted only by the Folder Owner."));
    // The report breaks off after F4 with its outer elements still open. What was deleted before
    // the refusal is not brought back, but it has been reported.
    EXPECT_THAT(refused.text, testing::EndsWith(R"(<DeletedFolder Name="F4" OID="4"/>)"));
    EXPECT_THAT(refused.writerCalls, Not(Contains("End()")));
    EXPECT_THAT(s.AllIds(), ElementsAre(1, 2, 3, 11));
}

TEST(DeleteFolder, DeletesAFolderFiledAmongTheContentsWithItsTree)
{
    // Folder 2 is filed in 1 and has a tree of its own, which also holds 3, a subfolder of 1. A VRNQ is spared
    // before it is asked whether it is a folder.
    const Service s(ProcessUser() + Classes() + "<Class Name='VRNQ' Base='FolderBase'/>"
                    + Folder(1, {10, 2, 20, 11}, {3}) + Folder(2, {3, 12}, {4}) + Folder(3) + Folder(4, {13})
                    + Object(20, "VRNQ", "Kept", Holds("SubFolders", {5})) + Folder(5) + Items({10, 11, 12, 13}));
    // The contents are done before the subfolders. That is why F3 stands under F2 and not directly
    // under F1, although folder 1 has it as a subfolder: it is gone by the time that list is
    // reached. Folder 5 survives because the VRNQ that holds it is spared without being entered.
    EXPECT_TRUE(Answers(Delete(s, 1), R"(
        <DeleteFolderReport ForFolderItem="1">
          <DeletedFolder Name="F1" OID="1">
            <DeletedItem Name="I11" OID="11"/>
            <DeletedFolder Name="F2" OID="2">
              <DeletedItem Name="I12" OID="12"/>
              <DeletedFolder Name="F3" OID="3"/>
              <DeletedFolder Name="F4" OID="4"><DeletedItem Name="I13" OID="13"/></DeletedFolder>
            </DeletedFolder>
            <DeletedItem Name="I10" OID="10"/>
          </DeletedFolder>
        </DeleteFolderReport>)"));
    EXPECT_THAT(s.AllIds(), ElementsAre(5, 20));
}

TEST(DeleteFolder, RefusesAForeignFolderFiledInAFolderOfTheUsers)
{
    const std::string refusal = "Folders can be deleted only by the Folder Owner.";
    // The owner is another discipline than the user's. The release has an item and a subfolder of
    // its own, so the checks below can tell whether anything under it was touched before the
    // refusal.
    const std::string release =
        Holds("Contents", {12}) + Holds("SubFolders", {6}) + Value("OwningDiscipline", "Piping");
    const Service s(ProcessUser() + Classes() + Folder(1, {10}) + Object(5, "RetrievableFolder", "R5", release)
                    + Folder(6, {13}) + Items({10, 11, 12, 13}));
    EXPECT_TRUE(Fails(Delete(s, 5), E_FAIL, refusal));
    // Makes the contents of folder 1 read 10, 5, 11. From the end, the walk deletes 11, is refused
    // at 5 and does not get to 10.
    ASSERT_TRUE(Answers(s.Run("AddFolderContent", ContentRequest("AddFolderContent", "1", {5, 11})), ""));

    // What lies after the release among the contents is already gone; the release, its tree and the folder stay.
    const Outcome refused = Delete(s, 1);
    EXPECT_TRUE(Fails(refused, E_FAIL, refusal));
    EXPECT_THAT(refused.text, testing::EndsWith(R"(<DeletedItem Name="I11" OID="11"/>)"));
    EXPECT_THAT(s.AllIds(), ElementsAre(1, 5, 6, 10, 12, 13));
    EXPECT_THAT(s.References(1, "Contents"), ElementsAre(10, 5));
    EXPECT_THAT(s.References(5, "Contents"), ElementsAre(12));
    EXPECT_THAT(s.References(5, "SubFolders"), ElementsAre(6));
    EXPECT_THAT(s.References(6, "Contents"), ElementsAre(13));
}

// Top folders 1 and 7; 1 holds 2 and 3, which hold 4 and 5; 7 holds 6.
std::string Tree()
{
    // Each folder from 1 to 6 has one item, and 7 has none: 10 to 14 lie in folders 1 to 5 and 15
    // in 6. The lists of remaining ids in the tests below follow from this.
    return ProcessUser() + Classes() + Folder(1, {10}, {2, 3}) + Folder(2, {11}, {4}) + Folder(3, {12}, {5})
           + Folder(4, {13}) + Folder(5, {14}) + Folder(7, {}, {6}) + Folder(6, {15}) + Items(Sequence(10, 6));
}

TEST(DeleteFolder, DeletesEachFolderOfALoopOnce)
{
    // 5 is still the subfolder of 3, and 4 that of 2. Being filed in each other comes on top of
    // that, so there are two ways into the loop.
    const Steps eachOther = {File(4, {5}), File(5, {4})};
    // 5 holds 4, which then holds 5's parent: 4 > 3 > 5 > 4.
    const Steps closedByAMove = {File(5, {4}), Move(3, 1, 4)};
    // 6 is filed in 4, and then 4's top folder is moved below 6: 6 > 1 > 2 > 4 > 6.
    const Steps inItsOwnTree = {File(4, {6}), Move(1, 0, 6)};
    // The copy of 4 under 7 holds 5 too.
    const Steps copied = {File(4, {5}), File(5, {4}), Paste(copy, 4, 2, 7)};
    // Each row names the folder to delete and the ids that must be left. Those have to be in
    // ascending order, because they are searched by halves and compared with the sorted list of
    // ids. In the second row, deleting 4 takes 5 with it, and both items 13 and 14, while 2 and 3
    // stay.
    const std::tuple<std::string, Steps, long, Ids> cases[] = {
        {"above two folders that hold each other", eachOther, 1, {6, 7, 15}},
        {"one of two folders that hold each other", eachOther, 4, {1, 2, 3, 6, 7, 10, 11, 12, 15}},
        {"above a loop closed by a move", closedByAMove, 1, {6, 7, 15}},
        {"in a loop closed by a move, met again through subfolders", closedByAMove, 5, {1, 2, 6, 7, 10, 11, 15}},
        {"above a folder filed in its own tree", inItsOwnTree, 7, {}},
        {"below a folder filed in its own tree", inItsOwnTree, 2, {7}},
        {"a copy of a loop", copied, 7, {1, 2, 3, 10, 11, 12}},
    };
    for (const auto& [what, steps, deleted, remaining] : cases) {
        SCOPED_TRACE(what);
        const Service s(Tree());
        Build(s, steps);
        Ids folders;
        Ids items;
        // What has to go is worked out after the steps and before the deletion. A pasted copy gets
        // an id that the table cannot know, and a class can be asked for only while the object
        // exists.
        for (const long id : s.AllIds()) {
            if (!std::ranges::binary_search(remaining, id))
                (s.ClassName(id) == "Folder" ? folders : items).push_back(id);
        }

        const Outcome outcome = Delete(s, deleted);
        EXPECT_EQ(outcome.hr, S_OK) << outcome.Desc();
        EXPECT_EQ(s.AllIds(), remaining);
        // Compared with the whole list, duplicates included, so this shows that each folder was
        // reported exactly once and not merely that it is gone.
        EXPECT_EQ(Reported(outcome, "DeletedFolder"), folders);
        EXPECT_EQ(Reported(outcome, "DeletedItem"), items);
    }
}

TEST(DeleteFolder, PassesOverAFolderWhereItHoldsItself)
{
    // The walk meets the folder again while it is in that very folder.
    const std::string waived = "<Setting Key='IDWF' Value='FALSE'/>";
    // Item 11 comes first because the contents are taken from the end, with or without the folder
    // itself between the two items.
    const std::string items = R"(<DeletedItem Name="I11" OID="11"/><DeletedItem Name="I10" OID="10"/>)";
    // A folder among its own subfolders is its own parent as well. The owner rule walks up the
    // parents and would fail on that loop, so those two rows waive the rule; the first row has the
    // folder only among its contents and keeps it.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"among its own contents", ProcessUser() + Folder(1, {10, 1, 11}), items},
        {"among its own subfolders", waived + Folder(1, {10, 11}, {1}), items},
        {"among both, with a subfolder after it", waived + Folder(1, {1, 10}, {1, 2}) + Folder(2, {11}),
         R"(<DeletedItem Name="I10" OID="10"/><DeletedFolder Name="F2" OID="2"><DeletedItem Name="I11" OID="11"/>)"
         "</DeletedFolder>"},
    };
    for (const auto& [what, workspace, report] : cases) {
        SCOPED_TRACE(what);
        const Service s(Classes() + workspace + Items({10, 11}));
        EXPECT_TRUE(Answers(Delete(s, 1), R"(<DeleteFolderReport ForFolderItem="1"><DeletedFolder Name="F1" OID="1">)"
                                              + report + "</DeletedFolder></DeleteFolderReport>"));
        EXPECT_THAT(s.AllIds(), IsEmpty());
    }
}

TEST(DeleteFolder, ReportsAFolderOfALoopWhereItWasFirstEntered)
{
    // Once the move is done, 1 holds 3 and 2, and 2 holds 4 and 1 among its contents, with a VRNQ and the items
    // around them. Deleting 4 takes its item 11 out of 2, so the positions of 2 close up under the walk, which
    // meets 1 there twice.
    const Service s(ProcessUser() + Classes() + "<Class Name='VRNQ'/>" + Folder(9, {}, {1, 2, 4}) + Folder(1, {10})
                    + Folder(2, {11, 12}, {3}) + Folder(3, {13}) + Folder(4, {11}) + Items({10, 11, 12, 13})
                    + Object(20, "VRNQ", "Kept"));
    // The filing comes before the move, so that folder 1 is filed in 2 while 2 is still below 9.
    // The move then closes the loop.
    Build(s, {File(1, {3}), File(2, {4, 1, 20}), Move(2, 9, 1)});
    // The positions matter for what follows, so they are made sure of before the deletion.
    ASSERT_THAT(s.References(2, "Contents"), ElementsAre(11, 12, 4, 1, 20));
    // In folder 2 the walk goes from position 4 down: 20 is spared, 1 is passed over, and 4 is
    // deleted together with 11. The contents are now 12, 1, 20, so position 1 holds folder 1 again
    // and position 0 holds item 12. F3 is listed directly under F1, where it was entered first as
    // part of the contents.
    EXPECT_TRUE(Answers(Delete(s, 1), R"(
        <DeleteFolderReport ForFolderItem="1">
          <DeletedFolder Name="F1" OID="1">
            <DeletedFolder Name="F3" OID="3"><DeletedItem Name="I13" OID="13"/></DeletedFolder>
            <DeletedItem Name="I10" OID="10"/>
            <DeletedFolder Name="F2" OID="2">
              <DeletedFolder Name="F4" OID="4"><DeletedItem Name="I11" OID="11"/></DeletedFolder>
              <DeletedItem Name="I12" OID="12"/>
            </DeletedFolder>
          </DeletedFolder>
        </DeleteFolderReport>)"));
    EXPECT_THAT(s.AllIds(), ElementsAre(9, 20));
}

TEST(DeleteFolder, StopsAtARefusalBeyondALoop)
{
    // 4 and 5 hold each other, and the walk meets 4 again inside 5 before it reaches what it refuses: a folder of
    // another discipline among 5's subfolders or 4's contents, or an item among 5's subfolders.
    const std::string owner = "Folders can be deleted only by the Folder Owner.";
    const std::string notAFolder = "Item sent for deletion was not of class folder";
    // Folder 5 was filed last in 4, so the walk enters it first. In there it passes over 4,
    // deletes item 14 and turns to the subfolders, where the first two rows are refused with both
    // folders still open.
    const std::string in5 = R"(<DeletedFolder Name="F4" OID="4"><DeletedFolder Name="F5" OID="5">)"
                            R"(<DeletedItem Name="I14" OID="14"/>)";
    // In the third row 5 has nothing to refuse and is finished and closed. The refusal comes one
    // step later, at folder 8, which lies before 5 in the contents of 4; item 13 is not reached.
    const std::string after5 = in5 + "</DeletedFolder>";
    // Creating an object of class Item with a parent puts it among the subfolders of 5, where the
    // deletion expects folders only.
    const Step item = {"CreateFolder", "<CreateFolder Class='Item' ParentOID='5'/>"};
    const std::tuple<std::string, Steps, std::string, Ids, std::string> cases[] = {
        {"foreign subfolder", {File(4, {5}), File(5, {4}), Move(8, 9, 5)}, owner, {14}, in5},
        {"item as a subfolder", {File(4, {5}), File(5, {4}), item}, notAFolder, {14}, in5},
        {"foreign folder in the loop", {File(4, {8, 5}), File(5, {4}), File(8, {4})}, owner, {5, 14}, after5},
    };
    for (const auto& [what, steps, refusal, deleted, report] : cases) {
        SCOPED_TRACE(what);
        const Service s(Tree() + Folder(9, {}, {8}) + Folder(8, {}, {}, Value("OwningDiscipline", "Piping")));
        Build(s, steps);
        // Read after the steps, because one of them creates an item whose id is not fixed here.
        // Taking out the ids in deleted leaves what a refused deletion must not have touched.
        Ids left = s.AllIds();
        for (const long id : deleted)
            std::erase(left, id);

        const Outcome refused = Delete(s, 4);
        EXPECT_TRUE(Fails(refused, E_FAIL, refusal));
        EXPECT_THAT(refused.text, testing::EndsWith(report));
        EXPECT_EQ(s.AllIds(), left);
    }
}

TEST(DeleteFolder, KeepsWhatItCannotClassifyOrReport)
{
    const Service s(ProcessUser() + Classes() + Folder(1, {10}) + Items({10}));
    // The class is withheld at the first and then at the second time it is asked for. The reset in
    // between makes the count start again.
    for (const size_t occurrence : {1U, 2U}) {
        Gate().GiveNothing("KMObject::GetClass", occurrence);
        EXPECT_EQ(Delete(s, 1).hr, E_POINTER);
        Gate().Reset();
    }
    // An item is written to the report before it is deleted. If the element cannot be written, the
    // item therefore stays, and so does its folder.
    Gate().Fail("KMQResponse::WriteElement");
    EXPECT_TRUE(Fails(Delete(s, 1), E_FAIL, injected));
    EXPECT_THAT(s.AllIds(), ElementsAre(1, 10));
}

TEST(DeleteFolder, GuardsItsWalk)
{
    // Folders 1 to 500 form one chain, each the subfolder of the one before, and 501 and 502 are a
    // loop apart from it.
    const Service s(ProcessUser() + Classes() + FolderChain(500, 1) + Folder(501, {}, {502}) + Folder(502, {}, {501}));
    Gate().Record(false);
    EXPECT_EQ(Delete(s, 1).hr, S_OK);
    // Folders that are each other's subfolders are each other's parents too, and the access rule's own walk up the
    // parents fails on that before anything is deleted.
    EXPECT_TRUE(Fails(Delete(s, 501), E_FAIL, cycle));
    EXPECT_THAT(s.AllIds(), ElementsAre(501, 502));

    // With the rule waived, such a loop is deleted once, and a tree too deep for the walk still fails untouched.
    const Service waived("<Setting Key='IDWF' Value='FALSE'/>" + Classes() + Folder(1, {}, {2}) + Folder(2, {}, {1})
                         + FolderChain(1100, 3));
    EXPECT_TRUE(Answers(Delete(waived, 1), R"(
        <DeleteFolderReport ForFolderItem="1">
          <DeletedFolder Name="F1" OID="1"><DeletedFolder Name="F2" OID="2"/></DeletedFolder>
        </DeleteFolderReport>)"));
    // The chain of 500 above is deleted, while this one of 1,100 is refused, so the limit lies
    // somewhere between. The check that follows shows that all of 3 to 1102 are still there: the
    // depth is found out before the first deletion.
    EXPECT_TRUE(Fails(Delete(waived, 3), E_FAIL, tooDeep));
    EXPECT_EQ(waived.AllIds(), Sequence(3, 1100));

    // A folder filed among the contents of its own subfolder is met again on the way down, and passed over there.
    const Service filed(ProcessUser() + Classes() + Folder(1, {}, {2}) + Folder(2, {1, 10}) + Items({10}));
    EXPECT_EQ(Delete(filed, 1).hr, S_OK);
    EXPECT_THAT(filed.AllIds(), IsEmpty());
}

std::string Templates()
{
    const auto container = [](long id, const Ids& subfolders, const Ids& users = {}) {
        // The users are the containers made from this template. A template with at least one of
        // them counts as in use.
        return Object(id, "PbsV2TemplateContainer", "T",
                      Holds("SubFolders", subfolders) + Holds("PbsV2ContainersUsingThisTemplate", users));
    };
    // Template 20 is used by container 2. Template 21 is free; 22 reaches 20 through 23; 24 holds
    // the plain folder 1 and the free 21; 25 and 26 hold each other. The zeros are empty
    // references that a walk has to step over.
    return Classes() + R"(
        <Class Name="PbsV2Container" Base="FolderBase"/>
        <Class Name="PbsV2TemplateContainer" Base="FolderBase">
          <Attribute Name="PbsV2ContainersUsingThisTemplate" Type="Object" Vector="1" Association="1"/>
        </Class>)"
           + Folder(1, {}, {20}) + Object(2, "PbsV2Container", "C") + Items({10}) + container(20, {}, {2})
           + container(21, {}) + container(22, {21, 0, 23}) + container(23, {20}) + container(24, {1, 0, 21})
           + container(25, {26}) + container(26, {25});
}

TEST(CanDeleteFolder, RefusesOnlyTemplatesInUse)
{
    const Service s(Templates());
    const std::string before = s.Snapshot();
    // Folder 1 holds the used template 20 and may go all the same, since only templates are
    // tested. For the same reason 24 may go: its subfolder 1 is no template, so the search does
    // not follow it to 20.
    for (const long id : {1, 2, 10, 21, 24})
        EXPECT_TRUE(Answers(CanDelete(s, id), "Y")) << id;
    // 20 is in use itself and 22 is refused for it two levels down, by way of 23. An id of 0 or
    // below names no folder and is answered with "N" and no error.
    for (const long id : {20, 22, 0, -1})
        EXPECT_TRUE(Answers(CanDelete(s, id), "N")) << id;
    EXPECT_EQ(s.Snapshot(), before);

    const Outcome unused = CanDelete(s, 21);
    EXPECT_THAT(unused.writerCalls, ElementsAre("WriteRaw(Y)"));
    // The attribute is asked for as Subfolders while the workspace spells it SubFolders, so
    // attribute names have to match in any case of letters.
    EXPECT_THAT(unused.hostCalls, Contains("KMObject::GetAttribute(Subfolders, EMPTY)"));
}

TEST(CanDeleteFolder, AnswersNoBeforeItReportsAFailedTest)
{
    const Service s(Templates());
    // The walk from 25 comes back to 25 by way of 26. The answer "N" is written and the request
    // fails as well, so a caller that reads only the text is still told not to delete.
    const Outcome cyclic = CanDelete(s, 25);
    EXPECT_TRUE(Fails(cyclic, E_FAIL, cycle));
    EXPECT_EQ(cyclic.text, "N");

    Gate().Fail("KMAttribute::GetCount", {E_ACCESSDENIED, "Not for you to see"}, 1);
    const Outcome failed = CanDelete(s, 21);
    EXPECT_TRUE(Fails(failed, E_ACCESSDENIED, "Not for you to see"));
    EXPECT_EQ(failed.text, "N");

    // Without a class it cannot be known whether folder 1 is a template. The answer is "N" again,
    // although the same folder gets "Y" when its class can be read.
    Gate().GiveNothing("KMObject::GetClass");
    const Outcome classless = CanDelete(s, 1);
    EXPECT_EQ(classless.hr, E_POINTER);
    EXPECT_EQ(classless.text, "N");
}

TEST(CanDeleteFolder, LooksOnceAtATemplateThatManyRoadsLeadTo)
{
    // Both templates of each level hold both of the next, so there are 2,048 roads to the last.
    constexpr long first = 100;
    constexpr long count = 24;
    std::string templates;
    for (long id = 1; id <= count; ++id) {
        // Odd and even ids form a pair, and both of a pair point to the next: 1 and 2 give 3, 3
        // and 4 give 5. The 24 templates make 12 levels, so there are 11 steps with two choices
        // each, which is 2,048. For 23 and 24 the result is 25, beyond the count, and they get no
        // subfolders.
        const long below = id + 1 + id % 2;
        const std::string subfolders = below < count ? Holds("Subfolders", {first + below, first + below + 1}) : "";
        templates += Object(first + id, "PbsV2TemplateContainer", "T", subfolders);
    }
    const Service s(Templates() + templates);
    EXPECT_TRUE(Answers(CanDelete(s, first + 1), "Y"));
    // Fewer than 48 reads for 24 templates, that is, less than two for each. A search that
    // followed each road anew would need thousands.
    EXPECT_LT(Gate().Count("KMObject::GetAttribute"), 2U * count);
}

TEST(CanDeleteFolder, AnswersAlikeOnEveryRoadToASharedTemplate)
{
    // Each top template reaches its last one on two roads; 20 is in use, 25 and 26 hold each other.
    const auto sharing = [](long top, const Ids& secondRoad, const Ids& last) {
        // The top leads to top+1 and top+2. The first goes straight to the shared top+3, and
        // secondRoad says what the other holds, so it can reach top+3 along with something more.
        return Object(top, "PbsV2TemplateContainer", "T", Holds("Subfolders", {top + 1, top + 2}))
               + Object(top + 1, "PbsV2TemplateContainer", "T", Holds("Subfolders", {top + 3}))
               + Object(top + 2, "PbsV2TemplateContainer", "T", Holds("Subfolders", secondRoad))
               + Object(top + 3, "PbsV2TemplateContainer", "T", Holds("Subfolders", last));
    };
    // 30 shares a free template and 40 one that leads to the used 20. At 50 the shared template is
    // free, but 20 comes after it on the second road, so meeting 53 again must not end the search
    // there. 60 has an empty reference and a second shared template, and 70 leads into the loop of
    // 25 and 26.
    const Service s(Templates() + sharing(30, {33}, {}) + sharing(40, {43}, {20}) + sharing(50, {53, 20}, {})
                    + sharing(60, {0, 63, 21}, {21}) + sharing(70, {73}, {25}));
    for (const long id : {30, 60})
        EXPECT_TRUE(Answers(CanDelete(s, id), "Y")) << id;
    for (const long id : {40, 50})
        EXPECT_TRUE(Answers(CanDelete(s, id), "N")) << id;

    const Outcome cyclic = CanDelete(s, 70);
    EXPECT_TRUE(Fails(cyclic, E_FAIL, cycle));
    EXPECT_EQ(cyclic.text, "N");
}

TEST(CanDeleteFolder, FailsWithoutAFolderOrAWayToAnswer)
{
    const Service s(Templates());
    // No object has the id 9. The request fails before the test begins, so here not even an "N" is
    // written.
    const Outcome missing = CanDelete(s, 9);
    EXPECT_TRUE(Fails(missing, E_FAIL, NoLongerExists("This folder")));
    EXPECT_THAT(missing.writerCalls, IsEmpty());

    // Folder 1 would be answered with "Y". When that cannot be written, the request has to fail,
    // as the caller would otherwise see success without an answer.
    Gate().Fail("KMQResponse::WriteRaw");
    EXPECT_TRUE(Fails(CanDelete(s, 1), E_FAIL, injected));
}

} // namespace
} // namespace test::folders
