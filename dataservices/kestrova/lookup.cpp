#include "dataservices/kestrova/lookup.h"

#include "globalinclude/text.h"

long FindCaseId(KMComException& status, const Main& main, const HeapWString& name, SourceLocation site)
{
    return name.IsEmpty() ? CaseId::Unnamed : status.Get({main.ObjectStore(), site}, &KMObjectStore::GetCaseId, name);
}

Ptr<KMClassView> FindClassView(KMComException& status, const Main& main, const Bstr& name, std::wstring_view message,
                               SourceLocation site)
{
    auto [hr, view] = com::Get(main.ClassStore(), &KMClassStore::GetClassView, name);
    status.Check(hr, message, site);
    if (!view)
        status.ThrowAt(site, E_INVALIDARG, message);
    return view;
}

std::wstring ClassViewNotFound(const HeapWString& name)
{
    return Format(L"Could not find class view %ls", name.Text());
}

void RequireAttribute(KMComException& status, const IUnknown* found, const HeapWString& name, SourceLocation site)
{
    if (!found)
        status.ThrowAt(site, E_POINTER, Format(L"Could not find attribute %ls", name.Text()));
}
