// The requests of the tour, spoilt at random.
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
bool Send(const MutatedRequest& request, bool onlyReads)
{
    static const std::string untouched = Model(ExampleWorkspace()).Snapshot();

    const Service service(ExampleWorkspace());
    const host::Answer answer = service.Session().Execute(request.name, request.xml);
    if (FAILED(answer.hr)) {
        EXPECT_THAT(answer.error, testing::StartsWith("<KMError "));
    }
    if (onlyReads) {
        EXPECT_EQ(service.Snapshot(), untouched);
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
        SCOPED_TRACE(Describe(seed, request));
        bool hasSucceeded = false;
        EXPECT_TRUE(LeavesNothing([&] { hasSucceeded = Send(request, original.onlyReads); }));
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
    for (const char* xml : {"<a b='%#'/>", "<a b='&amp;#'/>", "<a>#</a>", "<a><!--<#--></a>", "<a><![CDATA[<#]]></a>",
                            "<!DOCTYPE a><a b='%#'/>", "<!DOCTYPE a><a>%#</a>"})
        EXPECT_EQ(run(xml).hr, S_OK) << xml;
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

} // namespace
} // namespace test
