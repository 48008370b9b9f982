#include "host/commandline.h"

#include "host/failure.h"

#include <algorithm>

namespace host {
namespace {

[[noreturn]] void Refuse(const std::wstring& problem)
{
    throw Failure(E_INVALIDARG, problem
                                    + L"\nUsage: kmhost [--workspace FILE] [--tsv] NAME [XML]"
                                      L"\n       kmhost [--workspace FILE] [--tsv] --requests FILE");
}

// Takes the text up to the separator, and the separator, from the front.
std::string_view TakeUntil(std::string_view& text, char separator)
{
    const std::string_view taken = text.substr(0, text.find(separator));
    text.remove_prefix(std::min(taken.size() + 1, text.size()));
    return taken;
}

} // namespace

CommandLine ParseCommandLine(std::span<const wchar_t* const> arguments)
{
    CommandLine result;
    std::optional<std::wstring> requestsFile;
    std::vector<std::wstring> words;
    for (size_t index = 0; index < arguments.size(); ++index) {
        const std::wstring argument = arguments[index];
        if (argument == L"--tsv") {
            result.isTsv = true;
        } else if (argument == L"--workspace" || argument == L"--requests") {
            if (++index == arguments.size())
                Refuse(argument + L" needs a file");
            (argument == L"--workspace" ? result.workspaceFile : requestsFile) = arguments[index];
        } else if (argument.starts_with(L"--")) {
            Refuse(L"Unknown option " + Quoted(argument));
        } else {
            words.push_back(argument);
        }
    }

    if (const size_t allowed = requestsFile ? 0 : 2; words.size() > allowed)
        Refuse(L"Unexpected argument " + Quoted(words[allowed]));
    if (requestsFile)
        result.requests = ParseRequests(ReadTextFile(*requestsFile));
    else if (!words.empty())
        result.requests.push_back({ToUtf8(words[0]), words.size() > 1 ? ToUtf8(words[1]) : ""});
    else
        Refuse(L"No request was given");
    return result;
}

std::vector<Request> ParseRequests(std::string_view text)
{
    std::vector<Request> requests;
    while (!text.empty()) {
        std::string_view line = TakeUntil(text, '\n');
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.empty() || line.starts_with('#'))
            continue;
        const std::string_view name = TakeUntil(line, ' ');
        requests.push_back({std::string(name), std::string(line)});
    }
    return requests;
}

} // namespace host
