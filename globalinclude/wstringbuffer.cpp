/*
 * Builds terminated text in storage lent by the owner, and replaces that with a heap array when it
 * gets too small. m_storage views whichever array is in use, and m_heap owns only the second kind.
 * Append and VFormat both grow through MoveToHeap, which keeps the current text.
 */
#include "globalinclude/wstringbuffer.h"

#include <algorithm>
#include <cwchar>
#include <stdexcept>

namespace {

constexpr size_t granule = 512;

} // namespace

// The storage is not owned and must outlive its use here.
WStringBuffer::WStringBuffer(std::span<wchar_t> storage) noexcept : m_storage(storage)
{
    if (!m_storage.empty())
        m_storage[0] = L'\0';
}

void WStringBuffer::Reserve(size_t length)
{
    if (length + 1 >= Capacity())
        MoveToHeap(length);
}

std::span<wchar_t> WStringBuffer::Append(std::wstring_view text)
{
    // The test is >= because the terminator needs a place too.
    if (m_length + text.size() >= Capacity())
        Reserve(m_length + text.size());

    const std::span<wchar_t> appended = m_storage.subspan(m_length, text.size());
    std::ranges::copy(text, appended.data());
    m_length += text.size();
    m_storage[m_length] = L'\0';
    return appended;
}

void WStringBuffer::Assign(std::wstring_view text)
{
    m_length = 0;
    Append(text);
}

size_t WStringBuffer::Format(const wchar_t* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const size_t length = VFormat(format, arguments);
    va_end(arguments);
    return length;
}

size_t WStringBuffer::VFormat(const wchar_t* format, va_list arguments)
{
    // The runtime answers a bad format as it does a text that does not fit, so the growth needs an end.
    constexpr size_t largestCapacity = 1 << 30;

    // Emptied first, so that growing has no old text to copy.
    Assign({});
    while (Capacity() < largestCapacity) {
        va_list attempt;
        // An attempt uses up its argument list, so each one gets a fresh copy.
        va_copy(attempt, arguments);
        const int length = vswprintf(m_storage.data(), Capacity(), format, attempt);
        va_end(attempt);
        if (length >= 0 && static_cast<size_t>(length) < Capacity())
            return m_length = static_cast<size_t>(length);
        MoveToHeap(2 * Capacity());
    }
    throw std::length_error("The text cannot be formatted");
}

void WStringBuffer::MoveToHeap(size_t length)
{
    // Rounds to a multiple of 512 above length + 1: 600 gives 1024, and 511 gives 1024 as well.
    const size_t capacity = (length + 1) / granule * granule + granule;
    auto heap = std::make_unique_for_overwrite<wchar_t[]>(capacity);
    *std::copy_n(Text(), m_length, heap.get()) = L'\0';
    // The view is set while heap still holds the pointer. The move after it frees any earlier heap
    // array, whose text has been copied by then.
    m_storage = {heap.get(), capacity};
    m_heap = std::move(heap);
}
