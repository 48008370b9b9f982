#include "com/registrar.h"

#include "com/boundary.h"

#include <algorithm>
#include <memory>

namespace com {
namespace {

using Key = RegistryScript::Key;

class ScriptReader {
public:
    ScriptReader(std::wstring_view script, std::span<const Replacement> replacements, std::vector<Key>& keys)
        : m_rest(script), m_replacements(replacements), m_keys(keys)
    {
    }

    void Read()
    {
        Expect(L"HKCR");
        Expect(L"{");
        while (!Accept(L"}"))
            ReadKey({});
        Require(PeekToken().empty());
    }

private:
    void ReadKey(const std::wstring& parentPath)
    {
        const size_t index = m_keys.size();
        Key& key = m_keys.emplace_back();
        if (Accept(L"ForceRemove"))
            key.removal = Key::Removal::Force;
        else if (Accept(L"NoRemove"))
            key.removal = Key::Removal::Never;

        const std::wstring name = ReadText();
        Require(!name.empty());
        key.path = parentPath + name;
        if (PeekToken() == L"=")
            key.values.emplace_back(L"", ReadValue());
        if (Accept(L"{"))
            ReadContents(index);
    }

    void ReadContents(size_t keyIndex)
    {
        while (!Accept(L"}")) {
            if (Accept(L"val")) {
                const std::wstring name = ReadText();
                m_keys[keyIndex].values.emplace_back(name, ReadValue());
            } else {
                ReadKey(m_keys[keyIndex].path + L'\\');
            }
        }
    }

    std::wstring ReadValue()
    {
        Expect(L"=");
        Expect(L"s");
        return ReadText();
    }

    // Replacements are made after the script was split, so a path may hold blanks, quotes and percent signs.
    std::wstring ReadText()
    {
        std::wstring_view token = PeekToken();
        Require(!token.empty());
        m_rest.remove_prefix(token.size());
        if (token.starts_with(L'\''))
            token = token.substr(1, token.size() - 2);

        std::wstring text;
        for (size_t open = token.find(L'%'); open != token.npos; open = token.find(L'%')) {
            const size_t close = token.find(L'%', open + 1);
            Require(close != token.npos);
            text.append(token.substr(0, open)).append(ValueOf(token.substr(open + 1, close - open - 1)));
            token.remove_prefix(close + 1);
        }
        return text.append(token);
    }

    const std::wstring& ValueOf(std::wstring_view key) const
    {
        const auto found = std::ranges::find(m_replacements, key, &Replacement::key);
        Require(found != m_replacements.end());
        return found->value;
    }

    // A word, or a quoted text with its quotes; empty at the end of the script.
    std::wstring_view PeekToken()
    {
        constexpr std::wstring_view blanks = L" \t\r\n";
        m_rest.remove_prefix(std::min(m_rest.find_first_not_of(blanks), m_rest.size()));
        if (!m_rest.starts_with(L'\''))
            return m_rest.substr(0, m_rest.find_first_of(blanks));

        const size_t close = m_rest.find(L'\'', 1);
        Require(close != m_rest.npos);
        return m_rest.substr(0, close + 1);
    }

    bool Accept(std::wstring_view token)
    {
        if (PeekToken() != token)
            return false;
        m_rest.remove_prefix(token.size());
        return true;
    }

    void Expect(std::wstring_view token) { Require(Accept(token)); }

    static void Require(bool isWellFormed)
    {
        if (!isWellFormed)
            Throw(E_INVALIDARG);
    }

    std::wstring_view m_rest;
    std::span<const Replacement> m_replacements;
    std::vector<Key>& m_keys;
};

void Check(LSTATUS status)
{
    ThrowIfFailed(HRESULT_FROM_WIN32(static_cast<DWORD>(status)));
}

void Write(const Key& key)
{
    HKEY handle = nullptr;
    Check(RegCreateKeyExW(HKEY_CLASSES_ROOT, key.path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr));
    const std::unique_ptr<std::remove_pointer_t<HKEY>, decltype(&RegCloseKey)> owner(handle, &RegCloseKey);

    for (const auto& [name, text] : key.values) {
        const auto size = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
        Check(RegSetValueExW(handle, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), size));
    }
}

void Remove(const Key& key)
{
    const LSTATUS status = RegDeleteTreeW(HKEY_CLASSES_ROOT, key.path.c_str());
    if (status != ERROR_FILE_NOT_FOUND)
        Check(status);
}

} // namespace

RegistryScript::RegistryScript(std::wstring_view script, std::span<const Replacement> replacements)
{
    ScriptReader(script, replacements, m_keys).Read();
}

void RegistryScript::Register() const
{
    for (const Key& key : m_keys) {
        if (key.removal == Key::Removal::Force)
            Remove(key);
        Write(key);
    }
}

void RegistryScript::Unregister() const
{
    for (const Key& key : m_keys) {
        if (key.removal != Key::Removal::Never)
            Remove(key);
    }
}

} // namespace com
