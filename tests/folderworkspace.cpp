/*
 * Builds workspace XML and request XML for the folder tests as plain strings, and runs such
 * requests against a service. Object is the innermost builder: Folder and Items go through it,
 * while Holds and Value supply the elements nested inside. The builders paste text in unescaped,
 * so names and data must be fit to stand between single quotes. Build and
 * ExpectFailuresToChangeNothing work on the caller's service, so what a request changes there is
 * still in place for the next one.
 */
#include "tests/folderworkspace.h"

#include <numeric>
#include <regex>

namespace test::folders {

std::string Classes()
{
    return R"(
        <Class Name="FolderBase">
          <Attribute Name="Contents" Type="Object" Vector="1" Inverse="Folders"/>
          <Attribute Name="OriginalContents" Type="Object" Vector="1" Association="1"/>
          <Attribute Name="SubFolders" Type="Object" Vector="1" Inverse="Parent"/>
          <Attribute Name="Parent" Type="Object" Association="1"/>
          <Attribute Name="OwningDiscipline" Type="String"/>
          <Attribute Name="CheckForDiscipline" Type="Boolean"/>
          <Attribute Name="EBSorSBS" Type="Boolean"/>
        </Class>
        <Class Name="Folder" Base="FolderBase" Display="Plain folder"/>
        <Class Name="DocumentFolder" Base="FolderBase" Display="Document folder"/>
        <Class Name="RetrievableFolder" Base="FolderBase"/>
        <Class Name="Item" Display="Plant item">
          <Attribute Name="Folders" Type="Object" Vector="1" Association="1"/>
          <Attribute Name="OwningDiscipline" Type="String"/>
        </Class>
        <Class Name="Diagram" Display="Drawing"><Attribute Name="DrawingTemplate" Type="String"/></Class>
        <Class Name="Datasheet"/>
        <Class Name="File"/>
        <Class Name="Bridge"/>
        <Class Name="Table"/>)";
}

std::string ProcessUser()
{
    return "<Setting Key='IDWF' Value='TRUE'/><User Discipline='Process'/>";
}

std::string Object(long id, const std::string& className, const std::string& name, const std::string& values)
{
    return "<Object Id='" + std::to_string(id) + "' Class='" + className + "' Name='" + name + "'>" + values
           + "</Object>\n";
}

std::string Value(const std::string& attribute, const std::string& data)
{
    return "<Value Name='" + attribute + "' Data='" + data + "'/>";
}

std::string Holds(const std::string& attribute, const Ids& ids)
{
    std::string xml;
    // An id of 0 gives a Value without Data, which keeps the position in the list: {3, 0, 2}
    // yields three elements, the middle one empty.
    for (const long id : ids)
        xml += id ? Value(attribute, std::to_string(id)) : "<Value Name='" + attribute + "'/>";
    return xml;
}

std::string Folder(long id, const Ids& contents, const Ids& subFolders, const std::string& values)
{
    return Object(id, "Folder", "F" + std::to_string(id),
                  Holds("Contents", contents) + Holds("SubFolders", subFolders) + values);
}

std::string Items(const Ids& ids)
{
    std::string xml;
    for (const long id : ids)
        xml += Object(id, "Item", "I" + std::to_string(id));
    return xml;
}

Ids Sequence(long first, long count)
{
    // The count must not be negative, as the cast would turn it into a huge size. Sequence(5, 3)
    // gives 5, 6, 7.
    Ids ids(static_cast<size_t>(count));
    std::iota(ids.begin(), ids.end(), first);
    return ids;
}

std::string ContentRequest(const std::string& name, const std::string& folderId, const Ids& objects)
{
    std::string xml = '<' + name + (folderId.empty() ? "" : " FolderID='" + folderId + "'") + '>';
    for (const long id : objects)
        xml += "<ObjectID>" + std::to_string(id) + "</ObjectID>";
    return xml + "</" + name + '>';
}

std::string PasteRequest(PasteType type, long object, long from, long to)
{
    return "<PasteObjects ToFolderOID='" + std::to_string(to) + "' PasteType='" + std::to_string(type)
           + "'><PasteData FromFolderOID='" + std::to_string(from) + "'><Object OID='" + std::to_string(object)
           + "'/></PasteData></PasteObjects>";
}

void Build(const Service& service, const Steps& steps)
{
    // ASSERT_EQ leaves only Build when a step fails. The later steps are skipped, but the calling
    // test runs on.
    for (const Step& step : steps)
        ASSERT_EQ(service.Run(step.name, step.request).hr, S_OK) << step.request;
}

void ExpectFailuresToChangeNothing(const Service& service, const std::string& name, const std::vector<FailingRow>& rows)
{
    // Taken once, before the first row, so each row is compared with the initial state and not
    // with what the row before it left.
    const std::string before = service.Snapshot();
    for (const FailingRow& row : rows) {
        SCOPED_TRACE(row.request + (row.failingCall.empty() ? "" : " with " + row.failingCall + " failing"));
        if (!row.failingCall.empty())
            Gate().Fail(row.failingCall, {}, row.occurrence);
        EXPECT_TRUE(Fails(service.Run(name, row.request), row.hr, row.desc));
        // The reset comes before the snapshot, so that a fault armed for this row affects neither
        // the comparison nor the next row.
        Gate().Reset();
        EXPECT_EQ(service.Snapshot(), before);
    }
}

Strings Matches(const std::string& text, const std::string& pattern)
{
    // The pattern needs a group, because the iterator picks submatch 1. The expression is a named
    // variable since the iterators refer to it while the result is filled.
    const std::regex expression(pattern);
    return {std::sregex_token_iterator(text.begin(), text.end(), expression, 1), std::sregex_token_iterator()};
}

} // namespace test::folders
