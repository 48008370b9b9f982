// What every request stands on: the methods of IKMQDataService, dispatch, the response helpers and the journal.
#include "com/dispatch.h"
#include "com/object.h"
#include "host/writer.h"
#include "tests/robustness/tour.h"
#include "tests/support/failures.h"
#include "tests/support/service.h"

#include <functional>
#include <numeric>

namespace test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

// A and B are empty siblings, so a test can delete one of them and still have the other to list or
// to delete next. IDWF is FALSE because the workspace names no owner for its folders, and the
// owner rule would otherwise have a say in their deletion.
const std::string folders = R"(
    <Setting Key="IDWF" Value="FALSE"/>
    <Class Name="FolderBase">
      <Attribute Name="Contents" Type="Object" Vector="1"/>
      <Attribute Name="SubFolders" Type="Object" Vector="1"/>
    </Class>
    <Object Id="1" Class="FolderBase" Name="A"/>
    <Object Id="2" Class="FolderBase" Name="B"/>)";

// The SubProjects attribute gives DoSubProjectsExist something to write, which the tests with a
// failing or absent writer need.
const std::string withSubProjects = "<Workspace SubProjects='1'>" + folders + "</Workspace>";

// Kept together with folderA as request and answer. Many tests send this pair only to show that
// the service still works after something else went wrong, so it has to stay a request that
// changes nothing.
const std::string listA = "<GetSubFolders FolderOID='1'/>";
const std::string folderA = R"(<Folders><Folder OID="1" Name="A" Class="FolderBase" Level="0"/></Folders>)";
const std::string deleteA = "<DeleteFolder FolderID='1'/>";
const std::string deleteB = "<DeleteFolder FolderID='2'/>";
const std::string reportB =
    R"(<DeleteFolderReport ForFolderItem="2"><DeletedFolder Name="B" OID="2"/></DeleteFolderReport>)";
const std::string noWriter = "Cannot access the KMQResponse object to write to it";

Strings RecordedCalls()
{
    Strings calls;
    for (const host::RecordedCall& call : Gate().Calls())
        calls.push_back(call.ShortText());
    return calls;
}

// Reduces an outcome to its Begin and End calls and keeps their order. A request that writes one
// element between its own Begin and End thus gives "Begin()", "End()".
Strings BeginsAndEnds(const Outcome& outcome)
{
    Strings calls = outcome.writerCalls;
    std::erase_if(calls, [](const std::string& call) { return call != "Begin()" && call != "End()"; });
    return calls;
}

// The string that takes the answer is handed straight over and not kept, so this context suits
// only calls whose text no test reads.
Ptr<KMQRequestContext> NewRequestContext()
{
    return host::MakeRequestContext(std::make_shared<std::wstring>());
}

// Stands between Main and the host's context, to do what the stand-in host does not.
class Relay : public com::Dispatch<KMHostContext, quennetLibrary> {
public:
    using Interfaces = com::InterfaceList<KMHostContext>;

    // Takes the context of a model that is already built. The two stores and the settings still
    // come from that model, so requests sent through a relay see the model's own workspace.
    explicit Relay(const Model& model) : m_host(model.Context()) {}

    STDMETHODIMP GetObjectStore(KMObjectStore** store) override { return m_host->GetObjectStore(store); }
    STDMETHODIMP GetClassStore(KMClassStore** store) override { return m_host->GetClassStore(store); }
    STDMETHODIMP GetTemplateList(KMTemplateList**) override { return E_NOTIMPL; }
    STDMETHODIMP GetSubProjects(KMSubProjectCollection**) override { return E_NOTIMPL; }
    STDMETHODIMP GetCurrentUser(KMUser**) override { return E_NOTIMPL; }

    // Detach gives the caller the reference that the relay held. The relay is left without the
    // sink, so a test that wants to look at the sink afterwards must keep a pointer of its own.
    STDMETHODIMP GetJournalSink(KMJournalSink** result) override
    {
        *result = sink.Detach();
        return S_OK;
    }

    // The interruption runs before the call is passed on, so the nested request is over by the
    // time the outer one receives its settings.
    STDMETHODIMP GetSettings(KMSettings** settings) override
    {
        Interrupt();
        return m_host->GetSettings(settings);
    }

    STDMETHODIMP ReportError(BSTR) override
    {
        Interrupt();
        return S_OK;
    }

    std::function<void()> interruption; // runs once, inside the next GetSettings or ReportError
    Ptr<KMJournalSink> sink;

private:
    // The work is taken out of the member before it runs. The nested request may itself ask for
    // the settings or report an error, and would start the same work again without end if it were
    // still in place. The empty member also tells the test that the work was started.
    void Interrupt()
    {
        if (const auto work = std::exchange(interruption, {}))
            work();
    }

