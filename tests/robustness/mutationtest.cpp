// The requests of the tour, spoilt at random.
#include "com/boundary.h"
#include "com/msxml.h"
#include "com/ptr.h"
#include "tests/robustness/leaks.h"
#include "tests/robustness/mutator.h"
#include "tests/robustness/tour.h"
#include "tests/support/service.h"

#include <iostream>

namespace test {
namespace {

constexpr unsigned mutationCount = 24'000;
constexpr unsigned shardCount = 8;

std::string Describe(unsigned seed, const MutatedRequest& request)
{
    return "Seed " + std::to_string(seed) + ": " + host::ToUtf8((request.name + L' ' + request.xml).substr(0, 1000));
}

// Returns whether the request succeeded.
bool Send(const MutatedRequest& request, bool onlyReads, const std::string& context)
{
    static const std::string untouched = Model(ExampleWorkspace()).Snapshot();

    const Service service(ExampleWorkspace());
    const host::Answer answer = service.Session().Execute(request.name, request.xml);
    if (FAILED(answer.hr)) {
        EXPECT_THAT(answer.error, testing::StartsWith("<KMError ")) << context;
    }
    if (onlyReads) {
        EXPECT_EQ(service.Snapshot(), untouched) << context;
    }
    return SUCCEEDED(answer.hr);
}

using Mutations = testing::TestWithParam<unsigned>;

TEST_P(Mutations, AreSurvived)
{
    Gate().Record(false);
    unsigned count = 0;
    unsigned successes = 0;
    for (unsigned seed = GetParam(); seed < mutationCount && !HasFailure(); seed += shardCount) {
        const TourRequest& original = Tour()[seed / shardCount % Tour().size()];
        const MutatedRequest request = Mutate({host::ToWide(original.name), host::ToWide(original.xml)}, seed);
        const std::string context = Describe(seed, request);
        bool hasSucceeded = false;
        EXPECT_TRUE(LeavesNothing([&] { hasSucceeded = Send(request, original.onlyReads, context); })) << context;
        // A request without parameters reads no text.
        if (!original.xml.empty() && request.xml.starts_with(L"<!DOCTYPE")) {
            EXPECT_FALSE(hasSucceeded) << "A request with a DTD was taken. " << context;
        }
        ++count;
        successes += hasSucceeded ? 1 : 0;
    }

    // Mutations that all stop at the reader, or all change nothing, would prove little.
    EXPECT_GT(successes, count / 10);
    EXPECT_LT(successes, count - count / 10);
    std::cout << "Mutations run: " << count << ", of which " << successes << " succeeded\n";
}

INSTANTIATE_TEST_SUITE_P(Tour, Mutations, testing::Range(0U, shardCount));

TEST(OverlongMarkup, IsRefusedWhileLongValuesAreTaken)
{
    const Service service(ExampleWorkspace());
    const auto run = [&](std::string xml) {
        xml.replace(xml.find('#'), 1, 2000, 'x');
        return service.Run("GetSubFolders", xml);
    };

    for (const char* xml : {"<#></a>", "<a></#>", "<a #/>", "<a>&#;</a>", "<a b='&#;'/>", "<a xmlns=' #'/>",
                            "<?xml version='1.0' encoding='#'?><a/>", "<!DOCTYPE a [%#;]><a/>",
                            "<!DOCTYPE a [<!ENTITY e SYSTEM ' #'>]><a/>", "<a><!-- ' --><#></a>"}) {
        EXPECT_TRUE(Fails(run(xml), E_FAIL, "MSXML Fatal error: The request text holds a name that is too long."))
            << xml;
    }
    for (const char* xml : {"<a b='%#'/>", "<a b='&amp;#'/>", "<a>#</a>", "<a><!--<#--></a>", "<a><![CDATA[<#]]></a>"})
        EXPECT_EQ(run(xml).hr, S_OK) << xml;
    // A run after % counts only between the declarations of a DTD, which is then refused for itself.
    for (const char* xml : {"<!DOCTYPE a><a b='%#'/>", "<!DOCTYPE a><a>%#</a>"})
        EXPECT_THAT(run(xml).Desc(), testing::Not(testing::HasSubstr("too long"))) << xml;
}

bool ReaderRefusesDocumentTypes()
{
    com::Ptr<ISAXXMLReader> reader;
    com::ThrowIfFailed(com::CreateInstance(CLSID_SAXXMLReader60, CLSCTX_ALL, reader));
    VARIANT_BOOL isProhibited = VARIANT_FALSE;
    return SUCCEEDED(reader->getFeature(L"prohibit-dtd", &isProhibited)) && isProhibited != VARIANT_FALSE;
}

// As MSXML 6.0 does by default, whatever the reader at hand does.
TEST(DocumentType, IsRefusedAndChangesNothing)
{
    const Service service(ExampleWorkspace());
    const std::string untouched = service.Snapshot();
    const std::string change = R"(<Attributes OID="103"><Case Name="Base"><Attribute Name="DisplayName">)"
                               R"(<String Data="P-110X"/></Attribute></Case></Attributes>)";
    const std::string prologs[] = {
        "<!DOCTYPE Attributes>",
        "<!DOCTYPE Attributes [<!ENTITY e 'P-110X'>]>",
        "<!DOCTYPE Attributes SYSTEM 'missing.dtd'>",
        "<?xml version='1.0'?>\n<!-- a note --><?p x?>\n<!DOCTYPE Attributes [<!ATTLIST Attributes OID CDATA '103'>]>",
        "\xEF\xBB\xBF<!DOCTYPE Attributes [<!ENTITY e 'x'>]>",
    };
    const bool isRefusedByTheReader = ReaderRefusesDocumentTypes();
    for (const std::string& prolog : prologs) {
        const Outcome outcome = service.Run("SetObjectAttributes", prolog + change);
        EXPECT_TRUE(FAILED(outcome.hr)) << prolog;
        if (!isRefusedByTheReader) {
            EXPECT_TRUE(
                Fails(outcome, E_FAIL, "MSXML Fatal error: The request text holds a document type declaration."))
                << prolog;
        }
        EXPECT_THAT(outcome.hostCalls, testing::Not(testing::Contains(testing::HasSubstr("KMObjectStore")))) << prolog;
    }
    // Malformed as well: a DTD that declares an entity and never ends.
    EXPECT_TRUE(FAILED(service.Run("SetObjectAttributes", "<!DOCTYPE a [<!ENTITY e 'x'>" + change).hr));
    EXPECT_EQ(service.Snapshot(), untouched);

    // What only looks like one is text, and the change is made.
    for (const char* holder : {"<!-- <!DOCTYPE a> -->", "<?p <!DOCTYPE a>?>"})
        EXPECT_EQ(service.Run("SetObjectAttributes", holder + change).hr, S_OK) << holder;
    const std::string inData = R"(<Attributes OID="103"><![CDATA[<!DOCTYPE a>]]>&lt;!DOCTYPE a&gt;)"
                               R"(<Case Name="Base"><Attribute Name="DisplayName"><String Data="P-110Y"/>)"
                               R"(</Attribute></Case></Attributes>)";
    EXPECT_EQ(service.Run("SetObjectAttributes", inData).hr, S_OK);
    EXPECT_NE(service.Snapshot(), untouched);
}

// Only a document type, spelt in capitals, is refused for itself. Any other markup declaration is malformed outside a
// DTD, and the reader says so in its own words.
TEST(DocumentType, OtherMarkupDeclarationsGetTheReadersError)
{
    const Service service(ExampleWorkspace());
    const std::string untouched = service.Snapshot();
    const std::string change = R"(<Case Name="Base"><Attribute Name="DisplayName"><String Data="P-110X"/></Attribute>)"
                               R"(</Case></Attributes>)";
    const std::string texts[] = {
        "<!ELEMENT x ANY><Attributes OID=\"103\">",
        "<!ATTLIST Attributes OID CDATA '103'><Attributes OID=\"103\">",
        "<!ENTITY e 'x'><Attributes OID=\"103\">",
        "<?xml version='1.0'?>\n<!-- a note --><!NOTATION n SYSTEM 'n'><Attributes OID=\"103\">",
        "<!doctype Attributes><Attributes OID=\"103\">",
    };
    for (const std::string& text : texts) {
        const Outcome outcome = service.Run("SetObjectAttributes", text + change);
        EXPECT_TRUE(FAILED(outcome.hr)) << text;
        EXPECT_THAT(outcome.Desc(),
                    testing::AllOf(testing::StartsWith("MSXML "), testing::Not(testing::HasSubstr("document type"))))
            << text;
        EXPECT_THAT(outcome.hostCalls, testing::Not(testing::Contains(testing::HasSubstr("KMObjectStore")))) << text;
    }
    EXPECT_EQ(service.Snapshot(), untouched);
}

// A name may take 300 bytes of UTF-8, whatever its characters, and the reader survives quoting two such names.
TEST(OverlongMarkup, TakesThreeHundredBytesOfUtf8)
{
    const Service service(ExampleWorkspace());
    const auto name = [](std::string_view character, size_t count) {
        std::string result;
        for (size_t index = 0; index < count; ++index)
            result += character;
        return result;
    };

    const struct {
        std::string_view character;
        size_t mostCount;
    } cases[] = {{"x", 300}, {"\u00e9", 150}, {"\u4e2d", 100}, {"\U00010400", 75}};
    for (const auto& [character, mostCount] : cases) {
        SCOPED_TRACE(testing::Message() << mostCount << " characters");
        EXPECT_EQ(service.Run("GetSubFolders", "<" + name(character, mostCount) + "/>").hr, S_OK);
        EXPECT_TRUE(Fails(service.Run("GetSubFolders", "<" + name(character, mostCount + 1) + "/>"), E_FAIL,
                          "MSXML Fatal error: The request text holds a name that is too long."));
    }

    const Outcome mismatch = service.Run("GetSubFolders", "<" + name("a", 300) + "></" + name("b", 300) + ">");
    EXPECT_EQ(mismatch.hr, E_FAIL);
    EXPECT_THAT(mismatch.Desc(),
                testing::AllOf(testing::StartsWith("MSXML Fatal error: "), testing::HasSubstr(name("b", 300)),
                               testing::Not(testing::HasSubstr("too long"))));
}

// Texts of characters whose bytes spell an ASCII text in another encoding.
std::wstring ByteSwapped(std::string_view ascii)
{
    std::wstring text;
    for (const char character : ascii)
        text += static_cast<wchar_t>(static_cast<unsigned char>(character) << 8);
    return text;
}

std::wstring TwoInEach(std::string_view ascii)
{
    std::wstring text;
    for (size_t index = 0; index < ascii.size(); index += 2) {
        const auto second = static_cast<unsigned char>(index + 1 < ascii.size() ? ascii[index + 1] : ' ');
        text += static_cast<wchar_t>(static_cast<unsigned char>(ascii[index]) | second << 8);
    }
    return text;
}

// The reader takes a text as bytes, and may read them in another encoding, in which a long name would not be seen.
TEST(OverlongMarkup, CannotHideInAnotherEncoding)
{
    const Service service(ExampleWorkspace());
    const auto run = [&](const std::wstring& xml) {
        return Outcome{service.Session().Execute(L"GetSubFolders", xml), {}, {}, {}};
    };
    const std::string overlong = "<" + std::string(2000, 'x') + "></y>";

    const std::wstring refused[] = {
        L'\xFFFE' + ByteSwapped(overlong),
        ByteSwapped(overlong),
        TwoInEach(overlong),
        std::wstring(L"<\0", 2) + std::wstring(L"a\0/\0>\0", 6),
        L"<?xml version='1.0'\n encoding='ISO-8859-1'?>" + TwoInEach(overlong),
        L"\xFEFF<?xml version='1.0' encoding='UTF-16BE'?><a/>",
    };
    for (const std::wstring& xml : refused) {
        EXPECT_TRUE(Fails(run(xml), E_FAIL, "MSXML Fatal error: The request text does not read as UTF-16."))
            << host::ToUtf8(xml.substr(0, 60));
    }

    for (const wchar_t* xml :
         {L"\xFEFF<a/>", L"<?xml version='1.0'?><a/>", L"<?xml version='1.0' encoding='utf-8'?>\n<a/>",
          L"<?xml version='1.0' encoding='UTF-16'?><a/>", L"<?xml version='1.0' encoding='UTF-16LE'?><a/>",
          L"<?xml version='1.0' encoding='utf8'?><a/>", L"<?xml version='1.0' encoding='utf16'?><a/>"}) {
        EXPECT_EQ(run(xml).hr, S_OK) << host::ToUtf8(xml);
    }
}

} // namespace
} // namespace test
