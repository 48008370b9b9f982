#pragma once

#include "globalinclude/comtypes.h"
#include "hostapi/hostapi.h"

#include <initializer_list>

// An attribute of an element. One that is not present is left out.
struct NamedValue {
    const wchar_t* name;
    Variant value;
    bool isPresent = true;
};

// Writes an answer straight to the host's writer, through an attribute set of its own. Every member returns
// the host's result, for the caller to check or to ignore.
class ResponseWriter {
public:
    explicit ResponseWriter(KMQResponse* response) noexcept : m_response(response) {}

    // Takes a new, empty set in place of the one held.
    [[nodiscard]] HRESULT CreateAttributeSet() noexcept;

    // The attributes stay in the set until it is cleared. Adding stops at the first failure.
    [[nodiscard]] HRESULT Add(const wchar_t* name, const Variant& value) const;
    [[nodiscard]] HRESULT Add(std::initializer_list<NamedValue> attributes) const;
    [[nodiscard]] HRESULT Clear() const noexcept;

    // With the attributes now in the set.
    [[nodiscard]] HRESULT StartElement(const Bstr& name);
    [[nodiscard]] HRESULT WriteElement(const Bstr& name, const Bstr& text = {}) const;

    // Without a set.
    [[nodiscard]] HRESULT StartPlainElement(const Bstr& name);
    [[nodiscard]] HRESULT WritePlainElement(const Bstr& name, const Bstr& text = {}) const;

    [[nodiscard]] HRESULT WriteText(const Bstr& text) const;
    [[nodiscard]] HRESULT WriteRaw(const Bstr& text) const;

    // With a null or empty name it ends the innermost element.
    [[nodiscard]] HRESULT EndElement(const Bstr& name);

    // Ends every element that was started through this object and is still open.
    [[nodiscard]] HRESULT EndOpenElements();

private:
    HRESULT Start(const Bstr& name, KMQAttributeSet* attributes);

    Ptr<KMQResponse> m_response;
    Ptr<KMQAttributeSet> m_attributes;
    int m_openElements = 0;
};
