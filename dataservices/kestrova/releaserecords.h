// What the release and retrieve queries find. Lists are in the order of the answer.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

// One line of a release or retrieval summary, about a document or about a folder.
struct ReleaseItem {
    static constexpr const wchar_t* folderClass = L"Folder";

    long oid = 0;
    long releasedOID = 0; // of the released counterpart, if there is one
    std::wstring name = {};
    std::wstring className = {};
    std::wstring container = {};
    std::wstring discipline = {};
};

struct RetrieveItem {
    long oid = 0;
    std::wstring name = {};
    std::wstring className = {};
    long autoCorrelateOID = 0; // negative for a folder
};

struct CorrelationCandidate {
    long oid = 0;
    std::wstring name = {};
};

using ReleaseItems = std::vector<ReleaseItem>;
using RetrieveItems = std::vector<RetrieveItem>;
using CandidatesById = std::unordered_map<long, std::vector<CorrelationCandidate>>;
