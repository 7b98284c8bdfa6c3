// The spooler side of a print job, shared by every driver; the driver registry, the drivers'
// current settings, their device-mode entry points and the Escape call.
#include "print_driver.h"

#include <strings.h>
#include <algorithm>
#include <cstring>
#include <map>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPageLayout>
#include <QPushButton>
#include <QSpinBox>

#include "ansi.h"
#include "gdi_state.h"
#include "platform/libraries.h"
#include "platform/printers.h"
#include "win/user.h"

namespace platform::qt {

namespace {

// Turns device-mode settings into page geometry and runs print jobs as a state machine. Escape
// finds the device context's PrinterContext, escape() records the call, and run() checks it
// against the job state before calling the driver's virtual hooks. Pages open lazily, on the first
// drawing call or band, and close on NEWFRAME, after the last band or at ENDDOC. A failure
// discards the document and blocks the context until ABORTDOC or close(). Driver settings live in
// one table keyed by driver and device, which the device-mode entry points and CreateDC's merge
// both start from.
QPageSize pageSizeOf(const DEVMODE& settings) {
    if ((settings.dmFields & DM_PAPERSIZE) && settings.dmPaperSize == 0 && settings.dmPaperWidth > 0 &&
        settings.dmPaperLength > 0)
        return QPageSize(QSizeF(settings.dmPaperWidth / 10.0, settings.dmPaperLength / 10.0), QPageSize::Millimeter);
    switch (settings.dmPaperSize) {
    case DMPAPER_LETTER: return QPageSize(QPageSize::Letter);
    case DMPAPER_A5: return QPageSize(QPageSize::A5);
    default: return QPageSize(QPageSize::A4);
    }
}

}  // namespace

// The layout applies the orientation, so a landscape sheet comes out with width and height already
// swapped. The printable rectangle keeps its offset on the sheet, which GETPRINTINGOFFSET later
// reports.
PrinterGeometry geometryFor(const DEVMODE& settings, int dpi, double marginMm) {
    QPageLayout layout(pageSizeOf(settings),
                       settings.dmOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(marginMm, marginMm, marginMm, marginMm), QPageLayout::Millimeter);
    PrinterGeometry geometry;
    geometry.dpi = dpi;
    geometry.sheet = layout.fullRectPixels(dpi).size();
    geometry.printable = layout.paintRectPixels(dpi);
    return geometry;
}

DEVMODE defaultDevMode(const std::string& device, int16_t dpi, int16_t colour) {
    DEVMODE mode{};
    // The structure starts zeroed and at most CCHDEVICENAME - 1 characters are copied, so a long
    // device name is cut but still ends in a null.
    std::strncpy(mode.dmDeviceName, device.c_str(), CCHDEVICENAME - 1);
    mode.dmSpecVersion = DM_SPECVERSION;
    mode.dmDriverVersion = 0x0100;
    mode.dmSize = sizeof(DEVMODE);
    mode.dmDriverExtra = 0;
    mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_PRINTQUALITY | DM_COLOR;
    mode.dmOrientation = DMORIENT_PORTRAIT;
    mode.dmPaperSize = DMPAPER_A4;
    mode.dmScale = 100;
    mode.dmCopies = 1;
    mode.dmPrintQuality = dpi;
    mode.dmColor = colour;
    mode.dmYResolution = dpi;
    return mode;
}

// ---- the job ------------------------------------------------------------------------------------------

PrinterContext::PrinterContext(HDC hdc, std::string device, std::string port, const DEVMODE& settings)
    : hdc_(hdc), device_(std::move(device)), port_(std::move(port)), settings_(settings) {}

// An open document cannot be discarded here: the derived part is already gone and
// discardDocument() is pure virtual. PdfContext and TestContext therefore call it in their own
// destructors.
PrinterContext::~PrinterContext() = default;

int PrinterContext::rasterCaps() const {
    int caps = RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_STRETCHBLT | RC_BIGFONT;
    return bandsPerPage() > 0 ? caps | RC_BANDING : caps;
}

void PrinterContext::bandInfo(int, const QRect& rect, BANDINFOSTRUCT* info) const {
    info->fGraphics = TRUE;
    info->fText = TRUE;
    // RECT excludes its right and bottom edges while QRect::right() is the last pixel inside,
    // hence left plus width. A band at 0 that is 100 wide gives right = 100, not 99.
    info->rcGraphics = {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

// Serves ABORTDOC as well as the end of the context, and takes a failed job back to Idle so that
// STARTDOC works again. The abort procedure stays installed.
void PrinterContext::close() {
    if (state_ == State::Document) discardDocument();
    state_ = State::Idle;
    pageOpen_ = false;
}

// Hands the code back so callers can write "return fail(...)". An injected STARTDOC failure
// arrives while still Idle, so there is no document to discard, yet the context is Failed
// afterwards all the same.
int PrinterContext::fail(int code) {
    if (state_ == State::Document) discardDocument();
    state_ = State::Failed;
    pageOpen_ = false;
    band_ = -1;
    return code;
}

// Without a procedure the job goes on. The answer is noted before the caller acts on it, so a
// record shows the refusal ahead of the failed escape.
bool PrinterContext::askAbortProc() {
    if (!abortProc_) return true;
    BOOL goOn = abortProc_(hdc_, 0);
    note("AbortProc", {goOn ? 1 : 0});
    return goOn != FALSE;
}

void PrinterContext::ensurePage() {
    if (pageOpen_) return;
    // The number must rise before beginPage(), because PdfContext reads it there to tell the first
    // page from later ones.
    ++pageNumber_;
    pageOpen_ = true;
    beginPage();
}

int PrinterContext::endPage() {
    // A NEWFRAME with nothing drawn still yields a page, a blank one. Resetting band_ below makes
    // the next NEXTBAND start at the first band again.
    ensurePage();
    int result = finishPage();
    pageOpen_ = false;
    band_ = -1;
    return result;
}

std::vector<QRect> PrinterContext::bands() const {
    QRect page(QPoint(0, 0), geometry_.printable.size());
    int count = bandsPerPage();
    if (count <= 0) return {page};
    std::vector<QRect> result;
    if (textBandFirst()) result.push_back(page);
    // Rounds up so the bands cover the whole height, and the last one takes what is left. Height
    // 10 in 4 bands gives step 3 and heights 3, 3, 3, 1; height 5 gives step 2 and only three
    // bands, 2, 2, 1. Callers must therefore use the size of the list, not bandsPerPage().
    int step = (page.height() + count - 1) / count;
    for (int top = 0; top < page.height(); top += step)
        result.emplace_back(0, top, page.width(), std::min(step, page.height() - top));
    return result;
}

std::optional<QRect> PrinterContext::bandClip() const {
    // No clip applies before the first NEXTBAND, so a program that ignores banding draws on the
    // full page even with a banding driver.
    if (state_ != State::Document || band_ < 0 || bandsPerPage() <= 0) return std::nullopt;
    std::vector<QRect> all = bands();
    if (size_t(band_) >= all.size()) return std::nullopt;
    return all[size_t(band_)];
}

QImage* PrinterContext::pageImage() {
    if (state_ != State::Document) return nullptr;
    // The page has to be open before the target is asked for; TestContext, for one, has no image
    // until beginPage() has made it.
    ensurePage();
    return image();
}

QPainter* PrinterContext::pagePainter() {
    if (state_ != State::Document) return nullptr;
    ensurePage();
    return painter();
}

int PrinterContext::pageOfCall() const {
    // Set only while escape() notes a call. NEWFRAME has closed its page by then, and the rule
    // below would name the following page instead.
    if (escapePage_ >= 0) return escapePage_;
    // A drawing call outside an open page starts the next one.
    return state_ == State::Document ? (pageOpen_ ? pageNumber_ : pageNumber_ + 1) : 0;
}

int PrinterContext::escape(int code, int inputSize, LPCSTR input, void* output) {
    // Taken before run(), which may open or close a page. A NEWFRAME ending page 2 is noted on
    // page 2, and a NEXTBAND that opens a page is noted on page 0.
    int page = state_ == State::Document && pageOpen_ ? pageNumber_ : 0;
    int result = run(code, inputSize, input, output);
    escapePage_ = page;
    note("Escape", {code, result}, code == STARTDOC ? title_ : std::string());
    escapePage_ = -1;
    return result;
}

int PrinterContext::run(int code, int inputSize, LPCSTR input, void* output) {
    switch (code) {
    case QUERYESCSUPPORT: {
        if (!input) return 0;
        // The caller's size decides the width read: 2 means a 16-bit escape number, any other
        // value a full int, so the input must hold that many bytes.
        int asked = inputSize == 2 ? *reinterpret_cast<const int16_t*>(input) : *reinterpret_cast<const int*>(input);
        switch (asked) {
        case NEWFRAME:
        case ABORTDOC:
        case NEXTBAND:
        case QUERYESCSUPPORT:
        case SETABORTPROC:
        case STARTDOC:
        case ENDDOC:
        case GETPHYSPAGESIZE:
        case GETPRINTINGOFFSET: return 1;
        case BANDINFO: return supportsBandInfo() ? 1 : 0;
        default: return 0;
        }
    }
    // The input pointer is itself the procedure, not the address of one. Null removes it, and
    // askAbortProc() then lets every job continue.
    case SETABORTPROC: abortProc_ = reinterpret_cast<ABORTPROC>(const_cast<char*>(input)); return 1;
    case GETPHYSPAGESIZE:
        if (!output) return 0;
        *static_cast<POINT*>(output) = {geometry_.sheet.width(), geometry_.sheet.height()};
        return 1;
    case GETPRINTINGOFFSET:
        if (!output) return 0;
        *static_cast<POINT*>(output) = {geometry_.printable.left(), geometry_.printable.top()};
        return 1;
    case STARTDOC:
    case NEWFRAME:
    case NEXTBAND:
    case ENDDOC:
    case ABORTDOC:
    case BANDINFO: break;
    default: return 0;
    }

    // Handled ahead of the state check because it must work in the Failed state too, where the
    // other job escapes get SP_ERROR. It also passes by injectedResult().
    if (code == ABORTDOC) {
        close();
        return 1;
    }
    if (code == BANDINFO) {
        if (!supportsBandInfo() || !output) return 0;
        std::vector<QRect> all = bands();
        // Before the first NEXTBAND band_ is -1, which the clamp turns into band 0, so a program
        // can ask before it starts banding.
        int band = std::clamp(band_, 0, int(all.size()) - 1);
        bandInfo(band, all[size_t(band)], static_cast<BANDINFOSTRUCT*>(output));
        return 1;
    }
    if (code == STARTDOC) {
        if (state_ != State::Idle) return SP_ERROR;
        // A positive size is an upper limit and an earlier null still ends the title: "Report"
        // with size 3 becomes "Rep". With size 0 or less the text must be null-terminated.
        title_ = input ? std::string(input, inputSize > 0 ? strnlen(input, size_t(inputSize)) : std::strlen(input))
                       : std::string();
    } else if (state_ != State::Document) {
        return SP_ERROR;
    }
    // Comes after the state checks, so an escape refused for its state never reaches the driver's
    // hook. Any nonzero result, even a positive one, ends the job before the escape has done any
    // work.
    if (int injected = injectedResult(code)) return fail(injected);

    switch (code) {
    case STARTDOC: {
        pageNumber_ = 0;
        pageOpen_ = false;
        band_ = -1;
        int result = beginDocument(title_);
        // discardDocument() is not called here, so a driver whose beginDocument() fails has to
        // clean up after itself, as PdfContext does with its part file.
        if (result <= 0) {
            state_ = State::Failed;
            return result;
        }
        state_ = State::Document;
        return 1;
    }
    case NEWFRAME: {
        // Asked while the page is still unfinished. A FALSE answer discards the whole document,
        // earlier pages included.
        if (!askAbortProc()) return fail(SP_APPABORT);
        int result = endPage();
        return result > 0 ? result : fail(result);
    }
    case NEXTBAND: {
        if (!output) return SP_ERROR;
        if (!askAbortProc()) return fail(SP_APPABORT);
        RECT& rect = *static_cast<RECT*>(output);
        std::vector<QRect> all = bands();
        // With two bands, band_ goes from -1 to 0, then 1, then 2. The first two calls return
        // rectangles; the third equals the list size, so it returns an empty rectangle and ends
        // the page. The empty rectangle is how the program knows to stop its band loop.
        if (band_ < 0) {
            ensurePage();
            band_ = 0;
        } else {
            ++band_;
        }
        if (size_t(band_) < all.size()) {
            const QRect& r = all[size_t(band_)];
            rect = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
            note("Band", {rect.left, rect.top, rect.right, rect.bottom});
            return 1;
        }
        rect = {0, 0, 0, 0};
        int result = endPage();
        return result > 0 ? result : fail(result);
    }
    case ENDDOC: {
        // A page left open by a program that skips the last NEWFRAME is finished here, without
        // asking the abort procedure. If that fails the job is Failed, whereas a failure in
        // finishDocument() leaves the context Idle and ready for another STARTDOC.
        if (pageOpen_) {
            int result = endPage();
            if (result <= 0) return fail(result);
        }
        int result = finishDocument();
        state_ = State::Idle;
        return result > 0 ? 1 : result;
    }
    default: return 0;
    }
}

// ---- registry and settings ----------------------------------------------------------------------------

const PrinterDriver* findPrinterDriver(const char* name) {
    if (!name) return nullptr;
    std::string base = name;
    size_t slash = base.find_last_of("\\/:");
    if (slash != std::string::npos && slash + 1 < base.size() && base[slash] != ':') base = base.substr(slash + 1);
    // Runs after the folder is cut off: "C:\WINDOWS\pdf.drv" becomes "pdf.drv", then "pdf", which
    // matches "PDF" without regard to case.
    if (base.size() > 4 && strcasecmp(base.c_str() + base.size() - 4, ".DRV") == 0) base.resize(base.size() - 4);
    for (const PrinterDriver* driver : {&pdfDriver(), &cupsDriver(), &testDriver()})
        if (strcasecmp(driver->name.c_str(), base.c_str()) == 0) return driver;
    return nullptr;
}

namespace {

std::map<std::string, DEVMODE>& settingsTable() {
    static std::map<std::string, DEVMODE> table;
    return table;
}

std::string lower(std::string text) {
    // The cast matters for umlauts: a negative char passed to tolower is undefined behaviour.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void merge(DEVMODE& into, const DEVMODE& from) {
    DWORD fields = from.dmFields;
    if (fields & DM_ORIENTATION) into.dmOrientation = from.dmOrientation;
    if (fields & DM_PAPERSIZE) into.dmPaperSize = from.dmPaperSize;
    if (fields & DM_PAPERLENGTH) into.dmPaperLength = from.dmPaperLength;
    if (fields & DM_PAPERWIDTH) into.dmPaperWidth = from.dmPaperWidth;
    if (fields & DM_SCALE) into.dmScale = from.dmScale;
    // A count of 0 or less is raised to 1, so stored settings never take over an empty print run.
    if (fields & DM_COPIES) into.dmCopies = std::max<int16_t>(1, from.dmCopies);
    if (fields & DM_PRINTQUALITY) into.dmPrintQuality = from.dmPrintQuality;
    if (fields & DM_COLOR) into.dmColor = from.dmColor;
    if (fields & DM_DUPLEX) into.dmDuplex = from.dmDuplex;
    // Only flags of fields copied above are taken over; a flag for any other field would mark a
    // value that was never merged.
    into.dmFields |= fields & (DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_SCALE | DM_COPIES |
                               DM_PRINTQUALITY | DM_COLOR | DM_DUPLEX);
}

}  // namespace

DEVMODE& currentSettings(const PrinterDriver& driver, const std::string& device) {
    auto& table = settingsTable();
    std::string key = lower(driver.name) + "|" + lower(device);
    auto found = table.find(key);
    // The defaults are asked for once, on first use of a device. The returned reference survives
    // later insertions, since map entries do not move, but not forgetSettings() for that driver.
    if (found == table.end()) found = table.emplace(key, driver.defaults(device)).first;
    return found->second;
}

void forgetSettings(const PrinterDriver& driver) {
    auto& table = settingsTable();
    // The separator belongs to the prefix, so a driver whose name merely starts with this one
    // keeps its entries.
    std::string prefix = lower(driver.name) + "|";
    for (auto it = table.begin(); it != table.end();)
        it = it->first.compare(0, prefix.size(), prefix) == 0 ? table.erase(it) : std::next(it);
}

DEVMODE mergedSettings(const PrinterDriver& driver, const std::string& device, const DEVMODE* settings) {
    DEVMODE mode = currentSettings(driver, device);
    // The fields merge() reads lie before dmYResolution, so a block too short to reach it is
    // ignored as a whole rather than read past its end. The result is a copy, and the stored
    // settings stay as they are.
    if (settings && settings->dmSize >= offsetof(DEVMODE, dmYResolution)) merge(mode, *settings);
    return mode;
}

int extDeviceMode(const PrinterDriver& driver, HWND window, DEVMODE* output, LPSTR device, DEVMODE* input, WORD mode) {
    std::string name = device ? device : "";
    if (driver.observe) driver.observe("ExtDeviceMode", mode, name);
    if (mode == 0) return int(sizeof(DEVMODE));
    // The steps work on a copy in a fixed order: modify, prompt, copy out, update. A cancelled
    // prompt, or DM_COPY without an output block, returns before DM_UPDATE and leaves the stored
    // settings alone.
    DEVMODE work = currentSettings(driver, name);
    if ((mode & DM_MODIFY) && input) merge(work, *input);
    if (mode & DM_PROMPT) {
        int answer = driver.prompt ? driver.prompt(window, work) : IDCANCEL;
        if (answer != IDOK) return IDCANCEL;
    }
    if (mode & DM_COPY) {
        if (!output) return -1;
        *output = work;
    }
    if (mode & DM_UPDATE) currentSettings(driver, name) = work;
    return IDOK;
}

void deviceMode(const PrinterDriver& driver, HWND window, LPSTR device) {
    std::string name = device ? device : "";
    if (driver.observe) driver.observe("DeviceMode", 0, name);
    DEVMODE work = currentSettings(driver, name);
    if (driver.prompt && driver.prompt(window, work) == IDOK) currentSettings(driver, name) = work;
}

int promptSettings(const char* driverTitle, DEVMODE& settings) {
    // Qt widgets need a QApplication; without one the request counts as cancelled.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return IDCANCEL;
    QDialog dialog;
    dialog.setWindowTitle(fromAnsi(driverTitle) + u" - Einrichten"_qs);
    auto* layout = new QFormLayout(&dialog);
    auto* orientation = new QComboBox(&dialog);
    orientation->addItems({u"Hochformat"_qs, u"Querformat"_qs});
    orientation->setCurrentIndex(settings.dmOrientation == DMORIENT_LANDSCAPE ? 1 : 0);
    orientation->setAccessibleName(u"Ausrichtung"_qs);
    auto* copies = new QSpinBox(&dialog);
    // The spin box clamps what it is given, so 150 copies show as 99, and OK then stores 99 even
    // if the user did not touch the field.
    copies->setRange(1, 99);
    copies->setValue(std::max<int>(1, settings.dmCopies));
    copies->setAccessibleName(u"Kopien"_qs);
    layout->addRow(u"Ausrichtung:"_qs, orientation);
    layout->addRow(u"Kopien:"_qs, copies);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"Abbrechen"_qs);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted) return IDCANCEL;
    settings.dmOrientation = orientation->currentIndex() == 1 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    settings.dmCopies = static_cast<int16_t>(copies->value());
    settings.dmFields |= DM_ORIENTATION | DM_COPIES;
    return IDOK;
}

}  // namespace platform::qt

