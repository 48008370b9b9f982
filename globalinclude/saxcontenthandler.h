// The inside of SAXSchemaParser: the object that the SAX reader calls.
#pragma once

#include "com/errorinfo.h"
#include "com/msxml.h"
#include "com/object.h"
#include "globalinclude/growablearray.h"
#include "globalinclude/operation.h"
#include "globalinclude/saxelementhandler.h"
#include "globalinclude/saxschema.h"

#include <optional>
#include <string>

namespace SAXSchemaParserImpl {

// Unwinds a callback when a handler has asked for the stop.
struct KMSAXAbortException {
    KMComException status;
};

struct TextPosition {
    int line = 0;
    int column = 0;
};

// Swallows an undeclared element and all that is inside it.
class IgnoreElementHandler : public DefaultSAXSchemaElementHandler {
public:
    HRESULT GetChildHandler(int childId, SAXSchemaElementHandler** handler) override;
};

// Collects the content of a text element, and hands it to the parent as one typed value.
class SimpleElementHandler : public SAXSchemaElementHandler {
public:
    void Prepare(SAXSchemaElementHandler* parent, ValueType type) noexcept;

    HRESULT StartElement(int elementId) override;
    HRESULT EndElement(int elementId) override;
    HRESULT GetChildHandler(int, SAXSchemaElementHandler**) override { return E_INVALIDARG; }
    HRESULT ChildElementEnded(int, SAXSchemaElementHandler*) override { return E_INVALIDARG; }
    HRESULT Attribute(int, TypedValue) override { return E_INVALIDARG; }
    HRESULT SimpleChildElement(int, TypedValue) override { return E_INVALIDARG; }
    HRESULT Characters(const wchar_t* text, int length) override;

private:
    std::wstring m_text;
    SAXSchemaElementHandler* m_parent = nullptr;
    ValueType m_type = ValueType::String;
};

// Serves one parse. No exception crosses the reader: a callback records its failure here and returns the HRESULT.
class ContentHandler : public ISAXContentHandler, public ISAXErrorHandler {
public:
    using Interfaces = com::InterfaceList<ISAXContentHandler, ISAXErrorHandler>;

    ContentHandler(SchemaTable table, bool lenient, SAXSchemaElementHandler& rootHandler);

    // Whether a handler stopped the parse, and every open element then ended well.
    bool WasAborted() const noexcept { return m_isStopped; }

    // Stopped or failed: either way, the callbacks are done.
    bool HasFailed() const noexcept { return FAILED(m_record.hr); }

    // Gives the recorded error to the thread, and returns its HRESULT.
    HRESULT PublishFailure() const noexcept;

    // Records the error that a reader reports for malformed XML.
    HRESULT RefuseText(const wchar_t* reason) noexcept;

    STDMETHODIMP putDocumentLocator(ISAXLocator* locator) noexcept override;
    STDMETHODIMP startElement(const wchar_t*, int, const wchar_t* localName, int length, const wchar_t*, int,
                              ISAXAttributes* attributes) noexcept override;
    STDMETHODIMP endElement(const wchar_t*, int, const wchar_t* localName, int length, const wchar_t*,
                            int) noexcept override;
    STDMETHODIMP characters(const wchar_t* text, int length) noexcept override;
    STDMETHODIMP startDocument() noexcept override { return S_OK; }
    STDMETHODIMP endDocument() noexcept override { return S_OK; }
    STDMETHODIMP startPrefixMapping(const wchar_t*, int, const wchar_t*, int) noexcept override { return S_OK; }
    STDMETHODIMP endPrefixMapping(const wchar_t*, int) noexcept override { return S_OK; }
    STDMETHODIMP ignorableWhitespace(const wchar_t*, int) noexcept override { return S_OK; }
    STDMETHODIMP processingInstruction(const wchar_t*, int, const wchar_t*, int) noexcept override { return S_OK; }
    STDMETHODIMP skippedEntity(const wchar_t*, int) noexcept override { return S_OK; }

    STDMETHODIMP error(ISAXLocator* locator, const wchar_t* message, HRESULT code) noexcept override;
    STDMETHODIMP fatalError(ISAXLocator* locator, const wchar_t* message, HRESULT code) noexcept override;
    STDMETHODIMP ignorableWarning(ISAXLocator*, const wchar_t*, HRESULT) noexcept override { return S_OK; }

private:
    // The row is null for an undeclared element, and the handler for one that nobody wants to hear of.
    struct OpenElement {
        const SchemaEntry* row;
        SAXSchemaElementHandler* handler;
    };
    using ElementStack = GrowableArray<OpenElement>;

    struct SAXErrorRecord {
        HRESULT hr = S_OK;
        com::ErrorFields fields = {};
    };

    void StartElement(KMComException& status, std::wstring_view name, ISAXAttributes* attributes);
    SAXSchemaElementHandler* HandlerFor(KMComException& status, const SchemaEntry* row);
    void PassAttributes(KMComException& status, const OpenElement& element, ISAXAttributes& attributes) const;
    void EndInnermostElement(FunctionRef<void(FunctionRef<HRESULT()> call)> check);
    HRESULT AbortParse();

    HRESULT RunCallback(Work work, SourceLocation site = Here()) noexcept;
    HRESULT RecordElementFailure(HRESULT hr, const wchar_t* source, std::wstring_view name) noexcept;
    HRESULT RecordReaderError(std::optional<TextPosition> position, const wchar_t* prefix, const wchar_t* message,
                              HRESULT code) noexcept;
    HRESULT Record(HRESULT hr) noexcept;

    SchemaTable m_table;
    bool m_lenient;
    Ptr<ISAXLocator> m_locator;
    SAXErrorRecord m_record;
    bool m_isStopped = false;
    SimpleElementHandler m_simpleHandler;
    IgnoreElementHandler m_ignoreHandler;
    ElementStack m_elements;
};

} // namespace SAXSchemaParserImpl