    Ptr<KMHostContext> m_host;
};

// ---- The methods

TEST(DataService, RegistersItsPrivilegesUpToTheFirstFailure)
{
    // A bare start leaves out Initialize, so this shows that Register works on a data service that
    // has no host yet.
    const Service service("", Service::Start::Bare);
    EXPECT_EQ(service.Session().Register(), S_OK);
    EXPECT_THAT(RecordedCalls(), ElementsAre("RegisterPrivilege(Modify Open Enumeration Options, Explorer, "
                                             "The privilege required to modify open enumeration options)",
                                             "RegisterPrivilege(Modify View Attributes, Explorer, "
                                             "The privilege required to modify view attributes)",
                                             "ConfigurePrivilege(Modify View Attributes, Explorer, 2)"));

    Gate().Reset();
    // The first of the three calls seen above fails. The count of one at the end shows that
    // neither of the other two was tried after it.
    Gate().FailNth(1, {E_ACCESSDENIED, "The registry is closed"});
    const Failure failure = Returned(service.Session().Register());
    // The same element is expected twice, since the error comes back with two layers that carry
    // the same text and code.
    const ErrorElement element{"The registry is closed", "", "", "E_ACCESSDENIED"};
    EXPECT_EQ(failure.hr, E_ACCESSDENIED);
    EXPECT_THAT(failure.Elements(), ElementsAre(element, element));
    EXPECT_EQ(failure.source, "Kestrova::Register");
    EXPECT_EQ(Gate().Count(), 1U);
}

TEST(DataService, RefusesNullArgumentsAndGoesOnServing)
{
    const Service service(folders);
    IKMQDataService& main = service.Session().Main();
    const Bstr name(L"GetSubFolders");
    // The null calls are made on a service that is already initialized. The request after them
    // shows that Initialize with a null host did not take away the host it had.
    EXPECT_EQ(main.Register(nullptr), E_POINTER);
    EXPECT_EQ(main.Initialize(nullptr), E_POINTER);
    EXPECT_EQ(main.Execute(name.Get(), nullptr, nullptr), E_POINTER);
    EXPECT_EQ(main.ExecuteEx(name.Get(), nullptr, nullptr, Variant()), E_POINTER);
    service.Check("GetSubFolders", {{listA, folderA}});
}

TEST(DataService, ServesOnlyWhileItHasAHostWithBothStores)
{
    const Service service(folders, Service::Start::Bare);
    // Counted before the first Initialize, so that the last check can show that Uninitialize lets
    // go of every host object the service took in between.
    const size_t ownObjects = host::LiveObject::Count();
    const Row uninitialized{listA, E_UNEXPECTED, "The data service is not initialized"};
    service.Check("GetSubFolders", {uninitialized});

    // Each round first initializes properly and serves a request, then loses one store. The second
    // round thereby also shows that a service left without a store recovers with the next good
    // Initialize.
    for (const char* call : {"KMHostContext::GetClassStore", "KMHostContext::GetObjectStore"}) {
        EXPECT_EQ(service.Session().Initialize(), S_OK);
        service.Check("GetSubFolders", {{listA, folderA}});
        // Occurrences are counted from here, not from the start of the test: the Initialize above
        // has already made this call, yet 1 means the next one. Initialize still returns S_OK
        // without the store, and only the request reports what is absent.
        Gate().Fail(call, {}, 1);
        EXPECT_EQ(service.Session().Initialize(), S_OK);
        EXPECT_TRUE(Fails(service.Run("GetSubFolders", listA), E_UNEXPECTED,
                          "The data service was initialized without an object store or a class store"));
    }

    EXPECT_EQ(service.Session().Uninitialize(), S_OK);
    service.Check("GetSubFolders", {uninitialized});
    EXPECT_EQ(host::LiveObject::Count(), ownObjects);
}

TEST(DataService, FindsARequestByItsWholeNameInAnyCase)
{
    const Service service(folders);
    service.Check("gETsUBfOLDERS", {{listA, folderA}});

    const std::string notFound = R"(<KMError Desc="Data service request handler not found" HR="E_FAIL" />)";
    // One letter short, one space too long, and empty: a prefix or a trimmed name must not match.
    for (const char* name : {"GetSubFolder", "GetSubFolders ", ""}) {
        // Plants an error object on the thread before the call. The lookup failure has to replace
        // it; if the two were joined, the exact comparison with notFound below would fail.
        FailWith(E_FAIL, L"<KMError Desc=\"Left by an earlier request\" />");
        const Outcome outcome = service.Run(name, listA);
        EXPECT_EQ(outcome.hr, E_FAIL);
        EXPECT_EQ(outcome.error, notFound);
        EXPECT_THAT(outcome.writerCalls, IsEmpty());
        // A name without a handler is answered to the caller alone. The host's ReportError is not
        // called, unlike for a failure inside a request that was found.
        EXPECT_THAT(outcome.reported, IsEmpty());
    }
    // Null strings for both the name and the request, where the loop above had only an empty name.
    EXPECT_EQ(service.Session().Execute({}, {}).error, notFound);
}

