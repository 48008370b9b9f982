// The four requests of the editor for open enumerations, which are those whose options users may extend.
#include "dataservices/kestrova/enumerationusage.h"
#include "dataservices/kestrova/requesthandler.h"
#include "globalinclude/safearrayaccessor.h"
#include "globalinclude/text.h"

#include <algorithm>
#include <array>

namespace {

constexpr const wchar_t* addActivity = L"KMDBOpenEnumerations::AddOpenEnumerationOption";
constexpr const wchar_t* modifyActivity = L"KMDBOpenEnumerations::ModifyOpenEnumerationOption";
constexpr const wchar_t* usageActivity = L"KMDBOpenEnumerations::QueryEnumerationOptionUsage";

enum { idEnumerationName = 1, idOption, idReplacement };

constexpr auto OptionTable(const wchar_t* element, std::same_as<SchemaEntry> auto... options)
{
    return std::array{
        Root(),
        Element(element, idRequest),
        StringAttribute(L"EnumerationName", idEnumerationName),
        options...,
        EndOfElement(),
        EndOfTable(),
    };
}

constexpr auto addSchema = OptionTable(L"AddOpenEnumerationOption", StringAttribute(L"NewOption", idOption));
constexpr auto modifySchema = OptionTable(L"ModifyOpenEnumerationOption", StringAttribute(L"OptionToReplace", idOption),
                                          StringAttribute(L"ReplacementOption", idReplacement));
constexpr auto usageSchema = OptionTable(L"QueryEnumerationOptionUsage", StringAttribute(L"Option", idOption));

struct Parameters {
    HeapWString enumerationName;
    HeapWString option;
    HeapWString replacement;
};

// Only an open enumeration is listed, and only one that is listed may be changed.
bool IsOpen(KMComException& status, KMEnumeration* enumeration)
{
    return status.Get(enumeration, &KMEnumeration::IsClosed) == VARIANT_FALSE;
}

class OptionHandler : public RequestHandler<Parameters> {
public:
    using RequestHandler::RequestHandler;

    HRESULT Attribute(int id, TypedValue value) override
    {
        const AttributeField fields[] = {
            {idEnumerationName, &m_request.enumerationName},
            {idOption, &m_request.option},
            {idReplacement, &m_request.replacement},
        };
        return StoreAttribute(id, value, fields);
    }

protected:
    Ptr<KMEnumeration> FindEnumeration(KMComException& status) const
    {
        return status.Get(m_main.ClassStore(), &KMClassStore::FindEnumeration, m_request.enumerationName);
    }

    // Makes a change for a user who may, and answers the options as they then are.
    void ChangeOptions(KMComException& status, FunctionRef<void(KMEnumeration*)> change) const
    {
        if (!m_main.UserHasPrivilege(Privilege::ModifyOpenEnumerationOptions)) {
            status.ThrowAt(Here(), E_ACCESSDENIED,
                           Format(L"You need the privilege '%ls' to change the options of an enumeration.",
                                  Privilege::ModifyOpenEnumerationOptions));
        }
        const auto enumeration = FindEnumeration(status);
        if (!enumeration)
            status.ThrowAt(Here(), E_INVALIDARG,
                           Format(L"Could not find enumeration %ls", m_request.enumerationName.Text()));
        if (!IsOpen(status, enumeration))
            status.ThrowAt(Here(), E_INVALIDARG,
                           Format(L"Enumeration '%ls' is closed, so its options cannot be changed.",
                                  m_request.enumerationName.Text()));

        change(enumeration);
        m_main.EnsureResponseStarted();
        status.Check(m_main.WriteEnumerationOptions(m_request.enumerationName, enumeration));
        m_main.EndResponse();
    }
};

class AddOpenEnumerationOptionHandler : public OptionHandler {
public:
    using OptionHandler::OptionHandler;

    HRESULT EndElement(int) override
    {
        return Operation(addActivity, [this](KMComException& status) {
            ChangeOptions(status, [&](KMEnumeration* enumeration) {
                status.Call(enumeration, &KMEnumeration::AddOption, m_request.option);
            });
        });
    }
};

class ModifyOpenEnumerationOptionHandler : public OptionHandler {
public:
    using OptionHandler::OptionHandler;

    HRESULT EndElement(int) override
    {
        return Operation(modifyActivity, [this](KMComException& status) {
            ChangeOptions(status, [&](KMEnumeration* enumeration) {
                status.Call(enumeration, &KMEnumeration::ReplaceOption, m_request.option, m_request.replacement.Get());
            });
        });
    }
};

class QueryEnumerationOptionUsageHandler : public OptionHandler {
public:
    using OptionHandler::OptionHandler;

