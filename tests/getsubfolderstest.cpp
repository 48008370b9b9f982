// GetSubFolders, with the discipline filter and the guard that all walks share.
#include "tests/support/service.h"

#include <malloc.h>

#include <functional>
#include <memory>

namespace test {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

// Pump does not derive from FolderBase, so it stands for an object that is not a folder but can
// still be asked for or held as a subfolder.
const std::string classes = R"(
    <Class Name="FolderBase">
      <Attribute Name="SubFolders" Type="Object" Vector="1"/>
      <Attribute Name="CheckForDiscipline" Type="Boolean"/>
      <Attribute Name="OwningDiscipline" Type="String"/>
    </Class>
    <Class Name="Folder" Base="FolderBase"/>
    <Class Name="RetrievableFolder" Base="FolderBase"/>
    <Class Name="Pump"/>)";

// Plant holds 3, an empty position and 2, so a listing shows both that gaps are skipped and that
// the stored order counts, not the order of ids. Inside hangs only below Closed, which is not
// expandable, and therefore must not turn up in a full listing.
const std::string tree = classes + R"(
    <Object Id="1" Class="Folder" Name="Plant">
      <Value Name="SubFolders" Data="3"/><Value Name="SubFolders"/><Value Name="SubFolders" Data="2"/>
    </Object>
    <Object Id="2" Class="Folder" Name="Closed" NotExpandable="1"><Value Name="SubFolders" Data="5"/></Object>
    <Object Id="3" Class="Folder" Name="Area"><Value Name="SubFolders" Data="4"/></Object>
    <Object Id="4" Class="Folder" Name="Unit"/>
    <Object Id="5" Class="Folder" Name="Inside"/>
    <Object Id="6" Class="RetrievableFolder" Name="Release"/>
    <Object Id="7" Class="Pump" Name="P-1"/>)";

// AllFolders opens the levels below the top. Without it and without a Depth, the answer stops at
// the top folders, here Plant and Release.
const std::string everything = "<GetSubFolders AllFolders='1'/>";

// The names of the listed folders, in order.
std::string Listed(const Outcome& outcome)
{
    // An EXPECT and not an ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. After a failure the names written so far are still returned.
    EXPECT_EQ(outcome.hr, S_OK) << outcome.error;
    const std::string start = "Add(Name, BSTR:";
    std::string names;
    for (const std::string& call : outcome.writerCalls) {
        // Cuts off the prefix and the closing parenthesis. "Add(Name, BSTR:Area)" has 20
        // characters and the prefix 15, so the 4 characters from position 15 remain: Area.
        if (call.starts_with(start))
            names += (names.empty() ? "" : " ") + call.substr(start.size(), call.size() - start.size() - 1);
    }
    return names;
}

TEST(GetSubFolders, NestsTheFoldersAndCountsTheirLevelFromTheTop)
{
    // The same fragment serves the full listing and the request for folder 3. Its level stays 1 in
    // both, since levels count from the top of the workspace and not from the folder asked for.
    const std::string area = R"(
        <Folder OID="3" Name="Area" Class="Folder" Level="1"><Folder OID="4" Name="Unit" Class="Folder" Level="2"/></Folder>)";
    Service(tree).Check("GetSubFolders",
                        {
                            {everything, R"(
            <Folders>
              <Folder OID="1" Name="Plant" Class="Folder" Level="0">)"
                                             + area + R"(
                <Folder OID="2" Name="Closed" Class="Folder" Level="1"/>
              </Folder>
              <Folder OID="6" Name="Release" Class="RetrievableFolder" Level="0"/>
            </Folders>)"},
                            {"<GetSubFolders FolderOID='3' Depth='1'/>", "<Folders>" + area + "</Folders>"},
                            {"<GetSubFolders FolderOID='7' Depth='1'/>",
                             R"(<Folders><Folder OID="7" Name="P-1" Class="Pump" Level="0"/></Folders>)"},
                        });
}

