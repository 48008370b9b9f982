// bench EXAMPLES [TEXT...]: measures the registered module, and prints the rows whose name contains one of the texts.
#include "bench/measures.h"
#include "com/module.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace bench {
namespace {

struct Unit {
    const char* name;
    int decimals;
};

struct Row {
    std::string name;
    double target; // the highest ratio that will do
    Unit unit;
    std::function<Figures(const std::wstring& examples)> measure;
};

std::vector<Row> Rows()
{
    std::vector<Row> rows = {
        {"Small request : bare SAX reader", 1.25, {"ms", 3}, TimeSmallRequest},
        {"Page of 50, from 100,000 : from 1,000", 1.5, {"ms", 3}, TimePage},
        {"Heap, after 100,000 requests : after 1,000", 1, {"bytes", 0}, WeighHeap},
        {"Heap, after 20,000 more requests with a DTD : after 1,000", 1, {"bytes", 0}, WeighHeapAfterDocumentTypes},
    };
    for (const Scenario& scenario : Scenarios()) {
        const auto measure = [scenario](const std::wstring& examples) { return TimeGrowth(examples, scenario); };
        rows.push_back({scenario.Name(), 15, {"ms", 1}, measure});
    }
    return rows;
}

std::vector<Row> Select(std::span<wchar_t* const> texts)
{
    std::vector<Row> rows = Rows();
    std::erase_if(rows, [&](const Row& row) {
        const auto isInName = [&](const wchar_t* text) { return row.name.find(host::ToUtf8(text)) != row.name.npos; };
        return !texts.empty() && std::ranges::none_of(texts, isInName);
    });
    if (rows.empty())
        throw std::runtime_error("No row has such a name");
    return rows;
}

void Print(const Row& row, const Figures& figures)
{
    const double ratio = figures.measured / figures.baseline;
    std::printf("| %s | %.*f : %.*f %s | %.2f | %g%s |\n", row.name.c_str(), row.unit.decimals, figures.measured,
                row.unit.decimals, figures.baseline, row.unit.name, ratio, row.target,
                ratio > row.target ? ", **missed**" : "");
    std::fflush(stdout);
}

void Run(const std::wstring& examples, const std::vector<Row>& rows)
{
    const std::wstring program = com::ModulePath(nullptr);
    const host::Apartment apartment(program.substr(0, program.rfind(L'\\')) + L"\\kmhost.exe");

    std::puts("| Measure (for a request: 100,000 objects : 10,000) | Figures | Ratio | At most |\n|---|--:|--:|--:|");
    for (const Row& row : rows)
        Print(row, row.measure(examples));
}

} // namespace
} // namespace bench

int wmain(int count, wchar_t** arguments)
{
    _setmode(_fileno(stdout), _O_BINARY);
    try {
        if (count < 2)
            throw std::runtime_error("Usage: bench EXAMPLES [TEXT...]");
        bench::Run(arguments[1], bench::Select({arguments + 2, arguments + count}));
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench: %s\n", error.what());
    } catch (...) {
        std::fputs("bench: a call to the system failed\n", stderr);
    }
    return EXIT_FAILURE;
}
