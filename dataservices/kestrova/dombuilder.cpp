#include "dataservices/kestrova/dombuilder.h"

#include "globalinclude/text.h"
#include "globalinclude/xmlname.h"

namespace {

Ptr<IXMLDOMDocument2> CreateDocument()
{
    CLSID classId{};
    Ptr<IXMLDOMDocument2> document;
    HRESULT hr = CLSIDFromProgID(L"Msxml2.FreeThreadedDOMDocument.6.0", &classId);
    if (SUCCEEDED(hr))
        hr = com::CreateInstance(classId, CLSCTX_INPROC_SERVER, document);
    KMComException().Check(hr, L"Failed to create DOM document");
    return document;
}

} // namespace

DomBuilder::DomBuilder(const wchar_t* rootName) : m_document(CreateDocument()), m_root(Create(rootName))
{
    KMComException().Get(m_document, &IXMLDOMNode::appendChild, m_root);
}

// Not every DOM refuses a name that would become markup. Only the names of classes can be such.
DomBuilder::Element DomBuilder::Create(const Bstr& name) const
{
    KMComException status;
    if (!IsXmlName(name.View()))
        status.Throw(E_INVALIDARG, Format(L"The class name '%ls' is not a valid XML name.", name.Text()));
    return status.Get(m_document, &IXMLDOMDocument::createElement, name);
}

void DomBuilder::SetAttributes(const Element& element, Attributes attributes)
{
    for (const auto& [name, value, isPresent] : attributes) {
        // Not every DOM takes a null string.
        const bool isNullText = value.vt == VT_BSTR && !value.bstrVal;
        if (isPresent)
            KMComException().Call(element, &IXMLDOMElement::setAttribute, name, isNullText ? Variant(L"") : value);
    }
}

void DomBuilder::Append(IXMLDOMNode* parent, const Element& child)
{
    KMComException().Get(parent, &IXMLDOMNode::appendChild, child);
}

DomBuilder::Element DomBuilder::Append(const Element& parent, const Bstr& name, Attributes attributes) const
{
    Element element = Create(name);
    Append(parent, element);
    SetAttributes(element, attributes);
    return element;
}

DomBuilder::Node DomBuilder::Select(const Bstr& xpath) const
{
    return KMComException().Get(m_root, &IXMLDOMNode::selectSingleNode, xpath);
}

// The answer is the document's text: that of each node at its top, ended by a line break. Wine takes quadratic time
// to give a document's text, but not a node's. Its DOM also takes a second element at the top, which the text of
// the root alone would lose.
void DomBuilder::Send(Main& main) const
{
    KMComException status;
    const auto nodes = status.Get(m_document, &IXMLDOMNode::get_childNodes);
    std::wstring whole;
    for (long index = 0, count = status.Get(nodes, &IXMLDOMNodeList::get_length); index < count; ++index) {
        const Bstr node = status.Get(status.Get(nodes, &IXMLDOMNodeList::get_item, index), &IXMLDOMNode::get_xml);
        whole.append(node.View()).append(L"\r\n");
    }
    const Bstr text(whole);
    main.EnsureResponseStarted();
    main.WriteResponse(text);
    main.EndResponse();
}
