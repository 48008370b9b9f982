// The Object elements of GetFolderContents, with their columns.
#pragma once

#include "dataservices/dataserviceinclude/responsewriter.h"
#include "dataservices/kestrova/main.h"
#include "globalinclude/growablearray.h"
#include "globalinclude/heapwstring.h"

struct FolderColumn {
    long colID = 0;
    HeapWString type;
    HeapWString attribute;
    HeapWString caseName; // accepted, but no listing uses it
};

using FolderColumns = GrowableArray<FolderColumn>;

// Where a part lies along its pipe.
struct PipePosition {
    const wchar_t* label;
    long order;
};

// What the Object element and its columns both show.
struct FolderRow {
    KMObject* object;
    Ptr<KMClass> type;
    Bstr name = {};
    Bstr drawingTemplate = {};         // stands in for a diagram's class
    const wchar_t* isShared = nullptr; // null for a class that cannot be filed
};

class FolderObjectWriter {
public:
    FolderObjectWriter(const Main& main, ResponseWriter& out, const FolderColumns& columns) noexcept
        : m_main(main), m_out(out), m_columns(columns)
    {
    }

    HRESULT ProcessFolderObject(KMObject* object);
    HRESULT ProcessPipeObject(KMObject* part, PipePosition position);

private:
    FolderRow BeginRow(KMComException& status, KMObject* object) const;
    void AddCommonAttributes(KMComException& status, FolderRow& row) const;
    void WriteObject(KMComException& status, FunctionRef<void(const FolderColumn&)> writeColumn);

    void WriteFolderColumn(KMComException& status, const FolderRow& row, const FolderColumn& column) const;
    void WritePipeColumn(KMComException& status, const FolderRow& row, PipePosition position, bool isSegment,
                         const FolderColumn& column) const;

    HRESULT FindIconClass(KMClass* type) const;
    HRESULT IsClassDerivedFrom(KMClass* type, const wchar_t* baseName, bool& isDerived) const;
    HRESULT WriteAttribute(const FolderRow& row, const HeapWString& name, bool& isMissing) const;

    const Main& m_main;
    ResponseWriter& m_out;
    const FolderColumns& m_columns;
};