TEST(GetSubFolders, ReadsItsParametersTolerantly)
{
    const Service service(tree);
    // A row shows how far parsing goes: ' 1st' is read as folder 1, and 'none' as no folder at
    // all. A negative AllFolders switches it on, while 'true' leaves it off. Attribute names are
    // case-sensitive, so a lower-case depth has no effect and only Plant is listed. Depth
    // 4294967296 is 2 to the power of 32; cut to 32 bits it would be 0 and list Plant alone, but
    // the full tree is expected.
    const std::pair<std::string, const char*> cases[] = {
        {"", "Plant Release"},
        {"FolderOID='' Depth='-1'", "Plant Release"},
        {"FolderOID='none' Depth='1'", "Plant Area Closed Release"},
        {"FolderOID=' 1st' Depth='2'", "Plant Area Unit Closed"},
        {"FolderOID='1' Depth='-5' AllFolders='-1'", "Plant Area Unit Closed"},
        {"FolderOID='1' Depth='4294967296'", "Plant Area Unit Closed"},
        {"FolderOID='1' AllFolders='true' depth='1' Colour='red'", "Plant"},
    };
    for (const auto& [attributes, names] : cases)
        EXPECT_EQ(Listed(service.Run("GetSubFolders", "<GetSubFolders " + attributes + "/>")), names) << attributes;
    // This id is 2 to the power of 32 plus 1. Cut to 32 bits it would become 1 and silently list
    // Plant, so the refusal shows that the upper bits are not dropped.
    EXPECT_TRUE(Fails(service.Run("GetSubFolders", "<GetSubFolders FolderOID='4294967297'/>"), E_FAIL,
                      NoLongerExists("This folder")));
}

TEST(GetSubFolders, HandsTypedValuesToTheWriter)
{
    const Outcome outcome = Service(tree).Run("GetSubFolders", "<GetSubFolders FolderOID='3' Depth='1'/>");
    // The exact sequence matters here. A folder with subfolders is opened and closed around them,
    // while one without is written in a single call. Folder 4 gets no attribute set of its own: an
    // existing one is cleared and filled again, so its attributes must be complete before the
    // element is written.
    EXPECT_EQ(
        outcome.writerCalls,
        (Strings{"Begin()", "CreateAttributeSet()", "StartElement(Folders)", "CreateAttributeSet()", "Add(OID, I4:3)",
                 "Add(Name, BSTR:Area)", "Add(Class, BSTR:Folder)", "Add(Level, I4:1)", "StartElement(Folder)",
                 "Clear()", "Add(OID, I4:4)", "Add(Name, BSTR:Unit)", "Add(Class, BSTR:Folder)", "Add(Level, I4:2)",
                 "WriteElement(Folder, null)", "EndElement(Folder)", "EndElement(Folders)", "End()"}));
    // Pins the argument types of these calls, and leaves open their order and whatever else is
    // called.
    EXPECT_THAT(outcome.hostCalls,
                testing::IsSupersetOf({"KMObject::GetName(BOOL:false)", "KMObject::GetAttribute(SubFolders, EMPTY)",
                                       "KMObject::GetAttribute(CheckForDiscipline, INT:0)",
                                       "KMAttribute::GetValue(I4:1, EMPTY)"}));
}

TEST(GetSubFolders, RefusesAFolderThatCannotBe)
{
    const Service service(tree);
    const Outcome negative = service.Run("GetSubFolders", "<GetSubFolders FolderOID='-1'/>");
    EXPECT_TRUE(Fails(negative, E_INVALIDARG, SystemText(E_INVALIDARG)));
    // The negative id is refused before the Folders element is started, unlike the deleted folder
    // below, whose answer already holds an open Folders element.
    EXPECT_THAT(negative.writerCalls, ElementsAre("Begin()"));

    const Outcome deleted = service.Run("GetSubFolders", "<GetSubFolders FolderOID='9'/>");
    const auto errors = deleted.Errors();
    // Has to be fatal, as the elements are indexed below. They run from the outermost layer to the
    // innermost: the parser's activity first, then the handler's message, and last the result that
    // came from the host.
    ASSERT_EQ(errors.size(), 3U);
    EXPECT_TRUE(Fails(deleted, E_FAIL, NoLongerExists("This folder")));
    EXPECT_THAT(errors[0].activity, StartsWith("Parsing element GetSubFolders(Ln 1, Col "));
    EXPECT_EQ(errors[1], (ErrorElement{NoLongerExists("This folder"), "", "", "E_FAIL"}));
    EXPECT_EQ(errors[2].hr, "0x8004b001");
    EXPECT_EQ(deleted.text, "<Folders>");

    Service("").Check("GetSubFolders", {{everything, E_INVALIDARG, "Missing system class 'FolderBase'"}});
}

