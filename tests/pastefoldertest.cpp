#include "tests/folderworkspace.h"

#include <algorithm>
#include <map>
#include <memory>

namespace test::folders {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

Outcome Paste(const Service& service, PasteType type, long object, long from, long to)
{
    return service.Run("PasteFolderContents", PasteRequest(type, object, from, to));
}

// The user has no discipline, which an access rule would refuse.
std::string Tree()
{
    return Classes() + Folder(1, {10, 11}, {2}) + Folder(2, {12, 0, 13}, {3}) + Folder(3, {11}) + Folder(4)
           + Items({10, 11, 12, 13});
}

// How often the last request made the call before the first of another.
size_t CallsBefore(const std::string& name, const std::string& until)
{
    size_t count = 0;
    for (const auto& call : Gate().Calls()) {
        if (call.Name() == until)
            break;
        count += call.Name() == name ? 1 : 0;
    }
    return count;
}

// How often the undo of a failed copy made the call: from the first class read after the copy on.
size_t UndoCalls(const std::string& name)
{
    const auto& calls = Gate().Calls();
    const auto named = [](const std::string& wanted) {
        return [wanted](const host::RecordedCall& call) { return call.Name() == wanted; };
    };
    const auto copied = std::ranges::find_if(calls, named("KMObject::Copy"));
    const auto undo = std::find_if(copied, calls.end(), named("KMObject::GetClass"));
    return static_cast<size_t>(std::count_if(undo, calls.end(), named(name)));
}

// A tree whose subfolders the steps can give members that are no folders: Tank and GlobalsClass have no
// relationships, and Nozzle has contents but no subfolders. The user may change what has no discipline.
std::unique_ptr<Service> MixedTree(const Steps& steps, const std::string& moreClasses = {})
{
    auto s = std::make_unique<Service>(
        ProcessUser() + Classes() + moreClasses + "<Class Name='Tank'/><Class Name='GlobalsClass'/>"
        + "<Class Name='Nozzle'><Attribute Name='Contents' Type='Object' Vector='1'/></Class>" + Folder(1, {10}, {2})
        + Folder(2, {11, 0, 10}, {3}) + Folder(3, {11}) + Folder(4) + Folder(5) + Items({10, 11}));
    Build(*s, steps);
    return s;
}

TEST(PasteFolderContents, FilesAnItemWithoutDuplicatingIt)
{
    const std::tuple<PasteType, long, long, Ids, Ids> cases[] = {
        {copy, 1, 4, {10, 11}, {10}}, {copy, 99, 0, {10, 11}, {}}, {move, 1, 4, {11}, {10}},
        {move, 1, 1, {10, 11}, {}},   {move, 1, 0, {11}, {}},      {move, 0, 4, {10, 11}, {10}},
    };
    for (const auto& [type, from, to, source, destination] : cases) {
        SCOPED_TRACE(testing::Message() << type << " from " << from << " to " << to);
        const Service s(Tree());
        const Outcome pasted = Paste(s, type, 10, from, to);
        EXPECT_EQ(pasted.hr, S_OK);
        EXPECT_THAT(pasted.writerCalls, ElementsAre("Begin()", "End()"));
        EXPECT_EQ(s.References(1, "Contents"), source);
        EXPECT_EQ(s.References(4, "Contents"), destination);
        EXPECT_EQ(s.AllIds().back(), 13);
    }
}

TEST(PasteFolderContents, EachObjectHasTheSourceOfItsOwnGroup)
{
    const Service s(Tree());
    const Outcome pasted = s.Run("PasteFolderContents", R"(<PasteObjects ToFolderOID="4" PasteType="3">
          <PasteData FromFolderOID="2"><Object OID="13"/><Object OID="12"/></PasteData>
          <PasteData FromFolderOID="3"><Object OID="11"/></PasteData>
          <PasteData FromFolderOID="1"/>
          <PasteData><Object OID="10"/><Object/><Object OID="3"/></PasteData>
        </PasteObjects>)");
    EXPECT_TRUE(Fails(pasted, E_FAIL, "Cannot copy folder: Cannot read from the source folder"));
    EXPECT_THAT(pasted.writerCalls, ElementsAre("Begin()"));
    EXPECT_THAT(s.References(4, "Contents"), ElementsAre(13, 12, 11, 10));
    EXPECT_THAT(s.References(4, "SubFolders"), IsEmpty());
    EXPECT_THAT(s.References(1, "Contents"), ElementsAre(10, 11));
    EXPECT_THAT(s.References(3, "Contents"), IsEmpty());
}

TEST(PasteFolderContents, MovesAFolderAndTrustsTheSourceThatItIsTold)
{
    const std::tuple<long, long, long, Ids, Ids> cases[] = {
        {1, 4, 4, {}, {2}}, {99, 4, 4, {}, {2}}, {1, 0, 0, {}, {}}, {0, 4, 1, {2}, {2}}, {1, 3, 1, {2}, {}},
    };
    for (const auto& [from, to, owner, source, destination] : cases) {
        SCOPED_TRACE(testing::Message() << "from " << from << " to " << to);
        const Service s(Tree());
        EXPECT_EQ(Paste(s, move, 2, from, to).hr, S_OK);
        EXPECT_EQ(s.Owner(2), owner);
        EXPECT_EQ(s.References(1, "SubFolders"), source);
        EXPECT_EQ(s.References(4, "SubFolders"), destination);
        EXPECT_THAT(s.References(3, "SubFolders"), IsEmpty());
    }
}

TEST(PasteFolderContents, NeverHangsAFolderBelowItselfThroughASecondParent)
{
    // The move without a source leaves 5 filed under 3 as well as under its owner 4, so that 5 and 6 lie below
    // 1, 2 and 3 through the subfolders while their owners do not.
    const std::tuple<long, long, long> cases[] = {{2, 1, 5}, {2, 1, 6}, {3, 2, 5}, {1, 0, 6}};
    for (const auto& [folder, from, to] : cases) {
        SCOPED_TRACE(testing::Message() << folder << " from " << from << " to " << to);
        const Service s(Classes() + Folder(1, {}, {2}) + Folder(2, {}, {3}) + Folder(3) + Folder(4, {}, {5})
                        + Folder(5, {}, {6}) + Folder(6));
        ASSERT_EQ(Paste(s, move, 5, 0, 3).hr, S_OK);
        ASSERT_EQ(s.References(3, "SubFolders"), Ids{5});
        ASSERT_EQ(s.Owner(5), 4);
        const std::string before = s.Snapshot();

        EXPECT_EQ(Paste(s, move, folder, from, to).hr, S_OK);
        EXPECT_EQ(s.Snapshot(), before);
        for (const long top : {1, 4}) {
            const std::string walk = "<GetSubFolders FolderOID='" + std::to_string(top) + "' AllFolders='1'/>";
            EXPECT_EQ(s.Run("GetSubFolders", walk).hr, S_OK) << top;
        }
    }
}

TEST(PasteFolderContents, ReadsEachFolderOnceWhenItLooksForTheDestination)
{
    // Both folders of each level hold both of the next, so there are 1,024 roads to each of the last.
    constexpr long count = 24;
    std::string folders;
    for (long id = 1; id <= count; ++id) {
        if (id == 2)
            continue;
        const long below = id + 1 + id % 2;
        folders += Folder(id, {}, below < count ? Ids{below, below + 1} : Ids{});
    }
    const Service s(Classes() + folders + Folder(100));
    EXPECT_EQ(Paste(s, move, 1, 0, 100).hr, S_OK);
    EXPECT_EQ(s.References(100, "SubFolders"), Ids{1});
    EXPECT_LT(Gate().Count("KMObject::GetAttribute"), 2U * count);
}

TEST(PasteFolderContents, CopiesATreeWithTheSameObjectsInTheSamePositions)
{
    for (const long destination : {4, 3, 0}) {
        SCOPED_TRACE(destination);
        const Service s(Tree());
        EXPECT_EQ(Paste(s, copy, 2, 1, destination).hr, S_OK);
        EXPECT_THAT(s.AllIds(), ElementsAre(1, 2, 3, 4, 10, 11, 12, 13, 14, 15));
        EXPECT_EQ(s.Owner(14), destination);
        EXPECT_EQ(s.Owner(2), 1);
        EXPECT_THAT(s.References(14, "Contents"), ElementsAre(12, 0, 13));
        EXPECT_THAT(s.References(14, "SubFolders"), ElementsAre(15));
        EXPECT_THAT(s.References(15, "Contents"), ElementsAre(11));
    }
}

TEST(PasteFolderContents, ARefusalChangesNothing)
{
    const Service s(Tree());
    const std::string before = s.Snapshot();
    for (const PasteType type : {copy, move}) {
        EXPECT_TRUE(Fails(Paste(s, type, 2, 1, 2), E_FAIL,
                          "Cannot copy F2: The destination folder is the same as the source folder"));
        for (const long object : {2, 10})
            EXPECT_TRUE(Fails(Paste(s, type, object, 1, 99), E_FAIL, NoLongerExists("The destination folder")));
    }
    Gate().Fail("KMObjectStore::GetObject", {E_ACCESSDENIED, "Not for you to see"}, 1);
    EXPECT_TRUE(Fails(Paste(s, copy, 2, 1, 4), E_FAIL, "Cannot copy folder: Cannot read from the source folder"));
    Gate().GiveNothing("KMObject::GetClass");
    EXPECT_EQ(Paste(s, move, 10, 1, 4).hr, E_POINTER);
    EXPECT_EQ(s.Snapshot(), before);
}

TEST(PasteFolderContents, AFailureLeavesTheEarlierSteps)
{
    const Service s(Tree());
    const Outcome moved = s.Run("PasteFolderContents", R"(<PasteObjects ToFolderOID="4" PasteType="3">
          <PasteData FromFolderOID="1"><Object OID="11"/></PasteData>
          <PasteData FromFolderOID="99"><Object OID="10"/></PasteData>
        </PasteObjects>)");
    EXPECT_TRUE(Fails(moved, E_FAIL, NoLongerExists("The source folder")));
    EXPECT_THAT(s.References(4, "Contents"), ElementsAre(11));
    EXPECT_THAT(s.References(1, "Contents"), ElementsAre(10));

    // A copy is hung under the destination only when it is complete.
    Gate().Fail("KMAttribute::SetValue", {}, 3);
    EXPECT_TRUE(Fails(Paste(s, copy, 2, 1, 4), E_FAIL, injected));
    EXPECT_THAT(s.References(4, "SubFolders"), IsEmpty());
}

TEST(PasteFolderContents, AMoveFetchesAllThatItNeedsBeforeItChangesAnything)
{
    // Items 10 and 11 hold neither subfolders nor contents. The third object that a move fetches is its source.
    const Service s(Tree());
    ExpectFailuresToChangeNothing(
        s, "PasteFolderContents",
        {
            {PasteRequest(move, 2, 1, 10), "", E_POINTER, SystemText(E_POINTER)},
            {PasteRequest(move, 10, 99, 4), "", E_FAIL, NoLongerExists("The source folder")},
            {PasteRequest(move, 10, 11, 4), "", E_POINTER, SystemText(E_POINTER)},
            {PasteRequest(move, 10, 1, 4), "KMObjectStore::GetObject", E_FAIL, injected, 3},
            // The destination comes first, with what it is to hold, and then the source.
            {PasteRequest(move, 10, 99, 98), "", E_FAIL, NoLongerExists("The destination folder")},
            {PasteRequest(move, 10, 99, 11), "", E_POINTER, SystemText(E_POINTER)},
        });

    // A folder is sought below the moved one before the destination is asked for its subfolders.
    const Service cyclic(Classes() + Folder(5, {}, {6}) + Folder(6, {}, {5}) + Items({10}));
    ExpectFailuresToChangeNothing(cyclic, "PasteFolderContents", {{PasteRequest(move, 5, 0, 10), "", E_FAIL, cycle}});
}

TEST(PasteFolderContents, AMovedItemLeavesItsSourceOnlyOnceItIsFiled)
{
    const Service s(Tree());
    Gate().Fail("KMAttribute::AddValue", {E_ACCESSDENIED, "Not yours to file"});
    EXPECT_TRUE(Fails(Paste(s, move, 10, 1, 4), E_ACCESSDENIED, "Not yours to file"));
    EXPECT_EQ(Gate().Count("KMAttribute::AddValue"), 1U);
    EXPECT_THAT(s.References(1, "Contents"), ElementsAre(10, 11));
    EXPECT_THAT(s.References(4, "Contents"), IsEmpty());
}

TEST(PasteFolderContents, CannotCopyAnEmptySubFolderPosition)
{
    const Service s(Classes() + Folder(1, {}, {0, 2}) + Folder(2));
    EXPECT_EQ(Paste(s, copy, 1, 0, 0).hr, E_POINTER);
    EXPECT_THAT(s.AllIds(), ElementsAre(1, 2));
}

TEST(PasteFolderContents, AFailedCopyLeavesNoCopy)
{
    // Item 10 holds no subfolders. The copy of 2 has the copy of 3 below it, and both hold objects of the source.
    const Service s(Tree());
    ExpectFailuresToChangeNothing(s, "PasteFolderContents",
                                  {
                                      {PasteRequest(copy, 2, 1, 10), "", E_POINTER, SystemText(E_POINTER)},
                                      {PasteRequest(copy, 2, 1, 4), "KMAttribute::SetValue", E_FAIL, injected, 3},
                                      {PasteRequest(copy, 2, 1, 0), "KMAttribute::SetValue", E_FAIL, injected},
                                      {PasteRequest(copy, 2, 1, 4), "KMAttribute::AddValue", E_FAIL, injected},
                                  });
    EXPECT_THAT(s.AllIds(), ElementsAre(1, 2, 3, 4, 10, 11, 12, 13));

    EXPECT_EQ(Paste(s, copy, 2, 1, 10).hr, E_POINTER);
    EXPECT_EQ(Gate().Count("KMObject::Copy"), 0U);
}

TEST(PasteFolderContents, DeletesAFailedCopyDeepestFirstAndKeepsTheFailure)
{
    // The copies of 1 to 4 are 6 to 9, and go in the order 9, 8, 7, 6.
    const std::string workspace =
        Classes() + Folder(1, {}, {2, 3}) + Folder(2) + Folder(3, {}, {4}) + Folder(4) + Folder(5);
    std::string failure;
    size_t readsBeforeUndo = 0;
    {
        const Service s(workspace);
        Gate().Fail("KMAttribute::AddValue");
        const Outcome undone = Paste(s, copy, 1, 0, 5);
        EXPECT_TRUE(Fails(undone, E_FAIL, injected));
        EXPECT_THAT(s.AllIds(), ElementsAre(1, 2, 3, 4, 5));
        failure = undone.error;
        readsBeforeUndo = CallsBefore("KMObject::GetAttribute", "KMAttribute::AddValue");
        Gate().Reset();
    }

    // A copy whose tree cannot be read stays whole: the first read of the undo gives nothing.
    {
        const Service s(workspace);
        Gate().Fail("KMAttribute::AddValue");
        Gate().GiveNothing("KMObject::GetAttribute", readsBeforeUndo + 1);
        const Outcome kept = Paste(s, copy, 1, 0, 5);
        Gate().Reset();
        EXPECT_EQ(kept.error, failure);
        EXPECT_THAT(s.AllIds(), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9));
        EXPECT_EQ(s.Owner(6), 0);
        EXPECT_THAT(s.References(6, "SubFolders"), ElementsAre(7, 8));
    }

