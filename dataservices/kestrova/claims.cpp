/*
 * Turns the host's raw claim answers into text for display: a status code, a scope flag and an
 * array of claimants each have their own function, and none of them keeps any state.
 */
#include "dataservices/kestrova/claims.h"

#include "globalinclude/kmcomexception.h"
#include "globalinclude/safearrayaccessor.h"
#include "globalinclude/variantutil.h"

const wchar_t* ClaimStatusText(long code) noexcept
{
    switch (static_cast<ClaimCode>(code)) {
    case ClaimCode::None:
        return L"None";
    case ClaimCode::Connectivity:
        return L"Connectivity";
    case ClaimCode::Shared:
        return L"Shared";
    case ClaimCode::Exclusive:
        return L"Exclusive";
    }
    // Reached by a code that matches no ClaimCode, since the switch has no default.
    return unknownClaimText;
}

const wchar_t* InScopeText(long answer) noexcept
{
    return answer != 0 ? L"Yes" : L"No";
}

std::wstring ClaimantNames(com::SafeArray claimants)
{
    const SafeArrayAccessor elements(SafeArrayAccessor::Elements::Interfaces, std::move(claimants));
    std::wstring names;
    const wchar_t* separator = L"";
    elements.ForEach([&](const Variant& element) {
        // Elements that are not claimants are skipped without using up the empty first separator,
        // so a null followed by Ann and Bob gives "Ann; Bob".
        if (const auto claimant = com::Query<KMClaimant>(VariantUtil::InterfaceOf(element)))
            names.append(std::exchange(separator, L"; ")).append(TryGet(claimant, &KMClaimant::GetName).View());
    });
    return names;
}
