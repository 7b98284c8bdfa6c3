// The PDF driver: every document becomes one PDF file, every sheet one page. The file is written
// under a temporary name and gets its real name only at ENDDOC, so an aborted or failed job leaves
// nothing behind.
#include <cctype>
#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>

#include "ansi.h"
#include "platform/config.h"
#include "platform/printers.h"
#include "print_driver.h"
#include "win/dos.h"
#include "win/kernel.h"

namespace platform::qt {
// Turns print jobs into PDF files on the host. The driver record hands out a context per printer
// device, and the base class drives that context through document, page and end calls. Beginning a
// job picks the folder and a free file name, then opens a painter on a PDF writer; drawing goes
// through that painter until the document is finished or discarded. Only a finished job updates
// this shared path, which stays empty until the first success and keeps its old value after a
// failure.
std::string lastWritten;  // the PDF finished last
}

namespace platform {

// The port wins over the profile entry, which wins over the data directory. The port's slash is
// kept, so "PDF:/tmp/x" gives "/tmp/x".
std::string pdfOutputFolder(const std::string& port) {
    // The port text and win.ini are Windows-1252; host paths are UTF-8.
    if (port.size() > 4 && strncasecmp(port.c_str(), "PDF:", 4) == 0 && port[4] == '/')
        return qt::fromAnsi(std::string_view(port).substr(4)).toStdString();
    char folder[260] = "";
    GetProfileString("PDF", "Ordner", "", folder, sizeof folder);
    // Only an absolute path counts; a relative or empty entry falls through to the default folder.
    if (folder[0] == '/') return qt::fromAnsi(folder).toStdString();
    return dataDirectory() + "/druck";
}

std::string lastPdfFile() { return qt::lastWritten; }

}  // namespace platform

namespace platform::qt {

namespace {

// A file name from a document title: letters and digits stay, umlauts are spelled out, every other
// run of characters becomes one "_"; at most 40 characters; "Druck" when nothing is left.
QString safeName(const std::string& title) {
    // For example "Müller & Co." becomes "Mueller_Co": the blank, the ampersand and the next blank
    // share one underscore, and the one from the full stop is chopped at the end. Hyphens stay
    // too.
    QString out;
    auto add = [&](QString piece) {
        for (QChar c : piece) {
            if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-') {
                out += c;
            } else if (!out.isEmpty() && !out.endsWith(u'_')) {
                out += u'_';
            }
        }
    };
    for (QChar c : fromAnsi(title)) {
        switch (c.unicode()) {
        case 0xE4: add(u"ae"_qs); break;
        case 0xF6: add(u"oe"_qs); break;
        case 0xFC: add(u"ue"_qs); break;
        case 0xC4: add(u"Ae"_qs); break;
        case 0xD6: add(u"Oe"_qs); break;
        case 0xDC: add(u"Ue"_qs); break;
        case 0xDF: add(u"ss"_qs); break;
        default: add(QString(c)); break;
        }
    }
    while (out.endsWith(u'_')) out.chop(1);
    // The cut can expose an underscore as the 40th character, hence the second trim.
    out.truncate(40);
    while (out.endsWith(u'_')) out.chop(1);
    return out.isEmpty() ? u"Druck"_qs : out;
}

QString timeStamp() {
    std::time_t now = dos::time(nullptr);
    std::tm* local = dos::localtime(&now);
    if (!local) return u"00000000-000000"_qs;
    return QString::asprintf("%04d%02d%02d-%02d%02d%02d", local->tm_year + 1900, local->tm_mon + 1, local->tm_mday,
                             local->tm_hour, local->tm_min, local->tm_sec);
}

class PdfContext : public PrinterContext {
public:
    PdfContext(HDC hdc, const std::string& device, const std::string& port, const DEVMODE& settings)
        : PrinterContext(hdc, device, port, settings) {
        geometry_ = geometryFor(settings, dpi, margin);
    }
    // Discards here because the base destructor can no longer reach this class's override.
    ~PdfContext() override { discardDocument(); }

    int technology() const override { return DT_RASPRINTER; }
    int bitsPerPixel() const override { return 24; }

protected:
    int beginDocument(const std::string& title) override {
        QString folder = QString::fromStdString(pdfOutputFolder(port_));
        if (!QDir().mkpath(folder)) return SP_ERROR;
        QString base = QDir(folder).filePath(safeName(title) + u'_' + timeStamp());
        finalPath_ = base + u".pdf"_qs;
        // The stamp counts whole seconds, so a repeated title within one second gets "_2", then
        // "_3". QFile::rename does not overwrite, so the final name must be free.
        for (int n = 2; QFileInfo::exists(finalPath_); ++n) finalPath_ = base + u'_' + QString::number(n) + u".pdf"_qs;
        partPath_ = finalPath_ + u".part"_qs;
        writer_ = std::make_unique<QPdfWriter>(partPath_);
        writer_->setResolution(dpi);
        writer_->setTitle(fromAnsi(title));
        writer_->setCreator(u"Kurslupe"_qs);
        // The same geometry as in the constructor, turned back into millimetres: 2480 pixels at
        // 300 dpi are 2480 × 25.4 / 300, about 210 mm. Equal margins keep the painter's origin at
        // the printable area's top left.
        PrinterGeometry g = geometryFor(settings_, dpi, margin);
        writer_->setPageLayout(QPageLayout(
            QPageSize(QSizeF(g.sheet.width() * 25.4 / dpi, g.sheet.height() * 25.4 / dpi), QPageSize::Millimeter),
            QPageLayout::Portrait, QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter));
        // The layout must be set before this, as the first page opens here.
        if (!painter_.begin(writer_.get())) {
            writer_.reset();
            QFile::remove(partPath_);
            return SP_OUTOFDISK;
        }
        return 1;
    }
    void beginPage() override {
        // The writer starts with a page already open, so asking for one on page 1 would put a
        // blank sheet in front.
        if (pageNumber_ > 1) writer_->newPage();
    }
    int finishPage() override { return 1; }
    int finishDocument() override {
        // The painter ends before its writer is destroyed, and a failed end skips the rename.
        bool written = painter_.end();
        writer_.reset();
        if (!written || !QFile::rename(partPath_, finalPath_)) {
            QFile::remove(partPath_);
            return SP_OUTOFDISK;
        }
        lastWritten = finalPath_.toStdString();
        tellPrintedFile(finalPath_);
        return 1;
    }
    void discardDocument() override {
        // A null writer means no open job, so discarding after a finished or failed start does
        // nothing.
        if (!writer_) return;
        if (painter_.isActive()) painter_.end();
        writer_.reset();
        QFile::remove(partPath_);
    }
    QPainter* painter() override { return painter_.isActive() ? &painter_ : nullptr; }

private:
    static constexpr int dpi = 300;
    static constexpr double margin = 5.0;

    // Declared before the painter so that it is destroyed after it.
    std::unique_ptr<QPdfWriter> writer_;
    QPainter painter_;
    QString finalPath_, partPath_;
};

}  // namespace

}  // namespace platform::qt

namespace platform::qt {

const PrinterDriver& pdfDriver() {
    static const PrinterDriver driver{
        "PDF",
        [](HDC hdc, const std::string& device, const std::string& port, const DEVMODE& settings)
            -> std::unique_ptr<PrinterContext> { return std::make_unique<PdfContext>(hdc, device, port, settings); },
        [](const std::string& device) { return defaultDevMode(device, 300, DMCOLOR_COLOR); },
        [](HWND, DEVMODE& settings) { return promptSettings("PDF", settings); },
        nullptr,
    };
    return driver;
}

}  // namespace platform::qt
