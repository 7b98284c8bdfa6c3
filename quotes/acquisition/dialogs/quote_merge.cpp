/*
 * Puts the day transfer's progress, notices and questions on the screen. mergeQuotes passes this
 * object to a DayTransfer as its host, and the overrides turn the host calls into message boxes,
 * enabled stage texts and a growing bar. savingStarts obtains the drawing context and green brush
 * that rowSaved draws with, and savingEnds gives them back, so rowSaved belongs between the two.
 */
#include "quote_merge.h"

#include "app/framework/messages.h"
#include "app/framework/scan_peek.h"
#include "app/state/last_day.h"
#include "win/dos.h"

namespace {

struct NoticeBox {
    const char* caption;
    UINT flags;
};

NoticeBox boxOf(TransferNotice notice) {
    switch (notice) {
    case TransferNotice::missingFile: return {missingFileCaption, MB_OK};
    case TransferNotice::notWhole: return {notWholeCaption, MB_ICONSTOP};
    case TransferNotice::leftOut: return {defaultCaption, MB_ICONEXCLAMATION};
    case TransferNotice::sameDay: return {defaultCaption, MB_ICONINFORMATION};
    case TransferNotice::notDeleted: return {notDeletedCaption, MB_OK};
    case TransferNotice::notRenamed: return {notRenamedCaption, MB_OK};
    case TransferNotice::dataInBackup: return {notRenamedCaption, MB_ICONSTOP};
    case TransferNotice::saved: return {defaultCaption, MB_ICONINFORMATION};
    case TransferNotice::busy: return {defaultCaption, MB_ICONSTOP};
    }
    return {defaultCaption, MB_OK};
}

}  // namespace

void endForMissingFile(const std::string& path) {
    showMessage(path.c_str(), missingFileCaption, MB_OK);
    dos::exit(mergeExitStatus);
}

// Scales the row to the width, cuts off the fraction and adds 2 pixels: left 0, row 50 of 200 and
// width 300 give 75 + 2 = 77. With no rows it returns early, so nothing is divided by zero.
int QuoteMerge::progressRight(int left, int row, int rows, int width) {
    if (rows <= 0) return left + 2;
    return left + static_cast<int>(double(row) * double(width) / double(rows)) + 2;
}

void QuoteMerge::tell(TransferNotice notice, const std::string& text) {
    const NoticeBox box = boxOf(notice);
    showMessage(text.c_str(), box.caption, box.flags);
}

// Any result other than IDYES counts as a no.
bool QuoteMerge::ask(TransferQuestion question, const std::string& text) {
    const char* caption = question == TransferQuestion::restoreBackup ? notWholeCaption : defaultCaption;
    return showMessage(text.c_str(), caption, MB_ICONSTOP | MB_YESNO) == IDYES;
}

void QuoteMerge::endProgram() { dos::exit(mergeExitStatus); }

// Stages count from 1, the array from 0: stage 2 enables control 582. A stage outside 1 to 3 would
// index past the array.
void QuoteMerge::stageDone(int stage) {
    static constexpr int stageTexts[] = {firstStageText, secondStageText, thirdStageText};
    if (dialog) EnableWindow(GetDlgItem(dialog, stageTexts[stage - 1]), TRUE);
}

// The depot valuation sees today's prices from now on; a table the start-up found no file for
// is created here.
void QuoteMerge::lastDaySaved(const std::vector<LastDayEntry>& entries) {
    if (LastDayTable* table = lastDayTableFor("mn")) table->entries = entries;
}

void QuoteMerge::savingStarts() {
    area = dialog ? GetDlgItem(dialog, progressArea) : 0;
    dc = GetDC(area);
    client = {};
    GetClientRect(area, &client);
    green = CreateSolidBrush(RGB(0, 255, 0));
    previousBrush = SelectObject(dc, green);
    cursorSet = false;
}

void QuoteMerge::rowSaved(int row, int rows) {
    Rectangle(dc, client.left, client.top, progressRight(client.left, row, rows, client.right - client.left),
              client.bottom);
    if (rowCopied) rowCopied(row);
}

void QuoteMerge::beforeRename() { drainMessages(); }

void QuoteMerge::afterRename() {
    drainMessages();
    previousCursor = SetCursor(LoadCursor(0, IDC_WAIT));
    // Tells savingEnds that previousCursor holds a cursor to put back; a saving that ends before
    // this point leaves the cursor alone.
    cursorSet = true;
}

void QuoteMerge::savingEnds(bool erase) {
    if (erase && area) {
        ShowWindow(area, SW_HIDE);  // erases the bar
        ShowWindow(area, SW_SHOW);
    }
    // The green brush must leave the context before it is deleted, and the context can be released
    // only after that.
    SelectObject(dc, previousBrush);
    DeleteObject(green);
    ReleaseDC(area, dc);
    if (erase && cursorSet) SetCursor(previousCursor);
}

void QuoteMerge::mergeQuotes(const QuoteTable& table, int droppedRecords) {
    DayTransfer transfer(*this);  // its working data goes with it
    working = &transfer;
    transfer.run(table, droppedRecords, lastDayTableFor("mn"));
    // The transfer is a local object, so the pointer is cleared before it dangles.
    working = nullptr;
}
