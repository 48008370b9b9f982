#include "globalinclude/kmcetracer.h"

#include "com/platform.h"

#include <cstdlib>

KMCETracer& KMCETracer::Instance() noexcept
{
    static KMCETracer tracer;
    return tracer;
}

void KMCETracer::Write(TraceLevel level, TraceKind kind, const wchar_t* text) const noexcept
{
    if (level <= threshold)
        return;

    WritePieces({tag});
    switch (kind) {
    case TraceKind::Enter:
        return WritePieces({L" >>>> Enter ", text, L"()\n"});
    case TraceKind::Note:
        return WritePieces({L" ....      ", text, L"\n"});
    case TraceKind::Error:
        return WritePieces({L" !!!! ", text, L"\n"});
    }
}

void KMCETracer::WriteAt(SourceLocation site, const wchar_t* text) noexcept
{
    const KMCETracer& tracer = Instance();
    if (!site.file || !tracer.hook)
        return;

    wchar_t file[MAX_PATH] = {};
    MultiByteToWideChar(CP_UTF8, 0, site.file, -1, file, MAX_PATH - 1);
    wchar_t line[12] = {};
    tracer.WritePieces({file, L"(", _itow(site.line, line, 10), L") : ", text, L"\n"});
}

void KMCETracer::WritePieces(std::initializer_list<const wchar_t*> pieces) const noexcept
{
    for (const wchar_t* piece : pieces) {
        if (piece && hook)
            hook->Write(piece);
    }
}
