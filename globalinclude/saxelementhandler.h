#pragma once

#include "globalinclude/typedvalue.h"

// A handler that returns this, and leaves no error object with the thread, ends the parse early: the open elements
// are ended, and the parse succeeds. A failure with this code, which a host call may have too, comes with the error
// object that every failing operation leaves, and fails the parse like any other.
inline constexpr auto KM_E_ABORT_PARSE = static_cast<HRESULT>(0x8004C001);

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
