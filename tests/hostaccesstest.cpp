// The typed readers and the coercions, with values of types that no request expects.
#include "dataservices/dataserviceinclude/dataserviceutils.h"
#include "dataservices/dataserviceinclude/hostcoercion.h"
#include "tests/support/failures.h"
#include "tests/support/service.h"

namespace test {
namespace {

using testing::ElementsAre;

// Gives each test a model in which object 1 carries values of various types and object 2 has none.
// Own reaches an attribute directly on object 1, and Viewed reaches it through a class view,
// because the readers treat the two differently.
class HostAccess : public testing::Test {
protected:
    Ptr<KMAttribute> Own(const std::string& name) const { return m_model.Attribute(1, name); }

    Ptr<KMViewAttribute> Viewed(const wchar_t* name) const
    {
        // The calls run from the inside out: the object gives its view, and the view gives the
        // attribute.
        KMComException status;
        return status.Get(status.Get(m_model.Object(1), &KMObject::GetView, L"View"), &KMObjectView::GetAttribute, name,
                          Variant());
    }

    // Unset is declared but has no value on object 1, whereas Blank has a value that is an empty
    // string. Length is stored in metres, and one km is 1000 of them.
    const Model m_model{R"(
        <Quantity Name="Length"><Unit Name="m"/><Unit Name="km" Display="kilometre" Scale="1000" Sets="Far"/></Quantity>
        <Class Name="Pipe">
          <Attribute Name="Word" Type="String"/>
          <Attribute Name="Digits" Type="String"/>
          <Attribute Name="Blank" Type="String"/>
          <Attribute Name="Unset" Type="Integer"/>
          <Attribute Name="Length" Type="Real" Quantity="Length"/>
          <Attribute Name="Next" Type="Object"/>
        </Class>
        <ClassView Name="View"><Attribute Name="Blank" Source="Blank"/></ClassView>
        <Object Id="1" Class="Pipe">
          <Value Name="Word" Data="abc"/><Value Name="Digits" Data="12"/><Value Name="Blank" Data=""/>
          <Value Name="Length" Data="2500"/><Value Name="Next" Data="2"/>
        </Object>
        <Object Id="2" Class="Pipe"/>)"};
};

// The newest Desc, and the result.
std::pair<std::string, HRESULT> Refusal(const auto& work)
{
    const Failure failure = Thrown(work);
    // A failure without error elements gives an empty description, since front() must not be
    // called on an empty list.
    return {failure.Elements().empty() ? "" : failure.Elements().front().desc, failure.hr};
}

template <class Value>
std::pair<Value, bool> Read(const AttributeValue<Value>& read)
{
    return {read.value, read.isSet};
}

TEST_F(HostAccess, AValueIsSetOnlyIfItIsThereAndReadable)
{
    EXPECT_EQ(Read(CoerceAttributeToInteger(Own("Digits"))), std::pair(12L, true));
    EXPECT_EQ(Read(CoerceAttributeToInteger(Own("Unset"))), std::pair(0L, false));
    EXPECT_EQ(Read(CoerceAttributeToBoolean(Own("Length"))), std::pair(true, true));
    // The stored 2500 is divided by the scale of km, 1000, which gives 2.5. The string reader
    // below returns the stored number unconverted.
    EXPECT_EQ(Read(CoerceAttributeToReal(Own("Length"), {}, L"km")), std::pair(2.5, true));
    EXPECT_EQ(Read(CoerceAttributeToDate(Own("Digits"))), std::pair(12.0, true));
    // Text that is no number leaves a real or a date unset without an error. The integer and
    // Boolean readers throw for the same attribute.
    EXPECT_EQ(Read(CoerceAttributeToReal(Own("Word"))), std::pair(0.0, false));
    EXPECT_EQ(Read(CoerceAttributeToDate(Own("Word"))), std::pair(0.0, false));
    EXPECT_STREQ(CoerceAttributeToString(Own("Length")).value.Get(), L"2500");
    EXPECT_FALSE(CoerceAttributeToString(Own("Unset")).isSet);
}

TEST_F(HostAccess, AnEmptyStringIsUnsetOnlyByIndexOnAnObjectsOwnAttribute)
{
    // It takes both the index and the object's own attribute for the string to count as unset.
    // Dropping the index, or going through the view, makes it set.
    EXPECT_FALSE(CoerceAttributeToString(Own("Blank"), 1).isSet);
    EXPECT_TRUE(CoerceAttributeToString(Own("Blank")).isSet);
    EXPECT_TRUE(CoerceAttributeToString(Viewed(L"Blank"), 1).isSet);
    EXPECT_TRUE(CoerceAttributeToString(Viewed(L"Blank")).isSet);
}

TEST_F(HostAccess, EachReaderHasItsOwnMessage)
{
    // Expects exactly one error element, so a reader that added a second layer to the message
    // would fail here too.
    const auto expect = [](const std::string& message, const auto& work) {
        const Failure failure = Thrown(work);
        EXPECT_TRUE(FAILED(failure.hr)) << message;
        EXPECT_THAT(failure.Elements(), ElementsAre(testing::Field(&ErrorElement::desc, message)));
    };
    expect("Cannot coerce attribute to a Boolean", [&] { CoerceAttributeToBoolean(Own("Word")); });
    expect("Cannot coerce attribute to an integer", [&] { CoerceAttributeToInteger(Own("Word")); });
    expect("Cannot coerce attribute to an Date", [&] { CoerceAttributeToDate(Own("Next")); });
    // The two readers of reals differ only in the capital letter of their message. The index
    // decides which one runs, so the spelling must not be unified.
    expect("Cannot coerce attribute to a real", [&] { CoerceAttributeToReal(Own("Next")); });
    expect("Cannot coerce attribute to a Real", [&] { CoerceAttributeToReal(Own("Next"), 1); });
    expect("Cannot coerce attribute value into an object", [&] { CoerceAttributeToObject(Own("Word")); });
    expect("Cannot coerce attribute value into an object", [&] { CoerceAttributeToObjectView(Viewed(L"Blank")); });
    expect("Cannot convert a object into an XML string", [&] { CoerceAttributeToString(Own("Next")); });
    expect(SystemText(E_POINTER), [&] { CoerceAttributeToString(Ptr<KMAttribute>()); });

    // The message goes with the conversion's own result.
    EXPECT_EQ(Thrown([&] { CoerceAttributeToInteger(Own("Word")); }).hr, DISP_E_TYPEMISMATCH);
    // The Boolean reader reports E_FAIL where the integer and object readers pass on the type
    // mismatch.
    EXPECT_EQ(Thrown([&] { CoerceAttributeToBoolean(Own("Word")); }).hr, E_FAIL);
    EXPECT_EQ(Thrown([&] { CoerceAttributeToObject(Own("Word")); }).hr, DISP_E_TYPEMISMATCH);
}

TEST_F(HostAccess, AUnitNeedsAQuantity)
{
    EXPECT_STREQ(GetAttributeUnitsForUnitSet(Own("Length"), L"Far").Get(), L"km");
    EXPECT_STREQ(GetAttributeUnitDisplayName(Own("Length"), L"km").Get(), L"kilometre");
    // A unit that the quantity does not know gives an empty name, but naming a unit for an
    // attribute without a quantity is an error.
    EXPECT_TRUE(GetAttributeUnitDisplayName(Own("Length"), L"mile").IsEmpty());
    EXPECT_TRUE(GetAttributeUnitDisplayName(Own("Word"), L"").IsEmpty());
    EXPECT_THAT(Refusal([&] { GetAttributeUnitDisplayName(Own("Word"), L"km"); }),
                testing::Pair("Invalid UOM for attribute (no quantity type defined)", E_FAIL));

    // The failure of GetDefinition itself does not come through: the caller sees E_POINTER for the
    // definition that is not there.
    Gate().Fail("KMAttribute::GetDefinition");
    EXPECT_EQ(Thrown([&] { GetAttributeUnitDisplayName(Own("Length"), L"km"); }).hr, E_POINTER);
}

TEST_F(HostAccess, AnObjectIsCoercedFromItselfOrItsId)
{
    const auto store = host::MakeObjectStore(m_model.Site());
    EXPECT_EQ(GetObjectOID(CoerceToObject(Variant(m_model.Object(2)))), 2);
    // A number is looked up as an id in the store, while an object needs no store. Id 0 and an
    // empty variant both mean no object, and are not errors.
    EXPECT_EQ(GetObjectOID(CoerceToObject(Variant(2), store)), 2);
    EXPECT_FALSE(CoerceToObject(Variant(0), store));
    EXPECT_FALSE(CoerceToObject(Variant()));

    // An omitted argument is no object to the plain conversion, but no value at all to the coercion.
    Variant omitted;
    // This is how COM passes an optional argument that the caller left out.
    omitted.vt = VT_ERROR;
    omitted.scode = DISP_E_PARAMNOTFOUND;
    // Starts out filled, so that the check below proves the conversion clears it.
    Ptr<KMObject> object = m_model.Object(2);
    EXPECT_EQ(VariantUtil::ToObject(omitted, object), S_OK);
    EXPECT_FALSE(object);
    EXPECT_EQ(VariantUtil::ToObject(Variant(2), object), DISP_E_TYPEMISMATCH);

    const std::string message = "Unable to coerce argument to an KMObject";
    // Only integers count as ids, so the text 2 and the real 2.0 are refused although object 2
    // exists. Id 9 is well formed but names no object. The store is a COM object of the wrong
    // kind, hence E_NOINTERFACE.
    const std::pair<Variant, HRESULT> cases[] = {{-1, E_FAIL},      {L"2", E_FAIL},           {2.0, E_FAIL},
                                                 {omitted, E_FAIL}, {9, KM_E_OBJECT_DELETED}, {store, E_NOINTERFACE}};
    for (const auto& refused : cases)
        EXPECT_EQ(Refusal([&] { CoerceToObject(refused.first, store); }), std::pair(message, refused.second));
    // Without a store, even a valid id cannot be resolved.
    EXPECT_EQ(Refusal([] { CoerceToObject(Variant(2)); }), std::pair(message, E_FAIL));
}

TEST_F(HostAccess, AClassIsCoercedFromItselfOrItsName)
{
    const auto store = host::MakeClassStore(m_model.Site());
    // The name is resolved through the store. The class that comes back is then accepted without
    // one.
    const auto pipe = CoerceToClass(Variant(L"Pipe"), store);
    EXPECT_STREQ(GetClassName(CoerceToClass(Variant(pipe))).Get(), L"Pipe");
    EXPECT_FALSE(CoerceToClass(Variant(Bstr())));
    EXPECT_FALSE(CoerceToClass(Variant::Null()));

    const std::string message = "Could not coerce argument to an KMClass";
    // Pipe is a valid name, but no store is passed here to look it up in.
    const std::pair<Variant, HRESULT> cases[] = {{L"Pipe", E_INVALIDARG}, {1, E_INVALIDARG}, {store, E_NOINTERFACE}};
    for (const auto& refused : cases)
        EXPECT_EQ(Refusal([&] { CoerceToClass(refused.first); }), std::pair(message, refused.second));
}

TEST_F(HostAccess, ACollectionIsAppendedToTheArray)
{
    ObjectPointerArray objects;
    // Object 2 is put in first and is also among the instances. The result 2, 1, 2 shows that
    // loading neither clears the array nor drops duplicates.
    objects.Append(m_model.Object(2));
    LoadObjectArray(objects, KMComException().Get(GetObjectClass(m_model.Object(1)), &KMClass::GetInstances));
    Ids ids;
    for (const auto& object : objects)
        ids.push_back(GetObjectOID(object));
    EXPECT_THAT(ids, ElementsAre(2, 1, 2));
}

} // namespace
} // namespace test
