// What the tests of the folder requests build their workspaces from.
#pragma once

#include "tests/support/service.h"

namespace test::folders {

// The folder classes, the icon classes, and Item, which knows the folders that file it.
std::string Classes();

// The user's discipline is Process, and the settings make disciplines count.
std::string ProcessUser();

std::string Object(long id, const std::string& className, const std::string& name, const std::string& values = {});
std::string Value(const std::string& attribute, const std::string& data);

// 0 stands for an empty position.
std::string Holds(const std::string& attribute, const Ids& ids);

// A folder named F and its id.
std::string Folder(long id, const Ids& contents = {}, const Ids& subFolders = {}, const std::string& values = {});

// Items, each named I and its id.
std::string Items(const Ids& ids);

Ids Sequence(long first, long count);

// A request that names a folder and some objects. An empty folder id is left out.
std::string ContentRequest(const std::string& name, const std::string& folderId, const Ids& objects);

// A PasteFolderContents request for one object.
enum PasteType { copy = 1, move = 3 };
std::string PasteRequest(PasteType type, long object, long from, long to);

// A request that is to succeed, as the workspace of a test is built with the module's own requests.
struct Step {
    std::string name;
    std::string request;
};
using Steps = std::vector<Step>;

void Build(const Service& service, const Steps& steps);

// A request that is to fail, and the call that is made to fail for it: none, or each one of that name, or only
// one occurrence of it.
struct FailingRow {
    std::string request;
    std::string failingCall;
    HRESULT hr;
    std::string desc;
    size_t occurrence = host::Gate::everyTime;
};

// Runs the rows in order on one workspace, and expects each to fail as it says, leaving the workspace as it was.
void ExpectFailuresToChangeNothing(const Service& service, const std::string& name,
                                   const std::vector<FailingRow>& rows);

// The first group of every match.
Strings Matches(const std::string& text, const std::string& pattern);

inline const std::string injected = host::Fault().description;
inline const std::string cycle = "The workspace has a cycle: an object contains itself.";
inline const std::string tooDeep = "The workspace is nested too deeply.";

} // namespace test::folders
