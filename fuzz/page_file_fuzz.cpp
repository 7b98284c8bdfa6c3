// Page files, page texts and the conversion of a raw teletext page, on any bytes.
//
// Properties: every converted cell has colours 0 to 7; a page file read fills exactly the
// cells its length holds and leaves the others as they were; what was read writes and reads
// back the same; a page text is always 1032 bytes.
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "pages/page_file.h"

namespace {

using namespace kqfuzz;

// Both arrays must hold pageCellCount cells.
bool sameCells(const PageCell* a, const PageCell* b) {
    for (int i = 0; i < pageCellCount; ++i)
        if (a[i].background != b[i].background || a[i].foreground != b[i].foreground ||
            a[i].character != b[i].character)
            return false;
    return true;
}

void checkConversion(std::string_view bytes) {
    // Input shorter than a page is padded with spaces, and input beyond pageCellCount bytes is
    // ignored.
    std::vector<uint8_t> raw(pageCellCount, ' ');
    std::memcpy(raw.data(), bytes.data(), std::min<size_t>(bytes.size(), raw.size()));
    std::vector<PageCell> cells(pageCellCount);
    convertPage(raw.data(), cells.data());
    for (const PageCell& c : cells) {
        KQ_FUZZ_CHECK(c.background >= 0 && c.background <= 7);
        KQ_FUZZ_CHECK(c.foreground >= 0 && c.foreground <= 7);
    }
    PageFileHeader header;
    header.pageNumber = 432;
    header.subpageNumber = 2;
    KQ_FUZZ_CHECK(writePageFile("\\kq_daten\\kq_seite\\4320002.pag", header, cells.data()));
    KQ_FUZZ_CHECK(hostFileBytes("kq_daten/kq_seite/4320002.pag").size() == size_t(pageFileSize));
    std::vector<PageCell> back(pageCellCount);
    PageFileHeader backHeader;
    KQ_FUZZ_CHECK(readPageFile("\\kq_daten\\kq_seite\\4320002.pag", backHeader, back.data()));
    // Compares against the converted cells, so a loss in either writing or reading shows up here.
    KQ_FUZZ_CHECK(sameCells(cells.data(), back.data()));
    KQ_FUZZ_CHECK(backHeader.pageNumber == 432 && backHeader.subpageNumber == 2);
    KQ_FUZZ_CHECK(writePageText("\\kq_daten\\kq_text\\4320002.txt", cells.data()));
    KQ_FUZZ_CHECK(hostFileBytes("kq_daten/kq_text/4320002.txt").size() == size_t(pageTextFileSize));
}

void checkRead(std::string_view bytes) {
    putHostFile("kq_daten/kq_seite/1010000.pag", bytes);
    PageCell untouched;
    // 99 lies outside the colours 0 to 7, so it marks cells that the reader left alone.
    untouched.background = 99;
    std::vector<PageCell> cells(pageCellCount, untouched);
    PageFileHeader header;
    header.pageNumber = -1;
    KQ_FUZZ_CHECK(readPageFile("\\kq_daten\\kq_seite\\1010000.pag", header, cells.data()));
    // The division drops a partly stored cell: a header plus two and a half cells gives 2. The
    // size test comes first because the unsigned subtraction would wrap for a file shorter than
    // its header.
    size_t whole = bytes.size() < size_t(pageFileHeaderSize) ? 0 : (bytes.size() - pageFileHeaderSize) / pageCellSize;
    if (bytes.size() < size_t(pageFileHeaderSize)) KQ_FUZZ_CHECK(header.pageNumber == -1);
    // A longer file can make whole exceed pageCellCount; the loop bound keeps the comparison
    // within the page.
    for (size_t i = 0; i < size_t(pageCellCount); ++i) {
        const uint8_t* at = reinterpret_cast<const uint8_t*>(bytes.data()) + pageFileHeaderSize + i * pageCellSize;
        if (i < whole) {
            PageCell expected = decodePageCell(at);
            KQ_FUZZ_CHECK(cells[i].background == expected.background && cells[i].character == expected.character);
        } else {
            KQ_FUZZ_CHECK(cells[i].background == 99);
        }
    }
    // A shorter file leaves marker cells in the array, so only a full page can be expected to
    // write back identically.
    if (bytes.size() < size_t(pageFileSize)) return;
    KQ_FUZZ_CHECK(writePageFile("\\kq_daten\\kq_seite\\kopie.pag", header, cells.data()));
    // Compares raw bytes, so the header and each cell must encode exactly as they were read; bytes
    // after pageFileSize are not carried into the copy.
    KQ_FUZZ_CHECK(hostFileBytes("kq_daten/kq_seite/kopie.pag") == bytes.substr(0, pageFileSize));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Clearing first keeps a file from an earlier input from satisfying a check. It removes the
    // folders too, so both are made again before anything is written to them.
    removeDriveContents();
    makeHostFolder("kq_daten/kq_seite");
    makeHostFolder("kq_daten/kq_text");
    std::string_view bytes = bytesOf(data, size);
    checkConversion(bytes);
    checkRead(bytes);
    return 0;
}
