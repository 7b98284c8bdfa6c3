// The test driver: pages drawn into memory, every call recorded, banding and spooler failures on
// demand (platform/testdriver.h).
#include <map>
#include <memory>

#include "platform/testdriver.h"
#include "print_driver.h"

namespace platform::testdriver {

namespace {

// Keeps print jobs in memory and lets a test script how they go. Contexts share one static store:
// tests put settings and planned failures into it, and contexts add calls, finished pages and
// titles that the query functions read back. Pages stay in their context until ENDDOC moves them
// to the store, so an aborted job leaves calls but no pages. reset() should come before a context
// is made, since each context copies the settings at construction.
struct Failure {
    int escape;
    int code;
    int occurrence;
};

// The counts are kept per escape code and run on across documents and contexts until reset().
// Pages of successive documents form one continuous list.
struct Store {
    Settings settings;
    std::vector<Failure> failures;
    std::map<int, int> counts;
    std::vector<Call> calls;
    std::vector<QImage> pages;
    std::vector<std::string> documents;
};

Store& store() {
    static Store s;
    return s;
}

}  // namespace

void reset(const Settings& settings) {
    store() = Store{};
    store().settings = settings;
    // The driver's defaults take their resolution from the test settings, so stored device modes
    // have to go or they would keep the old dpi.
    qt::forgetSettings(qt::testDriver());
}

Settings& settings() { return store().settings; }

void failEscape(int escape, int code, int occurrence, bool reported) {
    // Clears the SP_NOTREPORTED bit and narrows to 16 bits to keep the sign: with the usual bit
    // 0x4000, -4 (0xFFFC) becomes 0xBFFC, which is -16388.
    int answer = reported ? int(int16_t(code & ~SP_NOTREPORTED)) : code;
    store().failures.push_back({escape, answer, occurrence});
}

const std::vector<Call>& calls() { return store().calls; }

std::vector<Call> callsNamed(const std::string& name) {
    std::vector<Call> result;
    for (const Call& call : store().calls)
        if (call.name == name) result.push_back(call);
    return result;
}

std::vector<int> escapes() {
    std::vector<int> result;
    for (const Call& call : store().calls)
        if (call.name == "Escape") result.push_back(call.escape);
    return result;
}

int pageCount() { return int(store().pages.size()); }

COLORREF pagePixel(int page, int x, int y) {
    // Pages count from 1. COLORREF(-1) cannot be mistaken for a pixel, because RGB() leaves the
    // top byte zero. Coordinates start at the printable area, as the image holds no margins.
    if (page < 1 || page > pageCount()) return COLORREF(-1);
    const QImage& image = store().pages[size_t(page - 1)];
    if (!image.rect().contains(x, y)) return COLORREF(-1);
    QRgb rgb = image.pixel(x, y);
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

// Measures the first finished page; later documents made with other settings may differ.
int pageWidth() { return pageCount() ? store().pages.front().width() : 0; }
int pageHeight() { return pageCount() ? store().pages.front().height() : 0; }

bool savePage(int page, const std::string& pngPath) {
    if (page < 1 || page > pageCount()) return false;
    return store().pages[size_t(page - 1)].save(QString::fromStdString(pngPath), "PNG");
}

const std::vector<std::string>& documents() { return store().documents; }

}  // namespace platform::testdriver

namespace platform::qt {

namespace {

namespace td = platform::testdriver;

void record(td::Call call) { td::store().calls.push_back(std::move(call)); }

class TestContext : public PrinterContext {
public:
    TestContext(HDC hdc, const std::string& device, const std::string& port, const DEVMODE& settings)
        : PrinterContext(hdc, device, port, settings), options_(td::settings()) {
        // A resolution below 30 is raised to 30, so a test with dpi 0 still gets a page with
        // pixels.
        geometry_ = geometryFor(settings, std::max(30, options_.dpi), 5.0);
    }
    ~TestContext() override { discardDocument(); }

