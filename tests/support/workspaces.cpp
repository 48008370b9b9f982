#include "tests/support/workspaces.h"

#include "com/module.h"
#include "host/text.h"

#include <sstream>

namespace test {

std::string FolderChain(long count, long firstId, const std::string& className)
{
    std::ostringstream xml;
    for (long id = firstId; id < firstId + count; ++id) {
        xml << "<Object Id='" << id << "' Class='" << className << "' Name='F" << id << "'>";
        if (id + 1 < firstId + count)
            xml << "<Value Name='SubFolders' Data='" << id + 1 << "'/>";
        xml << "</Object>\n";
    }
    return xml.str();
}

std::wstring ExamplePath(const std::wstring& file)
{
    return host::ToWide(KESTROVA_EXAMPLES) + L'/' + file;
}

std::wstring BinaryPath(const std::wstring& file)
{
    const std::wstring program = com::ModulePath(nullptr);
    return program.substr(0, program.rfind(L'\\') + 1) + file;
}

} // namespace test
