// The words for an object's claim state.
#pragma once

#include "com/safearray.h"
#include "hostapi/hostapi.h"

#include <string>

// The two questions that KMObject::GetClaimInfo answers.
namespace ClaimQuery {
inline constexpr bool Code = true;
inline constexpr bool InScope = false;
} // namespace ClaimQuery

inline constexpr const wchar_t* unknownClaimText = L"Unknown";

const wchar_t* ClaimStatusText(long code) noexcept;
const wchar_t* InScopeText(long answer) noexcept;

// The names of what KMObject::GetClaimants gave, joined by "; ".
std::wstring ClaimantNames(com::SafeArray claimants);
