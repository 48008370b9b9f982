#pragma once

#include "com/bstr.h"
#include "host/faces.h"

#include <chrono>

namespace host {

// Keeps the thread in a single-threaded apartment, and registers the host's type library from the given program
// if it is missing. Throws Failure.
class Apartment {
public:
    explicit Apartment(const std::wstring& programWithTypeLibrary);
    Apartment(const Apartment&) = delete;
    Apartment& operator=(const Apartment&) = delete;
    ~Apartment() { CoUninitialize(); }
};

// What came of a request. The texts are UTF-8.
struct Answer {
    HRESULT hr = S_OK;
    std::string text;
    std::string error; // of the error object that the request left, if any
    std::string errorSource;
    std::chrono::microseconds duration{};
};

// One Kestrova.Main, made through COM, and the workspace that it is to serve.
class Session {
public:
    // Throws Failure.
    explicit Session(SitePtr site);

    IKMQDataService& Main() const noexcept { return *m_main; }

    HRESULT Register() const;
    HRESULT Initialize() const;
    HRESULT Uninitialize() const;

    // With a new writer.
    Answer Execute(const com::Bstr& name, const com::Bstr& request) const;

private:
    SitePtr m_site;
    com::Ptr<IKMQDataService> m_main;
};

} // namespace host
