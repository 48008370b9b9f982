// The requests that name a folder in FolderID, and hold it from then on: their two schemas, and their handlers' bases.
#pragma once

#include "dataservices/kestrova/fetchobject.h"
#include "dataservices/kestrova/foldertree.h"
#include "dataservices/kestrova/requesthandler.h"

#include <array>

enum { idObjectID = 1, idFolderID };

constexpr auto FolderTable(const wchar_t* element)
{
    return std::array{
        Root(), Element(element, idRequest), IntegerAttribute(L"FolderID", idFolderID), EndOfElement(), EndOfTable(),
    };
}

constexpr auto FolderAndObjectsTable(const wchar_t* element)
{
    return std::array{
        Root(),
        IntegerText(L"ObjectID", idObjectID),
        Element(element, idRequest),
        IntegerAttribute(L"FolderID", idFolderID),
        AllowedChild(idObjectID),
        EndOfElement(),
        EndOfTable(),
    };
}

struct HeldFolder {
    long folderID = 0;
    Ptr<KMObject> folder;
};

template <class RequestSchema>
class FolderHandler : public ParsingRequestHandler<HeldFolder, RequestSchema> {
public:
    using ParsingRequestHandler<HeldFolder, RequestSchema>::ParsingRequestHandler;

    // FolderID is the only attribute.
    HRESULT Attribute(int, TypedValue value) override
    {
        return AnonymousOperation([&](KMComException& status) {
            this->m_request = {value.value.integer, FetchFolder(status, value.value.integer)};
        });
    }

private:
    // An id of 0 or less is no folder, unless the request says otherwise.
    virtual Ptr<KMObject> FetchFolder(KMComException& status, long id) const
    {
        return id > 0 ? FetchObjectOrNone(status, this->m_main, id, Missing::Folder) : nullptr;
    }
};

// What a request does with each of its objects: it files it in a relationship of the folder, or takes it out.
struct Filing {
    const wchar_t* activity;
    void (*change)(KMObject* folder, const Bstr& relationship, KMObject* object);
    const wchar_t* relationship;
    bool filesObjects;
};

template <class RequestSchema, const Filing& filing>
class FilingHandler final : public FolderHandler<RequestSchema> {
public:
    using FolderHandler<RequestSchema>::FolderHandler;

    HRESULT SimpleChildElement(int, TypedValue value) override
    {
        return Operation(filing.activity, [&](KMComException& status) {
            KMObject* folder = this->m_request.folder;
            if (!folder)
                status.ThrowAt(Here(), E_FAIL, L"No folder found");

            // A folder is never filed in itself.
            const long id = value.value.integer;
            if (id == GetObjectOID(folder))
                return;
            const auto object = FetchObject(status, this->m_main, id, Missing::Item);
            if (!IsFiledBelowItself(status, object, id))
                filing.change(folder, filing.relationship, object);
        });
    }

private:
    // Nor below itself: its tree would then hold it, the host might own it through that tree, so that it dropped out
    // of the top folders, and every walk of it would fail.
    bool IsFiledBelowItself(KMComException& status, KMObject* object, long id) const
    {
        return filing.filesObjects && IsFolder(status, object)
               && LiesInside({this->m_request.folder, this->m_request.folderID}, {object, id});
    }

    Ptr<KMObject> FetchFolder(KMComException& status, long id) const override
    {
        return FetchObjectOrNone(status, this->m_main, id, Missing::Folder);
    }
};
