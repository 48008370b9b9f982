#pragma once

#include <atomic>

namespace com {

// Keeps the DLL loaded for as long as it lives. Objects that a client can hold derive from it.
class ModuleLock {
public:
    ModuleLock() noexcept { Lock(); }
    ModuleLock(const ModuleLock&) = delete;
    ModuleLock& operator=(const ModuleLock&) = delete;
    ~ModuleLock() { Unlock(); }

    static void Lock() noexcept { ++s_count; }
    static void Unlock() noexcept { --s_count; }
    static bool IsHeld() noexcept { return s_count != 0; }

private:
    static inline std::atomic<long> s_count = 0;
};

} // namespace com
