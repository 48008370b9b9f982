// The texts that are shown around a number, or in its place.
#pragma once

#include "dataservices/dataserviceinclude/attributevalues.h"
#include "dataservices/dataserviceinclude/responsewriter.h"
#include "globalinclude/kmcomexception.h"

struct Affixes {
    Bstr prefix;
    Bstr postfix;
    Bstr substitution;
};

template <HostAttribute Attribute>
Affixes GetAffixes(KMComException& status, const Ptr<Attribute>& attribute, long index)
{
    return {
        status.Get(attribute, &Attribute::GetPrefix, index),
        status.Get(attribute, &Attribute::GetPostfix, index),
        status.Get(attribute, &Attribute::GetSubstitution, index),
    };
}

inline HRESULT AddAffixes(const ResponseWriter& out, const Affixes& affixes)
{
    return out.Add(
        {{L"Prefix", affixes.prefix}, {L"Postfix", affixes.postfix}, {L"Substitution", affixes.substitution}});
}
