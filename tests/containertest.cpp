// The string buffers, the growable array and the view of a SAFEARRAY.
#include "globalinclude/growablearray.h"
#include "globalinclude/heapwstring.h"
#include "globalinclude/safearrayaccessor.h"
#include "globalinclude/wstringbuffer.h"
#include "tests/support/failures.h"
#include "tests/support/service.h"

namespace test {
namespace {

using Elements = SafeArrayAccessor::Elements;
using testing::ElementsAre;

// Its first index is 5.
com::SafeArray ArrayOf(VARTYPE type, std::initializer_list<Variant> values, UINT dimensions = 1)
{
    // With one dimension SafeArrayCreate reads only the first bound; the second adds a dimension
    // of length 1.
    SAFEARRAYBOUND bounds[] = {{static_cast<ULONG>(values.size()), 5}, {1, 0}};
    com::SafeArray array(SafeArrayCreate(type, dimensions, bounds));
    LONG indices[] = {5, 0};
    for (Variant value : values) {
        // SafeArrayPutElement wants a pointer to the VARIANT, the BSTR itself or a pointer to the
        // plain value. The members of the union share one address, so llVal also locates a short
        // or a long, and byref reads the BSTR.
        void* element = type == VT_VARIANT ? static_cast<void*>(&value) : &value.llVal;
        EXPECT_EQ(SafeArrayPutElement(array.Get(), indices, type == VT_BSTR ? value.byref : element), S_OK);
        ++indices[0];
    }
    return array;
}

TEST(WStringBuffer, KeepsItsTextWhenItMovesToTheHeap)
{
    FixedWStringBuffer<32> buffer;
    std::wstring expected;
    for (size_t length = 1; length <= 1100; ++length) {
        expected += static_cast<wchar_t>(L'a' + length % 26);
        buffer.Append(std::wstring_view(expected).substr(length - 1));
        ASSERT_EQ(buffer.Text(), expected);
        // The terminator counts: 31 characters still fit in 32, and 32 move to a block of 512.
        // From there the size is the next multiple of 512 above the length, so 511 gives 512, 512
        // gives 1024 and 1100 gives 1536.
        ASSERT_EQ(buffer.Capacity(), length < 32 ? 32 : length / 512 * 512 + 512);
    }
    buffer.Assign(L"short");
    EXPECT_STREQ(buffer.Text(), L"short");
}

TEST(WStringBuffer, GrowsUntilTheFormattedTextFits)
{
    // 2055 characters and the terminator fill the array exactly; 2056 is the first length that has
    // to grow. Both longer texts end at 4608, which is 9 * 512, though 2560 would hold the shorter
    // one.
    for (const size_t length : {2055U, 2056U, 3000U}) {
        const std::wstring text(length, L'€');
        FixedWStringBuffer<2056> buffer;
        EXPECT_EQ(buffer.Format(L"%ls", text.c_str()), length);
        EXPECT_EQ(buffer.Text(), text);
        EXPECT_EQ(buffer.Capacity(), length < 2056 ? 2056U : 4608U);
    }
    WStringBuffer withoutArray;
    withoutArray.Format(L"%d", 12);
    EXPECT_STREQ(withoutArray.Text(), L"12");
}

TEST(HeapWString, TellsNoTextFromAnEmptyOne)
{
    // A null BSTR and an empty one must stay distinct. EXPECT_STREQ in the next line would fail on
    // null.
    EXPECT_EQ(Bstr(HeapWString(nullptr)).Get(), nullptr);
    EXPECT_STREQ(Bstr(HeapWString(L"")).Get(), L"");
    EXPECT_STREQ(DupString(L"abcdef", 3).get(), L"abc");
}

TEST(GrowableArray, DoublesAndThenGrowsBySteps)
{
    const auto capacities = []<class Item>(Item item) {
        GrowableArray<Item> array;
        std::vector<int> seen;
        // 1025 items need one growth past 1024, which shows the change from doubling to steps of
        // 512. Each capacity is noted once, when it first appears.
        while (array.Count() < 1025) {
            array.Append(item);
            if (seen.empty() || seen.back() != array.Capacity())
                seen.push_back(array.Capacity());
        }
        return seen;
    };
    EXPECT_THAT(capacities(1L), ElementsAre(8, 16, 32, 64, 128, 256, 512, 1024, 1536));
    EXPECT_THAT(capacities(Ptr<IUnknown>()), ElementsAre(4, 8, 16, 32, 64, 128, 256, 512, 1024, 1536));
}

TEST(GrowableArray, RemovingAllReleasesTheReferencesAndTheBlock)
{
    const Model model("");
    GrowableArray<Ptr<KMHostContext>> objects;
    // Inserting at the front moves the items already there. Five live objects afterwards show that
    // moving neither lost a reference nor released one early.
    for (int count = 0; count < 5; ++count)
        objects.InsertAt(0, model.Context());
    EXPECT_EQ(host::LiveObject::Count(), 5U);
    objects.RemoveAll();
    EXPECT_EQ(host::LiveObject::Count(), 0U);
    EXPECT_EQ(objects.Count(), 0);
    // A capacity of 0 shows that the block is gone too, not just its items.
    EXPECT_EQ(objects.Capacity(), 0);
}

TEST(SafeArrayAccessor, ReadsIntegersFromTheLowerBoundWhileItHoldsALock)
{
    for (const VARTYPE type : std::initializer_list<VARTYPE>{VT_I2, VT_I4, VT_VARIANT}) {
        const com::SafeArray array = ArrayOf(type, {-2, 7});
        {
            const SafeArrayAccessor accessor(Elements::Integers, array.Get(), false);
            // The nines show that a read past the end leaves its result alone: the third stays 9.
            // Index 0 of the accessor is index 5 of the array.
            long values[3] = {9, 9, 9};
            EXPECT_EQ(array.Get()->cLocks, 1U);
            EXPECT_EQ(accessor.Count(), 2);
            for (int index = 0; index < 3; ++index)
                EXPECT_EQ(accessor.GetLong(index, &values[index]), index < 2 ? S_OK : DISP_E_BADINDEX);
            EXPECT_THAT(values, ElementsAre(-2, 7, 9));
        }
        // The accessor's lock lasts as long as the accessor, hence the inner scope. A lock left
        // behind would keep the array from being destroyed.
        EXPECT_EQ(array.Get()->cLocks, 0U);
    }
}

TEST(SafeArrayAccessor, ReadsAnArrayOfAnotherTypeOrShapeAsEmpty)
{
    for (const com::SafeArray& array : {ArrayOf(VT_BSTR, {L"1"}), ArrayOf(VT_I4, {1}, 2)}) {
        // The constructor has no result to report a refusal with, so a wrong type or shape shows
        // as no elements and VT_EMPTY. A null array, below, still has the type that was asked for.
        const SafeArrayAccessor accessor(Elements::Integers, array.Get(), false);
        EXPECT_EQ(accessor.Count(), 0);
        EXPECT_EQ(accessor.ElementType(), VT_EMPTY);
        EXPECT_EQ(array.Get()->cLocks, 0U);
    }
    EXPECT_EQ(SafeArrayAccessor(Elements::Integers, nullptr, true).ElementType(), VT_I4);
    EXPECT_EQ(SafeArrayAccessor(Elements::Interfaces, nullptr, true).ElementType(), VT_DISPATCH);
}

TEST(SafeArrayAccessor, AttachTakesAnyTypeButOnlyOneDimension)
{
    const com::SafeArray matrix = ArrayOf(VT_I4, {1}, 2);
    SafeArrayAccessor accessor;
    long number = 0;
    // Detach gives up the array and true makes the accessor its owner. GetLong converts the text
    // in a VARIANT, but refuses the same text in an array of BSTRs, where only GetElement works.
    EXPECT_EQ(accessor.Attach(ArrayOf(VT_VARIANT, {L"12"}).Detach(), true), S_OK);
    EXPECT_EQ(accessor.GetLong(0, &number), S_OK);
    EXPECT_EQ(number, 12);

    Variant element;
    EXPECT_EQ(accessor.Attach(ArrayOf(VT_BSTR, {L"12"}).Detach(), true), S_OK);
    EXPECT_EQ(accessor.GetLong(0, &number), E_FAIL);
    EXPECT_EQ(accessor.GetElement(0, element), S_OK);
    EXPECT_STREQ(element.bstrVal, L"12");

    EXPECT_EQ(accessor.Attach(ArrayOf(VT_UI1, {1}).Detach(), true), S_OK);
    // Attaching bytes succeeds and reading them fails. The element is then an error value with the
    // same code, not what was read before.
    EXPECT_EQ(accessor.GetElement(0, element), E_INVALIDARG);
    EXPECT_TRUE(element.vt == VT_ERROR && element.scode == E_INVALIDARG);

    // A refused array leaves no lock behind, and the accessor has also let go of the array it held
    // before.
    EXPECT_EQ(Returned(accessor.Attach(matrix.Get(), false)).text,
              R"(<KMError Desc="Safe array is not a 1-Dimensional vector" HR="E_INVALIDARG" />)");
    EXPECT_EQ(matrix.Get()->cLocks, 0U);
    EXPECT_EQ(accessor.Count(), 0);
    const Failure noArray = Returned(accessor.Attach(nullptr, false));
    EXPECT_EQ(noArray.hr, E_POINTER);
    EXPECT_THAT(noArray.Elements(), ElementsAre(ErrorElement{SystemText(E_POINTER), "", "", "E_POINTER"}));
}

TEST(SafeArrayAccessor, DestroysAnOwnedArrayAlsoWhenItRefusesIt)
{
    const Model model("");
    for (const UINT dimensions : {1U, 2U}) {
        // The array holds the only reference to its object, so the live count tells whether the
        // array was destroyed. Each use needs a new array, because ownership goes to the accessor.
        const auto holdingAnObject = [&] { return ArrayOf(VT_VARIANT, {model.Context()}, dimensions); };
        EXPECT_EQ(SafeArrayAccessor(Elements::Interfaces, holdingAnObject()).Count(), dimensions == 1 ? 1 : 0);
        EXPECT_EQ(host::LiveObject::Count(), 0U);
        // With two dimensions Attach fails but has still taken the array over. A caller must not
        // destroy it after a failure.
        EXPECT_EQ(SafeArrayAccessor().Attach(holdingAnObject().Detach(), true), dimensions == 1 ? S_OK : E_INVALIDARG);
        EXPECT_EQ(host::LiveObject::Count(), 0U);
    }
}

} // namespace
} // namespace test