TEST(GetSubFolders, EachStepAddsALayerToAHostsFailureAndLeavesTheAnswerOpen)
{
    const Service service(tree);
    // The second GetName belongs to the first subfolder. By then Plant's start tag is written, and
    // it stays unclosed in the answer.
    Gate().Fail("KMObject::GetName", {E_ACCESSDENIED, "The name is secret"}, 2);
    const Outcome outcome = service.Run("GetSubFolders", everything);
    EXPECT_EQ(outcome.hr, E_ACCESSDENIED);
    // The host's own element, the four steps down to the subfolder's attributes, the handler and the parser.
    EXPECT_EQ(outcome.Descs(), Strings(7, "The name is secret"));
    EXPECT_EQ(outcome.text, R"(<Folders><Folder OID="1" Name="Plant" Class="Folder" Level="0">)");
}

TEST(GetSubFolders, DereferencesNothingThatTheHostWithholds)
{
    const Service service(tree);
    // These calls succeed without handing over an object, so checking the result alone is not
    // enough. The pointer must be checked as well, and its absence reported as E_POINTER.
    for (const char* call : {"KMClassStore::GetClass", "KMClass::GetInstances", "KMObjectCollection::GetEnumerator",
                             "KMQResponse::CreateAttributeSet"}) {
        Gate().GiveNothing(call, 1);
        EXPECT_EQ(service.Run("GetSubFolders", everything).hr, E_POINTER) << call;
    }
    Gate().GiveNothing("KMObjectStore::GetObject", 1);
    EXPECT_EQ(service.Run("GetSubFolders", "<GetSubFolders FolderOID='1'/>").hr, E_POINTER);

    // Unlike a failing GetName, a failing GetOID or GetClass does not end the request. The folder
    // is listed with id 0 and an empty class, and its level is still found.
    Gate().Fail("KMObject::GetOID");
    Gate().Fail("KMObject::GetClass");
    EXPECT_TRUE(Answers(service.Run("GetSubFolders", "<GetSubFolders FolderOID='4'/>"),
                        R"(<Folders><Folder OID="0" Name="Unit" Class="" Level="2"/></Folders>)"));
}

TEST(GetSubFolders, AFailingEnumeratorIsNotTheEndOfTheList)
{
    const Service service(tree);
    // The first folder has been handed out when Next fails. Taking each result other than S_OK for
    // the end would pass off a shortened list as a complete one.
    Gate().Fail("IEnumVARIANT::Next", {E_ABORT, "The list broke off"}, 2);
    service.Check("GetSubFolders", {{everything, E_ABORT, "The list broke off"}});
}

// ---- The discipline filter

