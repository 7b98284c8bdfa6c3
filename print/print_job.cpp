// The print job: the spooler document, the page and band loop, the abort procedure and the
// error message when the spooler reports a failure.
#include <cstdio>
#include <cstring>

#include "app/framework/scan_peek.h"
#include "print_document.h"
#include "print_strings.h"
#include "printer_device.h"

namespace {

// Working state of one print call; flags starts as 3, graphics and text together, and keeps that
// value when the job does not band.
struct Job {
    HDC dc;
    SIZE pageSize;
    RECT band;
    int flags = 3;
    bool banding = false;
    bool bandInfo = false;
    bool firstBand = false;
};

// An empty band is how NEXTBAND tells that the page has no further band.
bool isEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

bool supportsEscape(HDC dc, short escape) {
    return Escape(dc, QUERYESCSUPPORT, sizeof escape, reinterpret_cast<LPCSTR>(&escape), nullptr) > 0;
}

// Which kinds of output the current band takes.
int bandFlags(Job& job) {
    // A driver that answers BANDINFO says itself what the band takes; otherwise it is inferred
    // from the band's extent and order.
    if (job.bandInfo) {
        BANDINFOSTRUCT info{};
        Escape(job.dc, BANDINFO, 0, nullptr, &info);
        return (info.fGraphics ? bandGraphics : 0) | (info.fText ? bandText : 0);
    }
    bool wholePage = job.band.left == 0 && job.band.top == 0 && job.band.right == job.pageSize.cx &&
                     job.band.bottom == job.pageSize.cy;
    if (job.firstBand && wholePage) return bandText;
    // job.flags still holds the previous band's value here: after a text-only band (2) the next
    // one gets graphics only (1), and the one after that gets both (3).
    if (job.flags == bandText) return bandGraphics;
    return bandGraphics | bandText;
}

}  // namespace

bool PrinterDevice::print(PrintDocument* document) {
    status = 0;
    userAbort = 0;
    if (!document) return false;
    if (state != 0) {
        // Any state but ready counts as error -1, which lies in the range that reportPrintError
        // shows.
        status = -1;
        reportPrintError(document);
        return false;
    }
    Job job;
    job.dc = createPrinterDC();
    if (!job.dc) return false;
    // The abort procedure has to be in place before STARTDOC: GDI calls it while spooling, and a
    // FALSE from it cancels the job.
    Escape(job.dc, SETABORTPROC, 0,
           reinterpret_cast<LPCSTR>(scanPeekInstance ? scanPeekInstance : reinterpret_cast<FARPROC>(&SCANPEEKMSG)),
           nullptr);
    job.pageSize = {GetDeviceCaps(job.dc, HORZSIZE), GetDeviceCaps(job.dc, VERTSIZE)};
    job.band = {0, 0, job.pageSize.cx, job.pageSize.cy};
    job.banding = document->banding && (GetDeviceCaps(job.dc, RASTERCAPS) & RC_BANDING);
    if (job.banding) job.bandInfo = supportsEscape(job.dc, BANDINFO);

    job.flags = 3;
    status = static_cast<int16_t>(
        Escape(job.dc, STARTDOC, static_cast<int>(std::strlen(document->title)), document->title, nullptr));
    currentPage = 0;
    while (status > 0) {
        ++currentPage;
        if (job.banding) {
            job.firstBand = true;
            status = static_cast<int16_t>(Escape(job.dc, NEXTBAND, 0, nullptr, &job.band));
        }
        do {
            drainMessages();
            if (job.banding) {
                job.flags = bandFlags(job);
                job.firstBand = false;
                if (document->forceAllBands && (job.flags & 3) == bandText) SetPixel(job.dc, 0, 0, RGB(0, 0, 0));
            }
            if (status > 0) {
                document->printPage(job.dc, currentPage, job.pageSize, job.band, job.flags);
                if (job.banding) status = static_cast<int16_t>(Escape(job.dc, NEXTBAND, 0, nullptr, &job.band));
            }
        } while (status > 0 && job.banding && !isEmpty(job.band));
        // With banding, the NEXTBAND that returned the empty rectangle has already ended the page,
        // so NEWFRAME is sent only without it.
        if (!job.banding && status > 0) status = static_cast<int16_t>(Escape(job.dc, NEWFRAME, 0, nullptr, nullptr));
        if (status > 0 && document->hasNextPage()) continue;
        // The spooler may still refuse the whole document when it ends: that is the job's result too.
        if (status > 0)
            status = static_cast<int16_t>(
                Escape(job.dc, (job.banding && userAbort) ? ABORTDOC : ENDDOC, 0, nullptr, nullptr));
        break;
    }
    DeleteDC(job.dc);
    // A negative result with this bit set has not been shown to the user yet; -1, for instance,
    // has all bits set and is reported here.
    if (status & SP_NOTREPORTED) reportPrintError(document);
    // The result is taken before the flag is cleared; a flag left set would make later queue
    // drains return FALSE outside a job.
    bool result = status > 0 && !userAbort;
    userAbort = 0;
    return result;
}

void PrinterDevice::reportPrintError(PrintDocument* document) {
    if (status < -5 || status > -1) return;
    // The reason (texts 32514 to 32518 by status) stays in the string table; the message names the document.
    char format[41];
    char caption[40];
    char text[128];
    LoadString(printStringsInstance(), printAbortedText, format, sizeof format);
    LoadString(printStringsInstance(), printErrorCaption, caption, sizeof caption);
    // The loaded text serves as the format, with the title in place of its %s; a long result is
    // cut to 127 characters.
    std::snprintf(text, sizeof text, format, document->title);
    MessageBox(0, text, caption, MB_ICONHAND);
}
