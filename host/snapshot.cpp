#include "host/snapshot.h"

namespace host {
namespace {

struct TextOf {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(const std::wstring& text) const { return ToUtf8(text); }
    std::string operator()(double number) const { return FormatReal(number); }
    std::string operator()(long number) const { return std::to_string(number); }
    std::string operator()(bool flag) const { return flag ? "1" : "0"; }
    std::string operator()(Reference reference) const { return std::to_string(reference.id); }
};

std::string Describe(const Slot& slot)
{
    std::string text = slot.HasValue() ? " \"" + ToText(slot.value) + '"' : " -";
    if (!slot.prefix.empty() || !slot.postfix.empty() || !slot.substitution.empty())
        text += ToUtf8(L'(' + slot.prefix + L'|' + slot.postfix + L'|' + slot.substitution + L')');
    return text;
}

std::string Describe(const Workspace& workspace, const Address& address)
{
    const AttributeDefinition& attribute = workspace.DefinitionOf(address);
    std::string values;
    for (const Slot& slot : workspace.Read(address))
        values += Describe(slot);
    if (values.empty() || (!attribute.isVector && values == Describe(Slot())))
        return {};

    const std::string inCase = attribute.IsSameInAllCases() ? "" : " in case " + std::to_string(address.caseId);
    return "  " + ToUtf8(attribute.name) + inCase + ':' + values + '\n';
}

std::string Describe(const Workspace& workspace, const Object& object)
{
    std::string text = std::to_string(object.Id()) + ' ' + ToUtf8(object.Type().name + L' ' + Quoted(object.name));
    if (const std::optional<Address>& owner = object.Owner())
        text += " owned by " + std::to_string(owner->object) + '.' + ToUtf8(workspace.DefinitionOf(*owner).name);
    text += '\n';

    for (const AttributeDefinition* attribute : object.Type().Attributes()) {
        text += Describe(workspace, {object.Id(), attribute->key, object.governingCase});
        for (const Case* other : workspace.cases.All()) {
            if (other->id != object.governingCase && !attribute->IsSameInAllCases())
                text += Describe(workspace, {object.Id(), attribute->key, other->id});
        }
    }
    return text;
}

std::string Describe(const Enumeration& enumeration)
{
    std::wstring text = enumeration.name + L':';
    for (const Enumeration::Option& option : enumeration.options)
        text += (option.isExtension ? L" +" : L" ") + Quoted(option.text);
    return ToUtf8(text) + '\n';
}

} // namespace

std::string ToText(const Value& value)
{
    return std::visit(TextOf(), value);
}

std::string Snapshot(const Workspace& workspace)
{
    std::string text;
    for (const Enumeration* enumeration : workspace.enumerations.All())
        text += Describe(*enumeration);
    const std::shared_ptr<const Ids> ids = workspace.Instances(nullptr);
    for (const long id : *ids)
        text += Describe(workspace, workspace.Get(id));
    return text;
}

} // namespace host
