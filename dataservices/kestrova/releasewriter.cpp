#include "dataservices/kestrova/releasewriter.h"

void WriteReleaseItem(Main& main, const wchar_t* element, const ReleaseItem& item)
{
    IgnoreResult(main.AddAttribute(L"OID", item.oid));
    IgnoreResult(main.AddAttribute(L"ReleasedOID", item.releasedOID));
    IgnoreResult(main.AddAttribute(L"Name", item.name));
    IgnoreResult(main.AddAttribute(L"Class", item.className));
    IgnoreResult(main.AddAttribute(L"Container", item.container));
    IgnoreResult(main.AddAttribute(L"Discipline", item.discipline));
    main.WriteElement(element);
}
