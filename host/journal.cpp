#include "host/journal.h"

#include "com/boundary.h"
#include "com/dispatch.h"
#include "com/object.h"
#include "host/text.h"

#include <cstdio>
#include <memory>

namespace host {
namespace {

struct Journal {
    bool isEchoed = false;
    std::vector<std::string> pieces;
};

const std::shared_ptr<Journal>& TheJournal()
{
    static const auto journal = std::make_shared<Journal>();
    return journal;
}

class JournalSink : public com::Dispatch<KMJournalSink, quennetLibrary> {
public:
    using Interfaces = com::InterfaceList<KMJournalSink>;

    STDMETHODIMP Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*,
                        UINT*) noexcept override
    {
        constexpr DISPID writePiece = 0xFFFF;
        if (member != writePiece)
            return DISP_E_MEMBERNOTFOUND;
        if (!parameters || parameters->cArgs != 1 || parameters->cNamedArgs != 0)
            return DISP_E_BADPARAMCOUNT;
        if (parameters->rgvarg->vt != VT_BSTR)
            return DISP_E_TYPEMISMATCH;

        return com::Boundary([&] {
            std::string piece = ToUtf8(ViewOf(parameters->rgvarg->bstrVal));
            if (m_journal->isEchoed)
                std::fwrite(piece.data(), 1, piece.size(), stderr);
            else
                m_journal->pieces.push_back(std::move(piece));
            return S_OK;
        });
    }

private:
    const std::shared_ptr<Journal> m_journal = TheJournal();
};

} // namespace

com::Ptr<KMJournalSink> MakeJournalSink()
{
    return com::Make<JournalSink>();
}

void EchoJournal()
{
    TheJournal()->isEchoed = true;
}

std::vector<std::string> TakeJournal()
{
    return std::exchange(TheJournal()->pieces, {});
}

} // namespace host
