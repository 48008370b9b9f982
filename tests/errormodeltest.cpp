// The KMError text, the status holder and the method boundary, where no request reaches them.
#include "com/errorrecords.h"
#include "com/object.h"
#include "globalinclude/kmerrortext.h"
#include "tests/support/failures.h"

#include <comdef.h>

namespace test {
namespace {

using testing::ElementsAre;

// An OLE DB error object with two records, of which the second has no texts.
class RecordList : public IErrorInfo, public IErrorRecords {
public:
    using Interfaces = com::InterfaceList<IErrorInfo, IErrorRecords>;

    // The error object gives no text of its own, so whatever the test finds must come from the
    // records below.
    STDMETHODIMP GetGUID(GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetSource(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP GetDescription(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP GetHelpFile(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP GetHelpContext(DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP AddErrorRecord(ERRORINFO*, DWORD, DISPPARAMS*, IUnknown*, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetCustomErrorObject(ULONG, REFIID, IUnknown**) override { return E_NOTIMPL; }
    STDMETHODIMP GetErrorParameters(ULONG, DISPPARAMS*) override { return E_NOTIMPL; }

    STDMETHODIMP GetRecordCount(ULONG* count) override
    {
        *count = 2;
        return S_OK;
    }

    // Both records name the same interface, but its id shows up only for the second, which has no
    // source to show instead.
    STDMETHODIMP GetBasicErrorInfo(ULONG index, ERRORINFO* basics) override
    {
        basics->hrError = index == 0 ? E_FAIL : E_ABORT;
        basics->iid = IID_IClassFactory;
        return S_OK;
    }

    // Detach hands the reference over to the caller, as COM asks of an out parameter. Without it
    // the object would be released on return.
    STDMETHODIMP GetErrorInfo(ULONG index, LCID, IErrorInfo** error) override
    {
        *error = com::MakeErrorInfo(index == 0 ? com::ErrorFields{L"No table", L"Base"} : com::ErrorFields{}).Detach();
        return S_OK;
    }
};

// Collects the trace for as long as it lives. The tracer keeps a plain pointer to it, so the
// destructor must clear that pointer. Only one can be active at a time, since a second would
// replace the first and leave null behind.
class RecordingHook final : public KMCETracerHook {
public:
    RecordingHook() { KMCETracer::Instance().hook = this; }
    ~RecordingHook() { KMCETracer::Instance().hook = nullptr; }

    // Pieces are joined, so a test can search for text that was written in several parts.
    void Write(const wchar_t* piece) noexcept override { text += piece; }

    std::wstring text;
};

TEST(ErrorModel, ALayerGoesInFrontOfWhatTheCalleeLeft)
{
    // Double quotes in the message turn into single ones, because they would end the attribute;
    // the other special characters stay as they are. E_ABORT is not among the results written by
    // name, so its number appears.
    const std::string layer = R"(<KMError Desc="Say 'a' < b & c" HR="0x80004004" />)"
                              "\r\n";
    // What was left decides the form. Nine characters become an element of their own, while eight
    // are appended bare. Text that is already an element is kept unchanged, whatever the case of
    // its name. An empty text is replaced by the system's text for the result.
    const std::pair<const wchar_t*, std::string> cases[] = {
        {L"Nine long", R"(<KMError Desc="Nine long" Src="Host" HR="0x80004004" />)"},
        {L"Is eight", "Is eight"},
        {L"<kmerror Desc=\"Kept\" />", R"(<kmerror Desc="Kept" />)"},
        {L"", "<KMError Desc=\"" + SystemText(E_ABORT) + R"(" Src="Host" HR="0x80004004" />)"},
    };
    for (const auto& [left, chained] : cases) {
        const HRESULT hr = FailWith(E_ABORT, left, L"Host");
        const Failure failure =
            Returned(Operation(L"Work", [&](KMComException& status) { status.Check(hr, L"Say \"a\" < b & c"); }));
        EXPECT_EQ(failure.hr, E_ABORT);
        EXPECT_EQ(failure.text, layer + chained);
        EXPECT_EQ(failure.source, "Work");
    }
}

TEST(ErrorModel, NamesEightResultsAndNumbersTheRest)
{
    // The last row has no name and is written as a number in lower case. The system text below
    // writes the same number in upper case.
    const std::pair<HRESULT, const char*> cases[] = {
        {0x80004001, "E_NOTIMPL"},     {0x80004002, "E_NOINTERFACE"}, {0x80004003, "E_POINTER"},
        {0x80004005, "E_FAIL"},        {0x8000FFFF, "E_UNEXPECTED"},  {0x80070005, "E_ACCESSDENIED"},
        {0x8007000E, "E_OUTOFMEMORY"}, {0x80070057, "E_INVALIDARG"},  {0x8004B001, "0x8004b001"},
    };
    for (const auto& [hr, written] : cases) {
        KMComException status;
        status.SetError(hr, L"m");
        EXPECT_THAT(Returned(status.Code()).Elements(), ElementsAre(ErrorElement{"m", "", "", written}));
    }
    EXPECT_EQ(GetSystemErrorText(static_cast<HRESULT>(0x8004B001)), L"Unknown error 0x8004B001");
}

TEST(ErrorModel, OnlyANamedHolderAddsALayerToWhatItCatches)
{
    // The inner holder has neither name nor activity, so its element shows only the text and the
    // result.
    const auto work = [](KMComException&) { KMComException().Throw(E_FAIL, L"Inner"); };
    const ErrorElement inner{"Inner", "", "", "E_FAIL"};
    EXPECT_THAT(Returned(AnonymousOperation(work)).Elements(), ElementsAre(inner));
    EXPECT_THAT(Returned(Operation(L"Work", work)).Elements(), ElementsAre(inner, inner));
    // An activity alone is enough to add a layer, even though the name is null.
    EXPECT_THAT(Returned(Operation(KMComException(nullptr, TraceLevelInternal, L"testing"), work)).Elements(),
                ElementsAre(ErrorElement{"Inner", "", "testing", "E_FAIL"}, inner));
}

// With no message given and none left behind, the text is made from the activity and the system's
// text for the result.
TEST(ErrorModel, ALayerWithNothingToRepeatNamesItsActivity)
{
    const Failure failure = Thrown([] { KMComException(L"Work", TraceLevelInternal, L"testing").Throw(E_FAIL); });
    EXPECT_THAT(failure.Elements(),
                ElementsAre(ErrorElement{"Error while testing (" + SystemText(E_FAIL) + ")", "", "testing", "E_FAIL"}));
}

// At 20000 characters, a buffer of a fixed, smaller size would show as a shortened text.
TEST(ErrorModel, ALongMessageIsNotCut)
{
    const Failure failure = Thrown([] { KMComException().Throw(E_FAIL, std::wstring(20000, L'x')); });
    EXPECT_THAT(failure.Elements(), ElementsAre(ErrorElement{std::string(20000, 'x'), "", "", "E_FAIL"}));
}

TEST(ErrorModel, CheckPointerDropsTheEarlierText)
{
    // Leaves an error behind on purpose. The whole text is compared below, so any trace of it
    // after the new element would fail the test.
    FailWith(E_FAIL, L"<KMError Desc=\"Earlier\" />");
    EXPECT_EQ(
        Thrown([] { KMComException(L"Work", TraceLevelInternal, L"testing").CheckPointer(nullptr); }).text,
        R"(<KMError Desc="Invalid pointer passed to method Work" Src="Work" Activity="testing" HR="E_POINTER" />)");
}

TEST(ErrorModel, EachDatabaseRecordBecomesAnElement)
{
    // Report picks up the error object from the thread, so it has to be set just before. The
    // records come out in index order, and the one without texts gets no Desc at all.
    SetErrorInfo(0, com::Make<RecordList>().Get());
    EXPECT_EQ(Returned(KMComException().SetHResult(E_FAIL).Report()).text,
              R"(<KMError Desc="No table" Src="Base" HR="0x80004005" />)"
              "\r\n"
              R"(<KMError Src="OLEDB Interface::{00000001-0000-0000-C000-000000000046}" HR="0x80004004" />)");
}

TEST(ErrorModel, AComErrorKeepsItsTextOnlyInKMErrorForm)
{
    const auto adopt = [](const wchar_t* description) {
        const auto error = com::MakeErrorInfo({.description = description});
        // The true makes the exception take its own reference, which it releases when destroyed;
        // error keeps the other.
        const auto work = [&](KMComException&) { throw _com_error(E_FAIL, error, true); };
        return Returned(Operation(L"Work", work)).Elements();
    };
    const ErrorElement system{SystemText(E_FAIL), "", "", "E_FAIL"};
    const ErrorElement kept{"Kept", "", "", "E_FAIL"};
    // The plain description is lost and the system's text stands in both layers. In KMError form
    // it stays as the innermost element, below two layers that repeat it.
    EXPECT_THAT(adopt(L"A plain description"), ElementsAre(system, system));
    EXPECT_THAT(adopt(L"<KMError Desc=\"Kept\" HR=\"E_FAIL\" />"), ElementsAre(kept, kept, kept));
}

TEST(ErrorModel, AnyOtherExceptionIsTracedAndEndsAtTheComMethod)
{
    // The result of the inner operation is ignored, so if Operation turned the exception into a
    // result, the method would succeed. The error codes below therefore prove that the exception
    // passes through it and is converted at the outer boundary.
    const auto call = [](const auto& exception) {
        return Returned(ComMethod(
            {}, [&](KMComException&) { IgnoreResult(Operation(L"Work", [&](KMComException&) { throw exception; })); }));
    };
    const RecordingHook hook;
    EXPECT_EQ(call(std::bad_alloc()).hr, E_OUTOFMEMORY);
    // Only the end of the entry is compared, since the file and line in front of it depend on the
    // source.
    EXPECT_NE(hook.text.find(L") : !!!! Unhandled Exception !!!!\n"), std::wstring::npos);

    const Failure failure = call(7);
    EXPECT_EQ(failure.hr, E_UNEXPECTED);
    EXPECT_THAT(failure.Elements(), ElementsAre(ErrorElement{SystemText(E_UNEXPECTED), "", "", "E_UNEXPECTED"}));
}

TEST(ErrorModel, FindsTheDescriptionOfTheNewestElementOnly)
{
    // The second row has "Desc=" inside another value and an element end inside the description,
    // and neither may mislead the search. In the third the newest element has no description, and
    // the older one must not stand in for it. A description without its closing quote runs to the
    // end of the text.
    const std::pair<std::wstring_view, std::wstring_view> cases[] = {
        {L"Plain words", L"Plain words"},
        {L"<kmerror Src=\"Desc=\"\t\n dESC=\"a /> b\" />", L"a /> b"},
        {L"<KMError HR=\"E_FAIL\" />\r\n<KMError Desc=\"Older\" />", L""},
        {L"<KMError Desc=\"Cut", L"Cut"},
        {L"<KMError Desc", L""},
    };
    for (const auto& [text, description] : cases)
        EXPECT_EQ(host::ToUtf8(GetErrorDesc(text)), host::ToUtf8(description));
}

TEST(Tracer, WritesANoteAndPassesOverAPlaceWithoutAFile)
{
    const RecordingHook hook;
    KMCETracer::Instance().Write(TraceLevelError, TraceKind::Note, L"Text");
    // Without a file nothing is written, not even the text. The next call has a place but no text
    // and still writes the place and a line end.
    KMCETracer::WriteAt({}, L"Nowhere");
    KMCETracer::WriteAt({"a.cpp", 12}, nullptr);
    EXPECT_EQ(hook.text, L"&KMCE& ....      Text\na.cpp(12) : \n");
}

} // namespace
} // namespace test
