#pragma once

#include <string>

namespace test {

// A file in the system's folder for such files, which is deleted again.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string_view content = {});
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile();

    const std::wstring& Path() const noexcept { return m_path; }

private:
    std::wstring m_path;
};

struct ProcessResult {
    unsigned long status = 0;
    std::string output;
    std::string errors;
};

// Runs a program to its end. The arguments are one command line, quoted as Windows needs.
ProcessResult RunProgram(const std::wstring& path, const std::wstring& arguments);

} // namespace test
