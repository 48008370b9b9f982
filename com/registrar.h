#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace com {

// In a script, %key% stands for the value.
struct Replacement {
    std::wstring_view key;
    std::wstring value;
};

// A registry script for HKEY_CLASSES_ROOT, with string values:
//
//     HKCR { NoRemove CLSID { ForceRemove %CLSID_Main% = s 'Title' { val Name = s 'Value' } } }
//
// ForceRemove deletes what is there before the key is written; NoRemove keeps the key on unregistration.
// Failures throw _com_error. A malformed script is refused whole, before anything is written.
class RegistryScript {
public:
    struct Key {
        enum class Removal { OnUnregister, Force, Never };

        Removal removal = Removal::OnUnregister;
        std::wstring path;
        std::vector<std::pair<std::wstring, std::wstring>> values;
    };

    RegistryScript(std::wstring_view script, std::span<const Replacement> replacements);

    void Register() const;
    void Unregister() const;

private:
    std::vector<Key> m_keys; // a key comes before its subkeys
};

} // namespace com
