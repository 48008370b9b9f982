#include "bench/measures.h"

#include "com/boundary.h"
#include "com/msxml.h"
#include "com/variant.h"

#include <algorithm>
#include <cmath>

namespace bench {
namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

void Require(bool condition, const std::string& problem)
{
    if (!condition)
        throw std::runtime_error(problem);
}

// The two take turns, so that a busy spell of the machine hits both. Noise only ever adds time.
Figures BestOf(int rounds, const auto& measured, const auto& baseline)
{
    Figures best{HUGE_VAL, HUGE_VAL};
    for (int round = 0; round < rounds; ++round) {
        best.baseline = std::min(best.baseline, Milliseconds(baseline()).count());
        best.measured = std::min(best.measured, Milliseconds(measured()).count());
    }
    return best;
}

Milliseconds TimeBareReader(const com::Variant& xml)
{
    const auto start = std::chrono::steady_clock::now();
    {
        com::Ptr<ISAXXMLReader> reader;
        com::ThrowIfFailed(com::CreateInstance(CLSID_SAXXMLReader60, CLSCTX_ALL, reader));
        com::ThrowIfFailed(reader->parse(xml));
    }
    return std::chrono::steady_clock::now() - start;
}

// A page from the middle of a folder.
class PageReader {
public:
    PageReader(const std::wstring& examples, long folderSize)
        : m_plant(examples), m_page(Page(folderSize / 2, pageSize)), m_xml(m_page.Xml(0))
    {
        m_page.shape(m_plant, folderSize);
    }

    Milliseconds operator()() const
    {
        const host::Answer answer = m_plant.Send(m_page.request, m_xml);
        Require(m_page.gauge(m_plant, answer.text) == pageSize, "The page is not full");
        return answer.duration;
    }

private:
    static constexpr long pageSize = 50;

    Plant m_plant;
    const Scenario m_page;
    const std::string m_xml;
};

// On a new workspace, since the request may change it.
Milliseconds TimeAtSize(const std::wstring& examples, const Scenario& scenario, long size)
{
    Plant plant(examples);
    scenario.shape(plant, size);
    const size_t before = scenario.gauge(plant, {});
    const host::Answer answer = plant.Send(scenario.request, scenario.Xml(size));
    const size_t after = scenario.gauge(plant, answer.text);

    // In some shapes, half of the objects are there for the other half to refer to.
    const size_t done = std::max(before, after) - std::min(before, after);
    Require(done >= static_cast<size_t>(size / 2),
            scenario.Name() + " dealt with only " + std::to_string(done) + " of " + std::to_string(size) + " objects");
    return answer.duration;
}

} // namespace

Figures TimeSmallRequest(const std::wstring& examples)
{
    const Plant plant(examples);
    const std::string xml = "<GetSubFolders FolderOID='2'/>";
    const com::Variant text = host::ToWide(xml);
    const auto request = [&] {
        const host::Answer answer = plant.Send("GetSubFolders", xml);
        Require(answer.text.find("<Folder ") != std::string::npos, "The folder is not listed");
        return answer.duration;
    };
    return BestOf(2000, request, [&] { return TimeBareReader(text); });
}

Figures TimePage(const std::wstring& examples)
{
    return BestOf(200, PageReader(examples, 100'000), PageReader(examples, 1000));
}

Figures TimeGrowth(const std::wstring& examples, const Scenario& scenario)
{
    const auto atSize = [&](long size) { return [&, size] { return TimeAtSize(examples, scenario, size); }; };
    return BestOf(3, atSize(100'000), atSize(10'000));
}

} // namespace bench
