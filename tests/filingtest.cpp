// CreateFolder, and the requests that put objects into a folder and take them out.
#include "globalinclude/saxelementhandler.h"
#include "tests/folderworkspace.h"

namespace test::folders {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

Outcome Create(const Service& service, const std::string& attributes)
{
    return service.Run("CreateFolder", "<CreateFolder " + attributes + "/>");
}

// The name is used both for the request and for its element. The objects are sent in the given
// order, which several tests depend on.
Outcome Send(const Service& service, const std::string& name, const std::string& folderId, const Ids& objects)
{
    return service.Run(name, ContentRequest(name, folderId, objects));
}

TEST(CreateFolder, NamesTheFolderAndHangsItUnderItsParent)
{
    // Folder 1 has 2 as its subfolder, so the next free id is 3. Area is derived from Folder and
    // shows that a class of one's own is accepted.
    const Service s(ProcessUser() + Classes() + "<Class Name='Area' Base='Folder'/>" + Folder(1, {}, {2}) + Folder(2));
    // The name has an escaped ampersand, a letter outside ASCII and a "%s", which would be altered
    // if the name were ever used as a format.
    const Outcome created = Create(s, "Class='Area' DisplayName='Süd &amp; 100%s' ParentOID='1'");
    EXPECT_TRUE(Answers(created, "3"));
    EXPECT_THAT(created.writerCalls, ElementsAre("WriteRaw(3)"));
    EXPECT_EQ(s.ClassName(3), "Area");
    EXPECT_EQ(s.Name(3), "Süd & 100%s");

    // A DocumentFolder does not take the display name and stays unnamed, yet it is hung under the
    // parent like the others.
    EXPECT_TRUE(Answers(Create(s, "Class='DocumentFolder' DisplayName='Ignored' ParentOID='1'"), "4"));
    EXPECT_EQ(s.Name(4), "");
    EXPECT_THAT(s.References(1, "SubFolders"), ElementsAre(2, 3, 4));

    // Without a display name the host is still called, with null. A parent id of -1 means no
    // parent, so the new folder has no owner.
    EXPECT_THAT(Create(s, "Class='Folder' ParentOID='-1'").hostCalls, Contains("KMObject::SetName(EMPTY, null)"));
    EXPECT_EQ(s.Owner(5), 0);
}

TEST(CreateFolder, ARefusalLeavesNoOrphan)
{
    const Service s(ProcessUser() + Classes());
    EXPECT_TRUE(Fails(Create(s, "Class='Folder' ParentOID='9'"), E_FAIL, NoLongerExists("The parent folder")));
    EXPECT_EQ(Create(s, "Class='Unknown'").hr, E_INVALIDARG);
    // The object store now answers without an object, which gives E_POINTER and not the message
    // about a missing parent. The list of ids at the end covers all three refusals.
    Gate().GiveNothing("KMObjectStore::GetObject");
    EXPECT_EQ(Create(s, "Class='Folder' ParentOID='9'").hr, E_POINTER);
    EXPECT_THAT(s.AllIds(), IsEmpty());
}

TEST(CreateFolder, AFailureAfterTheFolderExistsLeavesNoneBehind)
{
    const Service s(ProcessUser() + Classes() + Folder(1, {}, {2}) + Folder(2) + Items({10})
                    + Object(11, "Diagram", "D"));
    const std::string folder = "<CreateFolder Class='Folder' DisplayName='New' ParentOID='1'/>";
    const std::string pointer = SystemText(E_POINTER);
    // A row names the request, the host call that fails, and the expected result and text. The
    // first two need no fault: an item has no subfolders to take a folder, and the diagram cannot
    // take the item. In the last row the folder is already in place when writing its id fails, and
    // it must still be undone.
    ExpectFailuresToChangeNothing(
        s, "CreateFolder",
        {
            {"<CreateFolder Class='Folder' DisplayName='New' ParentOID='10'/>", "", E_POINTER, pointer},
            {"<CreateFolder Class='Item' ParentOID='11'/>", "", E_POINTER, pointer},
            {folder, "KMObject::GetAttribute", E_FAIL, injected},
            {folder, "KMClass::IsDerivedFrom", E_FAIL, injected},
            {folder, "KMObject::SetName", E_FAIL, injected},
            {folder, "KMAttribute::AddValue", E_FAIL, injected},
            {folder, "KMQResponse::WriteRaw", E_FAIL, injected},
        });
}

TEST(CreateFolder, NeedsADisciplineUnlessTheSettingWaivesIt)
{
    const Service strict(Classes());
    // The parent does not exist either, so this message shows that the discipline is checked
    // first.
    EXPECT_TRUE(Fails(Create(strict, "Class='Folder' ParentOID='9'"), E_FAIL,
                      "You need to be a member of a user discipline to create a folder."));
    EXPECT_THAT(strict.AllIds(), IsEmpty());
    EXPECT_TRUE(Answers(Create(Service("<Setting Key='IDWF' Value='false'/>" + Classes()), "Class='Folder'"), "1"));
}

TEST(CreateFolder, FailsWhenTheIdCannotBeWritten)
{
    const Service s(ProcessUser() + Classes());
    Gate().Fail("KMQResponse::WriteRaw");
    EXPECT_TRUE(Fails(Create(s, "Class='Folder'"), E_FAIL, injected));
}

// Pairs a request with the relationship it fills and the one it must leave alone, so that the same
// test can run for both.
struct Filing {
    std::string request;
    std::string relationship;
    std::string other;
};

const Filing filings[] = {
    {"AddFolderContent", "Contents", "OriginalContents"},
    {"AddFolderOriginalContent", "OriginalContents", "Contents"},
};

// No access rule is asked: this user has no discipline.
TEST(AddFolderContent, FilesInOrderUntilAnItemIsMissing)
{
    for (const auto& [request, relationship, other] : filings) {
        SCOPED_TRACE(request);
        const Service s(Classes() + Folder(1) + Items({10, 11, 12, 13}));
        // Folder 1 is asked to hold itself. That object is passed over without an error, and 10
        // after it is still filed.
        const Outcome filed = Send(s, request, "1", {11, 1, 10});
        EXPECT_EQ(filed.hr, S_OK);
        EXPECT_THAT(filed.writerCalls, IsEmpty());
        EXPECT_THAT(filed.hostCalls, Contains("KMAttribute::AddValue(DISPATCH:object, BOOL:true, EMPTY)"));

        // 99 does not exist. What came before it stays filed and what follows is not reached, so
        // 12 is in the folder and 13 is not. The references keep the order of the requests, not of
        // the ids.
        EXPECT_TRUE(Fails(Send(s, request, "1", {12, 99, 13}), E_FAIL, NoLongerExists("This item")));
        EXPECT_THAT(s.References(1, relationship), ElementsAre(11, 10, 12));
        EXPECT_THAT(s.References(1, other), IsEmpty());
    }
}

// The code by which a handler may stop the parse is the host's to use as well: a filing that fails with it is no
// success, and the objects after it are not filed.
TEST(AddFolderContent, FailsWhenTheHostFailsWithTheParsersStoppingCode)
{
    const host::Fault stopped{KM_E_ABORT_PARSE, "The host stopped the call"};
    for (const auto& [request, relationship, other] : filings) {
        SCOPED_TRACE(request);
        const Service s(Classes() + Folder(1) + Items({10, 11, 12}));
        // The second filing fails, so 10 is in the folder, 11 is not, and 12 must not be tried.
        Gate().Fail("KMAttribute::AddValue", stopped, 2);
        const Outcome filed = Send(s, request, "1", {10, 11, 12});
        Gate().Reset();
        EXPECT_TRUE(Fails(filed, stopped.hr, stopped.description));
        // The failure is reported once, although it passes through the parser on its way out.
        EXPECT_THAT(filed.reported, ElementsAre(filed.error));
        EXPECT_THAT(s.References(1, relationship), ElementsAre(10));
    }
}

TEST(AddFolderContent, NeverFilesAFolderBelowItself)
{
    // 5 is owned by 4, and is a subfolder of 3 as well, so that it lies below 1 through the subfolders only. 8 is
    // owned by 7 through its contents.
    const std::string tree = Classes() + Folder(1, {}, {2}) + Folder(2, {}, {3}) + Folder(4, {}, {5})
                             + Folder(3, {}, {5}) + Folder(5) + Folder(6) + Folder(7, {8}) + Folder(8) + Items({10});
    // Each pair is a folder and an object that lies above it. 1 is above 2, 3 and 5 at different
    // depths, 4 is above 5 by owning it, 3 is above 5 without owning it, and 7 holds 8 in its
    // contents. All are passed over with S_OK and no change.
    const std::pair<long, long> inside[] = {{2, 1}, {3, 1}, {5, 1}, {5, 4}, {5, 3}, {8, 7}};
    // These are allowed, since none of the objects lies above its folder. Folder 4 may go into
    // both 1 and 3, although 3 already shares the subfolder 5 with it.
    const std::pair<long, Ids> filed[] = {{1, {6, 4}}, {3, {4}}, {2, {10}}};
    for (const auto& [request, relationship, other] : filings) {
        SCOPED_TRACE(request);
        const Service s(tree);
        // The pairs above test the two ways up only if these owners are right, so the test stops
        // here when the workspace sets them differently.
        ASSERT_EQ(s.Owner(5), 4);
        ASSERT_EQ(s.Owner(8), 7);
        const std::string before = s.Snapshot();
        for (const auto& [folder, object] : inside) {
            EXPECT_EQ(Send(s, request, std::to_string(folder), {object}).hr, S_OK) << folder << " " << object;
            EXPECT_EQ(s.Snapshot(), before) << folder << " " << object;
        }

        // The class tells a folder, so an object whose class cannot be read is not filed.
        Gate().Fail("KMObject::GetClass");
        EXPECT_TRUE(Fails(Send(s, request, "6", {10}), E_FAIL, injected));
        Gate().Reset();
        EXPECT_EQ(s.Snapshot(), before);

        // Walks all levels from both tops. A folder filed below itself would put a cycle into this
        // walk.
        for (const long top : {1, 4}) {
            const std::string walk = "<GetSubFolders FolderOID='" + std::to_string(top) + "' AllFolders='1'/>";
            EXPECT_EQ(s.Run("GetSubFolders", walk).hr, S_OK) << top;
        }
        for (const auto& [folder, objects] : filed) {
            EXPECT_EQ(Send(s, request, std::to_string(folder), objects).hr, S_OK) << folder;
            EXPECT_EQ(s.References(folder, relationship), objects) << folder;
        }
    }
}

TEST(Filing, NeedsAFolderThatCanHoldObjects)
{
    const Service s(Classes() + Folder(1) + Items({10, 11}));
    const std::string before = s.Snapshot();
    for (const char* request : {"AddFolderContent", "AddFolderOriginalContent", "RemoveFolderOriginalContent"}) {
        // With neither folder nor objects there is nothing to do, and an element of another name
        // is passed over. An id that is given must exist even when no objects follow, and 0 does
        // not count as absent. Item 11 has no contents, but this shows only when another object is
        // to go in; for itself it is skipped before that.
        s.Check(request, {
                             {ContentRequest(request, "", {}), ""},
                             {ContentRequest("Other", "1", {10}), ""},
                             {ContentRequest(request, "", {10}), E_FAIL, "No folder found"},
                             {ContentRequest(request, "9", {}), E_FAIL, NoLongerExists("This folder")},
                             {ContentRequest(request, "0", {}), E_FAIL, NoLongerExists("This folder")},
                             {ContentRequest(request, "11", {11}), ""},
                             {ContentRequest(request, "11", {10}), E_POINTER, SystemText(E_POINTER)},
                         });
    }
    EXPECT_EQ(s.Snapshot(), before);
}

// Taking out cannot hang a folder below itself, so a folder that holds the folder is taken out too.
TEST(RemoveFolderOriginalContent, TakesOutAFolderThatHoldsTheFolder)
{
    const Service s(Classes() + Folder(1, {}, {2}) + Folder(2, {}, {}, Holds("OriginalContents", {1, 10}))
                    + Items({10}));
    EXPECT_TRUE(Answers(Send(s, "RemoveFolderOriginalContent", "2", {1}), ""));
    EXPECT_THAT(s.References(2, "OriginalContents"), ElementsAre(10));
}

TEST(RemoveFolderOriginalContent, TakesOutTheReferenceAndDeletesNothing)
{
    // Object 10 is in both relationships and must stay in Contents when it leaves
    // OriginalContents.
    const Service s(Classes() + Folder(1, {10}, {}, Holds("OriginalContents", {10, 11, 12})) + Items({10, 11, 12}));
    EXPECT_TRUE(Answers(Send(s, "RemoveFolderOriginalContent", "1", {10}), ""));
    // 11 is taken out before 99 stops the request, so 12 remains. All the objects still exist
    // afterwards.
    EXPECT_TRUE(Fails(Send(s, "RemoveFolderOriginalContent", "1", {11, 99, 12}), E_FAIL, NoLongerExists("This item")));
    EXPECT_THAT(s.References(1, "OriginalContents"), ElementsAre(12));
    EXPECT_THAT(s.References(1, "Contents"), ElementsAre(10));
    EXPECT_THAT(s.AllIds(), ElementsAre(1, 10, 11, 12));
}

// An empty folder id or "-1" stands for no folder, which changes what may be deleted.
Outcome Remove(const Service& service, const std::string& folderId, const Ids& objects)
{
    return Send(service, "RemoveFolderContent", folderId, objects);
}

TEST(RemoveFolderContent, DeletesWhatTheFolderOwnsAndUnfilesTheRest)
{
    // Folder 1 is written first and owns 11, so folder 2 merely refers to it. Folder 2 owns 10,
    // 12, 13 and its subfolder 3.
    const Service s(ProcessUser() + Classes() + Folder(1, {11}) + Folder(2, {10, 11, 12, 13}, {3}) + Folder(3)
                    + Items({10, 11, 12, 13}));
    // 10 and 3 are deleted, while 11 only leaves folder 2 and lives on in folder 1. All three
    // references are removed explicitly, as the count of RemoveValue calls shows.
    const Outcome removed = Remove(s, "2", {10, 11, 3});
    EXPECT_EQ(removed.hr, S_OK);
    EXPECT_THAT(removed.writerCalls, IsEmpty());
    EXPECT_THAT(removed.hostCalls, Contains("KMAttribute::RemoveValue(DISPATCH:object, EMPTY)").Times(3));

    // 12 is deleted before 99 stops the request, and this is not undone. 13 is left alone, here
    // and in the request with an unknown folder.
    EXPECT_TRUE(Fails(Remove(s, "2", {12, 99, 13}), E_FAIL, NoLongerExists("This item")));
    EXPECT_TRUE(Fails(Remove(s, "9", {13}), E_FAIL, NoLongerExists("The containing folder")));
    EXPECT_THAT(s.AllIds(), ElementsAre(1, 2, 11, 13));
    EXPECT_THAT(s.References(1, "Contents"), ElementsAre(11));
    EXPECT_THAT(s.References(2, "Contents"), ElementsAre(13));
}

TEST(RemoveFolderContent, WithoutAFolderDeletesOnlyPlainFoldersAndWhatHasNoOwner)
{
    // Subfolder 2 may be deleted although folder 1 owns it, because it is a plain folder, and 11
    // because nothing owns it. Item 10 and the DocumentFolder 3 are owned by folder 1 and are
    // refused.
    const Service s(ProcessUser() + Classes() + Folder(1, {10}, {2, 3}) + Folder(2) + Object(3, "DocumentFolder", "D")
                    + Items({10, 11}));
    EXPECT_EQ(Remove(s, "", {2}).hr, S_OK);
    EXPECT_EQ(Remove(s, "-1", {11}).hr, S_OK);
    EXPECT_EQ(Remove(s, "0", {10}).hr, E_POINTER);
    EXPECT_EQ(Remove(s, "", {3}).hr, E_POINTER);
    EXPECT_THAT(s.AllIds(), ElementsAre(1, 3, 10));
}

TEST(RemoveFolderContent, AsksTheAccessRuleBeforeItChangesAnything)
{
    const std::string piping = Value("OwningDiscipline", "Piping");
    const Service s(
        ProcessUser() + Classes() + Folder(1, {10}, {2}, piping) + Folder(2)
        + Object(3, "RetrievableFolder", "R", Value("OwningDiscipline", "Process") + Holds("Contents", {11}))
        + Folder(4, {11}, {5}) + Folder(5, {}, {}, piping) + Object(6, "DocumentFolder", "D", piping)
        + Items({10, 11}));
    const std::string before = s.Snapshot();
    // Each pair is the folder named in the request and the object to remove. The last two name no
    // folder, which does not get round the rule: 5 and 6 belong to Piping, and the user is in
    // Process.
    const std::pair<const char*, long> refused[] = {{"1", 10}, {"4", 11}, {"4", 5}, {"", 5}, {"", 6}};
    for (const auto& [folderId, object] : refused) {
        EXPECT_TRUE(Fails(Remove(s, folderId, {object}), E_FAIL, "Objects can be removed only by the Object Owner."))
            << object;
    }
    EXPECT_EQ(s.Snapshot(), before);

    // A folder is judged by itself, and an item by the folder that owns it.
    EXPECT_EQ(Remove(s, "1", {2}).hr, S_OK);
    EXPECT_EQ(Remove(s, "3", {11}).hr, S_OK);
    EXPECT_THAT(s.AllIds(), ElementsAre(1, 3, 4, 5, 6, 10));
}

// A pump owns its parts, but has no Contents to take them out of.
TEST(RemoveFolderContent, ChangesNothingInAnObjectWithoutContents)
{
    // The pump owns 11, 12 and folder 2 through Parts, while 13 belongs to folder 1. The three
    // requests thus try an owned item, an owned folder and an object from elsewhere, and each must
    // fail before anything is deleted.
    const Service s(ProcessUser() + Classes() + "<Class Name='Pump' Base='Item'>"
                    + "<Attribute Name='Parts' Type='Object' Vector='1'/></Class>"
                    + Object(10, "Pump", "P", Holds("Parts", {11, 12, 2})) + Items({11, 12}) + Folder(2)
                    + Folder(1, {12, 13}) + Items({13}));
    const std::string pointer = SystemText(E_POINTER);
    ExpectFailuresToChangeNothing(s, "RemoveFolderContent",
                                  {
                                      {ContentRequest("RemoveFolderContent", "10", {11}), "", E_POINTER, pointer},
                                      {ContentRequest("RemoveFolderContent", "10", {2}), "", E_POINTER, pointer},
                                      {ContentRequest("RemoveFolderContent", "10", {13}), "", E_POINTER, pointer},
                                  });
    EXPECT_THAT(s.References(10, "Parts"), ElementsAre(11, 12, 2));
    EXPECT_EQ(s.Owner(11), 10);
}

TEST(RemoveFolderContent, KeepsAnObjectWithoutAClass)
{
    const Service s(ProcessUser() + Classes() + Folder(1, {10}) + Items({10}));
    // The class tells a folder from an item. When the host supplies none, the request fails and
    // the object must survive, although the folder owns it.
    Gate().GiveNothing("KMObject::GetClass");
    EXPECT_EQ(Remove(s, "1", {10}).hr, E_POINTER);
    EXPECT_TRUE(s.Exists(10));
}

} // namespace
} // namespace test::folders
