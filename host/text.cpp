#include "host/text.h"

#include "host/failure.h"

#include <charconv>
#include <cstdio>
#include <memory>

namespace host {
namespace {

int LengthOf(auto text) noexcept
{
    return static_cast<int>(text.size());
}

} // namespace

std::string ToUtf8(std::wstring_view text)
{
    const auto convert = [&](char* buffer, int size) {
        return WideCharToMultiByte(CP_UTF8, 0, text.data(), LengthOf(text), buffer, size, nullptr, nullptr);
    };
    std::string result(text.empty() ? 0 : static_cast<size_t>(convert(nullptr, 0)), '\0');
    if (!result.empty())
        convert(result.data(), static_cast<int>(result.size()));
    return result;
}

std::wstring ToWide(std::string_view utf8)
{
    std::wstring result(utf8.size(), L'\0');
    if (!result.empty()) {
        const int size = LengthOf(utf8);
        result.resize(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, result.data(), size)));
    }
    return result;
}

std::wstring Quoted(std::wstring_view text)
{
    return L'"' + std::wstring(text) + L'"';
}

std::string FormatReal(double value)
{
    char text[32];
    return {text, std::to_chars(text, std::end(text), value, std::chars_format::general, 15).ptr};
}

std::string FormatResult(HRESULT hr)
{
    char text[std::size("0x00000000")];
    std::snprintf(text, std::size(text), "0x%08X", static_cast<unsigned>(hr));
    return text;
}

std::string ReadTextFile(const std::wstring& path)
{
    const std::unique_ptr<FILE, int (*)(FILE*)> file(_wfopen(path.c_str(), L"rb"), std::fclose);
    if (!file)
        throw Failure(E_FAIL, path + L": cannot open the file");

    std::string text;
    char block[65536];
    while (const size_t size = std::fread(block, 1, std::size(block), file.get()))
        text.append(block, size);
    if (std::ferror(file.get()))
        throw Failure(E_FAIL, path + L": cannot read the file");

    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(byteOrderMark))
        text.erase(0, byteOrderMark.size());
    return text;
}

bool LessWithoutCase::operator()(std::wstring_view left, std::wstring_view right) const noexcept
{
    return CompareStringOrdinal(left.data(), LengthOf(left), right.data(), LengthOf(right), TRUE) == CSTR_LESS_THAN;
}

} // namespace host
