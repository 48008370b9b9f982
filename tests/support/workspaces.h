// Pieces of workspace files, and the places of the project's files.
#pragma once

#include <string>

namespace test {

// Objects of a class with SubFolders, each the only subfolder of the one before. Their ids count up from the first,
// and each is named F and its id.
std::string FolderChain(long count, long firstId = 1, const std::string& className = "Folder");

std::wstring ExamplePath(const std::wstring& file);
std::wstring BinaryPath(const std::wstring& file);

} // namespace test
