// What the stand-in host must get right, or the request tests would prove less than they seem to.
#include "com/call.h"
#include "com/errorinfo.h"
#include "host/writer.h"
#include "tests/support/service.h"

namespace test {
namespace {

using com::Call;
using com::Get;
using com::Variant;
using testing::ElementsAre;
using testing::IsEmpty;

const std::string classes = R"(
    <Case Id="1" Name="Base"/>
    <Case Id="2" Name="Winter"/>
    <Quantity Name="Heat"><Unit Name="K"/><Unit Name="X" Scale="2" Offset="100"/></Quantity>
    <Class Name="Folder">
      <Attribute Name="SubFolders" Type="Object" Vector="1" Inverse="Parent"/>
      <Attribute Name="Parent" Type="Object" Association="1"/>
      <Attribute Name="Contents" Type="Object" Vector="1" Inverse="Folders"/>
      <Attribute Name="Note" Type="String"/>
    </Class>
    <Class Name="Item">
      <Attribute Name="Folders" Type="Object" Vector="1" Association="1"/>
      <Attribute Name="Heat" Type="Real" Quantity="Heat" Vector="1"/>
      <Attribute Name="Note" Type="String"/>
    </Class>)";

const std::string plant = classes + R"(
    <Object Id="1" Class="Folder" Name="Top">
      <Value Name="SubFolders" Data="2"/><Value Name="SubFolders" Data="3"/>
      <Value Name="Contents" Data="10"/><Value Name="Contents" Data="11"/>
    </Object>
    <Object Id="2" Class="Folder" Name="Left"><Value Name="SubFolders" Data="4"/><Value Name="Note" Data="n"/></Object>
    <Object Id="3" Class="Folder" Name="Right"><Value Name="Contents" Data="10"/></Object>
    <Object Id="4" Class="Folder" Name="Leaf"/>
    <Object Id="10" Class="Item" Cases="1,2"><Value Name="Heat" Data="300"/><Value Name="Note" Data="kept"/></Object>
    <Object Id="11" Class="Item"/>)";

struct Writer : testing::Test {
    std::shared_ptr<std::wstring> output = std::make_shared<std::wstring>();
    com::Ptr<KMQResponse> writer = Get(host::MakeRequestContext(output), &KMQRequestContext::GetResponse).value;
    com::Ptr<KMQAttributeSet> set = Get(writer, &KMQResponse::CreateAttributeSet).value;

    void Add(const wchar_t* name, const Variant& value) const
    {
        EXPECT_EQ(Call(set, &KMQAttributeSet::Add, name, value), S_OK);
    }
};

TEST_F(Writer, RendersAndRecordsTypedValues)
{
    Gate().ForgetCalls();
    Add(L"i", -12);
    Add(L"r", 1e20);
    Add(L"d", Variant::Date(1.0 / 3));
    Add(L"b", true);
    Add(L"s", L"<\"&\n");
    Add(L"e", L"");
    Add(L"n", com::Bstr());
    EXPECT_EQ(Call(writer, &KMQResponse::StartElement, L"A", set), S_OK);
    EXPECT_EQ(Call(writer, &KMQResponse::WriteElement, L"B", nullptr, L"1<2"), S_OK);
    EXPECT_EQ(Call(writer, &KMQResponse::WriteRaw, L"<C/>"), S_OK);
    EXPECT_EQ(writer->End(), S_OK);
    EXPECT_EQ(writer->End(), S_OK);

    EXPECT_EQ(host::ToUtf8(*output),
              R"(<A i="-12" r="1e+20" d="0.333333333333333" b="true" s="&lt;&quot;&amp;&#10;" e="" n="">)"
              "<B>1&lt;2</B><C/></A>");
    Strings calls;
    for (const host::RecordedCall& call : Gate().Calls())
        calls.push_back(call.ShortText());
    EXPECT_THAT(calls, ElementsAre("Add(i, I4:-12)", "Add(r, R8:1e+20)", "Add(d, DATE:0.333333333333333)",
                                   "Add(b, BOOL:true)", "Add(s, BSTR:<\"&\n)", "Add(e, BSTR:\"\")", "Add(n, BSTR:null)",
                                   "StartElement(A)", "WriteElement(B, 1<2)", "WriteRaw(<C/>)", "End()", "End()"));
}

TEST_F(Writer, RefusesMistakesAndWritesNothingOfThem)
{
    EXPECT_EQ(writer->EndElement(nullptr), E_INVALIDARG);
    EXPECT_EQ(Call(writer, &KMQResponse::StartElement, L"A", set), S_OK);
    EXPECT_EQ(Call(writer, &KMQResponse::EndElement, L"a"), E_INVALIDARG);
    Add(L"x", 1);
    Add(L"x", 2);
    EXPECT_EQ(Call(writer, &KMQResponse::StartElement, L"B", set), E_INVALIDARG);
    EXPECT_EQ(Call(writer, &KMQResponse::WriteElement, L"B", set, L""), E_INVALIDARG);
    EXPECT_EQ(Call(writer, &KMQResponse::EndElement, L""), S_OK);
    EXPECT_EQ(host::ToUtf8(*output), "<A/>");
}

