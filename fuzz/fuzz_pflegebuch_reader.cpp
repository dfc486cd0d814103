// The care record's reader on any bytes: it refuses or reads, never crashes, and what it reads
// keeps its promises. A record read is written and read back to the same record and the same
// bytes, evaluated on a reference date without a fault, and merged into itself unchanged. A
// refusal names a path that starts at the document ("$") or none, and a reason.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Exchange.hpp"
#include "Findings.hpp"
#include "FuzzSupport.hpp"
#include "Merge.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kolvaron::pflegebuch;
    using kolvaron::fuzz::Violation;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ReadResult read = ReadCareRecord(text);
    if (!read.record) {
        if (read.error.reason.empty()) Violation("a refusal without a reason", text);
        if (!read.error.path.empty() && read.error.path[0] != '$')
            Violation("a refusal's path that is no JSON path", read.error.path);
        return 0;
    }
    const CareRecord& record = *read.record;
    const std::string written = WriteCareRecord(record);
    const ReadResult again = ReadCareRecord(written);
    if (!again.record) Violation("a written record that does not read back", again.error.Message());
    if (!(*again.record == record))
        Violation("a written record that reads back otherwise", written);
    if (WriteCareRecord(*again.record) != written) Violation("a second writing differs", written);
    for (const Date day : {DateFromCivil(2027, 1, 4), Date{-800000}, Date{3000000}}) {
        for (const MachineFindings& m : Evaluate(record, day)) {
            for (const Finding& f : m.findings) {
                if (FindingText(f, kolvaron::NumberFormat::German()).empty())
                    Violation("a finding without a text", m.machine->id);
            }
        }
    }
    const MergeResult merged = Merge(record, record);
    if (!(merged.record == record) || !merged.report.machineConflicts.empty() ||
        !merged.report.checkConflicts.empty())
        Violation("a record merged into itself changed", written);
    return 0;
}
