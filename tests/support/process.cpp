#include "tests/support/process.h"

#include "host/text.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace test {
namespace {

using Handle = std::unique_ptr<void, decltype(&CloseHandle)>;

Handle OpenForChild(const TemporaryFile& file)
{
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    return {CreateFileW(file.Path().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                        OPEN_EXISTING, 0, nullptr),
            CloseHandle};
}

} // namespace

TemporaryFile::TemporaryFile(std::string_view content)
{
    wchar_t path[MAX_PATH];
    if (!GetTempFileNameW(std::filesystem::temp_directory_path().c_str(), L"kmt", 0, path))
        throw std::runtime_error("Cannot create a temporary file");
    m_path = path;
    std::ofstream(path, std::ios::binary) << content;
}

TemporaryFile::~TemporaryFile()
{
    DeleteFileW(m_path.c_str());
}

ProcessResult RunProgram(const std::wstring& path, const std::wstring& arguments)
{
    const TemporaryFile output;
    const TemporaryFile errors;
    const Handle outputHandle = OpenForChild(output);
    const Handle errorsHandle = OpenForChild(errors);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = outputHandle.get();
    startup.hStdError = errorsHandle.get();

    std::wstring commandLine = host::Quoted(path) + L' ' + arguments;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started))
        throw std::runtime_error("Cannot start " + host::ToUtf8(path));
    const Handle process(started.hProcess, CloseHandle);
    const Handle thread(started.hThread, CloseHandle);

    DWORD status = 0;
    WaitForSingleObject(process.get(), INFINITE);
    GetExitCodeProcess(process.get(), &status);
    return {status, host::ReadTextFile(output.Path()), host::ReadTextFile(errors.Path())};
}

} // namespace test
