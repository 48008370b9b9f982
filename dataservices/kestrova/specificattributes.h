// The attributes that a request names. A dotted path, such as Motor.Power, reaches through object references.
#pragma once

#include "globalinclude/comtypes.h"
#include "globalinclude/functionref.h"
#include "hostapi/hostapi.h"

#include <vector>

using SpecificAttributeList = std::vector<Bstr>;

// Splits at commas only: a blank after one is a part of the next name.
SpecificAttributeList ParseSpecificAttributes(std::wstring_view text);

// The path is empty for an attribute that is selected by its own name.
using SelectedAttributeWriter = FunctionRef<void(const Ptr<KMAttribute>& attribute, const Bstr& path)>;

// Writes what the list selects of, or through, one attribute of the object. Failures are thrown.
void MatchSpecificAttribute(const SpecificAttributeList& tokens, KMObject* object, const Ptr<KMAttribute>& attribute,
                            long caseId, SelectedAttributeWriter write);
