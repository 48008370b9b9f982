#include "dataservices/dataserviceinclude/walkguard.h"

#include "globalinclude/kmcomexception.h"

#include <algorithm>

namespace {

// The stack is the host's, so its size is not ours to choose. The reserve is for one more level, the host's
// own calls, and the building of an error.
bool IsStackLow() noexcept
{
    constexpr ULONG_PTR reserve = ULONG_PTR{96} * 1024;
    ULONG_PTR low = 0;
    ULONG_PTR high = 0;
    GetCurrentThreadStackLimits(&low, &high);
    return reinterpret_cast<ULONG_PTR>(__builtin_frame_address(0)) - low < reserve;
}

} // namespace

bool WalkGuard::IsOnPath(IUnknown* node) const noexcept
{
    return Holds(com::Query<IUnknown>(node).Get());
}

bool WalkGuard::Holds(IUnknown* identity) const noexcept
{
    return identity && std::ranges::find(m_path, identity, &Ptr<IUnknown>::Get) != m_path.end();
}

void WalkGuard::Visit(IUnknown* node)
{
    Ptr<IUnknown> identity = com::Query<IUnknown>(node);
    if (Holds(identity.Get()))
        KMComException().Throw(E_FAIL, L"The workspace has a cycle: an object contains itself.");
    if (m_path.size() >= maximumDepth || IsStackLow())
        KMComException().Throw(E_FAIL, L"The workspace is nested too deeply.");
    m_path.push_back(std::move(identity));
}
