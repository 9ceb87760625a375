// Export then import, as a property: any table whose flags are 0 and 1 and
// whose texts hold no lone CR or LF comes back from its export identical,
// byte for byte, without a question: raw, and as UTF-8 through each code
// page, into a table that held other data, read as detection says unless
// the raw bytes read as UTF-8.
#include "core/csv/scenariocsv.h"
#include "core/scenario/scenariofile.h"
#include "fuzz/fuzzsupport.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

// The text with every CR or LF that is not part of a CR LF made a space, so
// that its length stays.
std::string withoutLoneBreaks(std::string text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        else if (text[i] == '\r' || text[i] == '\n')
            text[i] = ' ';
    }
    return text;
}

ScenarioTable otherTable()
{
    ScenarioTable table;
    for (int i = 0; i < MAX_SCENARIOS; ++i) {
        table[i].SetName("Other " + std::to_string(i));
        table[i].SetDescription("Held before the import");
        table[i].bActive = static_cast<std::int16_t>(i % 2 == 0 ? 1 : 0);
    }
    return table;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider fuzz(data, size);
    ScenarioTable table;
    for (int i = 0; i < MAX_SCENARIOS; ++i) {
        table[i].SetName(withoutLoneBreaks(fuzz.ConsumeRandomLengthString(SCENARIO_NAME_LEN)));
        table[i].SetDescription(withoutLoneBreaks(fuzz.ConsumeRandomLengthString(SCENARIO_DESC_LEN)));
        table[i].bActive = static_cast<std::int16_t>(fuzz.ConsumeBool());
    }
    const std::string image = scenarioFileImage(table);

    const CsvExportOptions exports[] = {
        {CsvEncoding::raw, CodePage::windows1252},
        {CsvEncoding::utf8, CodePage::windows1252},
        {CsvEncoding::utf8, CodePage::dos437},
    };
    for (const CsvExportOptions& options : exports) {
        const std::string csv = scenarioCsvImage(table, options);
        // Raw bytes that happen to be valid UTF-8 with a multi-byte sequence
        // (C3 A1, "Ã¡" under 1252) read as UTF-8 by detection; such an export
        // comes back when its encoding is given, as --encoding raw gives it.
        const bool readsAsUtf8 =
            options.encoding == CsvEncoding::raw && detectCsvEncoding(csv) == CsvEncoding::utf8;
        const std::optional<CsvEncoding> readAs = readsAsUtf8 ? std::optional(CsvEncoding::raw) : std::nullopt;
        ScenarioTable back = otherTable();
        int questions = 0;
        int taken = 0;
        const FileStatus status = importScenarioCsvText(
            csv, back,
            [&](const std::string&) {
                ++questions;
                return false;
            },
            {readAs, options.codePage, &taken});
        require(bool(status));
        require(questions == 0);
        require(taken == MAX_SCENARIOS);
        require(scenarioFileImage(back) == image);
    }
    return 0;
}
