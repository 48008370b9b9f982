#pragma once

#include "globalinclude/typedvalue.h"

// The code of a parse that a handler ends early. A host call may fail with the same code, with or without an error
// object, and that is a failure like any other: the code alone asks for nothing.
inline constexpr auto KM_E_ABORT_PARSE = static_cast<HRESULT>(0x8004C001);

// What a handler returns to end the parse early: the open elements are ended, and the parse succeeds. It leaves the
// code with a mark that only the parser knows, so no failure that passes through a handler reads as a stop.
[[nodiscard]] HRESULT StopParse() noexcept;

// Receives one element of a request. The calls come in this order: the parent's GetChildHandler, StartElement,
// Attribute for each declared attribute, the content, EndElement, and the parent's ChildElementEnded.
// A string value is valid only during the call.
class SAXSchemaElementHandler {
public:
    virtual ~SAXSchemaElementHandler() = default;

    virtual HRESULT StartElement(int elementId) = 0;
    virtual HRESULT EndElement(int elementId) = 0;

    // The handler is null on entry. Left so, the child and all that is inside it get no calls.
    virtual HRESULT GetChildHandler(int childId, SAXSchemaElementHandler** handler) = 0;
    virtual HRESULT ChildElementEnded(int childId, SAXSchemaElementHandler* child) = 0;

    virtual HRESULT Attribute(int attributeId, TypedValue value) = 0;

    // The content of a text element, at its closing tag.
    virtual HRESULT SimpleChildElement(int childId, TypedValue value) = 0;

    // Character data, in pieces. With length 0 the text runs up to its terminator.
    virtual HRESULT Characters(const wchar_t* text, int length) = 0;
};

class DefaultSAXSchemaElementHandler : public SAXSchemaElementHandler {
public:
    HRESULT StartElement(int) override { return S_OK; }
    HRESULT EndElement(int) override { return S_OK; }
    HRESULT GetChildHandler(int, SAXSchemaElementHandler**) override { return S_OK; }
    HRESULT ChildElementEnded(int, SAXSchemaElementHandler*) override { return S_OK; }
    HRESULT Attribute(int, TypedValue) override { return S_OK; }
    HRESULT SimpleChildElement(int, TypedValue) override { return S_OK; }
    HRESULT Characters(const wchar_t*, int) override { return S_OK; }
};
