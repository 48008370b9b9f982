// kmhost: sends requests to the registered module, and prints its answers.
#include "com/module.h"
#include "host/commandline.h"
#include "host/journal.h"
#include "host/loader.h"
#include "host/markup.h"
#include "host/session.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace host {
namespace {

enum ExitStatus { AllSucceeded, RequestFailed, CannotRun };

void Print(FILE* stream, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

std::string TsvField(std::string_view text)
{
    constexpr std::string_view special = "\\\t\r\n";
    constexpr std::string_view letters = "\\trn";
    std::string field;
    for (const char character : text) {
        const size_t found = special.find(character);
        if (found == special.npos)
            field += character;
        else
            field += {'\\', letters[found]};
    }
    return field;
}

void PrintTsv(const Answer& answer)
{
    Print(stdout, FormatResult(answer.hr) + '\t' + std::to_string(answer.duration.count()) + '\t'
                      + TsvField(answer.text) + '\t' + (FAILED(answer.hr) ? TsvField(answer.error) : "") + '\n');
}

void PrintIndented(const Request& request, Answer answer)
{
    Print(stdout, Indent(answer.text));
    if (FAILED(answer.hr)) {
        std::erase(answer.error, '\r');
        Print(stderr, request.name + " failed with " + FormatResult(answer.hr) + '\n');
        if (!answer.error.empty())
            Print(stderr, answer.error + '\n');
    }
}

void PrintHeading(const Request& request, bool isFirst)
{
    Print(stdout, (isFirst ? "> " : "\n> ") + request.name + (request.xml.empty() ? "" : " ") + request.xml + '\n');
}

void Require(HRESULT hr, const std::string& step)
{
    if (FAILED(hr))
        throw Failure(hr, ToWide(step + " failed with " + FormatResult(hr)));
}

ExitStatus SendRequests(const Session& session, const CommandLine& commandLine)
{
    ExitStatus status = AllSucceeded;
    for (const Request& request : commandLine.requests) {
        if (!commandLine.isTsv && commandLine.requests.size() > 1)
            PrintHeading(request, &request == &commandLine.requests.front());
        const Answer answer = session.Execute(ToWide(request.name), ToWide(request.xml));
        if (commandLine.isTsv)
            PrintTsv(answer);
        else
            PrintIndented(request, answer);
        if (FAILED(answer.hr))
            status = RequestFailed;
    }
    return status;
}

ExitStatus Run(const CommandLine& commandLine)
{
    const Apartment apartment(com::ModulePath(nullptr));
    const auto site = std::make_shared<Site>();
    if (const auto& file = commandLine.workspaceFile)
        Load(*site, ReadTextFile(*file), *file);
    EchoJournal();

    const Session session(site);
    Require(session.Register(), "Register");
    Require(session.Initialize(), "Initialize");
    const ExitStatus status = SendRequests(session, commandLine);
    Require(session.Uninitialize(), "Uninitialize");
    return status;
}

} // namespace
} // namespace host

int wmain(int count, wchar_t** arguments)
{
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    try {
        return host::Run(host::ParseCommandLine({arguments + 1, arguments + count}));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kmhost: %s\n", error.what());
    } catch (...) {
        std::fputs("kmhost: a call to the system failed\n", stderr);
    }
    return host::CannotRun;
}