// Top filters its subfolders. Of those, Own does not filter its own, and Free does.
std::string Filtered(const std::string& surroundings)
{
    // An empty owner still writes the OwningDiscipline value, so such a folder has the attribute
    // but belongs to no discipline.
    const auto folder = [](int id, const std::string& name, const std::string& owner, const std::string& values = {}) {
        return "<Object Id='" + std::to_string(id) + "' Class='RetrievableFolder' Name='" + name
               + "'><Value Name='OwningDiscipline' Data='" + owner + "'/>" + values + "</Object>";
    };
    const auto holding = [](const char* filters, std::initializer_list<int> ids) {
        std::string values = std::string("<Value Name='CheckForDiscipline' Data='") + filters + "'/>";
        for (const int id : ids)
            values += "<Value Name='SubFolders' Data='" + std::to_string(id) + "'/>";
        return values;
    };
    // The children contradict their parents on purpose: InOwn is Piping below a Process folder,
    // and InOther is Process below a Piping one. This tells a filter on the folder itself from one
    // on its parent. Pump has no discipline attribute at all.
    return classes + surroundings + folder(1, "Top", "Piping", holding("1", {2, 3, 4, 5, 9}))
           + folder(2, "Own", "Process", holding("0", {6})) + folder(3, "Other", "Piping", holding("0", {7}))
           + folder(4, "Lower", "process") + folder(5, "Free", "", holding("1", {8})) + folder(6, "InOwn", "Piping")
           + folder(7, "InOther", "Process") + folder(8, "InFree", "Piping")
           + "<Object Id='9' Class='Pump' Name='Pump'/>";
}

TEST(DisciplineFilter, HidesOtherDisciplinesWhereTheFolderAndTheWorkspaceAskForIt)
{
    const std::string user = "<User Discipline='Process'/>";
    const char* all = "Top Own InOwn Other InOther Lower Free InFree Pump";
    // In the first row Top appears although it is Piping, since no folder above it filters. Other
    // is hidden and takes InOther with it, and Lower is hidden because disciplines are compared
    // case-sensitively. Free has no owner and stays, but hides InFree. Without a user discipline,
    // each folder with an owner drops out below Top. The setting counts as on for TRUE in either
    // spelling, but not for 1.
    const std::pair<std::string, const char*> cases[] = {
        {"<Setting Key='IDWF' Value='True'/>" + user, "Top Own InOwn Free Pump"},
        {"<Setting Key='IDWF' Value='TRUE'/><User/>", "Top Free Pump"},
        {"<Setting Key='IDWF' Value='TRUE'/>", "Top Free Pump"},
        {"<Setting Key='IDWF' Value='FALSE'/>" + user, all},
        {"<Setting Key='IDWF' Value='1'/>" + user, all},
        {user, all},
    };
    for (const auto& [surroundings, names] : cases)
        EXPECT_EQ(Listed(Service(Filtered(surroundings)).Run("GetSubFolders", everything)), names) << surroundings;

    const Service service(Filtered(cases[0].first));
    // Settings that cannot be read switch the filter off and do not fail the request, so the
    // folders hidden before are listed again.
    Gate().Fail("KMHostContext::GetSettings");
    EXPECT_EQ(Listed(service.Run("GetSubFolders", everything)), all);
}

// ---- The walk guard

const std::string cycle = "The workspace has a cycle: an object contains itself.";
const std::string tooDeep = "The workspace is nested too deeply.";

// Runs work on a thread with a stack of 1 MB, of which it leaves no more than the given amount.
void WithStack(size_t kilobytes, const std::function<void()>& work)
{
    std::function<void()> body = [&] {
        // COM is set up per thread, so the new thread needs an apartment of its own, which must
        // outlive the work.
        const host::Apartment apartment(BinaryPath(L"kmhost.exe"));
        ULONG_PTR low = 0;
        ULONG_PTR high = 0;
        GetCurrentThreadStackLimits(&low, &high);
        // The inner minimum keeps the unsigned subtraction from wrapping when more is asked for
        // than the stack has. With 192 KB of a 1 MB stack, 1048576 - 196608 = 851968 bytes are
        // used up; with 1024 KB, none.
        const size_t used = high - low - std::min(high - low, kilobytes * 1024);
        // The block lasts until this lambda returns, so work must be called from here to run below
        // it. The volatile write keeps the allocation from being optimised away, and the added 1
        // gives that write a byte to hit even when nothing is to be used up.
        static_cast<volatile char*>(alloca(used + 1))[0] = 0;
        work();
    };
    const auto start = [](void* function) -> DWORD {
        (*static_cast<std::function<void()>*>(function))();
        return 0;
    };
    // Without the reservation flag the size would only set how much is committed at first, and the
    // reserved stack could be larger, as the executable's header states.
    const std::unique_ptr<void, decltype(&CloseHandle)> thread(
        CreateThread(nullptr, size_t{1024} * 1024, start, &body, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr),
        CloseHandle);
    // The thread works on body and work by reference, so this function must not return before the
    // thread has ended.
    ASSERT_EQ(WaitForSingleObject(thread.get(), INFINITE), WAIT_OBJECT_0);
}

