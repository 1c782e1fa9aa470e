/*
 * Reads report and suspect files back as records for tests, and compares two records field by
 * field.
 */
#include "fixtures.h"

namespace velrprt_test {

std::vector<ReportRecord> readRecords(const std::filesystem::path& p)
{
    const std::string bytes = testing_support::readFile(p);
    // A size that is not a whole number of records fails the test, and the loop bound drops the
    // trailing partial record.
    EXPECT_EQ(bytes.size() % velrprt::kReportRecordSize, 0u) << p;
    std::vector<ReportRecord> out;
    for (size_t i = 0; i + velrprt::kReportRecordSize <= bytes.size();
         i += velrprt::kReportRecordSize)
        out.push_back(ReportRecord::fromBytes(std::string_view(bytes).substr(i, 112)));
    return out;
}

std::vector<SuspectRecord> readSuspects(const std::filesystem::path& p)
{
    const std::string bytes = testing_support::readFile(p);
    // The same check for suspect records: a partial tail fails the test and is not read.
    EXPECT_EQ(bytes.size() % velrprt::kSuspectRecordSize, 0u) << p;
    std::vector<SuspectRecord> out;
    for (size_t i = 0; i + velrprt::kSuspectRecordSize <= bytes.size();
         i += velrprt::kSuspectRecordSize)
        out.push_back(SuspectRecord::fromBytes(std::string_view(bytes).substr(i, 12)));
    return out;
}

::testing::AssertionResult sameRecord(const ReportRecord& actual, const ReportRecord& expected)
{
    // Collects every differing field, not just the first, into the failure message.
    std::string diff;
    for (int i = 0; i < velrprt::kFieldCount; ++i)
        if (actual[i] != expected[i])
            diff += " field " + std::to_string(i) + ": " + std::to_string(actual[i]) +
                    " (expected " + std::to_string(expected[i]) + ");";
    if (diff.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << diff;
}

} // namespace velrprt_test