    HRESULT EndElement(int) override
    {
        return Operation(usageActivity, [this](KMComException& status) {
            const auto enumeration = FindEnumeration(status);
            const auto objects =
                com::Query<IEnumVARIANT>(status.Get(m_main.ObjectStore(), &KMObjectStore::GetAllObjects));
            m_main.WriteStartElement(L"EnumerationUsage");
            if (objects) {
                ForEachObject(*objects, [&](KMObject* object) {
                    if (object)
                        WriteOptionUsage(status, m_main, object, enumeration, m_request.option);
                });
            }
            m_main.EndResponse();
        });
    }
};

using AddOpenEnumerationOptionSchema = Schema<addSchema>;
using AddOpenEnumerationOptionParser = RequestParser<AddOpenEnumerationOptionSchema, AddOpenEnumerationOptionHandler>;
using ModifyOpenEnumerationOptionSchema = Schema<modifySchema>;
using ModifyOpenEnumerationOptionParser =
    RequestParser<ModifyOpenEnumerationOptionSchema, ModifyOpenEnumerationOptionHandler>;
using QueryEnumerationOptionUsageSchema = Schema<usageSchema>;
using QueryEnumerationOptionUsageParser =
    RequestParser<QueryEnumerationOptionUsageSchema, QueryEnumerationOptionUsageHandler>;

// The lists of components are open, but the editor does not offer them.
bool IsComponentList(const Bstr& name) noexcept
{
    constexpr std::wstring_view lists[] = {L"eAllComponentNames", L"eUOComponentNames", L"eDisplayComponentNames"};
    return std::ranges::any_of(lists, [&](std::wstring_view list) { return EqualsIgnoringCase(name.View(), list); });
}

VARIANT_BOOL MayModifyOptions(KMComException& status, const Main& main)
{
    const auto user = status.Get(main.HostContext(), &KMHostContext::GetCurrentUser);
    return user ? status.Get(user, &KMUser::HasPrivilege, Privilege::ModifyOpenEnumerationOptions) : VARIANT_FALSE;
}

} // namespace

HRESULT Main::WriteEnumerationOptions(const Bstr& name, KMEnumeration* enumeration)
{
    return Operation(L"KMDBOpenEnumerations::WriteEnumerationOptions", [&](KMComException& status) {
        IgnoreResult(AddAttribute(L"Name", name));
        WriteStartElement(L"Enumeration");

        const SafeArrayAccessor options(SafeArrayAccessor::Elements::Strings,
                                        status.Get(enumeration, &KMEnumeration::GetOptions));
        options.ForEach([&](Variant& option) {
            status.Check(option.ChangeType(VT_BSTR));
            IgnoreResult(AddAttribute(L"Option", option));
            const bool isExtension =
                status.Get(enumeration, &KMEnumeration::IsExtension, option.bstrVal) == VARIANT_TRUE;
            IgnoreResult(AddAttribute(L"IsExtension", isExtension));
            WriteElement(L"EnumOptions");
        });
        WriteEndElement();
    });
}

HRESULT Main::GetAllOpenEnumerations(BSTR)
{
    return Serve(L"KMDBOpenEnumerations::GetAllOpenEnumerations", [this](KMComException& status) {
        EnsureResponseStarted();
        IgnoreResult(AddAttribute(L"ModifyEnumerations", Variant::Bool(MayModifyOptions(status, *this))));
        WriteStartElement(L"OpenEnumerations");

        const long count = TryGet(ClassStore(), &KMClassStore::GetEnumerationCount);
        for (long index = 1; index <= count; ++index) {
            const auto enumeration = status.Get(ClassStore(), &KMClassStore::GetEnumeration, index);
            if (!enumeration || !IsOpen(status, enumeration))
                continue;
            if (const Bstr name = status.Get(enumeration, &KMEnumeration::GetName); !IsComponentList(name))
                status.Check(WriteEnumerationOptions(name, enumeration));
        }
        EndResponse();
    });
}

HRESULT Main::AddOpenEnumerationOption(BSTR request)
{
    return Serve<AddOpenEnumerationOptionParser>(addActivity, Writer::Handler, request);
}

HRESULT Main::ModifyOpenEnumerationOption(BSTR request)
{
    return Serve<ModifyOpenEnumerationOptionParser>(modifyActivity, Writer::Handler, request);
}

HRESULT Main::QueryEnumerationOptionUsage(BSTR request)
{
    return Serve<QueryEnumerationOptionUsageParser>(usageActivity, Writer::Handler, request);
}