TEST(DataService, TheOtherMethodsRunNoRequest)
{
    using Self = IKMQDataService;
    const Service service(folders);
    Self& main = service.Session().Main();
    // Drops the calls made while the service started, so that the last check sees just what the
    // reserved methods and ExecuteEx did.
    Gate().ForgetCalls();
    for (const auto method : {&Self::Reserved1, &Self::Reserved2, &Self::Reserved3, &Self::Reserved4, &Self::Reserved5,
                              &Self::Reserved6, &Self::Reserved7, &Self::Reserved8, &Self::Reserved9})
        EXPECT_EQ((main.*method)(), E_NOTIMPL);

    // ExecuteEx gets a name and a request that Execute would accept. It still fails, and the
    // single recorded GetResponse shows that no store was asked for anything.
    const Failure failure =
        Returned(com::Call(&main, &Self::ExecuteEx, L"GetSubFolders", L"<GetSubFolders/>", NewRequestContext(), 0));
    EXPECT_EQ(failure.hr, E_FAIL);
    EXPECT_THAT(failure.Elements(), ElementsAre(ErrorElement{SystemText(E_FAIL), "", "", "E_FAIL"}));
    EXPECT_THAT(RecordedCalls(), ElementsAre("GetResponse()"));
}

TEST(DataService, AMissingOrMalformedTextFailsAsTheReadersError)
{
    const Service service(folders);
    // In order: a null string, an empty one, a tag that is cut off, and text without markup. The
    // exact code is left open, as it is the parser's own; what is fixed is one error with the
    // parser's text and position, and no error source.
    for (const Bstr& request : {Bstr(), Bstr(L""), Bstr(L"<GetSubFolders"), Bstr(L"words")}) {
        const host::Answer answer = service.Session().Execute(L"GetSubFolders", request);
        const Errors errors = SplitErrors(answer.error);
        EXPECT_TRUE(FAILED(answer.hr));
        ASSERT_EQ(errors.size(), 1U) << answer.error;
        EXPECT_THAT(errors[0].desc, StartsWith("MSXML Fatal error: "));
        EXPECT_THAT(errors[0].activity, StartsWith("Parsing XML (Ln "));
        EXPECT_EQ(answer.errorSource, "");
    }
}

// Integers are read as the C library reads them: in the digits of any script that it knows, such as fullwidth ones.
TEST(DataService, ReadsTheDigitsOfEveryScriptInEveryIntegerOfARequest)
{
    // Both texts must mean the same request, and withAsciiDigits is the measure for the other. The
    // changes flag says whether the request is one that alters the workspace.
    struct Case {
        const char* name;
        const char* request;
        const char* withAsciiDigits;
        bool changes;
    };
    const Case cases[] = {
        {"GetSubFolders", "<GetSubFolders FolderOID='\uFF12' Depth='\uFF11'/>",
         "<GetSubFolders FolderOID='2' Depth='1'/>", false},
        {"GetMultipleObjectAttributes",
         "<Attributes MultipleOIDs='1\uFF10\uFF15, \uFF11\uFF10\uFF14'><CaseOrder><CaseId>\uFF12</CaseId>"
         "<CaseId>\u0661</CaseId></CaseOrder></Attributes>",
         "<Attributes MultipleOIDs='105, 104'><CaseOrder><CaseId>2</CaseId><CaseId>1</CaseId></CaseOrder></Attributes>",
         false},
        {"AddFolderContent",
         "<AddFolderContent FolderID='\uFF12'><ObjectID>\uFF11\uFF10\uFF12</ObjectID></AddFolderContent>",
         "<AddFolderContent FolderID='2'><ObjectID>102</ObjectID></AddFolderContent>", true},
        {"SetObjectAttributes",
         "<Attributes OID='\uFF11\uFF10\uFF12'><Case Name='Winter'><Attribute Name='Stages'><Integer Data='-\uFF17'/>"
         "</Attribute></Case></Attributes>",
         "<Attributes OID='102'><Case Name='Winter'><Attribute Name='Stages'><Integer Data='-7'/></Attribute></Case>"
         "</Attributes>",
         true},
    };
    const std::string untouched = Model(ExampleWorkspace()).Snapshot();
    for (const auto& [name, request, withAsciiDigits, changes] : cases) {
        // Each text runs on a workspace of its own. On a shared one, the second request would meet
        // the changes of the first and the snapshots could not be compared.
        const Service service(ExampleWorkspace());
        const Service expected(ExampleWorkspace());
        const Outcome outcome = service.Run(name, request);
        const Outcome expectedOutcome = expected.Run(name, withAsciiDigits);
        // The ASCII text has to succeed first, or two equal failures would pass as agreement.
        ASSERT_EQ(expectedOutcome.hr, S_OK) << withAsciiDigits;
        EXPECT_TRUE(Answers(outcome, expectedOutcome.text)) << request;
        EXPECT_EQ(service.Snapshot(), expected.Snapshot()) << request;
        // Without this check, two requests that both did nothing would have equal snapshots and
        // pass.
        EXPECT_EQ(service.Snapshot() != untouched, changes) << request;
    }
}

