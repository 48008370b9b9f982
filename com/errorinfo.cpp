#include "com/errorinfo.h"

#include "com/call.h"

namespace com {

Ptr<IErrorInfo> MakeErrorInfo(const ErrorFields& fields) noexcept
{
    Ptr<ICreateErrorInfo> error;
    if (FAILED(CreateErrorInfo(error.Put())))
        return {};

    error->SetGUID(fields.guid);
    error->SetHelpContext(fields.helpContext);
    if (!fields.description.IsEmpty())
        error->SetDescription(fields.description.Get());
    if (!fields.helpFile.IsEmpty())
        error->SetHelpFile(fields.helpFile.Get());
    if (!fields.source.IsEmpty())
        error->SetSource(fields.source.Get());
    return Query<IErrorInfo>(error);
}

ErrorFields FieldsOf(IErrorInfo* error) noexcept
{
    ErrorFields fields{.description = DescriptionOf(error), .source = SourceOf(error)};
    if (error) {
        error->GetGUID(&fields.guid);
        error->GetHelpFile(fields.helpFile.Put());
        error->GetHelpContext(&fields.helpContext);
    }
    return fields;
}

Bstr DescriptionOf(IErrorInfo* error) noexcept
{
    return Get(error, &IErrorInfo::GetDescription).value;
}

Bstr SourceOf(IErrorInfo* error) noexcept
{
    return Get(error, &IErrorInfo::GetSource).value;
}

Ptr<IErrorInfo> TakeErrorInfo() noexcept
{
    Ptr<IErrorInfo> error;
    GetErrorInfo(0, error.Put());
    return error;
}

Ptr<IErrorInfo> PeekErrorInfo() noexcept
{
    Ptr<IErrorInfo> error = TakeErrorInfo();
    SetErrorInfo(0, error);
    return error;
}

void ClearErrorInfo() noexcept
{
    SetErrorInfo(0, nullptr);
}

} // namespace com
