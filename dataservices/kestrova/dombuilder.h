#pragma once

#include "com/msxml.h"
#include "dataservices/dataserviceinclude/responsewriter.h"
#include "dataservices/kestrova/main.h"

// An answer that is built whole, with MSXML's DOM, and sent in one piece. Failures are thrown, so a request
// that fails has written nothing.
class DomBuilder {
public:
    using Element = Ptr<IXMLDOMElement>;
    using Node = Ptr<IXMLDOMNode>;
    using Attributes = std::initializer_list<NamedValue>;

    explicit DomBuilder(const wchar_t* rootName);

    const Element& Root() const noexcept { return m_root; }

    // An element that is not in the tree yet. Its name may come from the host: it must be an XML name.
    Element Create(const Bstr& name) const;
    static void SetAttributes(const Element& element, Attributes attributes);
    static void Append(IXMLDOMNode* parent, const Element& child);

    // All three in one.
    Element Append(const Element& parent, const Bstr& name, Attributes attributes = {}) const;

    // What an XPath expression finds from the root, of whatever kind; empty when it finds nothing.
    Node Select(const Bstr& xpath) const;

    void Send(Main& main) const;

private:
    Ptr<IXMLDOMDocument2> m_document;
    Element m_root;
};
