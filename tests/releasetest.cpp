// Releasing documents to other disciplines, and retrieving theirs.
#include "tests/support/service.h"

namespace test {
namespace {

using testing::Contains;
using testing::IsEmpty;

// Builds small workspaces as XML text, runs the requests GetUnreleasedData, GetUnretrievedData and
// GetPreRetrieveData on them, and compares the answers with expected XML. One group of helpers
// writes the objects that go in, a second writes the lines that should come out, and both derive
// names from ids, so object 11 is D11 and folder 1 is F1. Ids also settle many results, because
// objects are visited in an order that the expected lines rely on. Faults are set on the shared
// Gate before a request runs, and the loops that try several calls reset it between rows.
const std::string classes = R"(
    <Class Name="FolderBase">
      <Attribute Name="FolderName" Type="String"/>
      <Attribute Name="OwningDiscipline" Type="String"/>
      <Attribute Name="Contents" Type="Object" Vector="1" Inverse="Folders"/>
    </Class>
    <Class Name="Folder" Base="FolderBase"/>
    <Class Name="DocumentFolder" Base="FolderBase"/>
    <Class Name="PbsV2Container" Base="FolderBase"/>
    <Class Name="RetrievableFolder" Base="FolderBase"/>
    <Class Name="Document">
      <Attribute Name="DocumentName" Type="String"/>
      <Attribute Name="OwningDiscipline" Type="String"/>
      <Attribute Name="IDWFReferences" Type="Integer" Vector="1"/>
      <Attribute Name="Dirty" Type="Boolean"/>
      <Attribute Name="Folders" Type="Object" Vector="1" Association="1"/>
    </Class>
    <Class Name="Datasheet" Base="Document"><Attribute Name="TemplateID" Type="String"/></Class>
    <Class Name="Diagram" Base="Document"/>
    <Class Name="ProcessPlantEquipment"><Attribute Name="ItemNumber" Type="String"/></Class>
    <Class Name="Pump" Base="ProcessPlantEquipment"/>)";

// Both halves are needed for the two summaries to have content: the setting must be TRUE and the
// user must have a discipline. The discipline Process is also the default in Changed and Line.
const std::string gateOpen = "<Setting Key='IDWF' Value='TRUE'/><User Discipline='Process'/>";
// Built from the two strings above while the program starts, so it must stay below them. Further
// classes can be appended after it, as one test does.
const std::string library = gateOpen + classes;

// Compared as a whole with the error description, so the line break in the middle and the one at
// the end both count.
const std::string folderIsGone =
    "This folder no longer exists in the workspace.\nIt may have been deleted by another user.\n";

// The library with the first occurrence of a text replaced.
std::string LibraryWith(const std::string& text, const std::string& replacement)
{
    // The copy keeps the shared library unchanged for the other tests. The text must occur in it,
    // or replace throws std::out_of_range. As just the first occurrence changes, "Integer" hits
    // the type of IDWFReferences, "Boolean" that of Dirty, and "String" that of FolderName.
    return std::string(library).replace(library.find(text), text.size(), replacement);
}

// The data goes into the XML unescaped, so it must not contain an apostrophe, an ampersand or a
// less-than sign.
std::string Value(const std::string& name, const std::string& data)
{
    return "<Value Name='" + name + "' Data='" + data + "'/>";
}

// A vector is written as repeated values of one name: {11, 12} gives two Value elements with the
// data 11 and 12. An empty list gives no text, so the attribute has no value at all.
std::string Values(const std::string& name, const Ids& ids)
{
    std::string xml;
    for (const long id : ids)
        xml += Value(name, std::to_string(id));
    return xml;
}

// An empty name is allowed, and tests use it to force the fallback to another attribute.
std::string Object(long id, const std::string& className, const std::string& name, const std::string& values = {})
{
    return "<Object Id='" + std::to_string(id) + "' Class='" + className + "' Name='" + name + "'>" + values
           + "</Object>\n";
}

// The object's own name is "Unused" so that an answer showing F1 proves that the name came from
// the attribute FolderName. Without further values the folder has no owning discipline.
std::string Folder(long id, const std::string& className, const Ids& contents, const std::string& values = {})
{
    return Object(id, className, "Unused",
                  Value("FolderName", 'F' + std::to_string(id)) + Values("Contents", contents) + values);
}

// The discipline belongs to the folder and not to its documents; Copy gives them none unless the
// caller passes one.
std::string Release(long id, const std::string& discipline, const Ids& contents)
{
    return Folder(id, "RetrievableFolder", contents, Value("OwningDiscipline", discipline));
}

// A document without changes, linked to its other copies.
std::string Copy(long id, const Ids& references, const std::string& values = {})
{
    return Object(id, "Datasheet", 'D' + std::to_string(id), Values("IDWFReferences", references) + values);
}

// Dirty marks the change, and the discipline says whose change it is. Without references the
// document cannot have a released counterpart.
std::string Changed(long id, const Ids& references = {}, const std::string& discipline = "Process")
{
    return Copy(id, references, Value("Dirty", "1") + Value("OwningDiscipline", discipline));
}

// Writes the expected form shared by items and documents. A releasedId of 0 stands for no released
// counterpart, and an empty container is still written as an attribute.
std::string Line(const std::string& element, long id, long releasedId, const std::string& name,
                 const std::string& className, const std::string& container = {},
                 const std::string& discipline = "Process")
{
    return '<' + element + " OID=\"" + std::to_string(id) + "\" ReleasedOID=\"" + std::to_string(releasedId)
           + "\" Name=\"" + name + "\" Class=\"" + className + "\" Container=\"" + container + "\" Discipline=\""
           + discipline + "\"/>";
}

// The list of documents follows the item as a sibling, not as a child, and is there even when it
// is empty. The class is Folder whatever the container's real class, so a PbsV2Container is
// expected in this form too.
std::string FolderLines(long id, const std::string& documents = {})
{
    return Line("Item", id, 0, 'F' + std::to_string(id), "Folder") + "<ReleasedDocuments>" + documents
           + "</ReleasedDocuments>";
}

// For 11 the name is "D11 (11): unreleased". Pass "Item" for a document without a container, which
// then stands in the summary by itself.
std::string NeverReleased(long id, const std::string& element = "Document")
{
    const std::string number = std::to_string(id);
    return Line(element, id, 0, 'D' + number + " (" + number + "): unreleased", "Datasheet");
}

// The request text is malformed XML on purpose: the answer can only be right if the request does
// not parse it.
testing::AssertionResult Unreleased(const std::string& workspace, const std::string& items)
{
    return Answers(Service(workspace).Run("GetUnreleasedData", "not read <"),
                   "<UnreleasedDataSummary><UnreleasedItems>" + items + "</UnreleasedItems></UnreleasedDataSummary>");
}

// The expected item for a folder with something left to retrieve. It carries the folder's
// discipline, not the user's, and has neither a class nor a released id.
std::string Waiting(long folder, const std::string& discipline = "Piping")
{
    const std::string number = std::to_string(folder);
    return "<Item OID=\"" + number + "\" Name=\"F" + number + "\" Discipline=\"" + discipline + "\"/>";
}

// The id is that of the local document, while the folder is the one holding the newer release.
// Updated(12, 1) is named "D12 (12): updated by Piping (F1)", with F1 as its container and Piping
// as its discipline.
std::string Updated(long id, long folder)
{
    const std::string number = std::to_string(id);
    const std::string folderName = 'F' + std::to_string(folder);
    return Line("Document", id, 0, 'D' + number + " (" + number + "): updated by Piping (" + folderName + ')',
                "Datasheet", folderName, "Piping");
}

// Here a single list of documents follows all the items, whereas the unreleased summary has a list
// after each folder.
testing::AssertionResult Unretrieved(const std::string& workspace, const std::string& items,
                                     const std::string& documents = {})
{
    return Answers(Service(workspace).Run("GetUnretrievedData", "not read <"),
                   "<UnretrievedDataSummary><UnretrievedItems>" + items + "</UnretrievedItems><ReleasedDocuments>"
                       + documents + "</ReleasedDocuments></UnretrievedDataSummary>");
}

// The folder to retrieve must have the id 1 in the workspaces passed here.
Outcome PreRetrieve(const std::string& workspace)
{
    return Service(workspace).Run("GetPreRetrieveData", "<GetPreRetrieveData OID='1'/>");
}

// Piping has released 11, a newer copy of its document 99. The user has changed 12, an older copy.
const std::string exchange = Release(1, "Piping", {11}) + Copy(11, {99}) + Changed(12, {99});

// The value is compared without regard to case, and anything but TRUE counts as off, also an empty
// or absent setting. In the exchange, document 12 is in no folder, so it makes an item by itself.
TEST(ReleaseGate, OpensForTrueInAnyCaseAndAUserWithADiscipline)
{
    const std::string user = "<User Discipline='Process'/>";
    const auto setting = [](const std::string& value) { return "<Setting Key='IDWF' Value='" + value + "'/>"; };
    const struct {
        std::string context;
        // The setting alone decides isOn, while isOpen also needs the user's discipline. The last
        // two rows differ in these, which shows that the offer for a folder depends on the setting
        // alone.
        bool isOn, isOpen;
    } rows[] = {
        {setting("tRue") + user, true, true},
        {setting("FALSE") + user, false, false},
        {setting("yes") + user, false, false},
        {setting("") + user, false, false},
        {user, false, false},
        {setting("TRUE") + "<User Discipline=''/>", true, false},
        {setting("TRUE"), true, false},
    };
    const std::string objects = classes + exchange;
    for (const auto& [context, isOn, isOpen] : rows) {
        SCOPED_TRACE(context);
        const std::string workspace = context + objects;
        EXPECT_TRUE(Unreleased(workspace, isOpen ? NeverReleased(12, "Item") : ""));
        EXPECT_TRUE(Unretrieved(workspace, isOpen ? Waiting(1) : "", isOpen ? Updated(12, 1) : ""));
        // What a folder offers does not depend on the user.
        EXPECT_EQ(Answers(PreRetrieve(workspace), "<RetrieveData/>"), !isOn);
    }
}

// A failure while finding out whether the gate is open, or while fetching a class, must read as
// nothing to report and not as an error of the request.
TEST(ReleaseGate, WhatTheHostCannotSupplyLeavesTheSummariesEmpty)
{
    for (const char* call : {"KMHostContext::GetSettings", "KMSettings::GetValue", "KMHostContext::GetCurrentUser",
                             "KMUser::GetDiscipline", "KMClassStore::GetClass"}) {
        // Clears the fault of the previous row, which would otherwise mix with the one set next.
        // The new fault then has to hold for both requests below.
        Gate().Reset();
        Gate().Fail(call);
        EXPECT_TRUE(Unreleased(library + exchange, "")) << call;
        EXPECT_TRUE(Unretrieved(library + exchange, "")) << call;
    }
}

// Folder 1 lists 13 before 11 because the order of its contents counts, not that of the ids. It
// leaves out 14, whose discipline differs in case, 15, which is unchanged, and pump 20. Folder 2
// is there with an empty list because of Piping's document 12, and folder 3 is missing because 16
// has no changes.
TEST(GetUnreleasedData, ListsEachContainerOnceWithTheUsersChangedDocuments)
{
    const std::string objects = Folder(1, "Folder", {13, 14, 15, 11, 20}) + Folder(2, "PbsV2Container", {12})
                                + Folder(3, "Folder", {16}) + Changed(11) + Changed(12, {}, "Piping") + Changed(13)
                                + Changed(14, {}, "process") + Copy(15, {}, Value("OwningDiscipline", "Process"))
                                + Copy(16, {}) + Changed(17, {}, "Piping") + Object(20, "Pump", "P");
    // The changes of other disciplines make items too, reported for the user's.
    EXPECT_TRUE(Unreleased(library + objects, FolderLines(1, NeverReleased(13) + NeverReleased(11)) + FolderLines(2)
                                                  + NeverReleased(17, "Item")));
}

// The retrievable folder 1 comes first but is no container. So 11 goes to folder 2, ahead of
// folder 3, and 12, which is in folder 1 alone, becomes an item itself.
TEST(GetUnreleasedData, TheContainerIsTheFirstFolderOfAContainerKind)
{
    EXPECT_TRUE(Unreleased(library + Release(1, "Process", {11, 12}) + Folder(2, "DocumentFolder", {11})
                               + Folder(3, "PbsV2Container", {11}) + Changed(11) + Changed(12),
                           FolderLines(2, NeverReleased(11)) + NeverReleased(12, "Item")));
}

// The class "folder" derives from Document here, so the changed object 11 is itself the item. A
// comparison that ignored case would take it for a container and add a list of documents.
TEST(GetUnreleasedData, OnlyAnItemOfTheClassFolderInThatCaseListsItsDocuments)
{
    const std::string lowerCase = "<Class Name='folder' Base='Document'/>";
    EXPECT_TRUE(Unreleased(library + lowerCase + Object(11, "folder", "D11", Value("Dirty", "1")),
                           Line("Item", 11, 0, "D11 (11): unreleased", "folder")));
}

// Renaming the attribute takes Dirty out of the class altogether, which is different from a flag
// without a value: Copy(15) in the test above has no value and makes no item.
TEST(GetUnreleasedData, ADocumentWithoutADirtyFlagMakesAnItemButIsNotListedInIt)
{
    EXPECT_TRUE(Unreleased(LibraryWith("Dirty", "Other") + Folder(1, "Folder", {11})
                               + Copy(11, {}, Value("OwningDiscipline", "Process")),
                           FolderLines(1)));
}

// The object's own name wins, then DocumentName, and with neither the line starts at the blank
// before the id. The "%s" must come out as it went in, which it would not if the name served as a
// format string.
TEST(GetUnreleasedData, ADocumentWithoutANameGoesByItsDocumentName)
{
    const std::string changed = Value("Dirty", "1") + Value("OwningDiscipline", "Process");
    const std::string titled = changed + Value("DocumentName", "100%s");
    const std::string objects =
        Object(11, "Diagram", "Own", titled) + Object(12, "Diagram", "", titled) + Object(13, "Diagram", "", changed);
    // The same three names are expected whether the documents stand as items or inside a folder,
    // so both paths must fall back alike.
    const auto lines = [](const std::string& element) {
        return Line(element, 11, 0, "Own (11): unreleased", "Diagram")
               + Line(element, 12, 0, "100%s (12): unreleased", "Diagram")
               + Line(element, 13, 0, " (13): unreleased", "Diagram");
    };
    EXPECT_TRUE(Unreleased(library + objects, lines("Item")));
    EXPECT_TRUE(Unreleased(library + objects + Folder(1, "Folder", {11, 12, 13}), FolderLines(1, lines("Document"))));
}

// For {21, 22} the later reference 22 wins, and of its folders 2, 4 and 5 the first owned by
// Process is F4. In the long list 21 remains: 23 is released by Piping alone, 24 has a discipline
// of its own, 25 is in an ordinary folder, 26 is a pump, 99 does not exist, and 0 and -22 are no
// ids.
TEST(GetUnreleasedData, TheCounterpartIsTheLastReferenceReleasedByTheOwnDiscipline)
{
    const std::string releases =
        Folder(1, "Folder", {11}) + Release(2, "Piping", {22, 23}) + Release(3, "Process", {21})
        + Release(4, "Process", {22, 24}) + Release(5, "Process", {22})
        + Folder(6, "Folder", {25}, Value("OwningDiscipline", "Process")) + Copy(21, {}) + Copy(22, {}) + Copy(23, {})
        + Copy(24, {}, Value("OwningDiscipline", "Process")) + Copy(25, {}) + Object(26, "Pump", "P");
    const std::string inThree = Line("Document", 11, 21, "D11 (11): F3 (last release)", "Datasheet", "F3");
    const std::pair<Ids, std::string> rows[] = {
        {{21, 22}, Line("Document", 11, 22, "D11 (11): F4 (last release)", "Datasheet", "F4")},
        {{22, 21}, inThree},
        {{21, 23, 24, 25, 26, 99, 0, -22}, inThree},
        {{23}, NeverReleased(11)},
    };
    for (const auto& [references, line] : rows)
        EXPECT_TRUE(Unreleased(library + releases + Changed(11, references), FolderLines(1, line)));
}

// With the references stored as text, "none" cannot be read as a number. The good reference 21 is
// lost with it, although Process has released that copy, yet the request succeeds.
// GetUnretrievedData fails on the same value.
TEST(GetUnreleasedData, AFailedCounterpartLookupReadsAsUnreleased)
{
    const std::string objects =
        Folder(1, "Folder", {11}) + Release(2, "Process", {21}) + Copy(21, {})
        + Copy(11, {21}, Value("IDWFReferences", "none") + Value("Dirty", "1") + Value("OwningDiscipline", "Process"));
    EXPECT_TRUE(Unreleased(LibraryWith("Integer", "String") + objects, FolderLines(1, NeverReleased(11))));
}

// The folder's item is written before its documents are fetched, so a failure there leaves an
// answer cut short. A deleted object is turned into E_FAIL with a text for the user, while another
// error passes unchanged.
TEST(GetUnreleasedData, AFolderThatVanishesMeanwhileFailsTheRequestAndKeepsWhatWasWritten)
{
    const Service service(library + Folder(1, "Folder", {11}) + Changed(11));
    Gate().Fail("KMObjectStore::GetObject", {KM_E_OBJECT_DELETED, ""}, 1);
    const Outcome gone = service.Run("GetUnreleasedData");
    EXPECT_TRUE(Fails(gone, E_FAIL, folderIsGone));
    // The recording stops after the item, without EndElement or End. It also shows one attribute
    // set reused for the whole answer, which is why Clear must come before each element:
    // attributes of the previous one would otherwise remain.
    EXPECT_THAT(gone.writerCalls,
                testing::ElementsAre("Begin()", "CreateAttributeSet()", "StartElement(UnreleasedDataSummary)",
                                     "Clear()", "StartElement(UnreleasedItems)", "Clear()", "Add(OID, I4:1)",
                                     "Add(ReleasedOID, I4:0)", "Add(Name, BSTR:F1)", "Add(Class, BSTR:Folder)",
                                     R"(Add(Container, BSTR:""))", "Add(Discipline, BSTR:Process)",
                                     "WriteElement(Item, null)", "Clear()"));
    EXPECT_THAT(gone.reported, IsEmpty());

    Gate().Fail("KMObjectStore::GetObject", {E_ACCESSDENIED, "The host refuses"}, 1);
    EXPECT_TRUE(Fails(service.Run("GetUnreleasedData"), E_ACCESSDENIED, "The host refuses"));

    // The call succeeds here but returns no object. That is no error: the item stays, and its list
    // of documents is missing rather than empty.
    Gate().GiveNothing("KMObjectStore::GetObject");
    EXPECT_TRUE(Unreleased(library + Folder(1, "Folder", {11}) + Changed(11), Line("Item", 1, 0, "F1", "Folder")));
}

// A name attribute that the class lacks is an error, unlike one without a value, which gives an
// empty name. The folder fails although its object has the name "F", so that name is no substitute
// for FolderName.
TEST(GetUnreleasedData, FailsOnWhatItCannotRead)
{
    const auto run = [](const std::string& workspace) { return Service(workspace).Run("GetUnreleasedData"); };
    const std::string untitled =
        LibraryWith("DocumentName", "Other")
        + Object(11, "Diagram", "", Value("Dirty", "1") + Value("OwningDiscipline", "Process"));
    EXPECT_EQ(run(untitled).hr, E_POINTER);
    EXPECT_EQ(run(untitled + Folder(1, "Folder", {11})).hr, E_POINTER);
    EXPECT_EQ(
        run(LibraryWith("FolderName", "Other") + Changed(11) + Object(1, "Folder", "F", Value("Contents", "11"))).hr,
        E_POINTER);
    // Dirty is made a string so that the workspace can hold "perhaps", which then fails on
    // conversion.
    EXPECT_EQ(run(LibraryWith("Boolean", "String") + Copy(11, {}, Value("Dirty", "perhaps"))).Desc(),
              "Cannot coerce attribute to a Boolean");

    Gate().Fail("KMClass::GetName", {E_ACCESSDENIED, "The host refuses"});
    EXPECT_TRUE(Fails(run(library + Changed(11)), E_ACCESSDENIED, "The host refuses"));
    Gate().Fail("KMObject::GetClass");
    EXPECT_EQ(run(library + Changed(11)).hr, E_POINTER);
}

// Missing ids and objects that are no documents are passed over, so in {99, 20, 12, 13} the
// reference 12 decides, and it refers back to 11. In {13, 12} the decision falls on 13, which has
// no references, and 12 is not tried. Pump 20 lies in the folder too, but does not keep it
// waiting.
TEST(GetUnretrievedData, ADocumentIsRetrievedWhenItsFirstExistingReferenceRefersBack)
{
    const std::string objects =
        Release(1, "Piping", {20, 11}) + Object(20, "Pump", "P") + Copy(12, {0, 11}) + Copy(13, {});
    const std::pair<Ids, bool> rows[] = {
        {{12}, true},
        {{99, 20, 12, 13}, true},
        {{13, 12}, false},
        {{99}, false},
        {{}, false},
        // A document that refers to itself is not its own local copy.
        {{11}, false},
        {{11, 13}, false},
        {{11, 12}, true},
    };
    for (const auto& [references, isRetrieved] : rows) {
        EXPECT_TRUE(Unretrieved(library + objects + Copy(11, references), isRetrieved ? "" : Waiting(1)))
            << testing::PrintToString(references);
    }
}

// Folder 2 counts as another discipline's because "process" differs in case, and is listed once
// for two documents. Folder 1 is the user's, 3 has no discipline, 4 is empty and 5 is no
// retrievable folder. Folder 6 is listed although its document 12 is also in folder 2.
TEST(GetUnretrievedData, ListsOnlyFoldersOfOtherDisciplinesEachOnce)
{
    const std::string folders = Release(1, "Process", {11}) + Release(2, "process", {11, 12})
                                + Folder(3, "RetrievableFolder", {11}) + Release(4, "Piping", {})
                                + Folder(5, "Folder", {11}, Value("OwningDiscipline", "Piping"))
                                + Release(6, "Piping", {12});
    EXPECT_TRUE(Unretrieved(library + folders + Copy(11, {}) + Copy(12, {}), Waiting(2, "process") + Waiting(6)));
    // Without the attribute for references, whether a document was retrieved cannot be told, and
    // the folders are left out instead of failing the request.
    EXPECT_TRUE(Unretrieved(LibraryWith("IDWFReferences", "Other") + folders + Copy(11, {}) + Copy(12, {}), ""));
}

// The order of the documents decides, not that of the references: 11 shares 99 and 12 shares 98,
// which comes earlier in the list of 20, and still 11 is reported. Shared zeros and negative
// numbers are no match, or the row with {0, -5, 97} would give a line.
TEST(GetUnretrievedData, TheLocalMatchIsTheFirstOtherDocumentThatSharesAReference)
{
    const std::string release = library + Release(1, "Piping", {20}) + Copy(20, {0, -5, 98, 99});
    const std::pair<std::string, std::string> rows[] = {
        {"", ""},
        {Copy(21, {99}), Updated(21, 1)},
        {Copy(11, {99}) + Copy(12, {98}), Updated(11, 1)},
        {Copy(21, {99}) + Copy(22, {98}) + Copy(23, {99}), Updated(21, 1)},
        {Copy(11, {0, -5, 97}), ""},
        // The first match decides, also when it already refers to this release.
        {Copy(11, {99, 20}) + Copy(12, {99}), ""},
    };
    for (const auto& [documents, lines] : rows)
        EXPECT_TRUE(Unretrieved(release + documents, Waiting(1), lines)) << documents;
}

// Document 11 already refers to 22, so folder 2 gives no line for it. Release 23 is the first that
// it does not refer to and gives the line with F3, after which 24 gives none. Folder 2 still waits
// because 22 does not refer back to 11.
TEST(GetUnretrievedData, ALocalDocumentIsReportedForItsFirstNewerReleaseOnly)
{
    const std::string releases = Release(1, "Process", {21}) + Release(2, "Piping", {22}) + Release(3, "Piping", {23})
                                 + Release(4, "Piping", {24}) + Copy(21, {99}) + Copy(22, {99}) + Copy(23, {99})
                                 + Copy(24, {99});
    EXPECT_TRUE(
        Unretrieved(library + releases + Copy(11, {99, 22}), Waiting(2) + Waiting(3) + Waiting(4), Updated(11, 3)));
}

TEST(GetUnretrievedData, AReleasedCopyIsNeverALocalMatch)
{
    // Piping has released its document 99 twice, as 21 and 22; 30 is the user's copy. Both come first in instance
    // order, and every one of them shares the reference 99.
    const std::string copies = Copy(21, {99}) + Copy(22, {99});
    const std::string sameFolder = Release(1, "Piping", {21, 22});
    const std::string twoFolders = Release(1, "Piping", {21}) + Release(2, "Piping", {22});
    const std::string bothWaiting = Waiting(1) + Waiting(2);
    // Without the rule, release 21 would find 22 as its match, and 22 would find 21, both ahead of
    // 30. In the first row 30 already refers to 21, so the line comes from 22. In the fourth row
    // both releases are newer, and 30 is reported for the first, in F1.
    const struct {
        std::string objects, items, documents;
    } rows[] = {
        // The user has retrieved the first release; the second supersedes it.
        {sameFolder + copies + Copy(30, {99, 21}), Waiting(1), Updated(30, 1)},
        {twoFolders + copies + Copy(30, {99, 21}), bothWaiting, Updated(30, 2)},
        {sameFolder + copies + Copy(30, {99}), Waiting(1), Updated(30, 1)},
        {twoFolders + copies + Copy(30, {99}), bothWaiting, Updated(30, 1)},
        // Without a copy of the user's, nothing is superseded.
        {sameFolder + copies, Waiting(1), ""},
        {twoFolders + copies, bothWaiting, ""},
        // A release that refers to itself.
        {Release(1, "Piping", {21}) + Copy(21, {21, 99}) + Copy(30, {99}), Waiting(1), Updated(30, 1)},
        // Only what other disciplines have released is passed over.
        {Release(1, "Piping", {21}) + Release(2, "Process", {22}) + copies + Copy(30, {99}), Waiting(1),
         Updated(22, 1)},
    };
    for (const auto& [objects, items, documents] : rows)
        EXPECT_TRUE(Unretrieved(library + objects, items, documents)) << objects;
}

// A FolderName without a value gives an empty Name, while a class without that attribute gives no
// Name at all; the container in the document's line is empty either way. Document 12 stays
// nameless although it has a DocumentName, so the fallback used for unreleased documents does not
// apply here.
TEST(GetUnretrievedData, NamesThatAreMissingOrNoText)
{
    const std::string documents =
        Copy(11, {99}) + Object(12, "Diagram", "", Value("IDWFReferences", "99") + Value("DocumentName", "Unused"));
    const auto release = [](const std::string& values) {
        return Object(1, "RetrievableFolder", "Unused",
                      Value("Contents", "11") + Value("OwningDiscipline", "Piping") + values);
    };
    const std::string nameless = Line("Document", 12, 0, " (12): updated by Piping ()", "Diagram", "", "Piping");
    EXPECT_TRUE(
        Unretrieved(library + documents + release(""), R"(<Item OID="1" Name="" Discipline="Piping"/>)", nameless));
    EXPECT_TRUE(Unretrieved(LibraryWith("FolderName", "Other") + documents + release(""),
                            R"(<Item OID="1" Discipline="Piping"/>)", nameless));
    // Replacing the first "String" makes FolderName an integer, and the number 42 must still come
    // out as text.
    EXPECT_TRUE(Unretrieved(LibraryWith("String", "Integer") + Copy(11, {}) + release(Value("FolderName", "42")),
                            R"(<Item OID="1" Name="42" Discipline="Piping"/>)"));
}

// The references decide whether a folder is waiting, so an unreadable one cannot be skipped as in
// the search for a counterpart. The error is returned to the caller without being reported.
TEST(GetUnretrievedData, AReferenceThatIsNoNumberFailsTheRequest)
{
    const Service service(LibraryWith("Integer", "String") + Release(1, "Piping", {11})
                          + Copy(11, {}, Value("IDWFReferences", "none")));
    const Outcome outcome = service.Run("GetUnretrievedData");
    EXPECT_TRUE(Fails(outcome, DISP_E_TYPEMISMATCH, "Cannot coerce attribute to an integer"));
    EXPECT_THAT(outcome.reported, IsEmpty());
}

// Ten times the folders may cost at most ten times the host calls. A search through all documents
// for each release would grow about a hundredfold and fail. Counts below 1000 keep the ids of
// folders, releases and local copies apart.
TEST(GetUnretrievedData, HostCallsGrowInStepWithTheWorkspace)
{
    const auto callsFor = [](long count) {
        std::string objects;
        for (long id = 1; id <= count; ++id)
            objects += Release(id, "Piping", {1000 + id}) + Copy(1000 + id, {9000 + id}) + Copy(2000 + id, {9000 + id});
        const Outcome outcome = Service(library + objects).Run("GetUnretrievedData");
        // Makes sure that the calls counted belong to a complete run, in which even the last
        // release found its local copy.
        EXPECT_THAT(outcome.text, testing::HasSubstr(Updated(2000 + count, count)));
        return outcome.hostCalls.size();
    };
    EXPECT_LE(callsFor(200), 10 * callsFor(20));
}

// All hundred copies refer to 11, and 11 refers to all of them. Reading the references of 11 anew
// for each copy would take up to 100 times 100 values, far above the limit of 1000 calls.
TEST(GetUnretrievedData, ManyReleasesOfOneDocumentDoNotEachReadItsReferences)
{
    constexpr long count = 100;
    Ids copies;
    std::string objects;
    for (long id = 1000; id < 1000 + count; ++id) {
        copies.push_back(id);
        objects += Copy(id, {11});
    }
    const Outcome outcome =
        Service(library + objects + Release(1, "Piping", copies) + Copy(11, copies)).Run("GetUnretrievedData");
    EXPECT_THAT(outcome.text, testing::Not(testing::HasSubstr("<Item ")));
    // The check above would also pass on the empty text of a failed request, so success is tested
    // separately.
    EXPECT_EQ(outcome.hr, S_OK);
    EXPECT_LE(Gate().Count("KMAttribute::GetValue"), 10U * count);
}

// The offers follow the contents of the folder. Folder 2 is left out, and 13 is not offered
// because it has a discipline, yet it remains a candidate. Candidates are the instances of the
// object's own class and those derived from it: Document 12 gets the diagrams too, but Pump 14
// does not get Tank 16. The correlation is 15 for a candidate, -2 for object 2, which is none, and
// 0 where there is none.
TEST(GetPreRetrieveData, OffersDocumentsAndEquipmentOfNoDisciplineWithTheirCandidates)
{
    const Outcome outcome =
        PreRetrieve(library + Release(1, "Piping", {14, 2, 13, 11, 12}) + Folder(2, "Folder", {}) + R"(
        <Object Id="11" Class="Diagram" CorrelatesWith="2"><Value Name="DocumentName" Data="Flow"/></Object>
        <Object Id="12" Class="Document" Name="Memo"/>
        <Object Id="13" Class="Diagram"><Value Name="OwningDiscipline" Data="Piping"/></Object>
        <Object Id="14" Class="Pump" Name="Feed" CorrelatesWith="15"><Value Name="ItemNumber" Data="P-1"/></Object>
        <Object Id="15" Class="Pump"><Value Name="ItemNumber" Data="P-2"/></Object>
        <Object Id="16" Class="ProcessPlantEquipment" Name="Tank"/>)");
    EXPECT_TRUE(Answers(outcome, R"xml(
        <RetrieveData>
          <Object OID="14" Name="Feed (14)" AutoCorrelateOID="15" Class="ProcessPlantEquipment">
            <CorrelateCandidates>
              <Object OID="14" Name="Feed (14)"/><Object OID="15" Name="P-2 (15)"/>
            </CorrelateCandidates>
          </Object>
          <Object OID="11" Name="Flow (11)" AutoCorrelateOID="-2" Class="Diagram">
            <CorrelateCandidates>
              <Object OID="11" Name="Flow (11)"/><Object OID="13" Name=" (13)"/>
            </CorrelateCandidates>
          </Object>
          <Object OID="12" Name="Memo (12)" AutoCorrelateOID="0" Class="ProcessPlantEquipment">
            <CorrelateCandidates>
              <Object OID="11" Name="Flow (11)"/><Object OID="12" Name="Memo (12)"/><Object OID="13" Name=" (13)"/>
            </CorrelateCandidates>
          </Object>
        </RetrieveData>)xml"));
    EXPECT_THAT(outcome.hostCalls, testing::IsSupersetOf({"KMObject::GetAttribute(DocumentName, INT:0)",
                                                          "KMObject::GetAttribute(ItemNumber, INT:0)"}));
}

// Sheet 11 has the template "Pump", so 13 with "pump" is ruled out by case alone, while 12 without
// a template stays. From the side of 12, which has no template to compare, no sheet is ruled out.
TEST(GetPreRetrieveData, ADatasheetsTemplateRulesOutCandidatesOfAnother)
{
    const std::string sheets = Copy(11, {}, Value("TemplateID", "Pump")) + Copy(12, {})
                               + Copy(13, {}, Value("TemplateID", "pump")) + Copy(14, {}, Value("TemplateID", "Pump"));
    EXPECT_TRUE(Answers(PreRetrieve(library + Release(1, "Piping", {11, 12}) + sheets), R"xml(
        <RetrieveData>
          <Object OID="11" Name="D11 (11)" AutoCorrelateOID="0" Class="Datasheet">
            <CorrelateCandidates>
              <Object OID="11" Name="D11 (11)"/><Object OID="12" Name="D12 (12)"/><Object OID="14" Name="D14 (14)"/>
            </CorrelateCandidates>
          </Object>
          <Object OID="12" Name="D12 (12)" AutoCorrelateOID="0" Class="Datasheet">
            <CorrelateCandidates>
              <Object OID="11" Name="D11 (11)"/><Object OID="12" Name="D12 (12)"/>
              <Object OID="13" Name="D13 (13)"/><Object OID="14" Name="D14 (14)"/>
            </CorrelateCandidates>
          </Object>
        </RetrieveData>)xml"));
}

// The candidate gets an attribute set of its own while the element of the offered object is still
// open. This differs from GetUnreleasedData, which clears and reuses a single set.
TEST(GetPreRetrieveData, WritesWithAFreshAttributeSetForEachObject)
{
    EXPECT_THAT(PreRetrieve(library + Release(1, "Piping", {11}) + Copy(11, {})).writerCalls,
                testing::ElementsAre(
                    "Begin()", "StartElement(RetrieveData)", "CreateAttributeSet()", "Add(OID, I4:11)",
                    "Add(Name, BSTR:D11 (11))", "Add(AutoCorrelateOID, I4:0)", "Add(Class, BSTR:Datasheet)",
                    "StartElement(Object)", "StartElement(CorrelateCandidates)", "CreateAttributeSet()",
                    "Add(OID, I4:11)", "Add(Name, BSTR:D11 (11))", R"(WriteElement(Object, ""))",
                    "EndElement(CorrelateCandidates)", "EndElement(Object)", "EndElement(RetrieveData)", "End()"));
}

// These calls succeed but return nothing. Without the class or its instances the list element is
// missing, whereas a collection whose items are missing gives an empty list. When no object comes
// back, the answer has no offers but is still a success.
TEST(GetPreRetrieveData, WithoutAnInstanceCollectionThereIsNoCandidateList)
{
    const auto offer = [](const std::string& content) {
        return R"xml(<RetrieveData><Object OID="11" Name="D11 (11)" AutoCorrelateOID="0" Class="Datasheet">)xml"
               + content + "</Object></RetrieveData>";
    };
    const std::pair<std::string, std::string> rows[] = {
        {"KMClassStore::GetClass", offer("")},
        {"KMClass::GetInstances", offer("")},
        {"KMObjectCollection::GetItem", offer("<CorrelateCandidates/>")},
        {"KMObjectStore::GetObject", "<RetrieveData/>"},
    };
    for (const auto& [call, answer] : rows) {
        Gate().Reset();
        Gate().GiveNothing(call);
        EXPECT_TRUE(Answers(PreRetrieve(library + exchange), answer)) << call;
    }
}

// The workspace has neither setting nor user, and the folder is still checked. An absent OID is
// treated like an id that does not exist. The check comes before any writing, and the error is
// reported exactly once.
TEST(GetPreRetrieveData, RefusesWhatIsNoRetrievableFolderEvenWithTheGateClosed)
{
    const Service service(classes + Folder(1, "Folder", {}));
    const std::tuple<std::string, HRESULT, std::string> rows[] = {
        {"<GetPreRetrieveData OID='1'/>", E_INVALIDARG, "Folder argument must be derived from Retrievable Folder"},
        {"<GetPreRetrieveData OID='9'/>", E_FAIL, folderIsGone},
        {"<GetPreRetrieveData/>", E_FAIL, folderIsGone},
    };
    for (const auto& [request, hr, desc] : rows) {
        const Outcome outcome = service.Run("GetPreRetrieveData", request);
        EXPECT_EQ(outcome.hr, hr) << request;
        EXPECT_THAT(outcome.Descs(), Contains(desc)) << request;
        EXPECT_THAT(outcome.reported, testing::ElementsAre(outcome.error)) << request;
        EXPECT_THAT(outcome.writerCalls, IsEmpty()) << request;
    }
    service.Check("GetPreRetrieveData", {{"<Other OID='1'/>", ""}});
}

// The pump has no name, and its class lacks ItemNumber, so there is nothing to build a name from.
// For the writer, the error of the failing call must come back unchanged, and the answer must not
// be closed with End as though it were complete.
TEST(GetPreRetrieveData, FailsOnAnObjectThatItCannotNameAndOnAnyWriterCall)
{
    EXPECT_EQ(PreRetrieve(LibraryWith("ItemNumber", "Other") + Release(1, "Piping", {11}) + Object(11, "Pump", "")).hr,
              E_POINTER);
    for (const char* call : {"KMQResponse::Begin", "KMQResponse::StartElement", "KMQResponse::CreateAttributeSet",
                             "KMQAttributeSet::Add", "KMQResponse::WriteElement", "KMQResponse::EndElement"}) {
        Gate().Reset();
        Gate().Fail(call, {E_ABORT});
        const Outcome outcome = PreRetrieve(library + exchange);
        EXPECT_EQ(outcome.hr, E_ABORT) << call;
        EXPECT_THAT(outcome.writerCalls, testing::Not(Contains("End()"))) << call;
    }
}

} // namespace
} // namespace test
