#pragma once

#include <array>
#include <cstdarg>
#include <memory>
#include <span>
#include <string_view>

// A terminated text that starts in its owner's array, and moves to the heap only when it outgrows that.
class WStringBuffer {
public:
    WStringBuffer() noexcept = default;
    explicit WStringBuffer(std::span<wchar_t> storage) noexcept;
    WStringBuffer(const WStringBuffer&) = delete;
    WStringBuffer& operator=(const WStringBuffer&) = delete;

    const wchar_t* Text() const noexcept { return m_storage.empty() ? L"" : m_storage.data(); }
    std::wstring_view View() const noexcept { return {Text(), m_length}; }
    size_t Capacity() const noexcept { return m_storage.size(); }

    // Makes room for a text of this length and its terminator.
    void Reserve(size_t length);

    // The text must not be a part of this buffer. Appending returns what was appended, to be changed in place.
    std::span<wchar_t> Append(std::wstring_view text);
    void Assign(std::wstring_view text);

    // Both replace the content and return its length. A string is formatted with %ls.
    size_t Format(const wchar_t* format, ...);
    size_t VFormat(const wchar_t* format, va_list arguments);

private:
    void MoveToHeap(size_t length);

    std::span<wchar_t> m_storage;
    size_t m_length = 0;
    std::unique_ptr<wchar_t[]> m_heap;
};

// A buffer together with the array that it starts in.
template <size_t capacity>
class FixedWStringBuffer : private std::array<wchar_t, capacity>, public WStringBuffer {
public:
    FixedWStringBuffer() noexcept : WStringBuffer({this->data(), capacity}) {}
};