// Asks for an id, a name, an id and a name: + is a result, 0 a success without one, - a failure.
std::string FourCalls(KMObject* object)
{
    std::string results;
    const auto note = [&](HRESULT hr, bool isGiven) { results += FAILED(hr) ? '-' : "0+"[isGiven]; };
    for (int round = 0; round < 2; ++round) {
        const auto id = Get(object, &KMObject::GetOID);
        note(id.hr, id.value != 0);
        const auto name = Get(object, &KMObject::GetName, Variant());
        note(name.hr, name.value.Get() != nullptr);
    }
    return results;
}

TEST(HostGate, SpoilsTheChosenCallsOnly)
{
    const std::pair<void (*)(), std::string> cases[] = {
        {[] {}, "++++"},
        {[] { Gate().Fail("KMObject::GetName"); }, "+-+-"},
        {[] { Gate().Fail("KMObject::GetName", {}, 2); }, "+++-"},
        {[] { Gate().Fail("KMClass::GetName"); }, "++++"},
        {[] { Gate().GiveNothing("KMObject::GetName", 1); }, "+0++"},
        {[] { Gate().FailNth(3); }, "++-+"},
        {[] { Gate().FailNth(5); }, "++++"},
        {[] { Gate().FailFromNth(2); }, "+---"},
        {[] { Gate().GiveNothingNth(2); }, "+++0"},
    };
    const auto object = Model(plant).Object(1);
    for (const auto& [spoil, expected] : cases) {
        Gate().Reset();
        spoil();
        EXPECT_EQ(FourCalls(object), expected);
        EXPECT_EQ(Gate().HasFired(), expected != "++++") << expected;
        EXPECT_EQ(Gate().Count(), 4U);
        EXPECT_EQ(Gate().Count("KMObject::GetName"), 2U);
    }
    EXPECT_EQ(host::LiveObject::Count(), 1U);
}

TEST(HostGate, AFaultDescribesItselfAndDoesNoWork)
{
    const Model model(plant);
    Gate().Fail("KMObject::Delete", {E_ACCESSDENIED, "Not yours"});
    Gate().Fail("KMObject::Detach", {E_ABORT, ""});

    EXPECT_EQ(model.Object(2)->Delete(), E_ACCESSDENIED);
    EXPECT_EQ(com::DescriptionOf(com::TakeErrorInfo()).View(), L"Not yours");
    model.Object(2)->Delete();
    EXPECT_EQ(model.Object(2)->Detach(), E_ABORT);
    EXPECT_FALSE(com::TakeErrorInfo());
    EXPECT_EQ(model.Owner(2), 1);
}

TEST(Host, KeepsOwnersAndInversesUpToDate)
{
    const Model model(plant);
    const auto item = model.Object(10);
    EXPECT_EQ(model.Owner(10), 1);
    EXPECT_THAT(model.References(10, "Folders"), ElementsAre(1, 3));

    const std::string before = model.Snapshot();
    EXPECT_EQ(Get(model.Attribute(3, "Contents"), &KMAttribute::AddValue, item, true, Variant()).hr, S_OK);
    EXPECT_EQ(model.Snapshot(), before);

    EXPECT_EQ(item->Detach(), S_OK);
    EXPECT_EQ(model.Owner(10), 0);
    EXPECT_THAT(model.References(1, "Contents"), ElementsAre(11));
    EXPECT_THAT(model.References(10, "Folders"), ElementsAre(3));

    EXPECT_EQ(model.Object(2)->Delete(), S_OK);
    EXPECT_THAT(model.References(1, "SubFolders"), ElementsAre(3));
    EXPECT_THAT(model.References(4, "Parent"), IsEmpty());
    EXPECT_EQ(model.Owner(4), 0);
}

TEST(Host, FacesOutliveTheirObject)
{
    const Model model(plant);
    const auto item = model.Object(11);
    const auto heat = model.Attribute(11, "Heat");
    EXPECT_TRUE(com::IsSameObject(item, model.Object(11)));

    EXPECT_EQ(item->Delete(), S_OK);
    EXPECT_EQ(item->Delete(), KM_E_OBJECT_DELETED);
    EXPECT_EQ(Get(heat, &KMAttribute::GetCount).hr, KM_E_OBJECT_DELETED);
    EXPECT_EQ(Call(model.Attribute(1, "Contents"), &KMAttribute::RemoveValue, item, Variant()), S_OK);
    EXPECT_EQ(Call(model.Attribute(1, "Contents"), &KMAttribute::SetValue, 1, Variant(), item), KM_E_OBJECT_DELETED);
    EXPECT_THAT(model.References(1, "Contents"), ElementsAre(10));
}