TEST(WalkGuard, RefusesACycleDownwardsAndUpwards)
{
    // Folder 1 leads down into the loop of 2 and 3. Folders 4 and 5 hold each other and have no
    // top, so a walk from the top never meets them. Asking for 4 by id runs into the loop on the
    // way up, where its level is counted.
    const Service service(classes + R"(
        <Object Id="1" Class="Folder"><Value Name="SubFolders" Data="2"/></Object>
        <Object Id="2" Class="Folder"><Value Name="SubFolders" Data="3"/></Object>
        <Object Id="3" Class="Folder"><Value Name="SubFolders" Data="2"/></Object>
        <Object Id="4" Class="Folder"><Value Name="SubFolders" Data="5"/></Object>
        <Object Id="5" Class="Folder"><Value Name="SubFolders" Data="4"/></Object>)");
    service.Check("GetSubFolders", {{everything, E_FAIL, cycle}, {"<GetSubFolders FolderOID='4'/>", E_FAIL, cycle}});
}

TEST(WalkGuard, AFolderMetTwiceIsNoCycle)
{
    // C is reached through A and through B. Only an object on the current path makes a cycle, so a
    // guard that remembered each object ever visited would wrongly refuse this.
    const Service service(classes + R"(
        <Object Id="1" Class="Folder" Name="A"><Value Name="SubFolders" Data="2"/><Value Name="SubFolders" Data="3"/></Object>
        <Object Id="2" Class="Folder" Name="B"><Value Name="SubFolders" Data="3"/></Object>
        <Object Id="3" Class="Folder" Name="C"/>)");
    EXPECT_EQ(Listed(service.Run("GetSubFolders", everything)), "A B C C");
}

TEST(WalkGuard, FiveHundredLevelsFitAStackOfOneMegabyte)
{
    WithStack(1024, [] {
        const Service service(classes + FolderChain(501));
        const std::string deepest = R"(<Folder OID="501" Name="F501" Class="Folder" Level="500"/>)";
        // The first request walks the whole chain down. The second starts at the last folder and
        // has to climb all its parents to find level 500.
        for (const char* request : {everything.c_str(), "<GetSubFolders FolderOID='501'/>"}) {
            const Outcome outcome = service.Run("GetSubFolders", request);
            EXPECT_EQ(outcome.hr, S_OK);
            EXPECT_TRUE(outcome.text.find(deepest) != std::string::npos) << request;
        }
    });
}

TEST(WalkGuard, RefusesANestingBeyondItsLimit)
{
    const Service service(classes + FolderChain(1100));
    // Both directions need the limit, as listing goes down and finding the level goes up.
    for (const char* request : {everything.c_str(), "<GetSubFolders FolderOID='1100'/>"}) {
        const Outcome outcome = service.Run("GetSubFolders", request);
        EXPECT_EQ(outcome.hr, E_FAIL);
        EXPECT_EQ(outcome.Desc(), tooDeep);
    }
}

TEST(WalkGuard, StopsBeforeASmallStackOverflows)
{
    WithStack(192, [] {
        const Service service(classes + FolderChain(900));
        // Running short of stack gives the same message as too deep a nesting. The shallow request
        // after it shows that the refusal leaves the service usable on the same small stack.
        EXPECT_EQ(service.Run("GetSubFolders", everything).Desc(), tooDeep);
        EXPECT_EQ(Listed(service.Run("GetSubFolders", "<GetSubFolders Depth='2'/>")), "F1 F2 F3");
    });
}

} // namespace
} // namespace test