    // What a refused delete leaves is still one tree under the copy, and the user hears of the first failure only.
    const Ids left[] = {{6, 7, 8, 9}, {6, 7, 8}, {6, 7}, {6}};
    for (size_t refused = 1; refused <= std::size(left); ++refused) {
        SCOPED_TRACE(refused);
        const Service s(workspace);
        Gate().Fail("KMAttribute::AddValue");
        Gate().Fail("KMObject::Delete", {E_ACCESSDENIED, "Not yours to delete"}, refused);
        const Outcome undone = Paste(s, copy, 1, 0, 5);
        Gate().Reset();
        EXPECT_EQ(undone.hr, E_FAIL);
        EXPECT_EQ(undone.error, failure);

        const Ids all = s.AllIds();
        const Ids copies(all.begin() + 5, all.end());
        EXPECT_EQ(copies, left[refused - 1]);
        EXPECT_EQ(s.Owner(6), 0);
        for (size_t below = 1; below < copies.size(); ++below)
            EXPECT_THAT(copies, testing::Contains(s.Owner(copies[below]))) << copies[below];
    }
}

TEST(PasteFolderContents, AFailedCopyLeavesNoCopyWhateverItsTreeHolds)
{
    // Each row files an object that is no folder among the subfolders of 1's tree, the last one under two parents.
    // The host copies it with the rest, and the copy then fails on it, since it lacks "Contents" or "SubFolders".
    const Steps cases[] = {
        {{"CreateFolder", "<CreateFolder Class='Item' ParentOID='1'/>"}},
        {{"CreateFolder", "<CreateFolder Class='GlobalsClass' ParentOID='3'/>"},
         {"AddFolderContent", ContentRequest("AddFolderContent", "3", {5})}},
        {{"CreateFolder", "<CreateFolder Class='Folder' ParentOID='1'/>"},
         {"ChangeAttributeClass", "<ChangeAttributeClass OID='2' NewClass='Tank'/>"}},
        {{"ChangeAttributeClass", "<ChangeAttributeClass OID='3' NewClass='Nozzle'/>"}},
        {{"PasteFolderContents", PasteRequest(move, 3, 0, 1)},
         {"ChangeAttributeClass", "<ChangeAttributeClass OID='3' NewClass='Tank'/>"}},
    };
    for (const Steps& steps : cases) {
        SCOPED_TRACE(steps.back().request);
        const auto s = MixedTree(steps);
        const std::string before = s->Snapshot();
        for (const int attempt : {1, 2}) {
            EXPECT_TRUE(Fails(Paste(*s, copy, 1, 0, 4), E_POINTER, SystemText(E_POINTER))) << attempt;
            EXPECT_EQ(Gate().Count("KMObject::Copy"), 1U);
            EXPECT_EQ(s->Snapshot(), before) << attempt;
        }
    }
}

