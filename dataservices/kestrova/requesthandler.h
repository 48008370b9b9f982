// All that the source of a parsed request needs, and the base of its handlers.
#pragma once

#include "dataservices/dataserviceinclude/dataserviceutils.h"
#include "dataservices/dataserviceinclude/requestparser.h"
#include "dataservices/kestrova/main.h"

// Handles one element, and keeps what its attributes say in the parameters. Each element starts from the defaults.
template <class Parameters, class Base = DefaultSAXSchemaElementHandler>
class RequestHandler : public Base {
public:
    using Service = Main;

    explicit RequestHandler(Main& main) noexcept : m_main(main) {}

    HRESULT StartElement(int) override
    {
        m_request = {};
        return S_OK;
    }

protected:
    Main& m_main;
    Parameters m_request;
};

// A handler that is also the request's parser.
template <class Parameters, class RequestSchema>
class ParsingRequestHandler : public RequestHandler<Parameters, RequestSchema> {
public:
    using RequestHandler<Parameters, RequestSchema>::RequestHandler;

    HRESULT GetChildHandler(int childId, SAXSchemaElementHandler** handler) override
    {
        if (childId == idRequest)
            *handler = this;
        return S_OK;
    }
};
