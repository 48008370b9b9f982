/*
 * Runs one parse of a request through MSXML. Parse makes a content handler for the schema table,
 * ParseString creates the reader, and RunReader screens the text before it lets the reader call
 * the handler. The result is then taken from the handler first: a deliberate abort counts as
 * success, a recorded failure is published, and only otherwise does the reader's own result stand.
 */
#include "globalinclude/saxschemaparser.h"

#include "com/boundary.h"
#include "globalinclude/markuplimit.h"
#include "globalinclude/saxcontenthandler.h"

namespace {

using SAXSchemaParserImpl::ContentHandler;

HRESULT CreateContentHandler(Ptr<com::Object<ContentHandler>>& result, SchemaTable table, bool lenient,
                             SAXSchemaElementHandler& rootHandler) noexcept
{
    return com::Boundary([&] {
        result = com::Make<ContentHandler>(table, lenient, rootHandler);
        return S_OK;
    });
}

// MSXML 6.0 refuses a DTD unless told otherwise. A reader that takes one may expand its entities, or, as Wine's
// does, lose memory over them.
bool RefusesDocumentTypes(ISAXXMLReader& reader) noexcept
{
    // Starts as false, so a reader that does not know the feature counts as one that takes a DTD,
    // and the text is searched instead.
    VARIANT_BOOL isProhibited = VARIANT_FALSE;
    return SUCCEEDED(reader.getFeature(L"prohibit-dtd", &isProhibited)) && isProhibited != VARIANT_FALSE;
}

HRESULT RunReader(ISAXXMLReader& reader, ContentHandler& content, BSTR xml) noexcept
{
    // Not every reader survives these texts.
    const std::wstring_view text(xml, SysStringLen(xml));
    // SysStringLen gives 0 for a null BSTR, so null and empty texts both end here.
    if (text.empty())
        return content.RefuseText(L"The request text is empty.");
    if (HasOverlongMarkup(text))
        return content.RefuseText(L"The request text holds a name that is too long.");
    if (!IsReadAsUtf16(text))
        return content.RefuseText(L"The request text does not read as UTF-16.");
    if (!RefusesDocumentTypes(reader) && HoldsDocumentType(text))
        return content.RefuseText(L"The request text holds a document type declaration.");

    // The VARIANT only borrows the caller's string. It must not be cleared, as that would free the
    // string.
    VARIANT borrowed{};
    borrowed.vt = VT_BSTR;
    borrowed.bstrVal = xml;

    reader.putContentHandler(&content);
    reader.putErrorHandler(&content);
    const HRESULT hr = reader.parse(borrowed);
    // Detached after a failed parse too, so that the reader keeps no pointer to the handler.
    reader.putContentHandler(nullptr);
    reader.putErrorHandler(nullptr);
    return hr;
}

HRESULT ParseString(ContentHandler& content, BSTR xml)
{
    KMComException holder(L"SAXSchemaParser::ParseString", TraceLevelInternal);
    holder.TraceEntry();
    Attempt(holder, [&](KMComException& status) {
        Ptr<ISAXXMLReader> reader;
        status.Check(com::CreateInstance(CLSID_SAXXMLReader60, CLSCTX_ALL, reader),
                     L"Could not connect to MSXML6::SAXXMLReader");

        const HRESULT hr = RunReader(*reader, content, xml);
        // A handler that aborts makes the parse fail on purpose, so that failure is not thrown.
        if (FAILED(hr) && !content.WasAborted())
            status.SetHResult(hr).Throw();
    });

    // What a callback recorded says more than the reader's own result.
    if (content.WasAborted()) {
        // The abort is reported as S_OK, so no error information may stay behind for the caller to
        // find.
        com::ClearErrorInfo();
        return S_OK;
    }
    return content.HasFailed() ? content.PublishFailure() : holder.GetResult();
}

} // namespace

HRESULT SAXSchemaParser::Parse(BSTR xml)
{
    // Reset first, so that a parse that stops before the handler's state is read does not show the
    // abort of an earlier one.
    m_aborted = false;
    return AnonymousOperation([&](KMComException& status) {
        Ptr<com::Object<ContentHandler>> content;
        status.SetHResult(CreateContentHandler(content, {GetSchemaTable(), m_caseInsensitive}, m_lenient, *this));
        if (status.Failed())
            status.ThrowAt(Here(), L"Failed to instanciate SAXSchemaParser"); // callers know it by this spelling

        status.Check(ParseString(*content, xml));
        m_aborted = content->WasAborted();
    });
}
