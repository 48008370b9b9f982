/*
 * Turns the callbacks of a SAX reader into calls on a tree of element handlers, guided by a schema
 * table. A start tag pushes its schema row and handler on a stack, text goes to the handler on
 * top, and the end tag pops the entry again. The first failure or stop is kept in m_record, and
 * from then on the element and text callbacks only return its code. A stop that a handler asks for
 * first ends all open elements. PublishFailure later puts the recorded error back on the thread.
 */
#include "globalinclude/saxcontenthandler.h"

#include "com/boundary.h"
#include "globalinclude/text.h"

namespace SAXSchemaParserImpl {
namespace {

constexpr const wchar_t* fatalErrorPrefix = L"MSXML Fatal error: ";

// The reader's texts are counted, not terminated.
std::wstring_view Counted(const wchar_t* text, int length) noexcept
{
    return text && length > 0 ? std::wstring_view(text, static_cast<size_t>(length)) : std::wstring_view();
}

std::optional<TextPosition> PositionOf(ISAXLocator* locator) noexcept
{
    if (!locator)
        return {};
    TextPosition position;
    locator->getLineNumber(&position.line);
    locator->getColumnNumber(&position.column);
    return position;
}

std::wstring Describe(TextPosition position)
{
    return Format(L"(Ln %d, Col %d)", position.line, position.column);
}

// Marks the error object that StopParse leaves. No other error object has it: the host does not know it, and the
// module copies no error object of a stop.
constexpr GUID stopMark = {0xf4a38eac, 0x5dc7, 0x4a04, {0x9e, 0x0a, 0xc7, 0xb5, 0x10, 0x9c, 0x1b, 0x76}};

bool AsksToStop(HRESULT hr) noexcept
{
    return hr == KM_E_ABORT_PARSE && com::FieldsOf(com::PeekErrorInfo()).guid == stopMark;
}

// Calls a handler on a thread without an error object, so that what it leaves there is its own.
template <class Call>
HRESULT Ask(const Call& call)
{
    com::ClearErrorInfo();
    return call();
}

template <class Call>
void CheckHandler(KMComException& status, const Call& call)
{
    const HRESULT hr = Ask(call);
    // Tested before Check, which would turn the stop into an ordinary failure. The exception leads
    // to RunCallback, which ends the open elements.
    if (AsksToStop(hr))
        throw KMSAXAbortException{status.SetHResult(hr)};
    status.Check(hr);
}

} // namespace

// A declared name may turn up inside an undeclared element. Its handler is asked for here, and
// this same object goes on swallowing.
HRESULT IgnoreElementHandler::GetChildHandler(int, SAXSchemaElementHandler** handler)
{
    *handler = this;
    return S_OK;
}

// One object serves every simple element in turn, so it gets its parent and type anew for each.
// The parent is null when the enclosing element has no handler.
void SimpleElementHandler::Prepare(SAXSchemaElementHandler* parent, ValueType type) noexcept
{
    m_parent = parent;
    m_type = type;
}

HRESULT SimpleElementHandler::StartElement(int)
{
    m_text.clear();
    return S_OK;
}

HRESULT SimpleElementHandler::EndElement(int elementId)
{
    // With nobody to receive the value it is not even converted, so bad text in an unwanted
    // element does not fail the parse.
    if (!m_parent)
        return S_OK;
    TypedValue value;
    // An element without text goes to the conversion as null, not as an empty string.
    const HRESULT hr = ConvertValue(&value, m_type, m_text.empty() ? nullptr : m_text.c_str());
    return FAILED(hr) ? hr : m_parent->SimpleChildElement(elementId, value);
}

HRESULT SimpleElementHandler::Characters(const wchar_t* text, int length)
{
    // ContentHandler never passes length 0 on; that case serves the general contract of the
    // interface. A negative length adds nothing.
    if (text)
        m_text += length == 0 ? std::wstring_view(text) : Counted(text, length);
    return S_OK;
}

ContentHandler::ContentHandler(SchemaTable table, bool lenient, SAXSchemaElementHandler& rootHandler)
    : m_table(table), m_lenient(lenient)
{
    // The root entry lies below the document element, so that this one too finds a parent on the
    // stack to ask for its handler.
    m_elements.Append({table.root, &rootHandler});
}

HRESULT ContentHandler::PublishFailure() const noexcept
{
    SetErrorInfo(0, com::MakeErrorInfo(m_record.fields));
    return m_record.hr;
}

HRESULT ContentHandler::RefuseText(const wchar_t* reason) noexcept
{
    // The text is refused without a locator, so the place is fixed and the context reads "Parsing
    // XML (Ln 1, Col 1)".
    return RecordReaderError(TextPosition{1, 1}, fatalErrorPrefix, reason, E_FAIL);
}

STDMETHODIMP ContentHandler::putDocumentLocator(ISAXLocator* locator) noexcept
{
    // The element callbacks are given no locator, so this one is kept to tell the place of their
    // failures.
    m_locator = locator;
    return S_OK;
}

STDMETHODIMP ContentHandler::startElement(const wchar_t*, int, const wchar_t* localName, int length, const wchar_t*,
                                          int, ISAXAttributes* attributes) noexcept
{
    // After a stop the stack is empty, so a callback that still arrives must not reach the code
    // that looks at its last entry.
    if (HasFailed())
        return m_record.hr;
    const std::wstring_view name = Counted(localName, length);
    const HRESULT hr = RunCallback([&](KMComException& status) { StartElement(status, name, attributes); });
    return RecordElementFailure(hr, L"SAXSchemaParser::startElement()", name);
}

STDMETHODIMP ContentHandler::endElement(const wchar_t*, int, const wchar_t* localName, int length, const wchar_t*,
                                        int) noexcept
{
    if (HasFailed())
        return m_record.hr;
    const HRESULT hr = RunCallback([&](KMComException& status) {
        // The name is not compared: the reader reports only properly nested tags, so the innermost
        // entry is the one that ends. The name serves the error text alone.
        EndInnermostElement([&](FunctionRef<HRESULT()> call) { CheckHandler(status, call); });
    });
    return RecordElementFailure(hr, L"SAXSchemaParser::endElement()", Counted(localName, length));
}

STDMETHODIMP ContentHandler::characters(const wchar_t* text, int length) noexcept
{
    // To a handler, length 0 would mean a terminated text.
    if (HasFailed() || length == 0)
        return m_record.hr;
    const HRESULT hr = RunCallback([&](KMComException& status) {
        if (SAXSchemaElementHandler* handler = m_elements.Last().handler)
            CheckHandler(status, [&] { return handler->Characters(text, length); });
    });
    return FAILED(hr) ? Record(hr) : hr;
}

STDMETHODIMP ContentHandler::error(ISAXLocator* locator, const wchar_t* message, HRESULT code) noexcept
{
    return RecordReaderError(PositionOf(locator), L"MSXML Error: ", message, code);
}

STDMETHODIMP ContentHandler::fatalError(ISAXLocator* locator, const wchar_t* message, HRESULT code) noexcept
{
    return RecordReaderError(PositionOf(locator), fatalErrorPrefix, message, code);
}

void ContentHandler::StartElement(KMComException& status, std::wstring_view name, ISAXAttributes* attributes)
{
    const SchemaEntry* row = m_table.FindElement(name);
    // A lenient parse skips this check altogether, so there a declared element may stand under any
    // parent.
    if (!m_lenient && !SchemaTable::Allows(m_elements.Last().row, row))
        status.Throw(E_FAIL, Format(L"Unexpected element <%ls>", std::wstring(name).c_str()));

    // The handler is looked up before the push, while the last entry is still the parent.
    const OpenElement element{row, HandlerFor(status, row)};
    // Pushed even without a handler, so that the end tag has an entry to pop, and before
    // StartElement, so that a stop from there still brings this element its EndElement.
    m_elements.Append(element);
    if (!element.row || !element.handler)
        return;

    CheckHandler(status, [&] { return element.handler->StartElement(row->id); });
    if (attributes)
        PassAttributes(status, element, *attributes);
}

SAXSchemaElementHandler* ContentHandler::HandlerFor(KMComException& status, const SchemaEntry* row)
{
    if (!row)
        return &m_ignoreHandler;

    SAXSchemaElementHandler* parent = m_elements.Last().handler;
    if (row->kind != SchemaEntryKind::Element) {
        m_simpleHandler.Prepare(parent, SchemaTable::ValueTypeOf(*row));
        return &m_simpleHandler;
    }

    SAXSchemaElementHandler* handler = nullptr;
    // Below a parent without a handler this stays null. A simple element there does get
    // m_simpleHandler, but with a null parent, so its text is dropped.
    if (parent)
        CheckHandler(status, [&] { return parent->GetChildHandler(row->id, &handler); });
    return handler;
}

void ContentHandler::PassAttributes(KMComException& status, const OpenElement& element,
                                    ISAXAttributes& attributes) const
{
    int count = 0;
    status.Check(attributes.getLength(&count));

    FixedWStringBuffer<2056> buffer;
    for (int index = 0; index < count; ++index) {
        const wchar_t* text = nullptr;
        int length = 0;
        status.Check(attributes.getLocalName(index, &text, &length));
        const std::wstring_view name = Counted(text, length);

        if (const SchemaEntry* row = m_table.FindAttribute(*element.row, name)) {
            status.Check(attributes.getValue(index, &text, &length));
            // The conversion takes no length, so the counted text is copied first. The next
            // attribute reuses the buffer, which is why a handler may not keep a string value.
            buffer.Assign(Counted(text, length));
            TypedValue value;
            status.Check(ConvertValue(&value, SchemaTable::ValueTypeOf(*row), buffer.Text()));
            CheckHandler(status, [&] { return element.handler->Attribute(row->id, value); });
        } else if (!m_lenient) {
            status.Throw(E_FAIL, Format(L"Unexpected Attribute %ls", std::wstring(name).c_str()));
        }
    }
}

// The caller decides through check what a handler's code means: endElement honours a request to
// stop, while AbortParse takes every failed code as a failure.
void ContentHandler::EndInnermostElement(FunctionRef<void(FunctionRef<HRESULT()>)> check)
{
    // Popped before the calls, so that a stop from EndElement does not make AbortParse end the
    // same element twice. That element's parent then gets no ChildElementEnded for it.
    const OpenElement element = m_elements.Pop();
    const SchemaEntry* row = element.row;
    SAXSchemaElementHandler* handler = element.handler;
    if (!row)
        return;
    if (handler)
        check([&] { return handler->EndElement(row->id); });
    // Only such an element tells its parent that it has ended. The root entry, which is popped last, is none.
    if (row->kind != SchemaEntryKind::Element)
        return;
    // The parent is told even if it gave no handler for the child; the second argument is then
    // null.
    if (SAXSchemaElementHandler* parent = m_elements.Last().handler)
        check([&] { return parent->ChildElementEnded(row->id, handler); });
}

// Ends the open elements, the document itself last. A handler that fails meanwhile, with whatever code, fails the
// parse.
HRESULT ContentHandler::AbortParse()
{
    const HRESULT hr = AnonymousOperation([this](KMComException& status) {
        // With two elements open the stack holds three entries, and the loop pops all three.
        while (!m_elements.IsEmpty())
            EndInnermostElement([&](FunctionRef<HRESULT()> call) { status.Check(Ask(call)); });
    });
    m_isStopped = SUCCEEDED(hr);
    // Even a clean stop returns a failed code, which makes HasFailed true and halts the reader.
    // WasAborted tells it from a real failure.
    return FAILED(hr) ? hr : KM_E_ABORT_PARSE;
}

HRESULT ContentHandler::RunCallback(Work work, SourceLocation site) noexcept
{
    // The stop has to be caught in here. Attempt does not know its type, and would trace it and
    // pass it on as unhandled.
    const auto workOrAbort = [&](KMComException& status) {
        try {
            work(status);
        } catch (const KMSAXAbortException&) {
            status.SetHResult(AbortParse());
        }
    };
    return ComMethod({}, workOrAbort, site);
}

// Adds the layer that names the element and its place. Without memory for that, the failure goes as it is.
HRESULT ContentHandler::RecordElementFailure(HRESULT hr, const wchar_t* source, std::wstring_view name) noexcept
{
    if (SUCCEEDED(hr))
        return hr;
    // A clean stop is no error to explain, so it gets no layer.
    if (m_isStopped)
        return Record(hr);

    com::Boundary([&] {
        FixedWStringBuffer<1024> context;
        context.Append(L"Parsing element ");
        context.Append(name);
        if (const auto position = PositionOf(m_locator))
            context.Append(Describe(*position));

        KMComException status(source, TraceLevelInternal, context.Text());
        status.TraceEntry();
        status.SetHResult(hr).AddLayer({}, hr);
        return status.GetResult();
    });
    return Record(hr);
}

HRESULT ContentHandler::RecordReaderError(std::optional<TextPosition> position, const wchar_t* prefix,
                                          const wchar_t* message, HRESULT code) noexcept
{
    // The reader also reports the failure or the stop of a callback, which is recorded already.
    if (HasFailed())
        return code;

    com::Boundary([&] {
        const std::wstring context = position ? L"Parsing XML " + Describe(*position) : L"";
        KMComException status(nullptr, TraceLevelInternal, context.c_str());
        status.TraceEntry();
        status.SetError(code, Format(L"%ls%ls", prefix, message ? message : L""));
        return status.GetResult();
    });
    // Stands outside the block, so that the code is recorded even if the message could not be
    // built.
    return Record(code);
}

// Keeps a copy of the thread's error object, which the reader is free to replace.
HRESULT ContentHandler::Record(HRESULT hr) noexcept
{
    m_record = {hr, com::FieldsOf(com::PeekErrorInfo())};
    return hr;
}

} // namespace SAXSchemaParserImpl

// Without memory for the mark, the parse fails with the code, as a failure that leaves no error object does.
HRESULT StopParse() noexcept
{
    // The handler should return right after this: a later call that replaces the thread's error
    // object loses the mark, and the stop would count as a failure.
    SetErrorInfo(0, com::MakeErrorInfo({.guid = SAXSchemaParserImpl::stopMark}));
    return KM_E_ABORT_PARSE;
}
