// GetFolderInfoForPbs: which classes may be created in a folder, and which plant-breakdown templates apply there.
#include "dataservices/dataserviceinclude/responsewriter.h"
#include "dataservices/kestrova/oidhandler.h"
#include "globalinclude/text.h"

namespace {

constexpr auto schema = OidTable(L"GetFolderInfoForPbs");

// Templates spell the relationship with a small f.
constexpr const wchar_t* templateSubfolders = L"Subfolders";

std::wstring PrefixOf(KMObject* configuration)
{
    return std::wstring(GetObjectName(configuration, false).View()) + L"::";
}

bool HoldsTemplateItem(KMObject* templateContainer)
{
    for (const auto& object : ObjectsOf(QueryAttribute(templateContainer, L"Contents"))) {
        if (ClassIsDerivedFrom(GetObjectClass(object), L"PbsV2TemplateItem"))
            return true;
    }
    return false;
}

// One answer: it begins with the object, and is ended by one of the members that fill it.
class PbsFolderInfoWriter {
public:
    PbsFolderInfoWriter(KMComException& status, const Main& main)
        : m_status(status), m_main(main), m_out(main.Response())
    {
        status.Call(main.Response(), &KMQResponse::Begin);
        Start(L"PbsFolderInfo");
    }

    void WriteForWorkspace()
    {
        WriteClass(L"DocumentFolder");
        WriteClass(L"Folder");
        const auto configurations = m_status.Get(WriteClass(L"PbsV2TemplateConfig"), &KMClass::GetInstances);
        for (const auto& listed : CheckedObjectsOf(m_status.Require(configurations))) {
            const auto configuration = TryGet(m_main.ObjectStore(), &KMObjectStore::GetObject, GetObjectOID(listed));
            WriteTemplates(configuration, templateSubfolders, L"ConfigTemplateName", PrefixOf(configuration));
        }
        EndResponse();
    }

    void WriteForFolder(KMClass* type)
    {
        WriteClassInfo(type);
        End();
        EndResponse();
    }

    // A template container takes one item at the most, and a configuration none.
    void WriteForTemplate(KMObject* templateContainer)
    {
        WriteClass(L"PbsV2TemplateContainer");
        if (templateContainer && !HoldsTemplateItem(templateContainer))
            WriteClass(L"PbsV2TemplateItem");
        End();
        EndResponse();
    }

    void WriteForContainer(KMObject* container)
    {
        const auto pbsTemplate = m_status.Require(
            GetAttributeObject(QueryAttribute(container, L"PbsV2TemplateContainer", CaseId::Independent)));
        Ptr<KMObject> root = pbsTemplate;
        ForEachOwner(pbsTemplate, [&](KMObject* owner) {
            root = owner;
            return true;
        });
        const std::wstring prefix = PrefixOf(root);

        WriteTemplates(pbsTemplate, templateSubfolders, L"ConfigTemplateName", {});
        WriteTemplates(pbsTemplate, L"Contents", L"ConfigTemplateItemName", prefix);
        EndResponse();
    }

private:
    Ptr<KMClass> WriteClass(const wchar_t* name)
    {
        Start(L"Class");
        auto type = m_status.Require(m_status.Get(m_main.ClassStore(), &KMClassStore::GetClass, name));
        WriteClassInfo(type);
        End();
        return type;
    }

    void WriteClassInfo(KMClass* type)
    {
        m_status.Check(m_out.WritePlainElement(L"Name", GetClassName(type)));
        m_status.Check(m_out.WritePlainElement(L"DisplayName", GetClassDisplayName(type)));
    }

    // An empty position is written too, with the id 0 and no name.
    void WriteTemplates(KMObject* holder, const wchar_t* relationship, const wchar_t* nameElement,
                        const std::wstring& prefix)
    {
        for (const auto& object : ObjectsOf(QueryAttribute(holder, relationship))) {
            Start(L"Template");
            Start(L"OID");
            m_status.Check(m_out.WriteRaw(std::to_wstring(GetObjectOID(object))));
            End();
            Start(nameElement);
            m_status.Check(m_out.WriteText(prefix + GetObjectName(object, false).Text()));
            End();
            End();
        }
    }

    void Start(const wchar_t* element) { m_status.Check(m_out.StartPlainElement(element)); }
    void End() { m_status.Check(m_out.EndElement(L"")); }
    void EndResponse() { m_status.Call(m_main.Response(), &KMQResponse::End); }

    KMComException& m_status;
    const Main& m_main;
    ResponseWriter m_out;
};

class GetFolderInfoForPbsHandler : public OidHandler {
public:
    using OidHandler::OidHandler;

    HRESULT EndElement(int) override
    {
        const HRESULT hr = Operation(L"PbsFolderInfo", [this](KMComException& status) {
            if (m_request.oid == 0)
                PbsFolderInfoWriter(status, m_main).WriteForWorkspace();
            else
                WriteForObject(status);
        });
        if (hr != KM_E_NOT_REPORTED)
            return hr;
        IgnoreResult(hr);
        return S_FALSE;
    }

private:
    // Any other class, also one derived from the three of the plant breakdown, gets no answer at all.
    // Nor does a deleted object.
    void WriteForObject(KMComException& status) const
    {
        const auto object = TryGet(m_main.ObjectStore(), &KMObjectStore::GetObject, m_request.oid);
        const auto type = GetObjectClass(object);
        if (ClassIsDerivedFrom(type, L"Folder") || ClassIsDerivedFrom(type, L"DocumentFolder"))
            return PbsFolderInfoWriter(status, m_main).WriteForFolder(type);

        const Bstr name = GetClassName(type);
        if (EqualsInUserLocale(name, L"PbsV2TemplateConfig"))
            PbsFolderInfoWriter(status, m_main).WriteForTemplate(nullptr);
        else if (EqualsInUserLocale(name, L"PbsV2TemplateContainer"))
            PbsFolderInfoWriter(status, m_main).WriteForTemplate(object);
        else if (EqualsInUserLocale(name, L"PbsV2Container"))
            PbsFolderInfoWriter(status, m_main).WriteForContainer(object);
    }
};

using GetFolderInfoForPbsSchema = Schema<schema>;
using GetFolderInfoForPbsParser = RequestParser<GetFolderInfoForPbsSchema, GetFolderInfoForPbsHandler>;

} // namespace

HRESULT Main::GetFolderInfoForPbs(BSTR request)
{
    return Serve<GetFolderInfoForPbsParser>(L"Kestrova::GetFolderInfoForPbs", Writer::Handler, request);
}
