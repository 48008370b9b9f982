// From a request's name to the member that serves it. A service supplies its map as a static GetDataServiceMap().
#pragma once

#include "globalinclude/operation.h"

template <class Service>
struct DataServiceMapEntry {
    wchar_t name[128] = {};
    HRESULT (Service::*handler)(BSTR request) = nullptr; // null in the entry that ends the map
    HRESULT (Service::*handlerEx)(BSTR request, const VARIANT& argument) = nullptr;
};

// The entry of that name in any letter case, or else the one that ends the map.
template <class Service>
const DataServiceMapEntry<Service>& FindDataServiceEntry(BSTR name) noexcept
{
    const DataServiceMapEntry<Service>* entry = Service::GetDataServiceMap();
    while (entry->handler && _wcsicmp(entry->name, name ? name : L"") != 0)
        ++entry;
    return *entry;
}

template <class Service>
HRESULT DispatchRequest(Service& service, BSTR name, BSTR request)
{
    return AnonymousOperation([&](KMComException& status) {
        auto handler = FindDataServiceEntry<Service>(name).handler;
        if (!handler) {
            Sleep(1);
            handler = FindDataServiceEntry<Service>(name).handler;
        }
        if (!handler)
            status.ThrowAt(Here(), E_FAIL, L"Data service request handler not found");
        status.SetHResult((service.*handler)(request));
    });
}

template <class Service>
HRESULT DispatchRequestEx(Service& service, BSTR name, BSTR request, const VARIANT& argument)
{
    const auto handler = FindDataServiceEntry<Service>(name).handlerEx;
    return handler ? (service.*handler)(request, argument) : E_FAIL;
}
