// Port input: the back-end that answers inp().
#include "platform/ports.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "internal.h"
#include "platform/config.h"
#include "win/ports.h"

#if defined(__linux__) && (defined(__x86_64__) || defined(__i386__))
#include <sys/io.h>
// Set only for Linux on x86, where ioperm and inb exist; elsewhere IsaPorts still compiles but
// refuses at its first read.
#define KQ_HAVE_ISA_PORTS 1
#endif

namespace platform::ports {

namespace {

// Nothing on the bus: the lines float high.
class NoCard : public Backend {
public:
    BYTE read(WORD) override { return 0xFF; }
};

// The real ports of the machine. Access is asked for port by port on first use; when the
// kernel refuses it (not root), one message says so and every read floats high from then on.
class IsaPorts : public Backend {
public:
    BYTE read(WORD port) override {
#ifdef KQ_HAVE_ISA_PORTS
        // One refusal shuts off every port, even those granted before, so the kernel is not asked
        // again.
        if (refused_) return 0xFF;
        if (!granted_.count(port)) {
            // Asks for this single port. On failure ioperm leaves the reason in errno, which is
            // read before another library call can change it.
            if (::ioperm(port, 1, 1) != 0) {
                refuse(port, std::strerror(errno));
                return 0xFF;
            }
            granted_.insert(port);
        }
        return ::inb(port);
#else
        if (!refused_) refuse(port, "keine ISA-Ports auf diesem Rechner");
        return 0xFF;
#endif
    }

private:
    void refuse(WORD port, const char* why) {
        refused_ = true;
        std::fprintf(stderr, "kq: Zugriff auf die Ports ab 0x%X verweigert (%s); die Karte antwortet nicht.\n",
                     unsigned(port), why);
    }
    bool refused_ = false;
    std::set<WORD> granted_;
};

// The static is built on the first call, so registerFactory() works even from another file's
// static initialiser, whatever the order.
std::map<std::string, Factory>& factories() {
    static std::map<std::string, Factory> f = {
        {"none", [] { return std::make_shared<NoCard>(); }},
        {"isa", [] { return std::make_shared<IsaPorts>(); }},
    };
    return f;
}

std::shared_ptr<Backend>& installed() {
    static std::shared_ptr<Backend> b;
    return b;
}

}  // namespace

// Names are stored with ASCII letters lowered because select() searches them that way; registering
// a name again replaces its factory.
void registerFactory(const std::string& name, Factory factory) {
    std::string lower = name;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    factories()[lower] = std::move(factory);
}

void install(std::shared_ptr<Backend> backend) { installed() = std::move(backend); }

bool select(const std::string& name) {
    std::string lower = name;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    auto it = factories().find(lower);
    // An empty factory counts as an unknown name, since calling it would throw
    // std::bad_function_call.
    if (it == factories().end() || !it->second) {
        installed() = std::make_shared<NoCard>();
        return false;
    }
    installed() = it->second();
    // When a factory returns null, NoCard steps in and the result is still true. So installed() is
    // never null after select(), which inp() relies on.
    if (!installed()) installed() = std::make_shared<NoCard>();
    return true;
}

std::string configure() {
    std::string name = configValue("card", "port", "emulated");
    if (select(name)) {
        // select() lowered only its own copy, so the name is lowered again here: "ISA" is returned
        // as "isa".
        for (char& c : name)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        return name;
    }
    std::fprintf(stderr, "kq: Port-Anschluss \"%s\" gibt es nicht; es antwortet keine Karte.\n", name.c_str());
    return "none";
}

std::shared_ptr<Backend> current() { return installed(); }

}  // namespace platform::ports

BYTE inp(WORD port) {
    if (!platform::ports::installed()) platform::ports::configure();
    return platform::ports::installed()->read(port);
}
