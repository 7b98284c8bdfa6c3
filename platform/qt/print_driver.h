// The printer drivers behind CreateDC and Escape: one PrinterContext per printer device
// context. The base runs the spooler's side of a job (document, pages, bands, abort procedure,
// failure state); a driver supplies the page target and what a page end and a document end mean.
// Internal to platform/qt.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSize>

#include "win/gdi.h"

namespace platform::qt {

// Paper geometry of a job in device pixels.
struct PrinterGeometry {
    int dpi = 300;
    QSize sheet;      // the whole sheet
    QRect printable;  // the printable area on the sheet; device coordinates start at its top left
};

// The paper the settings ask for, with the given margin on every side (millimetres).
PrinterGeometry geometryFor(const DEVMODE& settings, int dpi, double marginMm);

class PrinterContext {
public:
    PrinterContext(HDC hdc, std::string device, std::string port, const DEVMODE& settings);
    virtual ~PrinterContext();

    const PrinterGeometry& geometry() const { return geometry_; }
    virtual int rasterCaps() const;
    virtual int technology() const { return DT_RASPRINTER; }
    virtual int bitsPerPixel() const { return 1; }

    int escape(int code, int inputSize, LPCSTR input, void* output);
    void close();            // the context goes away: an open document is discarded
    int pageOfCall() const;  // the page being drawn, from 1; 0 outside a page

    // The drawing target of the current page; starts the page when a document is open and no page
    // is. Both are null outside a document. Image drivers give an image, painter drivers a painter.
    QImage* pageImage();
    QPainter* pagePainter();
    std::optional<QRect> bandClip() const;  // drawing is limited to the current band

    // Every GDI call on the context, for drivers that keep a record.
    virtual void note(const char* call, std::vector<int> args = {}, std::string text = {}) {}

protected:
    // > 0 when the document could be begun; else a spooler code.
    virtual int beginDocument(const std::string& title) = 0;
    virtual void beginPage() = 0;        // the target shows a fresh page
    virtual int finishPage() = 0;        // > 0 or a spooler code
    virtual int finishDocument() = 0;    // > 0 or a spooler code
    virtual void discardDocument() = 0;  // after ABORTDOC or a failure
    virtual QImage* image() { return nullptr; }
    virtual QPainter* painter() { return nullptr; }

    virtual int bandsPerPage() const { return 0; }  // 0: the driver does not band
    virtual bool textBandFirst() const { return false; }
    virtual bool supportsBandInfo() const { return false; }
    virtual void bandInfo(int band, const QRect& rect, BANDINFOSTRUCT* info) const;
    // A result the driver wants an escape to give instead of doing it (0: none).
    virtual int injectedResult(int code) { return 0; }

    HDC hdc_;
    std::string device_;
    std::string port_;
    DEVMODE settings_;
    PrinterGeometry geometry_;
    std::string title_;
    int pageNumber_ = 0;  // pages begun in this document

private:
    enum class State { Idle, Document, Failed };
    int run(int code, int inputSize, LPCSTR input, void* output);
    int fail(int code);
    bool askAbortProc();
    void ensurePage();
    int endPage();
    std::vector<QRect> bands() const;

    State state_ = State::Idle;
    bool pageOpen_ = false;
    int band_ = -1;        // index into bands() while banding; -1 before the first NEXTBAND
    int escapePage_ = -1;  // the page an escape being noted was made on
    ABORTPROC abortProc_ = nullptr;
};

// A driver: its name (the library's base name), how it makes contexts, and its settings.
struct PrinterDriver {
    std::string name;  // "PDF", "CUPS", "TESTDRV"
    std::function<std::unique_ptr<PrinterContext>(HDC, const std::string& device, const std::string& port,
                                                  const DEVMODE& settings)>
        create;  // null: refused
    std::function<DEVMODE(const std::string& device)> defaults;
    std::function<int(HWND, DEVMODE&)> prompt;  // lets the user change settings: IDOK or IDCANCEL
    std::function<void(const char* call, int mode, const std::string& device)> observe;  // may be empty
};

const PrinterDriver* findPrinterDriver(const char* name);  // with or without ".DRV", any case
// The driver's current settings for a device (DM_UPDATE changes them).
DEVMODE& currentSettings(const PrinterDriver& driver, const std::string& device);
void forgetSettings(const PrinterDriver& driver);  // back to the driver's defaults for every device
// The current settings with the fields that `settings` marks replaced (CreateDC's block).
DEVMODE mergedSettings(const PrinterDriver& driver, const std::string& device, const DEVMODE* settings);
// The ExtDeviceMode and DeviceMode logic shared by every driver.
int extDeviceMode(const PrinterDriver& driver, HWND window, DEVMODE* output, LPSTR device, DEVMODE* input, WORD mode);
void deviceMode(const PrinterDriver& driver, HWND window, LPSTR device);
// The settings dialog of DM_PROMPT and DeviceMode: orientation and copies. IDOK or IDCANCEL.
int promptSettings(const char* driverTitle, DEVMODE& settings);

DEVMODE defaultDevMode(const std::string& device, int16_t dpi, int16_t colour);

// Tells the user where a printed file went, as a desktop print-to-file does: a notification of
// the freedesktop notification service when one runs on the session bus, otherwise a line on
// the status line at the foot of the program's main window (print_notice.cpp).
void tellPrintedFile(const QString& path);

// The built-in drivers.
const PrinterDriver& pdfDriver();
const PrinterDriver& cupsDriver();
const PrinterDriver& testDriver();

}  // namespace platform::qt