// Skid is no folder, but has subfolders, which the host copies with it. Rack has "SubFolders" of text.
const std::string subFolderClasses = "<Class Name='Skid' Base='Item'><Attribute Name='SubFolders' Type='Object' "
                                     "Vector='1'/></Class><Class Name='Rack' Base='Item'><Attribute "
                                     "Name='SubFolders' Type='String'/></Class>";

TEST(PasteFolderContents, AFailedCopyLeavesNothingBelowAMemberThatIsNoFolder)
{
    // Each row puts a Skid into 1's tree, with a folder below it; the copy then fails on the Skid, since it lacks
    // "Contents". The originals below the Skid stay where they are.
    const Step skidUnder1 = {"CreateFolder", "<CreateFolder Class='Skid' ParentOID='1'/>"};
    const Steps cases[] = {
        {{"ChangeAttributeClass", "<ChangeAttributeClass OID='2' NewClass='Skid'/>"}},
        // 12 and 13 are Skids, 14 a folder below 13, and 15 a Tank below 12.
        {{"CreateFolder", "<CreateFolder Class='Skid' ParentOID='3'/>"},
         {"CreateFolder", "<CreateFolder Class='Skid' ParentOID='12'/>"},
         {"CreateFolder", "<CreateFolder Class='Folder' ParentOID='13'/>"},
         {"CreateFolder", "<CreateFolder Class='Tank' ParentOID='12'/>"}},
        // 3 stands below 2 and below the Skid 12, and is copied twice.
        {skidUnder1, {"PasteFolderContents", PasteRequest(move, 3, 0, 12)}},
    };
    for (const Steps& steps : cases) {
        SCOPED_TRACE(steps.back().request);
        const auto s = MixedTree(steps, subFolderClasses);
        const std::string before = s->Snapshot();
        const Outcome tops = s->Run("GetSubFolders", "<GetSubFolders FolderOID='0' AllFolders='1'/>");
        ASSERT_EQ(tops.hr, S_OK);
        for (const int attempt : {1, 2}) {
            EXPECT_TRUE(Fails(Paste(*s, copy, 1, 0, 4), E_POINTER, SystemText(E_POINTER))) << attempt;
            EXPECT_EQ(Gate().Count("KMObject::Copy"), 1U);
            EXPECT_EQ(s->Snapshot(), before) << attempt;
            EXPECT_EQ(s->Run("GetSubFolders", "<GetSubFolders FolderOID='0' AllFolders='1'/>").text, tops.text);
        }
    }

    // Of the Tank, a leaf, the undo reads only the class. The copies of 1, 2, 3, 12, 13, 14 and 15 are 16 to 22.
    {
        const auto s = MixedTree(cases[1], subFolderClasses);
        EXPECT_EQ(Paste(*s, copy, 1, 0, 4).hr, E_POINTER);
        const std::pair<std::string, size_t> undoCalls[] = {
            {"KMObject::GetClass", 7},       {"KMClass::HasAttribute", 3}, {"KMObject::GetAttribute", 6},
            {"KMAttribute::GetTypeCode", 2}, {"KMObject::Delete", 7},
        };
        for (const auto& [call, count] : undoCalls)
            EXPECT_EQ(UndoCalls(call), count) << call;
    }

    // A "SubFolders" of text is no relationship: the host's copy did not follow it, and neither does the undo.
    const Service racked(Classes() + subFolderClasses + Folder(1, {}, {2})
                         + Object(2, "Rack", "R2", Value("SubFolders", "F3")) + Folder(3) + Folder(4));
    const std::string before = racked.Snapshot();
    EXPECT_TRUE(Fails(Paste(racked, copy, 1, 0, 4), E_POINTER, SystemText(E_POINTER)));
    EXPECT_EQ(racked.Snapshot(), before);
}

