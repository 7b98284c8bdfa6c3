// The system-printer driver: the printers the desktop knows (CUPS). The device "Standard" or an
// empty device is the default printer. As with a spooled Windows printer, the context is made for
// any device name and the spooler decides at STARTDOC and ENDDOC: a document is drawn into a
// private PDF file laid out as the printer's page, then handed to the spooler as one job, so that
// a missing queue, a stopped one or one that refuses jobs comes back to the program as a spooler
// error (and so as the print job's message) instead of a print that silently never appears. The port "FILE:<absolute host path>" prints into that PDF
// file instead, as Windows' FILE: port printed into a file.
#include <strings.h>
#include <memory>
#include <string_view>

#include <cups/cups.h>

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include "ansi.h"
#include "print_driver.h"

namespace platform::qt {

namespace {

// The host file of a "FILE:/..." port, or empty.
QString outputFileOf(const std::string& port) {
    if (port.size() > 6 && strncasecmp(port.c_str(), "FILE:/", 6) == 0)
        return fromAnsi(std::string_view(port).substr(5));
    return QString();
}

// The queue a device names; empty when "Standard" is asked for and there is no default printer.
QString systemPrinterName(const std::string& device) {
    QString name = fromAnsi(device).trimmed();
    if (name.isEmpty() || name.compare(u"Standard"_qs, Qt::CaseInsensitive) == 0)
        return QPrinterInfo::defaultPrinterName();
    return name;
}

// True while the spooler has the queue and would print a job sent to it now: not stopped
// (printer-state 5) and accepting jobs.
bool queueReady(const QString& printerName) {
    if (printerName.isEmpty()) return false;
    QByteArray name = printerName.toUtf8();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest) return false;
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    bool ready = !(state && std::string_view(state) == "5") && !(accepting && strcasecmp(accepting, "false") == 0);
    cupsFreeDests(1, dest);
    return ready;
}

// Hands the finished PDF to the spooler as one job; false when the spooler refuses it.
bool submitJob(const QString& printerName, const QString& file, const QString& title, const QPrinter& layout) {
    QByteArray name = printerName.toUtf8(), path = QFile::encodeName(file), docName = title.toUtf8();
    cups_option_t* options = nullptr;
    int count = 0;
    count = cupsAddOption("copies", QByteArray::number(std::max(1, layout.copyCount())).constData(), count, &options);
    QByteArray media = layout.pageLayout().pageSize().key().toUtf8();
    if (!media.isEmpty()) count = cupsAddOption("media", media.constData(), count, &options);
    // The PDF is already laid out for the sheet: the spooler must not fit it again.
    count = cupsAddOption("fit-to-page", "false", count, &options);
    int job = cupsPrintFile(name.constData(), path.constData(), docName.constData(), count, options);
    cupsFreeOptions(count, options);
    return job > 0;
}

class SystemPrinterContext : public PrinterContext {
public:
    SystemPrinterContext(HDC hdc, const std::string& device, const std::string& port, const DEVMODE& settings,
                         const QString& printerName, const QString& outputFile)
        : PrinterContext(hdc, device, port, settings),
          spooled_(outputFile.isEmpty()),
          printerName_(printerName),
          printer_(QPrinter::HighResolution) {
        // The printer's own page and margins first; the output then goes to a PDF with that layout.
        if (spooled_ && QPrinterInfo::availablePrinterNames().contains(printerName))
            printer_.setPrinterName(printerName);
        printer_.setResolution(dpi);
        PrinterGeometry wanted = geometryFor(settings, dpi, 0);
        printer_.setPageSize(QPageSize(QSizeF(wanted.sheet.width() * 25.4 / dpi, wanted.sheet.height() * 25.4 / dpi),
                                       QPageSize::Millimeter));
        printer_.setPageOrientation(QPageLayout::Portrait);
        printer_.setCopyCount(std::max<int>(1, settings.dmCopies));
        printer_.setColorMode(settings.dmColor == DMCOLOR_MONOCHROME ? QPrinter::GrayScale : QPrinter::Color);
        QPageLayout layout = printer_.pageLayout();
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setPageLayout(layout);
        printer_.setOutputFileName(outputFile.isEmpty() ? spoolFolder_.filePath(u"job.pdf"_qs) : outputFile);
        geometry_.dpi = printer_.resolution();
        geometry_.sheet = printer_.pageLayout().fullRectPixels(geometry_.dpi).size();
        geometry_.printable = printer_.pageLayout().paintRectPixels(geometry_.dpi);
    }
    ~SystemPrinterContext() override { discardDocument(); }

    int bitsPerPixel() const override { return printer_.colorMode() == QPrinter::Color ? 24 : 1; }

protected:
    int beginDocument(const std::string& title) override {
        if (spooled() && (!spoolFolder_.isValid() || !queueReady(printerName_))) return SP_ERROR;
        printer_.setDocName(fromAnsi(title));
        return painter_.begin(&printer_) ? 1 : SP_ERROR;
    }
    void beginPage() override {
        if (pageNumber_ > 1) printer_.newPage();
    }
    int finishPage() override { return 1; }
    int finishDocument() override {
        if (!painter_.end()) return SP_ERROR;
        if (!spooled()) return 1;
        bool sent = submitJob(printerName_, printer_.outputFileName(), printer_.docName(), printer_);
        QFile::remove(printer_.outputFileName());
        return sent ? 1 : SP_ERROR;
    }
    void discardDocument() override {
        if (!painter_.isActive()) return;
        printer_.abort();
        painter_.end();
        if (spooled()) QFile::remove(printer_.outputFileName());
    }
    QPainter* painter() override { return painter_.isActive() ? &painter_ : nullptr; }

private:
    static constexpr int dpi = 300;
    bool spooled() const { return spooled_; }
    bool spooled_;  // false when printing into a FILE: port
    QString printerName_;
    QTemporaryDir spoolFolder_;
    QPrinter printer_;
    QPainter painter_;
};

}  // namespace

const PrinterDriver& cupsDriver() {
    static const PrinterDriver driver{
        "CUPS",
        [](HDC hdc, const std::string& device, const std::string& port,
           const DEVMODE& settings) -> std::unique_ptr<PrinterContext> {
            QString file = outputFileOf(port);
            QString name = file.isEmpty() ? systemPrinterName(device) : QString();
            return std::make_unique<SystemPrinterContext>(hdc, device, port, settings, name, file);
        },
        [](const std::string& device) { return defaultDevMode(device, 300, DMCOLOR_COLOR); },
        [](HWND, DEVMODE& settings) { return promptSettings("CUPS", settings); },
        nullptr,
    };
    return driver;
}

}  // namespace platform::qt
