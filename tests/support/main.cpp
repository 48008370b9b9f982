#include "com/errorinfo.h"
#include "tests/support/service.h"

#include <iostream>

namespace {

// Gives every test a clean start, and fails one that leaves a host object referenced.
class Housekeeping : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        test::Gate().Reset();
        test::Gate().Record(true);
        host::TakeJournal();
        host::LiveObject::ResetPeak();
        com::ClearErrorInfo();
        m_aliveBefore = host::LiveObject::Count();
    }

    void OnTestEnd(const testing::TestInfo&) override
    {
        EXPECT_EQ(host::LiveObject::Count(), m_aliveBefore) << "Host objects are still referenced";
    }

    size_t m_aliveBefore = 0;
};

} // namespace

int main(int count, char** arguments)
{
    try {
        testing::InitGoogleMock(&count, arguments);
        testing::UnitTest::GetInstance()->listeners().Append(new Housekeeping); // which owns it
        const host::Apartment apartment(test::BinaryPath(L"kmhost.exe"));
        return RUN_ALL_TESTS();
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