TEST(DataService, TheHostHearsTheSameErrorAndCannotChangeIt)
{
    const Service service(folders);
    // The text holds what could go wrong on its way into the error element: double quotes, which
    // come out as single ones, markup characters, a letter beyond ASCII, and percent signs that a
    // formatting call would take for placeholders.
    Gate().Fail("KMObjectStore::GetObject", {E_ACCESSDENIED, "\"Ä\" < B & 100%s%n"});
    // ReportError fails as well and leaves an error text of its own. The last check looks for a
    // word of that text in the answer, to show that the request's error was not overwritten.
    Gate().Fail("KMHostContext::ReportError", {E_NOTIMPL, "There is no window to show it in"});
    const Outcome outcome = service.Run("GetSubFolders", listA);
    EXPECT_TRUE(Fails(outcome, E_ACCESSDENIED, "'Ä' < B & 100%s%n"));
    EXPECT_THAT(outcome.reported, ElementsAre(outcome.error));
    EXPECT_THAT(outcome.error, Not(HasSubstr("window")));
}

TEST(DataService, ServesARequestSentFromInsideAHostCall)
{
    // Started bare so that the relay, and not the model's own context, is the host that Initialize
    // receives.
    const Service service(folders, Service::Start::Bare);
    const auto relay = com::Make<Relay>(service);
    ASSERT_EQ(service.Session().Main().Initialize(relay), S_OK);
    const auto sendAnother = [&] { service.Check("GetSubFolders", {{listA, folderA}}); };

    // The nested listing runs in the middle of the deletion and on the same data service. Each
    // must get its own answer: the listing returns folder A, and the report on B holds nothing of
    // that listing.
    relay->interruption = sendAnother;
    service.Check("DeleteFolder", {{deleteB, reportB}});
    EXPECT_FALSE(relay->interruption);

    // Folder B is gone by now, so the outer request fails. The nested request succeeds in between,
    // and its success must not wipe out or replace the outer error.
    relay->interruption = sendAnother;
    service.Check("DeleteFolder", {{deleteB, E_FAIL, NoLongerExists("This folder")}});
    EXPECT_FALSE(relay->interruption);
}

// ---- The response helpers

TEST(ResponseHelpers, BeginOnlyOnceAndThenEndEveryAnswerAgain)
{
    const Service service(folders);
    // GetSubFolders begins and ends its answer itself. DeleteFolder writes through the helpers,
    // which add the second End even when, as here without an id, there is nothing to delete.
    EXPECT_THAT(BeginsAndEnds(service.Run("GetSubFolders", listA)), ElementsAre("Begin()", "End()"));
    EXPECT_THAT(BeginsAndEnds(service.Run("DeleteFolder", "<DeleteFolder/>")),
                ElementsAre("Begin()", "End()", "End()"));

    // The helpers remember across requests that they have begun, so the second deletion has no
    // Begin. They keep their attribute set too, so none is created again.
    const Outcome second = service.Run("DeleteFolder", deleteB);
    EXPECT_TRUE(Answers(second, reportB));
    EXPECT_THAT(BeginsAndEnds(second), ElementsAre("End()", "End()"));
    EXPECT_THAT(second.writerCalls, Not(Contains("CreateAttributeSet()")));

    // A new Initialize does not make the helpers forget. From their first use on, one more End
    // follows each successful answer: GetSubFolders has three calls instead of two, and
    // DoSubProjectsExist, which writes neither by itself, has one. The failed request at the end
    // gets no End at all.
    service.Session().Uninitialize();
    service.Session().Initialize();
    EXPECT_THAT(BeginsAndEnds(service.Run("GetSubFolders", listA)), ElementsAre("Begin()", "End()", "End()"));
    EXPECT_THAT(BeginsAndEnds(service.Run("DoSubProjectsExist")), ElementsAre("End()"));
    EXPECT_THAT(BeginsAndEnds(service.Run("GetSubFolders", "<GetSubFolders FolderOID='9'/>")), ElementsAre("Begin()"));
}