    void note(const char* call, std::vector<int> args, std::string text) override {
        td::Call entry;
        entry.name = call;
        // Must be read during the call, while escape() still holds the page on which the escape
        // was made.
        entry.page = pageOfCall();
        entry.text = std::move(text);
        // Escapes arrive as code and result and go into fields of their own, so escapes() can list
        // them; a "Band" note keeps its four edges in args.
        if (entry.name == "Escape" && args.size() == 2) {
            entry.escape = args[0];
            entry.result = args[1];
        } else if (entry.name == "AbortProc" && !args.empty()) {
            entry.result = args[0];
        } else {
            entry.args = std::move(args);
        }
        record(std::move(entry));
    }

protected:
    int beginDocument(const std::string&) override {
        open_ = true;
        pages_.clear();
        return 1;
    }
    // Only the printable area is allocated, so device coordinate 0,0 is the image's first pixel.
    // The white fill is needed because a new QImage is uninitialised.
    void beginPage() override {
        page_ = QImage(geometry_.printable.size(), QImage::Format_RGB32);
        page_.fill(Qt::white);
    }
    int finishPage() override {
        pages_.push_back(page_);
        // Clearing the page makes image() return null until the next beginPage(), so nothing can
        // be drawn onto a finished page.
        page_ = QImage();
        return 1;
    }
    int finishDocument() override {
        for (QImage& page : pages_) td::store().pages.push_back(std::move(page));
        td::store().documents.push_back(title_);
        pages_.clear();
        open_ = false;
        return 1;
    }
    void discardDocument() override {
        pages_.clear();
        page_ = QImage();
        open_ = false;
    }
    QImage* image() override { return page_.isNull() ? nullptr : &page_; }

    // A negative setting counts as 0, which turns banding off.
    int bandsPerPage() const override { return std::max(0, options_.bandsPerPage); }
    bool textBandFirst() const override { return options_.textBandFirst; }
    bool supportsBandInfo() const override { return options_.bandInfo; }
    void bandInfo(int band, const QRect& rect, BANDINFOSTRUCT* info) const override {
        info->fGraphics = options_.bandInfoGraphics ? TRUE : FALSE;
        info->fText = options_.bandInfoText ? TRUE : FALSE;
        info->rcGraphics = {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
    }
    int injectedResult(int code) override {
        // Counted before the search, so occurrences start at 1. With occurrence 2 planned for
        // NEWFRAME the first page ends normally and the second call returns the code. If two
        // entries match, the one added first wins, and a code of 0 has no effect.
        int count = ++td::store().counts[code];
        for (const td::Failure& failure : td::store().failures)
            if (failure.escape == code && failure.occurrence == count) return failure.code;
        return 0;
    }

private:
    td::Settings options_;  // as they were when the context was made
    bool open_ = false;
    QImage page_;
    std::vector<QImage> pages_;
};

}  // namespace

const PrinterDriver& testDriver() {
    static const PrinterDriver driver{
        "TESTDRV",
        [](HDC hdc, const std::string& device, const std::string& port,
           const DEVMODE& settings) -> std::unique_ptr<PrinterContext> {
            // Recorded directly, since no context exists yet whose note() could do it; the entry
            // comes before anything the new context notes.
            td::Call call;
            call.name = "CreateDC";
            call.text = device;
            record(call);
            return std::make_unique<TestContext>(hdc, device, port, settings);
        },
        [](const std::string& device) {
            return defaultDevMode(device, static_cast<int16_t>(td::settings().dpi), DMCOLOR_MONOCHROME);
        },
        [](HWND, DEVMODE&) { return td::settings().promptResult; },
        [](const char* call, int mode, const std::string& device) {
            td::Call entry;
            entry.name = call;
            entry.args = {mode};
            entry.text = device;
            record(entry);
        },
    };
    return driver;
}

}  // namespace platform::qt
