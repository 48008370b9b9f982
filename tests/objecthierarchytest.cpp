/*
 * Checks the answer of GetObjectHierarchy, a tree of class elements with the objects of each class
 * listed inside it. Small helpers put a workspace together as text and build the expected answer
 * from the same ids and class names; HierarchyOf adds the root class and runs the request, and
 * Shows compares the two. The tests go from nesting, hidden classes and display parents to names,
 * depth and failing host calls. Where the outcome depends on the XML DOM, the test asks the DOM
 * itself and expects the same.
 */
#include "com/bstr.h"
#include "com/msxml.h"
#include "com/ptr.h"
#include "com/variant.h"
#include "tests/support/service.h"

namespace test {
namespace {

// HierarchyOf puts this class before each workspace, so tests must not define it again. It gets no
// element of its own; its objects are listed directly in the outermost element.
const std::string root = "<Class Name='EquipmentViewItem'/>";

std::string Class(const std::string& name, const std::string& base, const std::string& qualifiers = {})
{
    return "<Class Name='" + name + "' Base='" + base + "'>" + qualifiers + "</Class>\n";
}

std::string TopClass(const std::string& name, const std::string& qualifiers = {})
{
    return Class(name, "EquipmentViewItem", qualifiers);
}

std::string Hide(const std::string& value = "yes")
{
    return "<Qualifier Name='HideForDisplay' Value='" + value + "'/>";
}

// The value stands in double quotes because a path may itself contain single quotes, as the one
// with @DisplayName='Drum' does.
std::string Under(const std::string& path)
{
    return "<Qualifier Name='DisplayUnderParent' Value=\"" + path + "\"/>";
}

// The name is E followed by the id, the form that Listed expects as ItemNumber.
std::string Item(long id, const std::string& className)
{
    const std::string number = std::to_string(id);
    return "<Object Id='" + number + "' Class='" + className + "' Name='E" + number + "'/>\n";
}

std::string Listed(std::initializer_list<long> ids)
{
    std::string xml;
    for (const long id : ids)
        xml += "<Object OID=\"" + std::to_string(id) + "\" ItemNumber=\"E" + std::to_string(id) + "\"/>";
    return xml;
}

// Uses one name for both the element and DisplayName, so it fits only classes without a display
// name of their own; Tank in the first test is spelled out for that reason.
std::string Group(const std::string& name, const std::string& content)
{
    return '<' + name + " DisplayName=\"" + name + "\">" + content + "</" + name + '>';
}

// The request text is not well-formed XML on purpose: the answers can only come out right if it is
// not parsed.
Outcome HierarchyOf(const std::string& workspace)
{
    return Service(root + workspace).Run("GetObjectHierarchy", "not read <");
}

testing::AssertionResult Shows(const std::string& workspace, const std::string& content)
{
    return Answers(HierarchyOf(workspace), "<WorkspaceObjects>" + content + "</WorkspaceObjects>");
}

// Each class is derived from the one before, and the last has the only object.
std::string ClassChain(long count)
{
    std::string xml = TopClass("C1");
    for (long level = 2; level <= count; ++level)
        xml += Class('C' + std::to_string(level), 'C' + std::to_string(level - 1));
    return xml + Item(1, 'C' + std::to_string(count));
}

TEST(GetObjectHierarchy, ClassesWithInstancesNestAndComeBeforeTheObjects)
{
    const std::string classes = "<Class Name='Tank' Base='EquipmentViewItem' Display='Tanks &amp; drums'/>"
                                + TopClass("Valve") + TopClass("Pump") + Class("Screw", "Pump");
    EXPECT_TRUE(Shows(classes, ""));
    // Valve has no objects and is left out. The list of a class includes the objects of its
    // subclasses, so 2 is listed under Screw, under Pump and at the root, while 3, an object of
    // the root class, appears only at the root.
    EXPECT_TRUE(Shows(classes + Item(1, "Pump") + Item(2, "Screw") + Item(3, "EquipmentViewItem") + Item(4, "Tank"),
                      R"(<Tank DisplayName="Tanks &amp; drums">)" + Listed({4}) + "</Tank>"
                          + Group("Pump", Group("Screw", Listed({2})) + Listed({1, 2})) + Listed({1, 2, 3, 4})));
}

TEST(GetObjectHierarchy, AHiddenClassHandsItsSubclassesUpAndHidesItsOwnObjects)
{
    // Object 1 belongs to the class that is hidden and 2 to its subclass. When Rotating is hidden,
    // Pump moves up to the root and 1 disappears, but 2 stays listed there because Pump still
    // shows it. Of the values tried only no leaves the class visible.
    const std::string rest = Class("Pump", "Rotating") + Item(1, "Rotating") + Item(2, "Pump");
    const std::string pump = Group("Pump", Listed({2}));
    for (const char* value : {"yes", "1", "perhaps"})
        EXPECT_TRUE(Shows(TopClass("Rotating", Hide(value)) + rest, pump + Listed({2}))) << value;
    EXPECT_TRUE(
        Shows(TopClass("Rotating", Hide("no")) + rest, Group("Rotating", pump + Listed({1, 2})) + Listed({1, 2})));

    // With a display parent, its objects stay listed under the classes above it.
    EXPECT_TRUE(Shows(TopClass("Rotating", Hide() + Under("Anywhere")) + rest, pump + Listed({1, 2})));
}

TEST(GetObjectHierarchy, TheDisplayParentIsAPathFromTheRoot)
{
    const auto workspace = [](const std::string& path) {
        return TopClass("Tank") + Class("Drum", "Tank") + TopClass("Pump") + Class("Screw", "Pump", Under(path))
               + Item(1, "Drum") + Item(2, "Screw");
    };
    const std::string one = Listed({1});
    const std::string two = Listed({2});
    const std::string screw = Group("Screw", two);
    // Screw is appended after what Drum already holds. Only its group moves: object 2 stays in the
    // list of Pump, its base class.
    const std::string underDrum = Group("Tank", Group("Drum", one + screw) + one) + Group("Pump", two);
    // Drum alone finds nothing, because a path starts at the outermost element and Drum sits below
    // Tank; the class then stays under its base class.
    const std::pair<std::string, std::string> rows[] = {
        {"Tank", Group("Tank", Group("Drum", one) + one + screw) + Group("Pump", two)},
        {"Tank/Drum", underDrum},
        {".//*[@DisplayName='Drum']", underDrum},
        {"Drum", Group("Tank", Group("Drum", one) + one) + Group("Pump", screw + two)},
    };
    for (const auto& [path, groups] : rows)
        EXPECT_TRUE(Shows(workspace(path), groups + Listed({1, 2}))) << path;

    // A path that finds nothing is harmless, but one that is no XPath expression fails the request
    // before anything is written.
    const Outcome malformed = HierarchyOf(workspace("Tank["));
    EXPECT_TRUE(FAILED(malformed.hr));
    EXPECT_THAT(malformed.writerCalls, testing::IsEmpty());
}

struct DomResult {
    HRESULT hr;
    std::string desc;
};

// What the DOM itself answers when an element is appended to what the path finds in <WorkspaceObjects><Tank
// DisplayName="Tank"/></WorkspaceObjects>.
DomResult AppendInDom(const std::string& path)
{
    CLSID classId{};
    com::Ptr<IXMLDOMDocument2> document;
    EXPECT_EQ(CLSIDFromProgID(L"Msxml2.FreeThreadedDOMDocument.6.0", &classId), S_OK);
    EXPECT_EQ(com::CreateInstance(classId, CLSCTX_INPROC_SERVER, document), S_OK);
    const auto create = [&](const wchar_t* name) {
        com::Ptr<IXMLDOMElement> element;
        EXPECT_EQ(document->createElement(com::Bstr(name).Get(), element.Put()), S_OK);
        return element;
    };
    const auto top = create(L"WorkspaceObjects");
    const auto tank = create(L"Tank");
    com::Ptr<IXMLDOMNode> appended;
    EXPECT_EQ(document->appendChild(top, appended.Put()), S_OK);
    EXPECT_EQ(top->appendChild(tank, appended.Put()), S_OK);
    EXPECT_EQ(tank->setAttribute(com::Bstr(L"DisplayName").Get(), com::Variant(L"Tank")), S_OK);

    com::Ptr<IXMLDOMNode> found;
    EXPECT_EQ(top->selectSingleNode(com::Bstr(host::ToWide(path)).Get(), found.Put()), S_OK);
    EXPECT_TRUE(found) << path;
    // Error information belongs to the thread and may be left over from an earlier call. Clearing
    // it makes sure that what is read below comes from appendChild.
    SetErrorInfo(0, nullptr);
    const HRESULT hr = found ? found->appendChild(create(L"Screw"), appended.Put()) : E_POINTER;
    com::Ptr<IErrorInfo> error;
    com::Bstr desc;
    if (GetErrorInfo(0, error.Put()) == S_OK && error)
        error->GetDescription(desc.Put());
    // Without a description from the DOM, the system's text for the code is used.
    return {hr, desc.View().empty() ? SystemText(hr) : host::ToUtf8(desc.View())};
}

TEST(GetObjectHierarchy, ADisplayParentThatIsNoElementIsAppendedToAsTheDomAllows)
{
    const auto workspace = [](const std::string& path) {
        return TopClass("Tank") + TopClass("Pump") + Class("Screw", "Pump", Under(path)) + Item(1, "Tank")
               + Item(2, "Screw");
    };
    // An attribute takes no element, and a document no second one; each DOM decides for itself.
    for (const std::string path : {"Tank/@DisplayName", "/"}) {
        const DomResult dom = AppendInDom(path);
        const Outcome outcome = HierarchyOf(workspace(path));
        EXPECT_EQ(outcome.hr, dom.hr) << path;
        if (FAILED(dom.hr)) {
            EXPECT_THAT(outcome.Descs(), testing::Each(dom.desc)) << path;
            EXPECT_THAT(outcome.writerCalls, testing::IsEmpty()) << path;
        } else {
            // Where it lands, the class and its object are still in the answer.
            const size_t screw = outcome.text.find("<Screw DisplayName=\"Screw\">");
            // Must end the test when nothing is found, because substr would throw for npos.
            ASSERT_NE(screw, std::string::npos) << outcome.text;
            EXPECT_THAT(outcome.text.substr(screw), testing::HasSubstr("<Object OID=\"2\"")) << path;
        }
    }
    // Makes sure that one of the two paths really takes the failing branch above, whatever the DOM
    // does with the other.
    EXPECT_TRUE(FAILED(AppendInDom("Tank/@DisplayName").hr));
}

TEST(GetObjectHierarchy, OnlyAClassNameThatBecomesAnElementMustBeAnXmlName)
{
    // Also when the path that the class is to be shown under is no XPath expression.
    for (const std::string& qualifiers : {std::string(), Under("Tank[")}) {
        // The bad name is reported even when the display path is malformed too, so the name is
        // checked first. The %s must come through unchanged.
        EXPECT_TRUE(Fails(HierarchyOf(TopClass("a&lt;b %s", qualifiers) + Item(1, "a&lt;b %s")), E_INVALIDARG,
                          "The class name 'a<b %s' is not a valid XML name."))
            << qualifiers;
    }
    // A name with a blank does no harm while the class gets no element, either for want of objects
    // or because it is hidden.
    EXPECT_TRUE(Shows(TopClass("Not used") + TopClass("Not shown", Hide()) + Item(1, "Not shown"), ""));

    const std::string name = "_Kühler-2.b";
    EXPECT_TRUE(Shows(TopClass(name) + Item(1, name), Group(name, Listed({1})) + Listed({1})));
}

TEST(GetObjectHierarchy, DeepClassLibrariesWorkUpToALimit)
{
    // The limit lies somewhere between the two depths tried; beyond it the request ends with an
    // ordinary error.
    const Outcome deep = HierarchyOf(ClassChain(500));
    EXPECT_EQ(deep.hr, S_OK);
    EXPECT_THAT(deep.text, testing::HasSubstr("<C500 "));
    EXPECT_TRUE(Fails(HierarchyOf(ClassChain(1100)), E_FAIL, "The workspace is nested too deeply."));
}

TEST(GetObjectHierarchy, AFailingHostCallFailsTheRequestBeforeAnythingIsWritten)
{
    const Service service(root + TopClass("Pump") + Item(1, "Pump"));
    for (const char* call :
         {"KMHostContext::GetClassStore", "KMClassStore::GetClass", "KMClass::GetName", "KMClass::GetDisplayName",
          "KMClass::GetInstances", "KMClass::GetQualifier", "KMObject::GetOID", "KMObject::GetName"}) {
        Gate().Reset();
        // The host's code and text are passed on as they are. The error is only returned: nothing
        // is reported and the answer is not even begun.
        Gate().Fail(call, {E_ACCESSDENIED, "The host refuses"});
        const Outcome outcome = service.Run("GetObjectHierarchy");
        EXPECT_TRUE(Fails(outcome, E_ACCESSDENIED, "The host refuses")) << call;
        EXPECT_THAT(outcome.writerCalls, testing::IsEmpty()) << call;
        EXPECT_THAT(outcome.reported, testing::IsEmpty()) << call;
    }
}

TEST(GetObjectHierarchy, TheRootClassMustHaveAName)
{
    Gate().Fail("KMClass::GetName", {E_ACCESSDENIED, "The host refuses"});
    // The workspace holds nothing but the root class, so the name that fails can only be its own.
    EXPECT_TRUE(Fails(HierarchyOf(""), E_ACCESSDENIED, "The host refuses"));
}

TEST(GetObjectHierarchy, WhatTheHostCannotSupplyAddsNothing)
{
    const std::string workspace = TopClass("Pump") + Item(1, "Pump");
    // These failures are not passed on. Without a count a class seems to have no objects and
    // disappears; without its items it is still shown, but empty; without subclasses only the
    // root's list is left.
    const std::pair<std::string, std::string> rows[] = {
        {"KMObjectCollection::GetCount", ""},
        {"KMObjectCollection::GetItem", Group("Pump", "")},
        {"KMClass::GetSubClasses", Listed({1})},
    };
    for (const auto& [call, content] : rows) {
        Gate().Reset();
        Gate().Fail(call);
        EXPECT_TRUE(Shows(workspace, content)) << call;
    }
    Gate().Reset();
    // A root class that is not there gives an empty hierarchy, whereas a failing GetClass call
    // fails the request.
    Gate().GiveNothing("KMClassStore::GetClass");
    EXPECT_TRUE(Shows(workspace, ""));
}

} // namespace
} // namespace test
