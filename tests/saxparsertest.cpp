// The schema parser, with the modes and the kinds of rows that no request uses.
#include "com/boundary.h"
#include "globalinclude/saxschemaparser.h"
#include "tests/support/failures.h"

#include <functional>
#include <map>

namespace test {
namespace {

using testing::StartsWith;

// The ids count up from 1, so idItem is 2, idFlag 7 and idWeight 9. The expected logs below spell
// these numbers out, as in child1 or attribute8, so a new id belongs at the end.
enum { idOrder = 1, idItem, idUnwanted, idText, idReal, idCount, idFlag, idName, idWeight };

// The rows after an Element row belong to it, up to its EndOfElement. Order allows Item and Text
// as children, while Item allows none, which matters only to a strict parser. Flag is both a text
// element and an attribute under one id, and the log tells them apart as text7 and attribute7.
constexpr SchemaEntry table[] = {
    Root(),
    {SchemaEntryKind::StringText, L"Text", idText},
    {SchemaEntryKind::RealText, L"Real", idReal},
    IntegerText(L"Count", idCount),
    {SchemaEntryKind::BooleanText, L"Flag", idFlag},
    Element(L"Order", idOrder),
    StringAttribute(L"Name", idName),
    AllowedChild(idItem),
    AllowedChild(idText),
    EndOfElement(),
    Element(L"Item", idItem),
    {SchemaEntryKind::RealAttribute, L"Weight", idWeight},
    BooleanAttribute(L"Flag", idFlag),
    EndOfElement(),
    Element(L"Unwanted", idUnwanted),
    EndOfElement(),
    EndOfTable(),
};

std::string Describe(TypedValue value)
{
    // Null comes first because it can occur with several types: an unreadable Flag and an empty
    // Weight are both logged as null. A string without a pointer is a different case, logged as
    // none, which is what an empty Text element gives, while an empty Name attribute gives a pair
    // of quotes.
    if (value.isNull)
        return "null";
    if (value.type == ValueType::String)
        return value.value.string ? "'" + host::ToUtf8(value.value.string) + "'" : "none";
    if (value.type == ValueType::Boolean)
        return value.value.boolean ? "true" : "false";
    // The conditional converts an integer to the type of the real, so one formatter serves both:
    // 12 is logged as 12, and 1e3 as 1000.
    return host::FormatReal(value.type == ValueType::Real ? value.value.real : value.value.integer);
}

// Handles every element but Unwanted itself, and notes each call with its id.
class Recorder : public SAXSchemaParser {
public:
    using SAXSchemaParser::SAXSchemaParser;

    // The temporary Bstr lives until the end of the full expression, so the text outlasts the
    // parse.
    Failure Read(const std::string& xml) { return Returned(Parse(Bstr(host::ToWide(xml)).Get())); }

    const SchemaEntry* GetSchemaTable() const override { return table; }
    HRESULT StartElement(int id) override { return Note("start", id); }
    HRESULT EndElement(int id) override { return Note("end", id); }
    HRESULT Attribute(int id, TypedValue value) override { return Note("attribute", id, "=" + Describe(value)); }
    HRESULT SimpleChildElement(int id, TypedValue value) override { return Note("text", id, "=" + Describe(value)); }
    HRESULT Characters(const wchar_t*, int length) override { return Note("characters", length); }

    HRESULT GetChildHandler(int id, SAXSchemaElementHandler** handler) override
    {
        // For Unwanted the handler is left unset, and the parser then passes over the element with
        // its content. Otherwise the one Recorder handles each level, so a single log shows the
        // order of calls across nested elements.
        if (id != idUnwanted)
            *handler = this;
        return Note("child", id);
    }

    HRESULT ChildElementEnded(int id, SAXSchemaElementHandler* child) override
    {
        // The child is null where GetChildHandler gave no handler, so Unwanted is logged as
        // ended3=none.
        return Note("ended", id, child ? "" : "=none");
    }

