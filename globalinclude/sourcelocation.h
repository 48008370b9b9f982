#pragma once

// Where an error was raised or caught, for the trace.
struct SourceLocation {
    const char* file = nullptr;
    int line = 0;
};

// The place of the call; as a default argument, the place of the caller's call.
constexpr SourceLocation Here(const char* file = __builtin_FILE(), int line = __builtin_LINE()) noexcept
{
    return {file, line};
}