TEST(PasteFolderContents, AFailingUndoBelowAMemberThatIsNoFolderLeavesTheCopyWhole)
{
    // The copies of 1, 2 and 3 are 12, 13 and 14, and 13 is a Skid. Its class is the first that the undo asks
    // whether it has "SubFolders".
    const Steps steps = {{"ChangeAttributeClass", "<ChangeAttributeClass OID='2' NewClass='Skid'/>"}};
    const std::string marker = "KMClass::HasAttribute";
    const std::pair<std::string, bool> faults[] = {
        {marker, false},
        {"KMObject::GetAttribute", false},
        {"KMObject::GetAttribute", true},
        {"KMAttribute::GetTypeCode", false},
        {"KMAttribute::GetCount", false},
        {"KMAttribute::GetValue", false},
    };

    std::map<std::string, size_t> beforeSkid;
    std::string failure;
    {
        const auto s = MixedTree(steps, subFolderClasses);
        const Outcome undone = Paste(*s, copy, 1, 0, 4);
        EXPECT_TRUE(Fails(undone, E_POINTER, SystemText(E_POINTER)));
        EXPECT_THAT(s->AllIds(), ElementsAre(1, 2, 3, 4, 5, 10, 11));
        failure = undone.error;
        for (const auto& [call, givesNothing] : faults)
            beforeSkid[call] = CallsBefore(call, marker);
    }

    for (const auto& [call, givesNothing] : faults) {
        SCOPED_TRACE(testing::Message() << call << (givesNothing ? " gives nothing" : " fails"));
        const auto s = MixedTree(steps, subFolderClasses);
        if (givesNothing)
            Gate().GiveNothing(call, beforeSkid[call] + 1);
        else
            Gate().Fail(call, {E_ACCESSDENIED, "Not for you"}, beforeSkid[call] + 1);
        const Outcome kept = Paste(*s, copy, 1, 0, 4);
        Gate().Reset();
        EXPECT_EQ(kept.hr, E_POINTER);
        EXPECT_EQ(kept.error, failure);
        EXPECT_THAT(s->AllIds(), ElementsAre(1, 2, 3, 4, 5, 10, 11, 12, 13, 14));
        EXPECT_EQ(s->Owner(12), 0);
        EXPECT_THAT(s->References(12, "SubFolders"), ElementsAre(13));
        EXPECT_THAT(s->References(13, "SubFolders"), ElementsAre(14));
    }

    // The undo deletes 14, 13 and 12 in that order, so what a refused delete leaves is one tree under 12.
    const Ids left[] = {{12, 13, 14}, {12, 13}, {12}};
    for (size_t refused = 1; refused <= std::size(left); ++refused) {
        SCOPED_TRACE(testing::Message() << "delete " << refused << " refused");
        const auto s = MixedTree(steps, subFolderClasses);
        Gate().Fail("KMObject::Delete", {E_ACCESSDENIED, "Not yours to delete"}, refused);
        const Outcome kept = Paste(*s, copy, 1, 0, 4);
        Gate().Reset();
        EXPECT_EQ(kept.error, failure);
        Ids all = {1, 2, 3, 4, 5, 10, 11};
        all.insert(all.end(), left[refused - 1].begin(), left[refused - 1].end());
        EXPECT_EQ(s->AllIds(), all);
        EXPECT_EQ(s->Owner(12), 0);
        for (const long below : left[refused - 1]) {
            if (below != 12) {
                EXPECT_EQ(s->Owner(below), below - 1) << below;
            }
        }
    }
}