TEST(ResponseHelpers, AttributesOfAFailedRequestDoNotReachTheNext)
{
    for (const bool clearFails : {false, true}) {
        const Service service(folders);
        // The second StartElement is the one for the deleted folder, inside the report element. By
        // then Name and OID of folder A are in the shared attribute set, and the failure leaves
        // them there for the next request to deal with. The second round also makes the first
        // Clear fail.
        Gate().Fail("KMQResponse::StartElement", {}, 2);
        EXPECT_EQ(service.Run("DeleteFolder", deleteA).hr, E_FAIL);
        if (clearFails)
            Gate().Fail("KMQAttributeSet::Clear", {}, 1);
        service.Check("DeleteFolder", {{deleteB, reportB}});
    }
}

TEST(ResponseHelpers, AFailingWriterFailsTheRequestWhereTheAnswerIsLost)
{
    // The fails column tells whether the writer's error must become the request's. It does where
    // part of the answer would be lost. A failing Begin is passed over in both requests, and a
    // failing End only in GetSubFolders.
    const struct {
        const char* call;
        const char* name;
        std::string request;
        bool fails;
    } cases[] = {
        {"KMQResponse::StartElement", "DeleteFolder", deleteA, true},
        {"KMQResponse::EndElement", "DeleteFolder", deleteA, true},
        {"KMQResponse::End", "DeleteFolder", deleteA, true},
        {"KMQResponse::WriteRaw", "DoSubProjectsExist", "", true},
        {"KMQResponse::Begin", "DeleteFolder", deleteA, false},
        {"KMQResponse::Begin", "GetSubFolders", listA, false},
        {"KMQResponse::End", "GetSubFolders", listA, false},
    };
    for (const auto& [call, name, request, fails] : cases) {
        const Service service(withSubProjects);
        Gate().Reset();
        Gate().Fail(call, {STG_E_MEDIUMFULL, "The answer is full"});
        const Outcome outcome = service.Run(name, request);
        // Shows that the chosen call was really made. Otherwise a row that expects success would
        // pass without having tested anything.
        EXPECT_TRUE(Gate().HasFired()) << call;
        // For the rows that go on, the outcome is compared with its own text, so only the success
        // counts here and not what was written.
        EXPECT_TRUE(fails ? Fails(outcome, STG_E_MEDIUMFULL, "The answer is full") : Answers(outcome, outcome.text))
            << name << ' ' << call;
    }
}

TEST(ResponseHelpers, NoWriterOrNoAttributeSetIsAFailure)
{
    const Service service(withSubProjects);
    // The call succeeds but hands out no object, which has to end in E_POINTER. The deletion of B
    // afterwards shows that the helpers ask again and do not hold on to the empty result.
    Gate().GiveNothing("KMQResponse::CreateAttributeSet");
    service.Check("DeleteFolder", {{deleteA, E_POINTER, SystemText(E_POINTER)}});
    Gate().Reset();
    service.Check("DeleteFolder", {{deleteB, reportB}});

    // With no occurrence given, each GetResponse fails until the gate is reset, so one line serves
    // all three requests. DoSubProjectsExist words the failure differently because it does not
    // write through the helpers.
    Gate().Fail("KMQRequestContext::GetResponse");
    service.Check("DeleteFolder", {{deleteA, E_FAIL, noWriter}});
    service.Check("CanDeleteFolder", {{"<CanDeleteFolder/>", E_FAIL, noWriter}});
    service.Check("DoSubProjectsExist", {{"", E_FAIL, "Do not have access to KMQResponse object"}});
    // Folder 1 was sent for deletion twice in this test, and both requests failed before they
    // touched it.
    EXPECT_TRUE(service.Exists(1));
}

// ---- The journal. The module reads these settings once in a process.

std::string Traced(const std::string& journal, const std::string& level)
{
    // JournalTrace switches the journal on and General sets how much it writes. The folders come
    // last so that a test can append more objects to the result.
    return "<Setting Key='TraceLevel::JournalTrace' Value='" + journal + "'/><Setting Key='TraceLevel::General' Value='"
           + level + "'/>" + folders;
}

