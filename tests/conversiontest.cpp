// Typed values from a request's text, and VARIANTs to and from theirs.
#include "globalinclude/typedvalue.h"
#include "globalinclude/variantutil.h"
#include "tests/support/failures.h"

#include <clocale>
#include <cmath>

namespace test {
namespace {

using testing::ElementsAre;

TypedValue Converted(ValueType type, const wchar_t* text)
{
    TypedValue value;
    // Text that can't be read is no failure: the result is S_OK and isNull tells of it.
    EXPECT_EQ(ConvertValue(&value, type, text), S_OK);
    return value;
}

// For types whose value is a number in the VARIANT's low bytes.
Variant OfType(VARTYPE type, long long bits = 0)
{
    Variant value;
    value.vt = type;
    // Sets all eight bytes, and smaller types read the low ones. For a type that holds a pointer
    // the bits must stay 0, since clearing the VARIANT would release whatever they point to.
    value.llVal = bits;
    return value;
}

Variant Reference(VARTYPE type, void* target)
{
    Variant value = OfType(type | VT_BYREF);
    // The target stays the caller's and must outlive the value; clearing a VT_BYREF doesn't free
    // it.
    value.byref = target;
    return value;
}

std::string Formatted(const VARIANT& value)
{
    Bstr text;
    VariantUtil::FormatForXML(value, text.Put());
    // A null BSTR becomes "(null)" so that it can't be confused with an empty text.
    return text.Get() ? host::ToUtf8(text.View()) : "(null)";
}

TEST(TypedValues, AnIntegerIsItsLeadingDigitsAndSaturates)
{
    const std::pair<const wchar_t*, long> cases[] = {
        {L" 12 ", 12},
        {L"+12abc", 12},
        {L"-7.9", -7},
        {L"abc", 0},
        {L"- 1", 0},
        {L"2147483647", LONG_MAX},
        {L"4294967297", LONG_MAX},
        {L"-2147483648", LONG_MIN},
        {L"-99999999999999999999999", LONG_MIN},
        {L"\uFF11\uFF11", 11},
        {L"1\uFF11", 11},
        {L"-\u0663\u0967", -31},
        {L"\uFF14\uFF12\uFF19\uFF14\uFF19\uFF16\uFF17\uFF12\uFF19\uFF17", LONG_MAX},
        {L"\u2460", 0},
    };
    for (const auto& [text, number] : cases) {
        EXPECT_EQ(Converted(ValueType::Integer, text).value.integer, number) << text;
        EXPECT_FALSE(Converted(ValueType::Integer, text).isNull) << text;
    }
    // Only the empty text is null; "abc" is a 0 that counts as a value.
    EXPECT_TRUE(Converted(ValueType::Integer, L"").isNull);
}

TEST(TypedValues, ABooleanIsOneOfTenWords)
{
    const auto read = [](const wchar_t* text) {
        const TypedValue value = Converted(ValueType::Boolean, text);
        return std::pair(value.value.boolean, value.isNull);
    };
    for (const wchar_t* text : {L"1", L"True", L"On", L"YES", L"T"})
        EXPECT_EQ(read(text), std::pair(true, false)) << text;
    for (const wchar_t* text : {L"0", L"False", L"OFF", L"no", L"f"})
        EXPECT_EQ(read(text), std::pair(false, false)) << text;
    // Any other word gives false together with isNull, so a caller must look at isNull first. A
    // trailing blank is enough to spoil a word.
    for (const wchar_t* text : {L"", L"maybe", L"y", L"2", L"true "})
        EXPECT_EQ(read(text), std::pair(false, true)) << text;
}

TEST(TypedValues, ARealIsTheNumberThatTheTextStartsWith)
{
    // The comma ends the number, so "1,5" is 1. Too large a number becomes infinity and too small
    // a one 0, and neither is null.
    const std::pair<const wchar_t*, double> cases[] = {
        {L" 2.5kg", 2.5}, {L"+.5", 0.5},        {L"-1E3", -1000}, {L"1,5", 1},
        {L"3°", 3},       {L"1e999", HUGE_VAL}, {L"1e-999", 0},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(Converted(ValueType::Real, text).value.real, number) << text;
    // Unlike an integer, a real without digits is null, and its value is NaN. NaN never equals
    // itself, hence isnan.
    for (const wchar_t* text : {L"", L"x", L"-", L"--1", L"."}) {
        const TypedValue value = Converted(ValueType::Real, text);
        EXPECT_TRUE(value.isNull && std::isnan(value.value.real)) << text;
    }
}

TEST(TypedValues, AnUnknownTypeFails)
{
    TypedValue value;
    EXPECT_EQ(Returned(ConvertValue(&value, static_cast<ValueType>(4), L"1")).text,
              R"(<KMError Desc="Unknown data type specified for conversion" HR="E_FAIL" />)");
}

TEST(TypedValues, ADecimalCommaInTheLocaleChangesNothing)
{
    for (const char* locale : {"German", "French"}) {
        ASSERT_TRUE(std::setlocale(LC_ALL, locale));
        // Makes sure that the locale really uses a comma; otherwise the checks below would prove
        // nothing.
        EXPECT_STREQ(std::localeconv()->decimal_point, ",");
        EXPECT_EQ(Converted(ValueType::Real, L"1234.5").value.real, 1234.5);
        EXPECT_EQ(Formatted(Variant(1234.5)), "1234.5");
    }
    // The locale belongs to the whole process and would reach the tests that run later.
    std::setlocale(LC_ALL, "C");
}

TEST(Variants, HaveOneTextFormForEachClassOfType)
{
    // The references in the table point to these, so they must outlive it.
    short number = -7;
    float single = 0.5F;
    Variant text(L"a<b");
    // A double gets the shortest digits that read back as the same number: 0.1 stays "0.1", and a
    // third takes 16 digits. A null reference to a number or boolean reads as 0. The text a<b is
    // not escaped at this stage.
    const std::pair<Variant, const char*> cases[] = {
        {Variant(), "(null)"},
        {Variant::Null(), "(null)"},
        {true, "1"},
        {false, "0"},
        {OfType(VT_UI1, 200), "200"},
        {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},
        {1e20, "1e+20"},
        {Variant::Date(45000.25), "45000.25"},
        {Reference(VT_I2, &number), "-7"},
        {Reference(VT_R4, &single), "0.5"},
        {Reference(VT_R8, nullptr), "0"},
        {Reference(VT_BOOL, nullptr), "0"},
        {Reference(VT_VARIANT, &text), "a<b"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(Formatted(value), expected) << value.vt;

    // Room for three characters and the terminator: a longer number is cut, not refused.
    wchar_t cut[4];
    FormatDoubleForXML(cut, 1.0 / 3);
    EXPECT_STREQ(cut, L"0.3");
}

TEST(Variants, WhatHasNoTextFormIsThrown)
{
    const auto refusal = [](const Variant& value) { return Thrown([&] { Formatted(value); }).Elements(); };
    EXPECT_THAT(refusal(OfType(VT_DISPATCH)),
                ElementsAre(ErrorElement{"Cannot convert a object into an XML string", "", "", "E_INVALIDARG"}));
    EXPECT_THAT(refusal(OfType(VT_CY)),
                ElementsAre(ErrorElement{"No defined XML format for variant type", "", "", "E_INVALIDARG"}));

    const ErrorElement overflow{SystemText(DISP_E_OVERFLOW), "", "", "0x8002000a"};
    // 0x80000000 is 2147483648, one more than a long can hold. The failure carries two entries
    // with the same text.
    EXPECT_THAT(refusal(OfType(VT_UI4, 0x80000000)), ElementsAre(overflow, overflow));

    const std::string method = "VariantUtil::FormatForXML";
    EXPECT_THAT(Thrown([] { VariantUtil::FormatForXML(Variant(), nullptr); }).Elements(),
                ElementsAre(ErrorElement{"Invalid pointer passed to method " + method, method, "", "E_POINTER"}));
}

TEST(Variants, KnowWhetherTheyHoldAValue)
{
    Variant empty;
    // The unknown pointer is null here, as OfType leaves its bits at 0.
    for (const Variant& value : {empty, Variant::Null(), OfType(VT_ERROR), OfType(VT_UNKNOWN)})
        EXPECT_FALSE(VariantUtil::HasValue(value)) << value.vt;
    EXPECT_FALSE(VariantUtil::HasValue(Reference(VT_VARIANT, &empty)));
    // Zero, false and a null BSTR are values, because they have a type that holds one. So does
    // VT_CY, although it has no text form.
    for (const Variant& value : {Variant(0), Variant(false), Variant(Bstr()), OfType(VT_CY)})
        EXPECT_TRUE(VariantUtil::HasValue(value)) << value.vt;
}

TEST(Variants, ConvertOnlyWhenAskedAndLeaveTheResultAloneOtherwise)
{
    const auto read = []<class Value>(auto convert, const Variant& value, bool mayConvert, Value result) {
        // The call stands on its own line because the order in which arguments are evaluated is
        // not fixed; inside the pair, result could be copied before it was set.
        const HRESULT hr = convert(value, &result, mayConvert);
        return std::pair(hr, result);
    };
    using namespace VariantUtil;
    EXPECT_EQ(read(ToLong, 2.0, false, 9L), std::pair(DISP_E_TYPEMISMATCH, 9L));
    EXPECT_EQ(read(ToLong, L"12", true, 9L), std::pair(S_OK, 12L));
    EXPECT_EQ(read(ToLong, 1e10, true, 9L), std::pair(DISP_E_OVERFLOW, 9L));
    EXPECT_EQ(read(ToDouble, 2, false, 9.0), std::pair(DISP_E_TYPEMISMATCH, 9.0));
    EXPECT_EQ(read(ToDouble, 2, true, 9.0), std::pair(S_OK, 2.0));
    EXPECT_EQ(read(ToDouble, L"2.5", true, 9.0), std::pair(S_OK, 2.5));
    // S_FALSE passes a SUCCEEDED test though nothing was stored, so a caller has to compare with
    // S_OK.
    EXPECT_EQ(read(ToDouble, L"abc", true, 9.0), std::pair(S_FALSE, 9.0));
    EXPECT_EQ(read(ToBool, 2, false, false), std::pair(DISP_E_TYPEMISMATCH, false));
    EXPECT_EQ(read(ToBool, 2, true, false), std::pair(S_OK, true));
    EXPECT_EQ(read(ToBool, L"Off", true, true), std::pair(S_OK, false));
    // ConvertValue reads "f" as false, but ToBool refuses it and leaves the result as it was.
    EXPECT_EQ(read(ToBool, L"f", true, true), std::pair(E_FAIL, true));

    Bstr copy;
    EXPECT_EQ(ToBSTR(Variant(1), copy.Put()), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(ToBSTR(Variant(L"a"), copy.Put()), S_OK);
    EXPECT_STREQ(copy.Text(), L"a");
}

TEST(Variants, AreCoercedInPlace)
{
    struct Case {
        Variant value;
        VARTYPE target;
        const char* text; // null where the value becomes VT_NULL
    };
    // Not const, since each value is changed in place. Text that is too large for a long
    // saturates, while the double 1e10 further down throws an overflow.
    Case cases[] = {
        {L"3.5", VT_R8, "3.5"},
        {L"45000", VT_DATE, "45000"},
        {L"12abc", VT_I4, "12"},
        {L"\uFF11\uFF12", VT_I4, "12"},
        {L"yes", VT_BOOL, "1"},
        {true, VT_BSTR, "1"},
        {2, VT_R8, "2"},
        {L"", VT_I4, nullptr},
        {L"x", VT_R8, nullptr},
        {{}, VT_BSTR, nullptr},
        {L"4294967297", VT_I4, "2147483647"},
        {L"-4294967297", VT_I4, "-2147483648"},
    };
    for (auto& [value, target, text] : cases) {
        // The return value says whether a value is left. An empty text or one without a number
        // turns into VT_NULL and gives false, with no exception.
        EXPECT_EQ(CoerceVariantForXML(value, target), text != nullptr);
        EXPECT_EQ(value.vt, text ? target : VARTYPE{VT_NULL});
        EXPECT_EQ(Formatted(value), text ? text : "(null)");
    }

    const auto refusal = [](Variant value, VARTYPE target) {
        return Thrown([&] { CoerceVariantForXML(value, target); });
    };
    // A word that is no boolean throws, whereas "x" for a real just becomes null.
    EXPECT_THAT(refusal(L"x", VT_BOOL).Elements(), ElementsAre(ErrorElement{SystemText(E_FAIL), "", "", "E_FAIL"}));
    EXPECT_THAT(refusal(L"1", VT_I8).Elements(),
                ElementsAre(ErrorElement{"No defined XML format for given type", "", "", "E_FAIL"}));
    EXPECT_EQ(refusal(1e10, VT_I4).hr, DISP_E_OVERFLOW);
}

} // namespace
} // namespace test
