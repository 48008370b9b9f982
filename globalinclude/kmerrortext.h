// The text of an error: KMError elements, one for each layer that it passed, the newest first.
//
//     <KMError Desc="No folder found" Activity="Parsing element ObjectID(Ln 1, Col 42)" HR="E_FAIL" />
//     <KMError Desc="No folder found" HR="E_FAIL" />
//
// It only looks like XML. A double quote in a value becomes an apostrophe, and callers rely on nothing else
// being escaped.
#pragma once

#include "globalinclude/comtypes.h"
#include "globalinclude/wstringbuffer.h"

#include <string>
#include <string_view>

inline constexpr std::wstring_view errorElementSeparator = L"\r\n";

// Empty texts are left out of the element.
struct ErrorElement {
    std::wstring_view description = {};
    std::wstring_view source = {};
    std::wstring_view activity = {};
    HRESULT hr = S_OK;
};

void AppendErrorElement(WStringBuffer& text, const ErrorElement& element);

// One element for each OLE DB record of the error object, each also traced. Any other object adds nothing.
void AppendErrorRecords(WStringBuffer& text, IErrorInfo* error);

// The HR attribute: the name of a common HRESULT, else its number.
void AppendHR(WStringBuffer& text, HRESULT hr);

// A description too short to be KMError text, which is chained as it is.
bool IsShortText(std::wstring_view text) noexcept;
bool IsKMErrorText(std::wstring_view text) noexcept;

// The Desc of the newest element, or the whole of any other text.
std::wstring_view GetErrorDesc(std::wstring_view text) noexcept;

// The system's message for an HRESULT; never empty.
std::wstring GetSystemErrorText(HRESULT hr);

void TraceErrorText(const WStringBuffer& text) noexcept;
