// The value elements of SetObjectAttributes. Each is applied on its own, when it ends.
#pragma once

#include "dataservices/kestrova/requesthandler.h"

// The ids of the schema. An attribute has the same id on every element.
enum {
    idCase = 1,
    idAttribute,
    idVector,
    idString,
    idReal,
    idObject,
    idBoolean,
    idDate,
    idEnum,
    idInteger,
    idOID,
    idClassView,
    idName,
    idData,
    idIndex,
    idUnits,
    idPrefix,
    idPostfix,
    idSubstitution,
    idUnused, // accepted, and passed over
};

// What the elements around a value have said.
struct ValueTarget {
    Main& main;
    Ptr<KMObject> object = {};
    HeapWString classView = {};
    HeapWString caseName = {};
    HeapWString attributeName = {};
};

struct ValueParameters {
    HeapWString data;
    ValueIndex index;
    HeapWString units;
    HeapWString prefix;
    HeapWString postfix;
    HeapWString substitution;
    long oid = 0;
};

class ValueHandler : public RequestHandler<ValueParameters> {
public:
    explicit ValueHandler(const ValueTarget& target) noexcept : RequestHandler(target.main), m_target(target) {}

    HRESULT Attribute(int id, TypedValue value) override;

protected:
    const ValueTarget& m_target;
};

struct ValueKind {
    const wchar_t* activity;
    VARTYPE type;
    bool explainsUnknownCase;
    bool hasAffixes;
};

// The trace is searched for these activities, the misspelt one included.
// clang-format off
//                                       activity                               type     explains  affixes
inline constexpr ValueKind booleanKind  {L"Kestrova::ObjectBooleanHandler",     VT_BOOL, true,     false};
inline constexpr ValueKind dateKind     {L"Kestrovd::ObjectDateHandler",        VT_DATE, true,     false};
inline constexpr ValueKind integerKind  {L"Kestrova::ObjectIntegerHandler",     VT_I4,   true,     true};
inline constexpr ValueKind realKind     {L"Kestrova::ObjectRealHandler",        VT_R8,   true,     true};
inline constexpr ValueKind enumKind     {L"Kestrova::ObjectEnumerationHandler", VT_BSTR, false,    false};
inline constexpr ValueKind stringKind   {L"Kestrova::ObjectStringHandler",      VT_BSTR, false,    false};
// clang-format on

// The one body of the six values that are given as text. It passes over an attribute, a view or a case that the
// object lacks.
class TypedValueHandler : public ValueHandler {
public:
    TypedValueHandler(const ValueTarget& target, const ValueKind& kind) noexcept : ValueHandler(target), m_kind(kind) {}

    HRESULT EndElement(int id) override;

protected:
    virtual void Apply(KMComException& status) const;

private:
    virtual bool IsToBeSet(long /*caseId*/) const { return true; }
    virtual Variant Units() const { return {}; }

    Ptr<KMViewAttribute> FindViewAttribute(KMComException& status, long caseId) const;

    template <HostAttribute Target>
    void SetValue(KMComException& status, const Ptr<Target>& attribute, const Variant& data) const;

    const ValueKind& m_kind;
};

class ObjectBooleanHandler : public TypedValueHandler {
public:
    explicit ObjectBooleanHandler(const ValueTarget& target) noexcept : TypedValueHandler(target, booleanKind) {}
};

class ObjectDateHandler : public TypedValueHandler {
public:
    explicit ObjectDateHandler(const ValueTarget& target) noexcept : TypedValueHandler(target, dateKind) {}
};

class ObjectIntegerHandler : public TypedValueHandler {
public:
    explicit ObjectIntegerHandler(const ValueTarget& target) noexcept : TypedValueHandler(target, integerKind) {}
};

// Passes over the editor's placeholder.
class ObjectEnumerationHandler : public TypedValueHandler {
public:
    explicit ObjectEnumerationHandler(const ValueTarget& target) noexcept : TypedValueHandler(target, enumKind) {}

private:
    bool IsToBeSet(long caseId) const override;
};

// Has units, and passes over a case that is not one of the object's.
class ObjectRealHandler : public TypedValueHandler {
public:
    explicit ObjectRealHandler(const ValueTarget& target) noexcept : TypedValueHandler(target, realKind) {}

private:
    bool IsToBeSet(long caseId) const override;
    Variant Units() const override;
};

// Takes "DisplayName" as the object's name.
class ObjectStringHandler : public TypedValueHandler {
public:
    explicit ObjectStringHandler(const ValueTarget& target) noexcept : TypedValueHandler(target, stringKind) {}

private:
    void Apply(KMComException& status) const override;
};

// A reference has no case and no index: it replaces a single value, and is appended to a vector.
class ObjectObjectHandler : public ValueHandler {
public:
    using ValueHandler::ValueHandler;

    HRESULT EndElement(int id) override;

private:
    void Apply(KMComException& status) const;
    void AddThroughView(KMComException& status) const;
};
