#include "bench/scenarios.h"

#include "host/gate.h"

namespace bench {
namespace {

using Gauge = decltype(Scenario::gauge);

std::string Fill(std::string text, std::string_view field, const std::string& value)
{
    if (const size_t found = text.find(field); found != text.npos)
        text.replace(found, field.size(), value);
    return text;
}

Gauge Written(const char* text)
{
    return [text](const Plant&, std::string_view answer) {
        size_t count = 0;
        for (size_t found = answer.find(text); found != answer.npos; found = answer.find(text, found + 1))
            ++count;
        return count;
    };
}

Gauge Values(long id, const wchar_t* attribute)
{
    return [=](const Plant& plant, std::string_view) { return plant.CountValues(id, attribute); };
}

size_t Objects(const Plant& plant, std::string_view)
{
    return plant.CountObjects();
}

// For a request whose answer is the same at every size.
size_t HostCalls(const Plant&, std::string_view)
{
    return host::Gate::Instance().Count();
}

// An item ends its line, because Wine's SAX reader takes time quadratic in the length of a line.
const char* const objectId = "<ObjectID>{id}</ObjectID>\n";
const char* const pastedObject = "<Object OID='{id}'/>\n";
const char* const listedId = "{id},";

std::string Listing(const std::string& attributes)
{
    return "<GetFolderContents " + attributes
           + "><Columns><Column ColID='1' Type='Icon'/><Column ColID='2' Type='Name'/><Column ColID='3' Type='Class'/>"
             "<Column ColID='4' Type='Attribute' Attribute='DesignPressure'/><Column ColID='5' Type='Order'/>"
             "</Columns></GetFolderContents>";
}

Scenario Filing(const std::string& request, const std::string& folder, Gauge gauge)
{
    const std::string xml = '<' + request + " FolderID='" + folder + "'>\n{members}</" + request + '>';
    return {request, "", Pumps, xml, objectId, std::move(gauge)};
}

std::string Paste(const std::string& attributes, const std::string& objects)
{
    return "<PasteObjects ToFolderOID='{empty}' " + attributes + ">\n" + objects + "</PasteData></PasteObjects>";
}

std::vector<Scenario> ReadingFolders()
{
    const Gauge entries = Written("<Object ");
    const Gauge templates = Written("<Template>");
    return {
        {"GetSubFolders", "", FolderTree, "<GetSubFolders AllFolders='1'/>", "", Written("<Folder ")},
        {"GetFolderContents", "folder", Pumps, Listing("FolderOID='{subject}'"), "", entries},
        {"GetFolderContents", "query", Pumps, Listing("Filter='Pump'"), "", entries},
        {"GetFolderContents", "top folders", TopFolders, "<GetFolderContents/>", "", entries},
        {"GetFolderContents", "pipe", LongPipe, Listing("Pipe='{subject}'"), "", entries},
        {"GetDocumentFolderContentDeep", "", FolderTree, "<GetDocumentFolderContentDeep OID='{subject}'/>", "",
         Written("<OID>")},
        {"CanDeleteFolder", "", TemplateTree, "<CanDeleteFolder FolderID='{subject}'/>", "", HostCalls},
        {"GetFolderInfoForPbs", "top", TemplateList, "<GetFolderInfoForPbs/>", "", templates},
        {"GetFolderInfoForPbs", "container", Container, "<GetFolderInfoForPbs OID='{subject}'/>", "", templates},
    };
}

std::vector<Scenario> ChangingFolders()
{
    const std::string members = "<PasteData FromFolderOID='{subject}'>{members}";
    const std::string folder = "<PasteData FromFolderOID='0'><Object OID='{subject}'/>";
    const std::string deletion = "<DeleteFolder FolderID='{subject}'/>";
    return {
        Filing("AddFolderContent", "{empty}", Values(emptyFolderId, L"Contents")),
        Filing("AddFolderOriginalContent", "{empty}", Values(emptyFolderId, L"OriginalContents")),
        Filing("RemoveFolderContent", "{subject}", Objects),
        Filing("RemoveFolderOriginalContent", "{subject}", Values(subjectId, L"OriginalContents")),
        {"PasteFolderContents", "copy", Pumps, Paste("", members), pastedObject, Values(emptyFolderId, L"Contents")},
        {"PasteFolderContents", "move", Pumps, Paste("PasteType='3'", members), pastedObject,
         Values(subjectId, L"Contents")},
        {"PasteFolderContents", "folder tree", FolderTree, Paste("", folder), "", Objects},
        {"DeleteFolder", "contents", Pumps, deletion, "", Objects},
        {"DeleteFolder", "folder tree", FolderTree, deletion, "", Objects},
    };
}

std::vector<Scenario> ObjectLists()
{
    const std::string attributes = "<Attributes MultipleOIDs='{members}' CaseName='Base' UnitSet='Metric' ";
    const std::string notes =
        "<Attributes OID='" + std::to_string(firstMemberId)
        + "'><Case Name='Base'><Attribute Name='Notes'><Vector>\n{members}</Vector></Attribute></Case></Attributes>";
    const Gauge materials = Written("\"Duplex\"");
    const Gauge properties = Written("\"Governing Case\"");
    return {
        {"GetObjectAttributes", "", Pumps, attributes + "SpecificAttributes='DesignPressure,Material'/>", listedId,
         materials},
        {"GetMultipleObjectAttributes", "class view", Pumps, attributes + "ClassView='PumpSummary'/>", listedId,
         materials},
        {"GetObjectProperties", "", Pumps, "<GetObjectProperties MultipleOIDs='{members}'/>", listedId, properties},
        {"GetMultipleObjectProperties", "", Pumps, "<GetMultipleObjectProperties MultipleOIDs='{members}'/>", listedId,
         properties},
        {"SetObjectAttributes", "", Pumps, notes, "<String Index='{position}' Data='Note'/>\n",
         Values(firstMemberId, L"Notes")},
    };
}

std::vector<Scenario> WholeWorkspace()
{
    return {
        {"QueryEnumerationOptionUsage", "", Pumps,
         "<QueryEnumerationOptionUsage EnumerationName='eMaterial' Option='Duplex'/>", "", Written("<Usage ")},
        {"GetDocumentHierarchy", "", Documents, "", "", Written("<Document ")},
        {"GetObjectHierarchy", "", Pumps, "", "", Written("<Object ")},
        {"GetUnfiledObjects", "", Pumps, "", "", Written("<Object ")},
        {"GetUnreleasedData", "", OwnReleases, "", "", Written("(last release)")},
        {"GetUnretrievedData", "", ForeignReleases, "", "", Written("updated by")},
        {"GetPreRetrieveData", "", SmallRelease, "<GetPreRetrieveData OID='{subject}'/>", "", Written("<Object ")},
    };
}

} // namespace

std::string Scenario::Xml(long size) const
{
    std::string members;
    for (long index = 0; index < size; ++index) {
        const std::string withId = Fill(item, "{id}", std::to_string(firstMemberId + index));
        members += Fill(withId, "{position}", std::to_string(index + 1));
    }
    const std::string withSubject = Fill(xml, "{subject}", std::to_string(subjectId));
    return Fill(Fill(withSubject, "{empty}", std::to_string(emptyFolderId)), "{members}", members);
}

std::vector<Scenario> Scenarios()
{
    std::vector<Scenario> all;
    for (const auto& group : {ReadingFolders(), ChangingFolders(), ObjectLists(), WholeWorkspace()})
        all.insert(all.end(), group.begin(), group.end());
    return all;
}

Scenario Page(long start, long count)
{
    const std::string range = "Start='" + std::to_string(start) + "' Count='" + std::to_string(count) + '\'';
    return {"GetFolderContents", "page", Pumps, Listing("FolderOID='{subject}' " + range), "", Written("<Object ")};
}

} // namespace bench
