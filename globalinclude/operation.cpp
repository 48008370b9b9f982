/*
 * Turns what a unit of work throws into a failure held by a KMComException, and then into an
 * HRESULT. The variants all run the work through Attempt, and differ in the holder they give it
 * and in whether an Enter record comes first. ComMethod adds the outermost catch, for what Attempt
 * lets through.
 */
#include "globalinclude/operation.h"

#include "com/errorinfo.h"

#include <comdef.h>

void Attempt(KMComException& status, Work work, SourceLocation site)
{
    try {
        work(status);
    } catch (KMComException& caught) {
        status.AdoptException(site, caught);
    } catch (const _com_error& caught) {
        status.AdoptComError(site, caught);
    } catch (...) {
        KMComException::TraceUnhandledAndRethrow(site);
    }
}

HRESULT Operation(const wchar_t* activity, Work work, SourceLocation site)
{
    return Operation(KMComException(activity), work, site);
}

HRESULT Operation(KMComException status, Work work, SourceLocation site)
{
    status.TraceEntry();
    Attempt(status, work, site);
    return status.GetResult();
}

HRESULT SilentOperation(const wchar_t* activity, Work work, SourceLocation site)
{
    KMComException status(activity);
    Attempt(status, work, site);
    return status.GetResult();
}

HRESULT AnonymousOperation(Work work, SourceLocation site)
{
    return Operation(KMComException(), work, site);
}

HRESULT ComMethod(KMComException status, Work work, SourceLocation site) noexcept
{
    try {
        // Operation takes its holder by value, so the catch below still has this one as the caller
        // passed it.
        return Operation(status, work, site);
    } catch (...) {
        status.AdoptUnhandled();
        return status.GetResult();
    }
}

void Undo(FunctionRef<void()> work) noexcept
{
    com::KeepingErrorInfo([&] {
        work();
        return S_OK;
    });
}
