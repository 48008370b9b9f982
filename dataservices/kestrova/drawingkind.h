#pragma once

#include "globalinclude/text.h"

// Two drawing templates make a PFD a kind of diagram of its own. Null for any other template.
inline const wchar_t* DrawingKindOf(const Bstr& drawingTemplate)
{
    for (const wchar_t* kind : {L"UFD", L"PlotPlan"}) {
        if (EqualsInUserLocale(drawingTemplate, kind))
            return kind;
    }
    return nullptr;
}