TEST(PasteFolderContents, AFailingUndoLeavesTheCopyInOnePiece)
{
    // The copies of 1, 2, 3, 13 and 12 are 14 to 18. The copy fails on 13. Its undo reads the classes of 14, 18,
    // 15, 16 and 17 in that order, and then deletes 18, 17, 16, 15 and 14.
    const Steps steps = {{"CreateFolder", "<CreateFolder Class='Item' ParentOID='1'/>"},
                         {"CreateFolder", "<CreateFolder Class='GlobalsClass' ParentOID='3'/>"}};
    const Ids originals = {1, 2, 3, 4, 5, 10, 11, 12, 13};
    struct UndoFault {
        std::string call;
        size_t occurrence; // counted from the first after the copy was made
        bool givesNothing;
        long deleted; // how many copies the undo deletes before it stops
    };
    const UndoFault faults[] = {
        {"KMObject::GetClass", 1, false, 0},     {"KMObject::GetClass", 3, false, 0},
        {"KMObject::GetClass", 4, true, 0},      {"KMObject::GetClass", 5, false, 0},
        {"KMClass::IsDerivedFrom", 2, false, 0}, {"KMClass::IsDerivedFrom", 4, false, 0},
        {"KMObject::Delete", 2, false, 1},       {"KMObject::Delete", 3, false, 2},
    };

    std::map<std::string, size_t> beforeCopy;
    std::string failure;
    {
        const auto s = MixedTree(steps);
        const Outcome undone = Paste(*s, copy, 1, 0, 4);
        EXPECT_TRUE(Fails(undone, E_POINTER, SystemText(E_POINTER)));
        EXPECT_EQ(s->AllIds(), originals);
        failure = undone.error;
        for (const UndoFault& fault : faults)
            beforeCopy[fault.call] = CallsBefore(fault.call, "KMObject::Copy");
    }

    for (const auto& [call, occurrence, givesNothing, deleted] : faults) {
        SCOPED_TRACE(testing::Message() << call << " " << occurrence);
        const auto s = MixedTree(steps);
        if (givesNothing)
            Gate().GiveNothing(call, beforeCopy[call] + occurrence);
        else
            Gate().Fail(call, {E_ACCESSDENIED, "Not for you"}, beforeCopy[call] + occurrence);
        const Outcome kept = Paste(*s, copy, 1, 0, 4);
        Gate().Reset();
        EXPECT_EQ(kept.hr, E_POINTER);
        EXPECT_EQ(kept.error, failure);

        // What is left of the copy is one tree under 14, at the top.
        Ids left = originals;
        const Ids copies = Sequence(14, 5 - deleted);
        left.insert(left.end(), copies.begin(), copies.end());
        const Ids all = s->AllIds();
        EXPECT_EQ(all, left);
        if (all != left)
            continue;
        EXPECT_EQ(s->Owner(14), 0);
        for (size_t below = 1; below < copies.size(); ++below)
            EXPECT_THAT(copies, testing::Contains(s->Owner(copies[below]))) << copies[below];
    }
}

