#pragma once

#include "com/platform.h"

#include <utility>

namespace com {

// Owns a SAFEARRAY, which must be unlocked by the time its owner lets go.
class SafeArray {
public:
    SafeArray() noexcept = default;
    explicit SafeArray(SAFEARRAY* array) noexcept : m_array(array) {}
    SafeArray(SafeArray&& other) noexcept : m_array(other.Detach()) {}

    ~SafeArray()
    {
        if (m_array)
            SafeArrayDestroy(m_array);
    }

    SafeArray& operator=(SafeArray other) noexcept
    {
        std::swap(m_array, other.m_array);
        return *this;
    }

    SAFEARRAY* Get() const noexcept { return m_array; }

    // For an out parameter: destroys the array held, and takes over the one that the callee stores.
    SAFEARRAY** Put() noexcept
    {
        *this = {};
        return &m_array;
    }

    // Hands the array over to the caller.
    [[nodiscard]] SAFEARRAY* Detach() noexcept { return std::exchange(m_array, nullptr); }

private:
    SAFEARRAY* m_array = nullptr;
};

} // namespace com