// With "@" in place of a source file and line.
Strings JournalLines()
{
    Strings lines;
    Strings pieces;
    for (const std::string& piece : host::TakeJournal()) {
        pieces.push_back(piece);
        // The journal arrives in pieces, and a record is complete at a piece that ends the line.
        // Pieces after the last such end are dropped.
        if (piece != "\n" && piece != "()\n")
            continue;
        // A record with a place has six pieces: file, "(", line number, ") : ", text and the line
        // break. The order of the tests matters, as stoi throws on a piece that is no number and
        // the size must be known before any piece is read. Such a record becomes "@" and its text,
        // without the line break that other records keep.
        const bool isLocation =
            pieces.size() == 6 && pieces[1] == "(" && std::stoi(pieces[2]) > 0 && pieces[3] == ") : ";
        lines.push_back(isLocation ? "@" + pieces[4] : std::accumulate(pieces.begin(), pieces.end(), std::string()));
        pieces.clear();
    }
    return lines;
}

std::string Enter(const std::string& activity)
{
    return "&KMCE& >>>> Enter " + activity + "()\n";
}

TEST(Journal, HighAddsAnEnterRecordForEachStep)
{
    // The chain consists of folder 3 and its subfolder 4.
    const Service service(Traced("YES", "High") + FolderChain(2, 3, "FolderBase"));
    EXPECT_EQ(service.Session().Register(), S_OK);
    EXPECT_THAT(host::TakeJournal(), ElementsAre("&KMCE&", " >>>> Enter ", "Kestrova::Register", "()\n"));

    // With a depth of 1, WriteFolderXML and WriteSubFolderXML are entered for folder 3, then
    // ProcessSubFolders goes down once and the same two are entered for folder 4.
    service.Run("GetSubFolders", "<GetSubFolders FolderOID='3' Depth='1'/>");
    EXPECT_THAT(JournalLines(),
                ElementsAre(Enter("Kestrova::GetSubFolders"), Enter("Kestrova::KMDBGetSubFolders"),
                            Enter("KMDBGetSubFolders::WriteRootFolderXML"), Enter("KMDBGetSubFolders::WriteFolderXML"),
                            Enter("KMDBGetSubFolders::WriteSubFolderXML"),
                            Enter("KMDBGetSubFolders::ProcessSubFolders"), Enter("KMDBGetSubFolders::WriteFolderXML"),
                            Enter("KMDBGetSubFolders::WriteSubFolderXML")));

    service.Run("DeleteFolder", deleteA);
    EXPECT_THAT(JournalLines(), Contains(Enter("Kestrova::CanUserManipulateObject")));
}

// The levels expect different records while the settings are read once in a process, so each value
// needs a process in which no other has been read.
class JournalLevel : public testing::TestWithParam<std::string> {};

TEST_P(JournalLevel, WritesErrorsUnlessItIsNoneAndPlacesAlways)
{
    const Service service(Traced("yes", GetParam()));
    // A request that succeeds leaves no record at any of these levels. That includes "highest",
    // which must not be taken for "high" because it begins alike.
    service.Run("GetSubFolders", listA);
    EXPECT_THAT(host::TakeJournal(), IsEmpty());

    Strings expected = {
        "@!!!! KMComException Error !!!!",
        "&KMCE& !!!! <KMError Desc=\"Data service request handler not found\" HR=\"E_FAIL\" />\n",
        "@~~~~ Caught KMComException ~~~~",
        "@~~~~ Caught KMComException ~~~~",
    };
    // Only the second record holds the error itself. The others name the places it passed through
    // and stay at level NONE.
    if (GetParam() == "NONE")
        expected.erase(expected.begin() + 1);
    service.Run("Unknown");
    EXPECT_EQ(JournalLines(), expected);
}

// The generator names each test after its level. Test names may hold only letters, digits and
// underscores, so a new level has to keep to those.
INSTANTIATE_TEST_SUITE_P(, JournalLevel, testing::Values("NONE", "low", "normal", "highest"),
                         [](const auto& level) { return level.param; });

TEST(Journal, StaysOffUnlessItIsAskedFor)
{
    // Only "yes" switches the journal on, in any case of letters as the other tests show; "true"
    // does not.
    const Service service(Traced("true", "high"));
    service.Run("Unknown");
    EXPECT_THAT(host::TakeJournal(), IsEmpty());
}

