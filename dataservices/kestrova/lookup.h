// Finding a case or a class view by the name that a request gives.
#pragma once

#include "dataservices/kestrova/main.h"
#include "globalinclude/heapwstring.h"

// No name is CaseId::Unnamed.
long FindCaseId(KMComException& status, const Main& main, const HeapWString& name, SourceLocation site = Here());

// Fails with the message: with the host's HRESULT, or with E_INVALIDARG when the host answers with nothing.
Ptr<KMClassView> FindClassView(KMComException& status, const Main& main, const Bstr& name, std::wstring_view message,
                               SourceLocation site = Here());

std::wstring ClassViewNotFound(const HeapWString& name);

// Fails with E_POINTER, and names the attribute, when the host gave none.
void RequireAttribute(KMComException& status, const IUnknown* found, const HeapWString& name,
                      SourceLocation site = Here());
