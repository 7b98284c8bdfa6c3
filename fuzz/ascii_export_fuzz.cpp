// The ASCII export of a security's quote series: the input's first line is the target path
// as a user types it, its next byte chooses the row, the rest is the data file the series
// comes from (the days with a price, as the security selection leaves them).
//
// Properties: the export writes one line per date with a price, so never more lines than the
// data file has dates; each line ends with CR LF and is the date as DDMMYYYY (for dates of
// at most four-digit years), a blank and the price in "%5.2f" with a comma, which reads back as the
// price; the export lands on the drive: the canary beside it stays, and nothing appears there.
#include <memory>

#include "app/state/security_lists.h"
#include "fuzz_support.h"
#include "quotes/database/ascii_export.h"
#include "win/dos.h"

namespace {

using namespace kqfuzz;

constexpr const char* dataPath = "\\kq_daten\\muenchen\\mn_daten.qxs";

// The price in hundredths as "%5.2f" with a comma, worked out in whole numbers.
std::string priceText(Price price) {
    const long long magnitude = price < 0 ? -(long long)price : price;
    std::string cents = std::to_string(magnitude % 100);
    std::string text =
        (price < 0 ? "-" : "") + std::to_string(magnitude / 100) + "," + (cents.size() < 2 ? "0" : "") + cents;
    return std::string(text.size() < 5 ? 5 - text.size() : 0, ' ') + text;
}

// A date of 0 to 99999999 (YYYYMMDD) as DDMMYYYY.
std::string dateText(PackedDate date) {
    std::string digits = std::to_string(date);
    digits.insert(0, 8 - digits.size(), '0');
    return digits.substr(6, 2) + digits.substr(4, 2) + digits.substr(0, 4);
}

std::string readBack(const char* path) {
    std::string bytes;
    dos::FILE* f = dos::fopen(path, "rb");
    KQ_FUZZ_CHECK(f != nullptr);
    char buffer[4096];
    for (size_t got; (got = dos::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, got);
    dos::fclose(f);
    return bytes;
}

void checkLines(const std::string& written, const std::vector<PackedDate>& dates, const std::vector<Price>& prices) {
    size_t at = 0, lines = 0;
    for (size_t k = 0; k < dates.size() && k < prices.size(); ++k) {
        if (prices[k] == 0) continue;
        const size_t end = written.find("\r\n", at);
        KQ_FUZZ_CHECK(end != std::string::npos);
        const std::string line = written.substr(at, end - at);
        KQ_FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
        const std::string price = " " + priceText(prices[k]);
        KQ_FUZZ_CHECK(line.size() > price.size() && line.compare(line.size() - price.size(), price.size(), price) == 0);
        const std::string date = line.substr(0, line.size() - price.size());
        KQ_FUZZ_CHECK(date.find(' ') == std::string::npos);
        if (dates[k] >= 0 && dates[k] <= packDate(9999, 99, 99)) KQ_FUZZ_CHECK(date == dateText(dates[k]));
        at = end + 2;
        ++lines;
    }
    KQ_FUZZ_CHECK(at == written.size() && lines <= dates.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input = bytesOf(data, size);
    const size_t lineEnd = input.find('\n');
    if (lineEnd == std::string_view::npos || lineEnd + 1 == input.size()) return 0;
    const std::string target(input.substr(0, lineEnd));
    const uint8_t rowChoice = uint8_t(input[lineEnd + 1]);
    removeDriveContents();
    putHostFile("kq_daten/muenchen/mn_daten.qxs", input.substr(lineEnd + 2));
    makeHostFolder("kq_daten/kq_text");

    DataFileReader reader;
    if (reader.open(dataPath) == ReadResult::notOpened) return 0;
    const std::vector<PackedDate> dates = reader.tables().dates;
    std::vector<Price> prices;
    if (reader.rowCount() > 0) KQ_FUZZ_CHECK(reader.readRow(rowChoice % reader.rowCount(), prices));
    reader.close();
    auto points = std::make_unique<SeriesPoint[]>(dates.size() + 1);
    const int count = buildSeries(dates, prices, false, points.get());
    if (count < 0) return 0;  // a damaged date: the selection box refuses the series

    const AsciiExportResult result = writeSeriesAscii(target.c_str(), points.get(), count);
    KQ_FUZZ_CHECK(canaryIntact());
    if (result != AsciiExportResult::ok) return 0;
    checkLines(readBack(target.c_str()), dates, prices);
    return 0;
}