TEST(PasteFolderContents, GuardsItsWalks)
{
    const Service s(Classes() + Folder(1, {}, {2}) + Folder(2, {}, {1}) + Folder(3) + FolderChain(1100, 1001));
    Gate().Record(false);
    EXPECT_TRUE(Fails(Paste(s, move, 3, 0, 1), E_FAIL, cycle));

    // A copy too deep to be filled is deleted again all the same.
    const Ids all = s.AllIds();
    EXPECT_TRUE(Fails(Paste(s, copy, 1001, 0, 3), E_FAIL, tooDeep));
    EXPECT_EQ(s.AllIds(), all);
    EXPECT_EQ(Paste(s, copy, 1601, 0, 3).hr, S_OK);

    const std::string before = s.Snapshot();
    EXPECT_EQ(Paste(s, move, 1002, 1001, 1500).hr, S_OK);
    EXPECT_EQ(s.Snapshot(), before);

    // The destination is looked for below the moved folder as well.
    EXPECT_TRUE(Fails(Paste(s, move, 1, 0, 3), E_FAIL, cycle));
    EXPECT_TRUE(Fails(Paste(s, move, 1001, 0, 3), E_FAIL, tooDeep));
    EXPECT_EQ(s.Snapshot(), before);
}

} // namespace
} // namespace test::folders