TEST(Journal, StaysOffWhenTheFirstHostHasNoSettings)
{
    // The first host has no settings object to give, and that settles the matter for the process.
    // The second host would switch the journal on, but the count shows that it is not asked.
    Gate().GiveNothing("KMHostContext::GetSettings", 1);
    const Service first(Traced("yes", "high"));
    const Service second(Traced("yes", "high"));
    EXPECT_EQ(Gate().Count("KMHostContext::GetSettings"), 1U);
    second.Run("Unknown");
    EXPECT_THAT(host::TakeJournal(), IsEmpty());
}

// Fails every call, and leaves an error object of its own.
class BrokenSink : public com::Dispatch<KMJournalSink, quennetLibrary> {
public:
    using Interfaces = com::InterfaceList<KMJournalSink>;

    // Pins down the arguments that the journal passes. It asks for no result, exception or bad
    // argument index, so the returned code and the thread's error object are all that this sink
    // can give back.
    STDMETHODIMP Invoke(DISPID member, REFIID id, LCID locale, WORD flags, DISPPARAMS*, VARIANT* result,
                        EXCEPINFO* exception, UINT* badArgument) noexcept override
    {
        ++calls;
        EXPECT_TRUE(member == 0xFFFF && id == IID_NULL && locale == 2 && flags == 0);
        EXPECT_TRUE(!result && !exception && !badArgument);
        return FailWith(E_NOTIMPL, L"The journal is closed");
    }

    int calls = 0;
};

TEST(Journal, KeepsTheFirstSinkAndNeverDisturbsARequest)
{
    const auto sink = com::Make<BrokenSink>();
    {
        // The first service and its relay end with this block, while the module goes on using the
        // sink it got from them.
        const Service first(Traced("yes", "high"), Service::Start::Bare);
        const auto relay = com::Make<Relay>(first);
        relay->sink = sink;
        ASSERT_EQ(first.Session().Main().Initialize(relay), S_OK);
    }
    // This host has a journal of its own, and its level is "none". Neither counts any more: the
    // calls reach the first sink and the second host's journal stays empty.
    const Service second(Traced("yes", "none"));
    second.Check("GetSubFolders", {{listA, folderA}});
    EXPECT_GT(sink->calls, 0);
    EXPECT_THAT(host::TakeJournal(), IsEmpty());

    // The sink leaves an error object at each call, also while this request fails. The request
    // must still come back with its own error.
    const Outcome refused = second.Run("GetSubFolders", "<GetSubFolders FolderOID='-1'/>");
    EXPECT_TRUE(Fails(refused, E_INVALIDARG, SystemText(E_INVALIDARG)));
}

// ---- The members of all requests

enum class Style {
    BeginEnd, // parses between its own Begin and End
    Helpers,  // likewise, through the helpers
    Handler,  // parses, and leaves the writer to its handler
    Literal,  // as BeginEnd, but parses a text of its own
    OwnWork,  // parses nothing, and writes through the helpers
    Text,     // parses nothing, and writes one text
};

// The defaults build on the fields before them: activity on name, and reports on style. Members
// are initialized in the order of declaration, so that order must stay. An activity of nullopt
// means that no Enter record bears the member's name; addsLayer means that the member adds a
// second error and a source to a failure.
struct Member {
    std::string name;
    Style style;
    std::optional<std::string> activity = "Kestrova::" + name;
    bool reports = style != Style::OwnWork && style != Style::Text;
    bool addsLayer = false;
};