// ---- entry points -----------------------------------------------------------------------------------------

namespace {

using namespace platform::qt;

// The fixed entry-point signature has no room for a driver, so each driver gets its own
// instantiation with its accessor built in.
template <const PrinterDriver& (*Driver)()>
int extDeviceModeEntry(HWND window, HINSTANCE, DEVMODE* output, LPSTR device, LPSTR, DEVMODE* input, LPSTR, WORD mode) {
    return extDeviceMode(Driver(), window, output, device, input, mode);
}

template <const PrinterDriver& (*Driver)()>
void deviceModeEntry(HWND window, HINSTANCE, LPSTR device, LPSTR) {
    deviceMode(Driver(), window, device);
}

template <const PrinterDriver& (*Driver)()>
void registerDriver() {
    // The typed variables let the compiler check both signatures before the casts to FARPROC erase
    // them.
    EXTDEVICEMODEPROC ext = &extDeviceModeEntry<Driver>;
    DEVICEMODEPROC plain = &deviceModeEntry<Driver>;
    platform::registerLibrary(Driver().name + ".DRV", {{"ExtDeviceMode", reinterpret_cast<FARPROC>(ext)},
                                                       {"DeviceMode", reinterpret_cast<FARPROC>(plain)}});
}

}  // namespace

namespace platform {

void registerPrinterDrivers() {
    registerDriver<&pdfDriver>();
    registerDriver<&cupsDriver>();
    registerDriver<&testDriver>();
}

int liveGdiObjects() { return qt::liveObjectCount(); }

namespace {
// Every program that prints links this file, so the drivers are there before WinMain runs; the
// registry of libraries is a function-local static and so ready at any point of start-up.
const bool driversRegistered = (registerPrinterDrivers(), true);
}  // namespace

}  // namespace platform

int Escape(HDC hdc, int escape, int inputSize, LPCSTR input, void* output) {
    DeviceContext* dc = contextOf(hdc);
    if (!dc || !dc->printer) return 0;  // not a printer: no escape is supported
    return dc->printer->escape(escape, inputSize, input, output);
}
