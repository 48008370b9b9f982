// The start terminator is number 1. Segments take the even numbers, and the in-line fittings between them the odd
// ones. The host lists both from one end of the pipe, which may be the far one.
#include "dataservices/kestrova/pipecontents.h"

#include "dataservices/dataserviceinclude/dataserviceutils.h"
#include "dataservices/dataserviceinclude/hostcoercion.h"

#include <unordered_map>

namespace {

// A value that is no object counts as a missing one.
Ptr<KMObject> PartAt(KMAttribute* relationship, long index)
{
    Ptr<KMObject> part;
    IgnoreResult(
        VariantUtil::ToObject(KMComException().Get(relationship, &KMAttribute::GetValue, index, Variant()), part));
    return part;
}

auto PartsOf(const Ptr<KMAttribute>& relationship)
{
    return HostSequence(GetValueCount(relationship),
                        [relationship](long index) { return PartAt(relationship, index); });
}

// A missing object fails the listing only when it is its turn to be written.
long IdOfFirst(KMObject* object, const wchar_t* relationship)
{
    return object ? GetObjectOID(PartAt(QueryAttribute(object, relationship), 1)) : 0;
}

bool IsInLine(KMObject* fitting)
{
    return GetValueCount(QueryAttribute(fitting, L"TerminatedPipeSegments")) > 0;
}

class PipeLister {
public:
    PipeLister(KMComException& status, KMObject* pipe, FolderObjectWriter& objects)
        : m_status(status),
          m_pipe(pipe),
          m_objects(objects),
          m_segments(QueryAttribute(pipe, L"Segments")),
          m_fittings(QueryAttribute(pipe, L"Fittings")),
          m_terminators(QueryAttribute(pipe, L"Terminators")),
          m_startId(IdOfFirst(pipe, L"FromTerminator")),
          m_segmentCount(GetValueCount(m_segments))
    {
    }

    bool HasSegments() const noexcept { return m_segmentCount > 0; }

    void WriteParts()
    {
        m_isReversed = IdOfFirst(PartAt(m_segments, 1), L"FromTerminator") != m_startId;
        for (const auto& fitting : ObjectsOf(m_fittings))
            m_inLineCount += IsInLine(fitting) ? 1 : 0;

        WriteTerminators();
        WriteSegments();
        WriteFittings();
        WriteBranches();
    }

private:
    void WriteTerminators()
    {
        const long farEnd = m_segmentCount + m_inLineCount + 2;
        for (const auto& terminator : PartsOf(m_terminators))
            Write(terminator, L"Terminator", GetObjectOID(terminator) == m_startId ? 1 : farEnd);
    }

    void WriteSegments()
    {
        long position = 0;
        for (const auto& segment : PartsOf(m_segments))
            Write(segment, L"Segment", 2 * FromStart(++position, m_segmentCount));
    }

    // A fitting that is not in line shares the number of the next one that is.
    void WriteFittings()
    {
        long position = 0;
        for (const auto& fitting : PartsOf(m_fittings)) {
            if (IsInLine(fitting)) {
                m_inLinePositions[GetObjectOID(fitting)] = ++position;
                Write(fitting, L"Fitting", FittingOrder(position));
            } else {
                Write(fitting, L"     ", FittingOrder(position + 1));
            }
        }
    }

    // A branch shares the number of the in-line fitting that it starts at, or else ends at.
    void WriteBranches()
    {
        for (const auto& branch : PartsOf(QueryAttribute(m_pipe, L"Subpipes"))) {
            const auto from = m_inLinePositions.find(IdOfFirst(branch, L"FromTerminator"));
            const auto to = m_inLinePositions.find(IdOfFirst(branch, L"ToTerminator"));
            const auto joint = from != m_inLinePositions.end() ? from : to;
            Write(branch, L"Branch", joint != m_inLinePositions.end() ? FittingOrder(joint->second) : 0);
        }
    }

    long FromStart(long position, long count) const noexcept { return m_isReversed ? count - position + 1 : position; }
    long FittingOrder(long position) const noexcept { return 2 * FromStart(position, m_inLineCount) + 1; }

    void Write(KMObject* part, const wchar_t* label, long order)
    {
        m_status.Check(m_objects.ProcessPipeObject(part, {label, order}));
    }

    KMComException& m_status;
    KMObject* m_pipe;
    FolderObjectWriter& m_objects;
    Ptr<KMAttribute> m_segments;
    Ptr<KMAttribute> m_fittings;
    Ptr<KMAttribute> m_terminators;
    long m_startId;
    long m_segmentCount;
    long m_inLineCount = 0;
    bool m_isReversed = false;
    std::unordered_map<long, long> m_inLinePositions; // by object id
};

} // namespace

HRESULT ProcessPipe(KMObject* pipe, ResponseWriter& out, FolderObjectWriter& objects)
{
    return Operation(L"KMDBGetFolderContents::ProcessPipe", [&](KMComException& status) {
        status.Check(out.StartElement(L"FolderContents"));
        IgnoreResult(out.StartPlainElement(L"Objects"));

        PipeLister lister(status, pipe, objects);
        if (!lister.HasSegments())
            return; // the writer's End closes both elements

        lister.WriteParts();
        status.Check(out.EndElement(L"Objects"));
        status.Check(out.EndElement(L"FolderContents"));
    });
}
