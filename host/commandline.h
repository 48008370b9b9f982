#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace host {

// In UTF-8.
struct Request {
    std::string name;
    std::string xml;
};

struct CommandLine {
    std::optional<std::wstring> workspaceFile;
    bool isTsv = false;
    std::vector<Request> requests;
};

// From the arguments after the program's name. Reads the requests file, if one is named. Throws Failure.
CommandLine ParseCommandLine(std::span<const wchar_t* const> arguments);

// One request a line: its name, then optionally a blank and its XML. Empty lines and those with # in front are none.
std::vector<Request> ParseRequests(std::string_view text);

} // namespace host
