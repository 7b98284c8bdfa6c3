/*
 * Checks the text export of a price series, first the form of a single line, then the file written
 * from several points, from none, and when opening or writing fails.
 */
#include <gtest/gtest.h>

#include "platform/faults.h"
#include "quote_drive.h"
#include "quotes/database/ascii_export.h"

namespace {

TEST(AsciiExport, LinesCarryTheDateAndThePriceWithAComma) {
    struct Case {
        SeriesPoint point;
        const char* line;
    };
    // Prices are whole hundredths: 150 becomes 1,50 and 5 becomes 0,05. The part before the comma
    // is padded to two places, and a larger price such as 12345,67 simply makes the line longer.
    const Case cases[] = {
        {{1996, 3, 1, 150}, "01031996  1,50"},      {{1996, 3, 15, 5}, "15031996  0,05"},
        {{2005, 12, 31, 31250}, "31122005 312,50"}, {{1999, 1, 4, 1234567}, "04011999 12345,67"},
        {{1999, 1, 4, 0}, "04011999  0,00"},
    };
    for (const Case& c : cases) EXPECT_EQ(asciiExportLine(c.point), c.line);
}

using AsciiExportFile = QuoteDrive;

TEST_F(AsciiExportFile, OneLineEndingInCrLfPerPointAndAnEmptySeriesGivesAnEmptyFile) {
    const SeriesPoint points[] = {{1996, 3, 14, 12550}, {1996, 3, 15, 12600}};
    ASSERT_EQ(writeSeriesAscii("\\kq_daten\\KURS.TXT", points, 2), AsciiExportResult::ok);
    EXPECT_EQ(bytes("kq_daten/KURS.TXT"), "14031996 125,50\r\n15031996 126,00\r\n");
    // Writing no points over the earlier file must empty it, not leave its two lines.
    ASSERT_EQ(writeSeriesAscii("\\kq_daten\\KURS.TXT", points, 0), AsciiExportResult::ok);
    EXPECT_EQ(bytes("kq_daten/KURS.TXT"), "");
}

TEST_F(AsciiExportFile, ATargetThatCannotBeOpenedOrWrittenIsAFailure) {
    const SeriesPoint points[] = {{1996, 3, 14, 12550}};
    platform::faults::failNext(platform::faults::Operation::openWrite, "\\kq_daten\\KURS.TXT");
    EXPECT_EQ(writeSeriesAscii("\\kq_daten\\KURS.TXT", points, 1), AsciiExportResult::notOpened);
    EXPECT_FALSE(exists("kq_daten/KURS.TXT"));
    // The earlier fault is used up by now, so the file opens and only the writing fails.
    platform::faults::failNext(platform::faults::Operation::write, "\\kq_daten\\KURS.TXT");
    EXPECT_EQ(writeSeriesAscii("\\kq_daten\\KURS.TXT", points, 1), AsciiExportResult::notWritten);
}

}  // namespace