// A third value replaces the default activity and a fourth the default for reports, as in
// GetAllOpenEnumerations, which does its own work and yet reports. Rows with designated names set
// addsLayer and keep the defaults between.
const Member members[] = {
    {"GetObjectAttributes", Style::BeginEnd},
    {"GetMultipleObjectAttributes", Style::BeginEnd},
    {"SetObjectAttributes", Style::Handler, "Pellmora::SetObjectAttributes"},
    {"GetSubFolders", Style::BeginEnd},
    {"GetFolderContents", Style::BeginEnd},
    {"CreateFolder", Style::Handler},
    {"PasteFolderContents", Style::BeginEnd, "Kestrova::PasteFolder"},
    {"GetUnitOptions", Style::BeginEnd},
    {"SetAttribUnits", Style::BeginEnd, "Kestrova::KMDBSetAttributeUnits"},
    {"GetObjectProperties", Style::BeginEnd},
    {"GetMultipleObjectProperties", Style::BeginEnd},
    {"GetAttributeProperties", Style::BeginEnd},
    {"AddFolderContent", Style::Handler},
    {"AddFolderOriginalContent", Style::Handler},
    {"RemoveFolderContent", Style::Handler},
    {"RemoveFolderOriginalContent", Style::Handler},
    {"GetUnitSets", Style::Literal},
    {"AssertAttribute", Style::BeginEnd},
    {"RemoveAttribute", Style::BeginEnd},
    {"ChangeAttributeClass", Style::BeginEnd},
    {.name = "DeleteFolder", .style = Style::Helpers, .addsLayer = true},
    {"GetAllOpenEnumerations", Style::OwnWork, "KMDBOpenEnumerations::GetAllOpenEnumerations", true},
    {"AddOpenEnumerationOption", Style::Handler, "KMDBOpenEnumerations::AddOpenEnumerationOption"},
    {"ModifyOpenEnumerationOption", Style::Handler, "KMDBOpenEnumerations::ModifyOpenEnumerationOption"},
    {"QueryEnumerationOptionUsage", Style::Handler, "KMDBOpenEnumerations::QueryEnumerationOptionUsage"},
    {"DoSubProjectsExist", Style::Text},
    {"GetFolderInfoForPbs", Style::Handler},
    {"CreatePbsV2Container", Style::Handler},
    {.name = "CanDeleteFolder", .style = Style::Handler, .addsLayer = true},
    {"GetDocumentFolderContentDeep", Style::Handler},
    {"GetUnreleasedData", Style::OwnWork},
    {"GetUnretrievedData", Style::OwnWork},
    {"GetPreRetrieveData", Style::Handler},
    {"GetObjectHierarchy", Style::OwnWork, std::nullopt},
    {"GetDocumentHierarchy", Style::OwnWork, std::nullopt},
    {"GetUnfiledObjects", Style::OwnWork, std::nullopt},
    {"GetModifyViewAttrPriviledge", Style::Text},
};
static_assert(std::size(members) == 37);

// Literal is left out on purpose: it parses, but a text of its own, so a malformed request cannot
// make it fail.
bool ReadsItsRequest(const Member& member)
{
    return member.style == Style::BeginEnd || member.style == Style::Helpers || member.style == Style::Handler;
}

// A document that no table declares reaches no handler, so that all that happens is the member's doing.
void ExpectSuccess(const Member& member, const Service& service)
{
    // Clears what earlier calls left in the journal, so that the first line read below belongs to
    // this request.
    host::TakeJournal();
    // Members that do not read their request get a lone "<", which would fail in any parser. Their
    // success shows that they do not look at it.
    const Outcome outcome = service.Run(member.name, ReadsItsRequest(member) ? "<Undeclared/>" : "<");
    EXPECT_EQ(outcome.hr, S_OK) << outcome.error;

    // This is the pattern of BeginEnd and Literal. The helpers add one End, and for Handler and
    // Text nothing is left, as these leave Begin and End out.
    Strings expected = {"Begin()", "End()"};
    if (member.style == Style::Helpers || member.style == Style::OwnWork)
        expected.emplace_back("End()");
    else if (member.style == Style::Handler || member.style == Style::Text)
        expected.clear();
    EXPECT_EQ(BeginsAndEnds(outcome), expected);

    const Strings lines = JournalLines();
    if (member.activity)
        EXPECT_EQ(lines.empty() ? "" : lines.front(), Enter(*member.activity));
    else
        EXPECT_THAT(lines, Not(Contains(Enter("Kestrova::" + member.name))));
}

void ExpectFailure(const Member& member, const Service& service)
{
    // A malformed text cannot fail a member that ignores it, so the writer is withheld from it
    // once instead.
    if (!ReadsItsRequest(member))
        Gate().GiveNothing("KMQRequestContext::GetResponse", 1);
    const Outcome outcome = service.Run(member.name, "<Malformed");
    EXPECT_TRUE(FAILED(outcome.hr));
    EXPECT_EQ(outcome.reported, member.reports ? Strings{outcome.error} : Strings());
    EXPECT_THAT(outcome.writerCalls, Not(Contains("End()")));
    if (!ReadsItsRequest(member))
        return;
    EXPECT_EQ(outcome.Errors().size(), member.addsLayer ? 2U : 1U);
    EXPECT_EQ(outcome.errorSource, member.addsLayer ? member.activity : "");
}

TEST(DataService, EveryMemberFollowsItsVariantOfThePattern)
{
    // This service comes first because its settings are the ones read for the process. The example
    // workspace used below does not have to switch the journal on.
    const Service tracing(Traced("yes", "high"));
    const std::string workspace = host::ReadTextFile(ExamplePath(L"workspace.xml"));
    for (const Member& member : members) {
        SCOPED_TRACE(member.name);
        // The helpers begin only once in the life of a service. With a shared one, only the first
        // member that uses them would show the Begin that ExpectSuccess looks for.
        const Service service(workspace);
        ExpectSuccess(member, service);
        ExpectFailure(member, service);
    }
}

} // namespace
} // namespace test
