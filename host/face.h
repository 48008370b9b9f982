// What the host's COM objects have in common. A method states its work in one call of Act or Give, which takes it
// through the gate under the method's own name.
#pragma once

#include "com/dispatch.h"
#include "com/object.h"
#include "com/safearray.h"
#include "com/variant.h"
#include "host/failure.h"
#include "host/gate.h"
#include "hostapi/hostapi.h"

#include <typeinfo>

namespace host {

// The compiler calls a global type by the length of its name, followed by the name.
template <class Interface>
std::string_view InterfaceName() noexcept
{
    static const std::string_view name = [](std::string_view decorated) {
        return decorated.substr(decorated.find_first_not_of("0123456789"));
    }(typeid(Interface).name());
    return name;
}

inline void HandOver(VARIANT_BOOL& output, bool value) noexcept
{
    output = com::ToVariantBool(value);
}

inline void HandOver(long& output, std::integral auto value) noexcept
{
    output = static_cast<long>(value);
}

inline void HandOver(BSTR& output, com::Bstr value) noexcept
{
    output = value.Detach();
}

inline void HandOver(VARIANT& output, com::Variant value) noexcept
{
    output = value.Detach();
}

inline void HandOver(SAFEARRAY*& output, com::SafeArray value) noexcept
{
    output = value.Detach();
}

template <std::derived_from<IUnknown> Interface>
void HandOver(Interface*& output, std::type_identity_t<com::Ptr<Interface>> value) noexcept
{
    output = value.Detach();
}

template <class Interface, class Base = com::Dispatch<Interface, quennetLibrary>>
class Face : public Base, public com::SupportErrorInfo<Interface>, private LiveObject {
public:
    using Interfaces = com::InterfaceList<Interface, ISupportErrorInfo>;

protected:
    static HRESULT Act(Gate::Arguments arguments, const auto& work, const char* method = __builtin_FUNCTION()) noexcept
    {
        return Gate::Instance().Pass({InterfaceName<Interface>(), method, arguments, false}, [&](Gate::Verdict) {
            work();
            return S_OK;
        });
    }

    // Hands over what work returns. The output is empty after a failure.
    template <class Output>
    static HRESULT Give(Output* output, Gate::Arguments arguments, const auto& work,
                        const char* method = __builtin_FUNCTION()) noexcept
    {
        if (output)
            *output = {};
        const Gate::Call call{InterfaceName<Interface>(), method, arguments, !std::integral<Output>};
        return Gate::Instance().Pass(call, [&](Gate::Verdict verdict) {
            if (!output)
                throw Failure(E_POINTER, L"There is nowhere to put the result");
            if (verdict == Gate::Verdict::Proceed)
                HandOver(*output, work());
            return S_OK;
        });
    }
};

// The host's own object behind an argument, or none for a null one. No one else implements these interfaces.
template <class Class>
Class* Unwrap(IUnknown* object)
{
    auto* face = dynamic_cast<Class*>(object);
    if (object && !face)
        throw Failure(E_INVALIDARG, L"The argument is an object of the wrong kind");
    return face;
}

// Collections count from 1.
const auto& ItemAt(const auto& items, long index)
{
    if (index < 1 || static_cast<size_t>(index) > items.size())
        throw Failure(E_INVALIDARG, L"There is no item " + std::to_wstring(index));
    return items[static_cast<size_t>(index) - 1];
}

} // namespace host
