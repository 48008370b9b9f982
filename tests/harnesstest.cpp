// The comparisons that every request test trusts.
#include "tests/support/service.h"

namespace test {
namespace {

TEST(Harness, XmlIgnoresLayoutAndNothingElse)
{
    const std::string xml = R"(<a x="1 > 0" y="2"><b></b><c>t</c></a>)";
    // Line breaks between elements and between attributes do not count, and an empty element may
    // be written in either form.
    EXPECT_THAT(xml, IsXml(R"(
        <a x="1 > 0"
           y="2">
          <b />
          <c>t</c>
        </a>)"));
    // Each row departs from the text in a single respect: the order of the attributes, a space
    // inside a value, a blank as content, a trailing blank in text, the nesting, and a missing end
    // tag.
    for (const char* other : {
             R"(<a y="2" x="1 > 0"><b/><c>t</c></a>)",
             R"(<a x="1  > 0" y="2"><b/><c>t</c></a>)",
             R"(<a x="1 > 0" y="2"><b> </b><c>t</c></a>)",
             R"(<a x="1 > 0" y="2"><b/><c>t </c></a>)",
             R"(<a x="1 > 0" y="2"><b><c>t</c></b></a>)",
             R"(<a x="1 > 0" y="2"><b/><c>t</c>)",
         })
        EXPECT_THAT(xml, testing::Not(IsXml(other)));
}

TEST(Harness, SplitsErrorTextWithUnescapedValues)
{
    // The first Desc contains what looks like the end of one element and the start of the next.
    // Cutting at the markup would give three parts where two are expected. Attributes that are
    // absent come back as empty strings.
    EXPECT_THAT(SplitErrors("<KMError Desc=\"a />\r\n<KMError & b\" Activity=\"Act\" HR=\"E_FAIL\" />\r\n"
                            "<KMError Src=\"Host\" HR=\"0x1\" />"),
                testing::ElementsAre(ErrorElement{"a />\r\n<KMError & b", "", "Act", "E_FAIL"},
                                     ErrorElement{"", "Host", "", "0x1"}));
    EXPECT_THAT(SplitErrors("plain words"), testing::IsEmpty());
}

TEST(Harness, ARowHoldsOnlyForTheOutcomeThatItStates)
{
    const Service service("<Class Name='FolderBase'/>");
    const Outcome listed = service.Run("GetSubFolders", "<GetSubFolders/>");
    EXPECT_TRUE(Answers(listed, "<Folders/>"));
    EXPECT_FALSE(Answers(listed, ""));
    EXPECT_THAT(listed.writerCalls, testing::Contains("StartElement(Folders)"));

    const Outcome refused = service.Run("GetSubFolders", "<GetSubFolders FolderOID='9'/>");
    // The row is compared with its own description, so it must hold. Each check after it changes
    // one thing, so a comparison that ignored the result or the text would show up.
    EXPECT_TRUE(Fails(refused, E_FAIL, refused.Desc()));
    EXPECT_FALSE(Fails(refused, E_POINTER, refused.Desc()));
    EXPECT_FALSE(Fails(refused, E_FAIL, "Other words"));
    EXPECT_FALSE(Answers(refused, refused.text));
    EXPECT_THAT(refused.Descs(), testing::Contains(NoLongerExists("This folder")));
    EXPECT_THAT(refused.hostCalls, testing::Contains("KMObjectStore::GetObject(9)"));
    EXPECT_THAT(refused.reported, testing::SizeIs(1));
}

} // namespace
} // namespace test
