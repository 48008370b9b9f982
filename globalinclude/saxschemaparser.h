#pragma once

#include "globalinclude/saxelementhandler.h"
#include "globalinclude/saxschema.h"

// Parses a request with MSXML's SAX reader, and turns it into calls on element handlers as its schema table
// directs. The parser is itself the handler of the document: it is asked for the document element's handler.
class SAXSchemaParser : public DefaultSAXSchemaElementHandler {
public:
    // A lenient parser passes over what the table does not declare, and takes a declared element anywhere.
    explicit SAXSchemaParser(bool caseInsensitive = false, bool lenient = true) noexcept
        : m_caseInsensitive(caseInsensitive), m_lenient(lenient)
    {
    }

    virtual const SchemaEntry* GetSchemaTable() const = 0;

    // A failure's KMError text names the element, or the place in the text, at which the parse stopped.
    HRESULT Parse(BSTR xml);

    // Whether a handler ended the last parse early on purpose, with StopParse.
    bool WasAborted() const noexcept { return m_aborted; }

private:
    bool m_caseInsensitive;
    bool m_lenient;
    bool m_aborted = false;
};
