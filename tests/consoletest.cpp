// kmhost.exe, run as a script would run it.
#include "host/text.h"
#include "tests/support/answers.h"
#include "tests/support/process.h"
#include "tests/support/workspaces.h"

#include <regex>

namespace test {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::StartsWith;

// The byte order mark is a literal of its own because a raw string doesn't process escapes. Object
// 1 names a class and a subfolder that are defined further down, and the attribute SubFolders
// comes from the base class. The second name holds an umlaut, a backslash and an ampersand for the
// escaping checks.
const std::string folders = "\xEF\xBB\xBF"
                            R"(<?xml version="1.0" encoding="UTF-8"?>
    <Workspace>
      <Object Id="1" Class="Folder" Name="Top"><Value Name="SubFolders" Data="2"/></Object>
      <Object Id="2" Class="Folder" Name="Süd\Öl &amp; Gas"/>
      <Class Name="FolderBase"><Attribute Name="SubFolders" Type="Object" Vector="1"/></Class>
      <Class Name="Folder" Base="FolderBase"/>
    </Workspace>)";

ProcessResult Console(const std::string& workspace, const std::wstring& arguments)
{
    // The file must exist until the program has ended; it is destroyed only after RunProgram has
    // returned.
    const TemporaryFile file(workspace);
    return RunProgram(BinaryPath(L"kmhost.exe"), L"--workspace " + host::Quoted(file.Path()) + L' ' + arguments);
}

TEST(Console, IndentsAnAnswer)
{
    const ProcessResult result = Console(folders, LR"(GetSubFolders "<GetSubFolders FolderOID='1' Depth='1'/>")");
    EXPECT_EQ(result.status, 0U);
    // The ampersand is escaped again in the answer, while the backslash stays single, unlike in
    // the TSV output.
    EXPECT_THAT(result.output,
                AllOf(StartsWith("<Folders"), HasSubstr(">\n  <Folder "), HasSubstr("Süd\\Öl &amp; Gas")));
    EXPECT_EQ(result.errors, "");
}

TEST(Console, AFailureGoesToStandardError)
{
    const ProcessResult result = Console(folders, L"NoSuchRequest");
    // Status 1 means that a request failed. Bad arguments and a bad workspace give 2.
    EXPECT_EQ(result.status, 1U);
    EXPECT_EQ(result.output, "");
    EXPECT_THAT(result.errors, HasSubstr("Data service request handler not found"));
}

TEST(Console, TsvHasOneEscapedLineForEachRequest)
{
    // The comment and the blank line yield no output, and the last request needs no line end. The
    // first request fails because there is no object 9.
    const TemporaryFile requests("# A comment\r\n\r\n"
                                 "GetSubFolders <GetSubFolders FolderOID='9'/>\r\n"
                                 "GetSubFolders <GetSubFolders FolderOID='1' Depth='1'/>");
    const ProcessResult result = Console(folders, L"--tsv --requests " + host::Quoted(requests.Path()));
    // One failed request is enough for status 1, although the second succeeds.
    EXPECT_EQ(result.status, 1U);

    // The fields are result, a number, answer and error. Since regex_match must cover the whole
    // output and no field may hold a tab or line break, exactly two lines can match.
    const std::regex lines("0x80004005\t\\d+\t[^\t\r\n]*\t([^\t\r\n]*)\n"
                           "0x00000000\t\\d+\t([^\t\r\n]*)\t\n");
    std::smatch fields;
    ASSERT_TRUE(std::regex_match(result.output, fields, lines)) << result.output;
    EXPECT_THAT(fields.str(1), AllOf(HasSubstr(R"(workspace.\nIt may)"), HasSubstr(R"(/>\r\n<KMError)")));
    // The answer is not indented here. Backslashes are doubled, so that one in a name can't be
    // taken for the start of an escape such as \n.
    EXPECT_THAT(fields.str(2), AllOf(HasSubstr("><Folder "), HasSubstr(R"(Süd\\Öl)")));
}

TEST(Console, RefusesBadArguments)
{
    const std::pair<const wchar_t*, const char*> cases[] = {
        {L"", "No request"},
        {L"--csv A", "--csv"},
        {L"A B surplus", "surplus"},
        {L"A --requests", "--requests needs a file"},
        {L"--requests missing.txt", "missing.txt"},
        {L"--workspace missing.xml A", "missing.xml"},
    };
    for (const auto& [arguments, message] : cases) {
        // Started directly and not through Console, which would put a workspace in front of the
        // arguments.
        const ProcessResult result = RunProgram(BinaryPath(L"kmhost.exe"), arguments);
        EXPECT_EQ(result.status, 2U) << message;
        EXPECT_THAT(result.errors, HasSubstr(message));
    }
}

TEST(Console, SaysWhatIsWrongWithAWorkspaceAndWhere)
{
    const std::pair<std::string, const char*> cases[] = {
        {"<Objekt/>", "Unknown element \"Objekt\""},
        {"<Class Name='D' Colour='red'/>", "Unknown attribute \"Colour\""},
        {"<Object Id='1' Class='Pump'/>", "Unknown class \"Pump\""},
        {"<Object Id='1' Class='C' Cases='7'/>", "Unknown case \"7\""},
        {"<Object Id='1' Class='C'><Value Name='Next' Data='5'/></Object>", "There is no object with the id 5"},
        {"<Object Id='1' Class='C'><Value Name='Size'/></Object>", "Unknown attribute \"Size\""},
        {"<Object Id='1' Class='C'/><Object Id='1' Class='C'/>", "The object id 1 is used twice"},
        {"<Object Id='1x' Class='C'/>", "\"1x\" is not"},
        {"<Class Name='D'></Object>", "Malformed XML"},
    };
    for (const auto& [line, message] : cases) {
        const ProcessResult result = Console(
            "\n<Workspace><Class Name='C'><Attribute Name='Next' Type='Object'/></Class>\n" + line + "\n\n</Workspace>",
            L"GetSubFolders");
        EXPECT_EQ(result.status, 2U) << line;
        EXPECT_THAT(result.errors, HasSubstr(std::string(".tmp, line 3: ") + message));
    }
}

} // namespace
} // namespace test
