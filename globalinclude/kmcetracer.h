#pragma once

#include "globalinclude/sourcelocation.h"

#include <initializer_list>

enum TraceLevel { TraceLevelInternal = 0, TraceLevelService = 1, TraceLevelError = 3 };

enum class TraceKind : wchar_t { Enter = L'>', Note = L'.', Error = L'!' };

// Receives the trace piece by piece; a record is several pieces.
class KMCETracerHook {
public:
    virtual void Write(const wchar_t* text) noexcept = 0;

protected:
    ~KMCETracerHook() = default;
};

// The trace of the process. Tracing never fails; without a hook every record is dropped.
class KMCETracer {
public:
    static KMCETracer& Instance() noexcept;

    // A record of a level above the threshold.
    void Write(TraceLevel level, TraceKind kind, const wchar_t* text) const noexcept;

    // A line that names a place in the source. No threshold holds it back.
    static void WriteAt(SourceLocation site, const wchar_t* text) noexcept;

    // Set once, before any request is served, and so not synchronised.
    int threshold = 1;
    KMCETracerHook* hook = nullptr;

private:
    static constexpr const wchar_t* tag = L"&KMCE&";

    void WritePieces(std::initializer_list<const wchar_t*> pieces) const noexcept;
};