    std::string calls;
    // A key is the name and id without the detail: attribute7, not attribute7=true.
    std::map<std::string, std::function<HRESULT()>> results; // by call; S_OK for any other

private:
    HRESULT Note(const std::string& name, int id, const std::string& detail = {})
    {
        // The call is logged before its result is worked out, so a call that fails or throws is
        // still in the log, as its last entry. Several tests rely on this to show that nothing is
        // called after a failure.
        const std::string call = name + std::to_string(id);
        calls += (calls.empty() ? "" : " ") + call + detail;
        return results.contains(call) ? results[call]() : S_OK;
    }
};

// Put into results as a function, so that StopParse runs inside the chosen callback and not while
// the test is being set up.
HRESULT Abort()
{
    return StopParse();
}

// The stopping code, as a host call that sets no error information fails with it.
HRESULT StoppingCode()
{
    // Error information left by an earlier call would otherwise pass for this failure's own.
    com::ClearErrorInfo();
    return KM_E_ABORT_PARSE;
}

// The description and the source given here must come back unchanged in the oldest error element,
// whatever context the parser adds in front of it.
HRESULT Refuse()
{
    return FailWith(E_ACCESSDENIED, L"Not this one", L"Handler");
}

TEST(SaxParser, CallsTheHandlersInOrderAndPassesOverWhatIsNotDeclared)
{
    // Names match by case here, so flag is not Flag, and item is passed over with the declared
    // elements inside it. Numbers are read from their start: 2.5kg gives 2.5. Spaces around 12 do
    // no harm, but a Flag of true with spaces around it gives null. A Text element joins what
    // stands on either side of an undeclared child, entities and CDATA included, and keeps its
    // leading space.
    const std::pair<const char*, const char*> cases[] = {
        {"<Order Name='a&amp;b'>xyz<Item Flag='On' Weight='2.5kg'/></Order>",
         "child1 start1 attribute8='a&b' characters3 child2 start2 attribute7=true attribute9=2.5 end2 ended2 end1 "
         "ended1"},
        {"<Item Weight='' Flag='maybe' Name='a' flag='1'/>",
         "child2 start2 attribute9=null attribute7=null end2 ended2"},
        {"<Item><Order Name=''/></Item>", "child2 start2 child1 start1 attribute8='' end1 ended1 end2 ended2"},
        {"<Order><Ord/><Orders/><item>a<Item/><Text>b</Text></item></Order>", "child1 start1 end1 ended1"},
        {"<Unwanted>a<Item/><Text>b</Text></Unwanted>", "child3 ended3=none"},
        {"<Text> a&lt;<![CDATA[b]]><Other>c</Other>d</Text>", "text4=' a<bd'"},
        {"<Order><Count> 12 </Count><Real>1e3</Real><Flag>t</Flag><Flag> true </Flag></Order>",
         "child1 start1 text6=12 text5=1000 text7=true text7=null end1 ended1"},
        {"<Order><Text>a</Text><Text/><Count/><Real/></Order>",
         "child1 start1 text4='a' text4=none text6=null text5=null end1 ended1"},
    };
    for (const auto& [xml, calls] : cases) {
        Recorder parser;
        EXPECT_EQ(parser.Read(xml).hr, S_OK) << xml;
        EXPECT_EQ(parser.calls, calls) << xml;
    }
}

TEST(SaxParser, PassesAValueLongerThanItsBuffer)
{
    // The value must arrive whole in a single attribute call; a cut or a second call would change
    // the log.
    const std::string name(5000, 'n');
    Recorder parser;
    parser.Read("<Order Name='" + name + "'/>");
    EXPECT_EQ(parser.calls, "child1 start1 attribute8='" + name + "' end1 ended1");
}

TEST(SaxParser, CanIgnoreTheCaseOfNames)
{
    // The first constructor argument makes the match ignore case. Without it, these elements would
    // be passed over, as item is in the first test.
    Recorder parser(true);
    EXPECT_EQ(parser.Read("<oRDER nAME='a'><TEXT>b</TEXT></oRDER>").hr, S_OK);
    EXPECT_EQ(parser.calls, "child1 start1 attribute8='a' text4='b' end1 ended1");
}

TEST(SaxParser, AStrictParserTakesOnlyWhatTheTableAllows)
{
    // The second argument, when false, turns passing over into failure. This document uses only
    // what the rows of Order allow, so it still succeeds.
    EXPECT_EQ(Recorder(false, false).Read("<Order Name='a'><Item/><Text/></Order>").hr, S_OK);

    // A name may be unknown, as Other is, or declared but out of place: Count is not among Order's
    // allowed children, and Weight belongs to Item alone. Both kinds get the same message.
    const std::pair<const char*, const char*> cases[] = {
        {"<Other/>", "Unexpected element <Other>"},
        {"<Order><Count/></Order>", "Unexpected element <Count>"},
        {"<Item><Item/></Item>", "Unexpected element <Item>"},
        {"<Text><Item/></Text>", "Unexpected element <Item>"},
        {"<Order Weight='1'/>", "Unexpected Attribute Weight"},
    };
    for (const auto& [xml, message] : cases) {
        const Failure failure = Recorder(false, false).Read(xml);
        EXPECT_EQ(failure.hr, E_FAIL) << xml;
        ASSERT_EQ(failure.Elements().size(), 2U) << xml;
        // Element 0 is the newest and holds the parser's context; element 1 is the original error.
        EXPECT_EQ(failure.Elements()[1], (ErrorElement{message, "", "", "E_FAIL"}));
    }
}

TEST(SaxParser, ATextElementTakesNoDeclaredChildOrAttribute)
{
    // These parsers are not strict, yet they fail. Inside Text, only undeclared names such as
    // Other are passed over; a declared element or attribute is an invalid argument.
    for (const char* xml : {"<Text><Item/></Text>", "<Text><Count/></Text>", "<Text Name='a'/>"})
        EXPECT_EQ(Recorder().Read(xml).hr, E_INVALIDARG) << xml;
}

TEST(SaxParser, AHandlersFailureStopsTheParseAndNamesTheElement)
{
    // The handler's calls for a child run inside two reader callbacks: child2 and start2 in
    // startElement, end2 and ended2 in endElement. The failure's source must name the right one.
    const std::pair<std::string, std::string> cases[] = {
        {"child2", "startElement"}, {"start2", "startElement"}, {"end2", "endElement"}, {"ended2", "endElement"}};
    for (const auto& [call, callback] : cases) {
        Recorder parser;
        parser.results[call] = Refuse;
        const Failure failure = parser.Read("<Order>\n<Item/><Text/></Order>");
        const Errors errors = failure.Elements();
        EXPECT_EQ(failure.hr, E_ACCESSDENIED);
        EXPECT_EQ(failure.source, "SAXSchemaParser::" + callback + "()");
        EXPECT_THAT(parser.calls, testing::EndsWith(call));
        ASSERT_EQ(errors.size(), 2U) << call;
        EXPECT_EQ(errors[0].desc, "Not this one");
        EXPECT_THAT(errors[0].activity, StartsWith("Parsing element Item(Ln 2, Col "));
        EXPECT_EQ(errors[1], (ErrorElement{"Not this one", "Handler", "", "E_ACCESSDENIED"}));
    }
}

TEST(SaxParser, AFailureInCharacterDataGetsNoContext)
{
    Recorder parser;
    parser.results["characters1"] = Refuse;
    const Failure failure = parser.Read("<Order>a</Order>");
    // One element only: the handler's error goes out as it was set, and the source stays Handler
    // instead of becoming a parser method.
    EXPECT_EQ(failure.text, R"(<KMError Desc="Not this one" Src="Handler" HR="E_ACCESSDENIED" />)");
    EXPECT_EQ(failure.source, "Handler");
}

TEST(SaxParser, NoExceptionCrossesTheReader)
{
    // The first two exceptions carry a code, which must survive; the standard ones are mapped to a
    // code. Each lambda states its return type because a body that only throws would deduce void,
    // which does not convert to a function returning HRESULT.
    const std::pair<std::function<HRESULT()>, HRESULT> cases[] = {
        {[]() -> HRESULT { KMComException().Throw(E_NOTIMPL, L"Thrown"); }, E_NOTIMPL},
        {[]() -> HRESULT { com::Throw(E_ABORT); }, E_ABORT},
        {[]() -> HRESULT { throw std::bad_alloc(); }, E_OUTOFMEMORY},
        {[]() -> HRESULT { throw std::logic_error("Thrown"); }, E_UNEXPECTED},
    };
    for (const auto& [thrower, hr] : cases) {
        Recorder parser;
        parser.results["end1"] = thrower;
        const Failure failure = parser.Read("<Order/>");
        EXPECT_EQ(failure.hr, hr);
        EXPECT_EQ(failure.source, "SAXSchemaParser::endElement()");
    }
}

TEST(SaxParser, AnAbortEndsTheOpenElementsAndSucceeds)
{
    const char* xml = "<Order><Item Flag='1' Weight='1'/><Text/></Order>";
    Recorder parser;
    // The stop comes at Flag, so neither Weight nor the Text element is reported, but Item and
    // Order, both open, still get their end calls. The closing end0 is the document's.
    parser.results["attribute7"] = Abort;
    const Failure outcome = parser.Read(xml);
    EXPECT_EQ(outcome.hr, S_OK);
    EXPECT_EQ(outcome.text, "");
    EXPECT_TRUE(parser.WasAborted());
    EXPECT_EQ(parser.calls, "child1 start1 child2 start2 attribute7=true end2 ended2 end1 ended1 end0");

    Recorder failing;
    // A real failure while the open elements are being ended takes precedence over the stop: its
    // code is returned, the parse does not count as aborted, and ended1 and end0 are not called.
    failing.results = {{"attribute7", Abort}, {"end1", Refuse}};
    EXPECT_EQ(failing.Read(xml).hr, E_ACCESSDENIED);
    EXPECT_FALSE(failing.WasAborted());
    EXPECT_THAT(failing.calls, testing::EndsWith("ended2 end1"));
}

// Whichever operation asks for the stop, what is open then is ended, the innermost first and the document last. An
// element that was ending when the stop came has had its EndElement.
TEST(SaxParser, AStopFromAnyOperationEndsWhatIsOpen)
{
    // A stop in child2 comes before Item is open, so Item gets neither end2 nor ended2, while one
    // in start2 leads to both. A stop in end2 drops ended2 but still ends Order. Text is reported
    // in one call and is never open, so after text4 the next call is end1.
    const std::pair<std::string, std::string> cases[] = {
        {"child1", "child1 end0"},
        {"characters1", "child1 start1 characters1 end1 ended1 end0"},
        {"child2", "child1 start1 characters1 child2 end1 ended1 end0"},
        {"start2", "child1 start1 characters1 child2 start2 end2 ended2 end1 ended1 end0"},
        {"end2", "child1 start1 characters1 child2 start2 end2 end1 ended1 end0"},
        {"ended2", "child1 start1 characters1 child2 start2 end2 ended2 end1 ended1 end0"},
        {"text4", "child1 start1 characters1 child2 start2 end2 ended2 text4='b' end1 ended1 end0"},
        {"end1", "child1 start1 characters1 child2 start2 end2 ended2 text4='b' end1 end0"},
        {"ended1", "child1 start1 characters1 child2 start2 end2 ended2 text4='b' end1 ended1 end0"},
    };
    for (const auto& [call, calls] : cases) {
        Recorder parser;
        parser.results[call] = Abort;
        const Failure outcome = parser.Read("<Order>a<Item/><Text>b</Text></Order>");
        EXPECT_EQ(outcome.hr, S_OK) << call;
        EXPECT_EQ(outcome.text, "") << call;
        EXPECT_TRUE(parser.WasAborted()) << call;
        EXPECT_EQ(parser.calls, calls) << call;
    }
}

// A handler stops the parse with StopParse. The code that it returns, as a failing host call leaves it, with or
// without an error object, is a failure like any other.
TEST(SaxParser, TheStoppingCodeWithAnErrorIsAFailure)
{
    const auto stoppedByHost = [] { return FailWith(KM_E_ABORT_PARSE, L"The host stopped the call", L"Host"); };
    // The first string is the key in results, the second the last log entry, which for an
    // attribute includes its value.
    const std::pair<std::string, std::string> cases[] = {
        {"child2", "child2"}, {"start2", "start2"}, {"attribute7", "attribute7=true"},
        {"end2", "end2"},     {"ended2", "ended2"}, {"end1", "end1"},
    };
    for (const auto& [call, last] : cases) {
        SCOPED_TRACE(call);
        Recorder parser;
        parser.results[call] = stoppedByHost;
        const Failure failure = parser.Read("<Order><Item Flag='1'/></Order>");
        EXPECT_EQ(failure.hr, KM_E_ABORT_PARSE);
        EXPECT_FALSE(parser.WasAborted());
        EXPECT_THAT(parser.calls, testing::EndsWith(last));
        const Errors errors = failure.Elements();
        ASSERT_EQ(errors.size(), 2U);
        EXPECT_THAT(errors[0].activity, StartsWith("Parsing element "));
        EXPECT_EQ(errors[1], (ErrorElement{"The host stopped the call", "Host", "", "0x8004c001"}));
    }

    // Without an error object, the failure gets the text that the system has for the code, as any other does.
    for (const auto& [call, last] : cases) {
        Recorder parser;
        parser.results[call] = StoppingCode;
        const Failure failure = parser.Read("<Order><Item Flag='1'/></Order>");
        EXPECT_EQ(failure.hr, KM_E_ABORT_PARSE) << call;
        EXPECT_FALSE(parser.WasAborted()) << call;
        EXPECT_THAT(parser.calls, testing::EndsWith(last)) << call;
        const Errors errors = failure.Elements();
        ASSERT_EQ(errors.size(), 2U) << call;
        EXPECT_THAT(errors[0].activity, StartsWith("Parsing element ")) << call;
        EXPECT_FALSE(errors[1].desc.empty()) << call;
        // The text comes from the system, so it is not spelt out; it must only be present and be
        // repeated in the context element.
        EXPECT_EQ(errors[0].desc, errors[1].desc) << call;
        EXPECT_EQ(errors[1].hr, "0x8004c001") << call;
    }

    // In character data, the failure gets no context, as any other does there, with or without an error object.
    Recorder characters;
    characters.results["characters1"] = stoppedByHost;
    const Failure inText = characters.Read("<Order>a</Order>");
    EXPECT_EQ(inText.hr, KM_E_ABORT_PARSE);
    EXPECT_FALSE(characters.WasAborted());
    EXPECT_EQ(inText.text, R"(<KMError Desc="The host stopped the call" Src="Host" HR="0x8004c001" />)");
    Recorder bareInText;
    bareInText.results["characters1"] = StoppingCode;
    const Failure bare = bareInText.Read("<Order>a</Order>");
    EXPECT_EQ(bare.hr, KM_E_ABORT_PARSE);
    EXPECT_FALSE(bareInText.WasAborted());
    ASSERT_EQ(bare.Elements().size(), 1U);
    EXPECT_EQ(bare.Elements()[0].hr, "0x8004c001");

    // An error object that an earlier handler left with the thread does not turn a later stop into a failure.
    Recorder stale;
    stale.results = {{"start2",
                      [] {
                          // The cast drops the returned code, so the handler succeeds while its
                          // error object stays behind.
                          static_cast<void>(FailWith(E_FAIL, L"Left behind"));
                          return S_OK;
                      }},
                     {"attribute7", Abort}};
    EXPECT_EQ(stale.Read("<Order><Item Flag='1'/></Order>").hr, S_OK);
    EXPECT_TRUE(stale.WasAborted());

    // A stop that leaves such an error behind, while the open elements are ended, fails the parse too.
    Recorder stopping;
    // The stop at Flag starts the ending of Item and Order, and end1 then fails. Unlike after a
    // clean stop, ended1 and end0 do not follow.
    stopping.results = {{"attribute7", Abort}, {"end1", stoppedByHost}};
    EXPECT_EQ(stopping.Read("<Order><Item Flag='1'/></Order>").hr, KM_E_ABORT_PARSE);
    EXPECT_FALSE(stopping.WasAborted());
    EXPECT_THAT(stopping.calls, testing::EndsWith("ended2 end1"));
}

} // namespace
} // namespace test