TEST(Host, KeepsValuesByCaseIndexAndUnit)
{
    const Model model(plant);
    const auto winter = model.Attribute(10, "heat", 2);
    EXPECT_EQ(Get(model.Attribute(10, "Heat"), &KMAttribute::GetValue, -1, L"X").value.dblVal, 100);
    EXPECT_EQ(Call(winter, &KMAttribute::SetUnitValue, 2, L"X", 5), S_OK);
    EXPECT_EQ(Call(winter, &KMAttribute::SetValue, 1003, Variant(), 5), E_INVALIDARG);
    EXPECT_EQ(Call(winter, &KMAttribute::SetValue, -2, Variant(), 5), E_INVALIDARG);
    EXPECT_EQ(Call(winter, &KMAttribute::SetValue, 1, L"x", 5), E_INVALIDARG);
    EXPECT_THAT(model.Values(10, "Heat", 2), ElementsAre("", "110"));
    EXPECT_THAT(model.Values(10, "Heat", 1), ElementsAre("300"));
}

TEST(Host, TheSnapshotShowsEveryKindOfChange)
{
    void (*const changes[])(const Model&) = {
        [](const Model& model) { std::ignore = Call(model.Object(4), &KMObject::SetName, Variant(), L"New"); },
        [](const Model& model) { std::ignore = Call(model.Attribute(10, "Heat"), &KMAttribute::SetPrefix, 1, L"~"); },
        [](const Model& model) { model.Attribute(10, "Heat", 2)->InsertValues(1, 1); },
        [](const Model& model) { model.Attribute(2, "Note")->RemoveValues(1, 1); },
        [](const Model& model) { model.Object(4)->Detach(); },
        [](const Model& model) {
            model.Site()->enumerations.Get(L"e").options.push_back({L"o", true});
        },
    };
    for (const auto& change : changes) {
        const Model model(plant + "<Enumeration Name='e'/>");
        const std::string before = model.Snapshot();
        change(model);
        EXPECT_NE(model.Snapshot(), before) << "change " << &change - changes;
    }
}

TEST(Host, ChangeClassKeepsWhatBothClassesHave)
{
    const Model model(plant);
    const auto folderClass = Get(model.Object(1), &KMObject::GetClass).value;
    const auto itemClass = Get(model.Object(10), &KMObject::GetClass).value;
    EXPECT_EQ(model.Object(10)->ChangeClass(folderClass), S_OK);
    EXPECT_EQ(model.Object(10)->ChangeClass(itemClass), S_OK);
    EXPECT_THAT(model.Values(10, "Note"), ElementsAre("kept"));
    EXPECT_THAT(model.Values(10, "Heat"), IsEmpty());
    EXPECT_THAT(model.References(10, "Folders"), ElementsAre(1, 3));
}

TEST(Host, CopiesSubFoldersInPreOrderAndRefusesACycle)
{
    const Model model(plant);
    EXPECT_EQ(Get(Get(model.Object(1), &KMObject::Copy).value, &KMObject::GetOID).value, 12);
    EXPECT_THAT(model.References(12, "SubFolders"), ElementsAre(13, 15));
    EXPECT_THAT(model.References(14, "Parent"), ElementsAre(13));
    EXPECT_THAT(model.References(12, "Contents"), IsEmpty());
    EXPECT_THAT(model.Values(13, "Note"), ElementsAre("n"));
    EXPECT_EQ(model.Name(14), "Leaf");

    EXPECT_EQ(Call(model.Attribute(4, "SubFolders"), &KMAttribute::SetValue, 1, Variant(), model.Object(1)), S_OK);
    const std::string before = model.Snapshot();
    EXPECT_EQ(Get(model.Object(1), &KMObject::Copy).hr, E_FAIL);
    EXPECT_EQ(model.Snapshot(), before);
}

TEST(Host, SurvivesDepthAndCyclicBases)
{
    const Model model(classes + FolderChain(100'000) + R"(
        <Class Name="A" Base="B"/><Class Name="B" Base="A"/><Object Id="100001" Class="A"/>)");
    EXPECT_EQ(Get(model.Object(1), &KMObject::Copy).hr, S_OK);
    EXPECT_EQ(model.Owner(200'001), 200'000);
    EXPECT_EQ(Get(model.Object(100'001), &KMObject::IsA, L"B").value, VARIANT_TRUE);
    EXPECT_EQ(Get(model.Object(100'001), &KMObject::IsA, L"Folder").value, VARIANT_FALSE);
}

TEST(Host, AViewShowsTheSourcesThatTheClassHas)
{
    const Model model(plant + R"(
        <ClassView Name="V"><Attribute Name="Warmth" Source="Heat"/><Attribute Name="Kids" Source="Contents"/></ClassView>)");
    EXPECT_FALSE(Get(model.Object(1), &KMObject::GetView, L"Other").value);

    const auto view = Get(model.Object(1), &KMObject::GetView, L"V").value;
    const auto attributes = Get(view, &KMObjectView::GetAttributes, Variant()).value;
    EXPECT_EQ(Get(attributes, &KMViewAttributeCollection::GetCount).value, 1);
    const auto kids = Get(attributes, &KMViewAttributeCollection::GetItem, 1).value;
    const Variant second = Get(kids, &KMViewAttribute::GetValue, 2, Variant()).value;
    EXPECT_EQ(Get(com::Query<KMObjectView>(second.pdispVal), &KMObjectView::GetObject).value, model.Object(11));
    EXPECT_EQ(Gate().Count("KMViewAttribute::GetValue"), 1U);
}

} // namespace
} // namespace test
