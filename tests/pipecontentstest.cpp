// GetFolderContents for a pipe.
#include "tests/folderworkspace.h"

namespace test::folders {
namespace {

using testing::ElementsAre;

// The values 51, 52, 61 and 62 used as literals below are object ids too, so a new enumerator must
// stay clear of them. The request names the pipe as the text '1', which must agree with pipe.
enum : long { pipe = 1, t1 = 11, t2, s1 = 21, s2, s3, f1 = 31, f2, loose, branch = 41 };

// All but the pipe itself. The fittings f1 and f2 are in line.
std::string Parts(long firstSegmentStart = t1, long branchFrom = f2, long branchTo = 0)
{
    // F1 ends S1 and S2, F2 ends S2 and the third fitting ends no segment, which is what keeps it
    // out of line. Comparing firstSegmentStart with the pipe's own start gives the direction. The
    // branch is placed by branchFrom, or by branchTo if the former is not in line.
    return Classes() + R"(
        <Class Name="Pipe" Base="Item">
          <Attribute Name="Segments" Type="Object" Vector="1"/>
          <Attribute Name="Fittings" Type="Object" Vector="1"/>
          <Attribute Name="Terminators" Type="Object" Vector="1"/>
          <Attribute Name="Subpipes" Type="Object" Vector="1"/>
          <Attribute Name="FromTerminator" Type="Object" Association="1"/>
          <Attribute Name="ToTerminator" Type="Object" Association="1"/>
        </Class>
        <Class Name="PipeSegment" Display="Straight run">
          <Attribute Name="FromTerminator" Type="Object" Association="1"/>
          <Attribute Name="NominalBore" Type="Real"/>
          <Attribute Name="PipeClass" Type="Object" Association="1"/>
          <Attribute Name="FluidMedium" Type="Object" Association="1"/>
        </Class>
        <Class Name="Fitting">
          <Attribute Name="TerminatedPipeSegments" Type="Object" Vector="1" Association="1"/>
        </Class>
        <Class Name="Catalogue">
          <Attribute Name="ConstructionMaterial" Type="Object" Association="1"/>
          <Attribute Name="MaterialClass" Type="String"/>
          <Attribute Name="MediumCode" Type="String"/>
        </Class>)"
           + Items({t1, t2})
           + Object(s1, "PipeSegment", "S1",
                    Holds("FromTerminator", {firstSegmentStart}) + Value("NominalBore", "0.25")
                        + Holds("PipeClass", {51}) + Holds("FluidMedium", {52}))
           + Object(s2, "PipeSegment", "S2") + Object(s3, "PipeSegment", "S3", Holds("PipeClass", {52}))
           + Object(f1, "Fitting", "F1", Holds("TerminatedPipeSegments", {s1, s2}))
           + Object(f2, "Fitting", "F2", Holds("TerminatedPipeSegments", {s2})) + Object(loose, "Fitting", "Loose")
           + Object(branch, "Pipe", "B", Holds("FromTerminator", {branchFrom}) + Holds("ToTerminator", {branchTo}))
           + Object(51, "Catalogue", "Class", Holds("ConstructionMaterial", {52}))
           + Object(52, "Catalogue", "Entry", Value("MaterialClass", "CS") + Value("MediumCode", "H2O"));
}

// The defaults describe an ordinary run and tests override single fields by designated
// initializers, which C++ accepts only in declaration order. An id of 0 is a reference to nothing.
struct Pipe {
    long start = t1;
    Ids terminators = {t1, t2};
    Ids segments = {s1, s2, s3};
    Ids fittings = {f1, loose, f2};
    Ids branches = {branch};
};

Outcome List(const Pipe& layout, const Strings& columnTypes, const std::string& parts = Parts())
{
    const Service service(parts
                          + Object(pipe, "Pipe", "Main",
                                   Holds("FromTerminator", {layout.start}) + Holds("Terminators", layout.terminators)
                                       + Holds("Segments", layout.segments) + Holds("Fittings", layout.fittings)
                                       + Holds("Subpipes", layout.branches)));
    // Beside Pipe, none of the other attributes counts.
    std::string request = "<GetFolderContents Pipe='1' FolderOID='99' Filter='Item' Start='2' Count='1'><Columns>";
    // Ids are positions counted from 0, so the first type in the list gets no answer and a test
    // has to put a throwaway entry there.
    for (size_t i = 0; i < columnTypes.size(); ++i)
        request += "<Column ColID='" + std::to_string(i) + "' Type='" + columnTypes[i] + "'/>";
    return service.Run("GetFolderContents", request + "</Columns></GetFolderContents>");
}

// The column with the id 0 is never answered.
Strings Data(const Pipe& layout, const std::string& columnType, const std::string& parts = Parts())
{
    return Matches(List(layout, {columnType, columnType}, parts).text, R"re( Data="([^"]*)")re");
}

// The run is forward if the pipe and its first segment have the same FromTerminator. Two empty
// references count as the same, while an empty one against t1 reverses the run. A terminator gets
// 1 if it is the start and the end number if not, hence 7 7 without a start.
TEST(PipeContents, NumbersThePartsFromTheStartTerminator)
{
    // Numbers come as terminators, segments, fittings, branch. Forward gives t1 1, s1 2, f1 3, s2
    // 4, f2 5, s3 6 and t2 7, which is 3 segments plus 2 fittings in line plus 2. Reversed, the
    // parts between become 8 minus that number, so s1 gets 6. A loose fitting borrows the number
    // of the next fitting in line, and a branch that of its fitting, or 0 if none matches. With f2
    // listed twice the end moves to 8 and the branch takes the later place, 7.
    const std::tuple<const char*, Pipe, std::string, std::string> cases[] = {
        {"forward", {}, Parts(), "1 7 2 4 6 3 5 5 5 "},
        {"reversed", {}, Parts(t2), "1 7 6 4 2 5 3 3 3 "},
        {"no start", {.start = 0}, Parts(), "7 7 6 4 2 5 3 3 3 "},
        {"no start on either", {.start = 0}, Parts(0), "7 7 2 4 6 3 5 5 5 "},
        {"start twice", {.terminators = {t1, t1}}, Parts(), "1 1 2 4 6 3 5 5 5 "},
        {"no fittings", {.segments = {s1}, .fittings = {}}, Parts(), "1 3 2 0 "},
        {"loose at the ends", {.fittings = {loose, f1, f2, loose}}, Parts(), "1 7 2 4 6 3 3 5 7 5 "},
        {"loose at the ends, reversed", {.fittings = {loose, f1, f2, loose}}, Parts(t2), "1 7 6 4 2 5 5 3 1 3 "},
        {"branch between fittings", {}, Parts(t1, f1, f2), "1 7 2 4 6 3 5 5 3 "},
        {"branch that ends in line", {}, Parts(t2, loose, f1), "1 7 6 4 2 5 3 3 5 "},
        {"branch at a fitting listed twice", {.fittings = {f2, f1, f2}}, Parts(), "1 8 2 4 6 3 5 7 7 "},
    };
    for (const auto& [name, layout, parts, expected] : cases) {
        std::string numbers;
        for (const std::string& number : Data(layout, "Order", parts))
            numbers += number + ' ';
        EXPECT_EQ(numbers, expected) << name;
    }
}

TEST(PipeContents, LabelsTheParts)
{
    // The odd spelling shows that column types match in any case. The blank label belongs to the
    // fitting that ends no segment.
    EXPECT_THAT(Data({}, "tYPE"), ElementsAre("Terminator", "Terminator", "Segment", "Segment", "Segment", "Fitting",
                                              "     ", "Fitting", "Branch"));
}

TEST(PipeContents, LeavesOutTheColumnsThatAPartDoesNotAnswer)
{
    // Icon is dropped from both parts and NominalBore from the terminator, column and all. A code
    // column of a segment differs: it stays, without Data, when the value is missing.
    const Outcome listed = List({.terminators = {t1}, .segments = {s1}, .fittings = {}, .branches = {}},
                                {"Name", "DisplayName", "Icon", "OID", "Class", "NominalBore", "Order"});
    EXPECT_TRUE(Answers(listed, R"(
        <FolderContents OID="0" Name="Pipe">
          <Objects>
            <Object OID="11" Class="Item" Name="I11" DataType="Object" IsShared="False">
              <Columns>
                <Column ColID="1" Data="I11"/><Column ColID="3" Data="11"/><Column ColID="4" Data="Plant item"/>
                <Column ColID="6" Data="1"/>
              </Columns>
            </Object>
            <Object OID="21" Class="PipeSegment" Name="S1" DataType="Object">
              <Columns>
                <Column ColID="1" Data="S1"/><Column ColID="3" Data="21"/><Column ColID="4" Data="Straight run"/>
                <Column ColID="5" Data="250"/><Column ColID="6" Data="2"/>
              </Columns>
            </Object>
          </Objects>
        </FolderContents>)"));
    // The text cannot tell a number from a string, so the recorded calls show that the id, bore
    // and order reach the writer as numbers.
    EXPECT_THAT(listed.writerCalls, testing::IsSupersetOf({"Add(Data, I4:21)", "Add(Data, R8:250)", "Add(Data, I4:2)",
                                                           "EndElement(Objects)", "EndElement(FolderContents)"}));
}

TEST(PipeContents, FollowsReferencesForTheCodesOfASegment)
{
    // S1 goes through PipeClass 51 and its ConstructionMaterial 52 to CS. S3 points straight at
    // 52, which has a MaterialClass but no ConstructionMaterial, so the path breaks off and the
    // column stays empty.
    EXPECT_THAT(Matches(List({}, {"", "MaterialCode", "FluidCode"}).text, "<Column ([^>]*)/>"),
                ElementsAre(R"(ColID="1" Data="CS")", R"(ColID="2" Data="H2O")", R"(ColID="1")", R"(ColID="2")",
                            R"(ColID="1")", R"(ColID="2")"));
    // The stored 0.25 comes out times 1000, and a segment without a bore answers 0.
    EXPECT_THAT(Data({}, "NominalBore"), ElementsAre("250", "0", "0"));
}

TEST(PipeContents, APartHasNeitherDrawingTemplateNorBreakdownFlag)
{
    const std::string parts = Parts() + Object(61, "Diagram", "D", Value("DrawingTemplate", "A3"))
                              + Folder(62, {}, {}, Value("EBSorSBS", "1"));
    // Both elements close right after DataType and touch each other, so an extra attribute would
    // break the match.
    EXPECT_THAT(List({.terminators = {61, 62}}, {}, parts).text,
                testing::HasSubstr(R"(<Object OID="61" Class="Diagram" Name="D" DataType="Diagram"/>)"
                                   R"(<Object OID="62" Class="Folder" Name="F62" DataType="Folder"/>)"));
}

TEST(PipeContents, WithoutSegmentsTheWriterClosesAnEmptyList)
{
    // The terminators, fittings and branch are still there, yet without segments none of them is
    // listed.
    const Outcome listed = List({.segments = {}}, {});
    EXPECT_TRUE(Answers(listed, R"(<FolderContents OID="0" Name="Pipe"><Objects/></FolderContents>)"));
    EXPECT_THAT(listed.writerCalls, testing::Not(testing::Contains(testing::StartsWith("EndElement"))));
}

TEST(PipeContents, AMissingPartEndsTheListing)
{
    // The second figure counts the parts written before the failure. A gap in the fittings stops
    // at 0, as the numbering needs them before the first part is written. Other gaps fail in their
    // turn: 2 terminators precede a missing first segment, and 2 + 3 + 3 = 8 parts precede the
    // branch.
    const std::pair<Pipe, size_t> cases[] = {
        {{.fittings = {f1, 0}}, 0}, {{.terminators = {t1, 0}}, 1}, {{.segments = {0, s1}}, 2},
        {{.segments = {s1, 0}}, 3}, {{.branches = {0}}, 8},
    };
    for (const auto& [layout, written] : cases) {
        const Outcome listed = List(layout, {});
        EXPECT_EQ(listed.hr, E_POINTER);
        EXPECT_THAT(Matches(listed.text, "(<Object )"), testing::SizeIs(written));
    }
}

} // namespace
} // namespace test::folders
