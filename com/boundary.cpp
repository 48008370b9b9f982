#include "com/boundary.h"

#include <comdef.h>

#include <new>

namespace com {

void Throw(HRESULT hr)
{
    throw _com_error(hr);
}

HRESULT ResultFromCaughtException() noexcept
{
    try {
        throw;
    } catch (const _com_error& error) {
        return error.Error();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

} // namespace com
