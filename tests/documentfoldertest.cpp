// GetDocumentFolderContentDeep.
#include "globalinclude/saxelementhandler.h"
#include "tests/folderworkspace.h"

namespace test::folders {
namespace {

using testing::ElementsAre;

std::string Documents(long id, const Ids& contents, const Ids& subFolders = {})
{
    return Object(id, "DocumentFolder", "D", Holds("Contents", contents) + Holds("SubFolders", subFolders));
}

std::string Answer(const Ids& ids)
{
    std::string xml = "<DocumentFolderContentDeep>";
    for (const long id : ids)
        xml += "<OID>" + std::to_string(id) + "</OID>";
    return xml + "</DocumentFolderContentDeep>";
}

Outcome Collect(const Service& service, long id)
{
    return service.Run("GetDocumentFolderContentDeep",
                       "<GetDocumentFolderContentDeep OID='" + std::to_string(id) + "'/>");
}

TEST(GetDocumentFolderContentDeep, ListsEachIdOnceInAscendingOrder)
{
    const Service s(Classes() + Documents(1, {100, 20}, {2, 0, 3, 5}) + Documents(2, {20, 0, 9}, {5})
                    + Folder(3, {30}, {4}) + Documents(4, {40}) + Documents(5, {50}) + Items({9, 20, 30, 40, 50, 100}));
    EXPECT_TRUE(Answers(Collect(s, 1), Answer({0, 9, 20, 50, 100})));
    EXPECT_TRUE(Answers(Collect(s, 3), Answer({})));
    EXPECT_THAT(Collect(s, 4).writerCalls,
                ElementsAre("Begin()", "StartElement(DocumentFolderContentDeep)", "StartElement(OID)", "WriteRaw(40)",
                            "EndElement(OID)", R"(EndElement(""))", "End()"));
}

TEST(GetDocumentFolderContentDeep, WalksAFolderOnceHoweverManyRoadsLeadToIt)
{
    // The top holds both folders of the first level, and both folders of each level hold both of the next, so
    // there are 1,024 roads to each of the last.
    constexpr long count = 24;
    std::string folders;
    Ids items;
    for (long id = 1; id <= count; ++id) {
        if (id == 2)
            continue;
        const long below = id + 1 + id % 2;
        folders += Documents(id, {100 + id}, below < count ? Ids{below, below + 1} : Ids{});
        items.push_back(100 + id);
    }
    const Service s(Classes() + folders + Items(items));
    EXPECT_TRUE(Answers(Collect(s, 1), Answer(items)));
    EXPECT_LT(Gate().Count("KMObject::GetAttribute"), 3U * count);
}

TEST(GetDocumentFolderContentDeep, TakesAFolderWhoseClassCannotBeReadForOneOfAnotherKind)
{
    const Service s(Classes() + Documents(1, {10}, {2, 3}) + Documents(2, {20}, {4}) + Documents(3, {30})
                    + Documents(4, {40}) + Items({10, 20, 30, 40}));
    // The classes are read in the order 1, 2, 4, 3; the one that cannot be read hides its folder's tree.
    const std::pair<size_t, Ids> cases[] = {{1, {}}, {2, {10, 30}}, {3, {10, 20, 30}}};
    for (const auto& [occurrence, ids] : cases) {
        SCOPED_TRACE(occurrence);
        Gate().Reset();
        Gate().Fail("KMObject::GetClass", {E_ACCESSDENIED, "The class is not to be read"}, occurrence);
        EXPECT_TRUE(Answers(Collect(s, 1), Answer(ids)));
        EXPECT_TRUE(Gate().HasFired());
    }
}

TEST(GetDocumentFolderContentDeep, AMissingFolderFailsAfterAnEmptyAnswer)
{
    const Outcome missing = Collect(Service(Classes()), 9);
    EXPECT_EQ(missing.hr, KM_E_OBJECT_DELETED);
    EXPECT_THAT(missing.text, IsXml(Answer({})));
    EXPECT_THAT(missing.Descs(), testing::Not(testing::Contains(testing::HasSubstr("refreshed"))));
}

// A parser stops on purpose only when a handler asks it to, so a host failure with its stopping code, and no error
// information, fails as E_FAIL without error information does.
TEST(GetDocumentFolderContentDeep, FailsWhenTheFolderCannotBeFetchedWithTheParsersStoppingCode)
{
    const Service s(Classes() + Documents(1, {10}) + Items({10}));
    std::vector<Outcome> outcomes;
    for (const HRESULT hr : {KM_E_ABORT_PARSE, E_FAIL}) {
        Gate().Fail("KMObjectStore::GetObject", {hr, ""});
        outcomes.push_back(Collect(s, 1));
        Gate().Reset();
        EXPECT_EQ(outcomes.back().hr, hr);
        EXPECT_THAT(outcomes.back().text, IsXml(Answer({})));
        EXPECT_THAT(outcomes.back().reported, ElementsAre(outcomes.back().error));
    }

    // Each element differs only in the code, and in the system's text for it.
    const auto stopped = outcomes[0].Errors();
    const auto failed = outcomes[1].Errors();
    ASSERT_EQ(stopped.size(), failed.size());
    ASSERT_FALSE(stopped.empty());
    for (size_t i = 0; i < stopped.size(); ++i) {
        EXPECT_EQ(stopped[i].hr, "0x8004c001");
        EXPECT_EQ(failed[i].hr, "E_FAIL");
        EXPECT_EQ(stopped[i].activity, failed[i].activity);
        EXPECT_EQ(stopped[i].src, failed[i].src);
        EXPECT_FALSE(stopped[i].desc.empty());
    }
}

TEST(GetDocumentFolderContentDeep, GoesOnAfterAFailureAndThenReportsTheFirst)
{
    const Service s(Classes() + Documents(1, {10}, {2, 3, 4}) + Documents(2, {20}) + Documents(3, {30})
                    + Documents(4, {40}) + Items({10, 20, 30, 40}));
    // The root is asked for two attributes, and a folder that fails for one.
    Gate().Fail("KMObject::GetAttribute", {E_ACCESSDENIED, "The first failure"}, 3);
    Gate().Fail("KMAttribute::GetValue", {E_UNEXPECTED, "The second failure"}, 4);
    const Outcome partial = Collect(s, 1);
    EXPECT_TRUE(Fails(partial, E_ACCESSDENIED, "The first failure"));
    EXPECT_THAT(partial.text, IsXml(Answer({10, 40})));
    EXPECT_THAT(partial.writerCalls, testing::Contains("End()"));
}

TEST(GetDocumentFolderContentDeep, FailsWhenTheAnswerCannotBeWritten)
{
    const Service s(Classes() + Documents(1, {10}) + Items({10}));
    for (const char* call : {"KMQResponse::WriteRaw", "KMQResponse::End"}) {
        Gate().Reset();
        Gate().Fail(call);
        EXPECT_TRUE(Fails(Collect(s, 1), E_FAIL, injected)) << call;
    }
}

TEST(GetDocumentFolderContentDeep, GuardsItsWalk)
{
    const Service s(Classes() + Documents(1, {10}, {2}) + Documents(2, {20}, {1}) + Items({10, 20})
                    + FolderChain(1100, 1001, "DocumentFolder"));
    Gate().Record(false);
    const Outcome cyclic = Collect(s, 1);
    EXPECT_TRUE(Fails(cyclic, E_FAIL, cycle));
    EXPECT_THAT(cyclic.text, IsXml(Answer({10, 20})));
    EXPECT_TRUE(Fails(Collect(s, 1001), E_FAIL, tooDeep));
    EXPECT_TRUE(Answers(Collect(s, 1601), Answer({})));
}

} // namespace
} // namespace test::folders
