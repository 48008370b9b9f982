// The host's interfaces, and names for the codes that pass through them.
#pragma once

#include "com/typelibrary.h"

#include <quennet_i.h>

inline constexpr com::TypeLibrary quennetLibrary{LIBID_Quennet, 380, 0, 0x409};

// The component category by which the host finds its data services.
inline constexpr GUID CATID_KMQDataService = {
    0x6f1d7c42, 0x93b8, 0x4e05, {0xa7, 0x6c, 0x2d, 0x58, 0xe1, 0x0b, 0x94, 0x3f}};

// The object no longer exists.
inline constexpr auto KM_E_OBJECT_DELETED = static_cast<HRESULT>(0x8004B001);

// A failure that the host does not want shown while it is asked about plant-breakdown folders.
inline constexpr auto KM_E_NOT_REPORTED = static_cast<HRESULT>(0x8004B004);

// What GetTypeCode answers.
enum class AttributeType : long { String = 1, Real, Object, Enum, Integer, Date, Boolean };

// What KMObject::GetClaimInfo answers when it is asked for the claim.
enum class ClaimCode : long { None, Connectivity, Shared, Exclusive };

// The filter bits of KMObject::GetAttributes.
namespace AttributeFilter {
inline constexpr long System = 1;
inline constexpr long Associations = 2;
inline constexpr long Restricted = 4;
} // namespace AttributeFilter

// Case ids that name no case.
namespace CaseId {
inline constexpr long Unnamed = 0;      // the request names none
inline constexpr long Independent = -1; // the value is the same in all of them
} // namespace CaseId
