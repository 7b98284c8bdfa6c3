// The system-printer driver: the printers the desktop knows (CUPS) through QPrinter. The device
// "Standard" or an empty device is the default printer; a printer the system does not have gives
// no context, as a Windows printer on a missing port does. The port "FILE:<absolute host path>"
// prints into that PDF file instead, as Windows' FILE: port printed into a file.
#include <memory>
#include <string_view>
#include <strings.h>

#include <QPrinter>
#include <QPrinterInfo>

#include "ansi.h"
#include "print_driver.h"

namespace platform::qt {

namespace {

// The host file of a "FILE:/..." port, or empty.
QString outputFileOf(const std::string& port) {
    if (port.size() > 6 && strncasecmp(port.c_str(), "FILE:/", 6) == 0) return fromAnsi(std::string_view(port).substr(5));
    return QString();
}

QString systemPrinterName(const std::string& device) {
    QString name = fromAnsi(device).trimmed();
    if (name.isEmpty() || name.compare(u"Standard"_qs, Qt::CaseInsensitive) == 0) return QPrinterInfo::defaultPrinterName();
    return QPrinterInfo::availablePrinterNames().contains(name) ? name : QString();
}

class SystemPrinterContext : public PrinterContext {
public:
    SystemPrinterContext(HDC hdc, const std::string& device, const std::string& port, const DEVMODE& settings,
                         const QString& printerName, const QString& outputFile)
        : PrinterContext(hdc, device, port, settings), printer_(QPrinter::HighResolution) {
        if (outputFile.isEmpty()) {
            printer_.setPrinterName(printerName);
        } else {
            printer_.setOutputFormat(QPrinter::PdfFormat);
            printer_.setOutputFileName(outputFile);
        }
        printer_.setResolution(dpi);
        PrinterGeometry wanted = geometryFor(settings, dpi, 0);
        printer_.setPageSize(QPageSize(QSizeF(wanted.sheet.width() * 25.4 / dpi, wanted.sheet.height() * 25.4 / dpi),
                                       QPageSize::Millimeter));
        printer_.setPageOrientation(QPageLayout::Portrait);
        printer_.setCopyCount(std::max<int>(1, settings.dmCopies));
        printer_.setColorMode(settings.dmColor == DMCOLOR_MONOCHROME ? QPrinter::GrayScale : QPrinter::Color);
        geometry_.dpi = printer_.resolution();
        geometry_.sheet = printer_.pageLayout().fullRectPixels(geometry_.dpi).size();
        geometry_.printable = printer_.pageLayout().paintRectPixels(geometry_.dpi);
    }
    ~SystemPrinterContext() override { discardDocument(); }

    int bitsPerPixel() const override { return printer_.colorMode() == QPrinter::Color ? 24 : 1; }

protected:
    int beginDocument(const std::string& title) override {
        printer_.setDocName(fromAnsi(title));
        return painter_.begin(&printer_) ? 1 : SP_ERROR;
    }
    void beginPage() override {
        if (pageNumber_ > 1) printer_.newPage();
    }
    int finishPage() override { return 1; }
    int finishDocument() override { return painter_.end() ? 1 : SP_ERROR; }
    void discardDocument() override {
        if (!painter_.isActive()) return;
        printer_.abort();
        painter_.end();
    }
    QPainter* painter() override { return painter_.isActive() ? &painter_ : nullptr; }

private:
    static constexpr int dpi = 300;
    QPrinter printer_;
    QPainter painter_;
};

}  // namespace

const PrinterDriver& cupsDriver() {
    static const PrinterDriver driver{
        "CUPS",
        [](HDC hdc, const std::string& device, const std::string& port, const DEVMODE& settings)
            -> std::unique_ptr<PrinterContext> {
            QString file = outputFileOf(port);
            QString name = file.isEmpty() ? systemPrinterName(device) : QString();
            if (name.isEmpty() && file.isEmpty()) return nullptr;
            return std::make_unique<SystemPrinterContext>(hdc, device, port, settings, name, file);
        },
        [](const std::string& device) { return defaultDevMode(device, 300, DMCOLOR_COLOR); },
        [](HWND, DEVMODE& settings) { return promptSettings("CUPS", settings); },
        nullptr,
    };
    return driver;
}

}  // namespace platform::qt
