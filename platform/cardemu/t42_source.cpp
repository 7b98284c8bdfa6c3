// T42 packets (42 bytes back to back, as teletext capture tools and inserters write them):
// a capture file replayed in a loop, or a live stream on a pipe, standard input or a TCP
// connection, read at the writer's pace.
#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <vector>

#include "live_input.h"
#include "packet_source.h"

namespace cardemu {

namespace {

class T42File : public PacketSource {
public:
    explicit T42File(std::vector<Packet> packets) : packets(std::move(packets)) {}
    bool nextPacket(Packet& packet, uint64_t) override {
        if (packets.empty()) return false;
        packet = packets[position];
        position = (position + 1) % packets.size();
        return true;
    }

private:
    std::vector<Packet> packets;
    size_t position = 0;
};

// The packets of a live stream read and not yet sent: at most a few fields are read ahead,
// the rest waits in the pipe or the socket until the card has sent these.
class LivePackets {
public:
    static constexpr size_t maxQueued = 64;

    // Takes the bytes read; packets with a damaged address or a parity error are dropped.
    void take(const uint8_t* bytes, size_t size) {
        pending.insert(pending.end(), bytes, bytes + size);
        size_t offset = 0;
        for (; offset + 42 <= pending.size(); offset += 42) {
            Packet p;
            std::memcpy(p.data(), pending.data() + offset, 42);
            if (!decodePacket(p).valid) continue;
            queue.push_back(p);
        }
        pending.erase(pending.begin(), pending.begin() + long(offset));
    }
    bool next(Packet& packet) {
        if (queue.empty()) return false;
        packet = queue.front();
        queue.pop_front();
        return true;
    }
    bool empty() const { return queue.empty(); }
    // Bytes that may still be read ahead.
    size_t room() const {
        const size_t used = queue.size() * 42 + pending.size();
        return used < maxQueued * 42 ? maxQueued * 42 - used : 0;
    }
    void dropPartial() { pending.clear(); }

private:
    std::vector<uint8_t> pending;  // the start of a packet not yet complete
    std::deque<Packet> queue;
};

// Reads what a non-blocking descriptor has now, without ever waiting for it. Returns false
// when the writer has gone (end of file, or an error other than "nothing yet").
bool readAvailable(int fd, LivePackets& packets) {
    uint8_t buffer[LivePackets::maxQueued * 42];
    for (;;) {
        const size_t want = std::min(sizeof buffer, packets.room());
        if (want == 0) return true;
        const ssize_t got = ::read(fd, buffer, want);
        if (got > 0) {
            packets.take(buffer, size_t(got));
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ENOTCONN)) return true;
        return false;
    }
}

// Broadcast time between two looks at a live stream that has nothing.
constexpr uint64_t pollMicros = 2'000;

// A pipe or standard input. When the writer closes a named pipe, a later writer may open it
// again and the stream goes on.
class T42Pipe : public PacketSource {
public:
    T42Pipe(int fd, bool owned) : fd(fd), owned(owned) {}
    ~T42Pipe() override {
        if (owned) ::close(fd);
    }
    bool nextPacket(Packet& packet, uint64_t microseconds) override {
        if (packets.empty() && microseconds - lastLook >= pollMicros) {
            lastLook = microseconds;
            if (!readAvailable(fd, packets)) packets.dropPartial();
        }
        return packets.next(packet);
    }

private:
    int fd;
    bool owned;
    LivePackets packets;
    uint64_t lastLook = 0;
};

int connectTo(const std::string& host, const std::string& port, bool wait, std::string* error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int rc = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found); rc != 0) {
        if (error) *error = "cannot find " + host + ": " + gai_strerror(rc);
        return -1;
    }
    int fd = -1;
    std::string reason = "no address";
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | (wait ? 0 : SOCK_NONBLOCK), a->ai_protocol);
        if (fd < 0) continue;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0 || (!wait && errno == EINPROGRESS)) break;
        reason = std::strerror(errno);
        ::close(fd);
        fd = -1;
    }
    ::freeaddrinfo(found);
    if (fd < 0) {
        if (error) *error = "cannot connect to " + host + ":" + port + ": " + reason;
        return -1;
    }
    if (wait) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
}

// A TCP connection to a teletext inserter. When the peer closes it, the card loses its
// signal and a new connection is tried once a second, without waiting for it.
class T42Tcp : public PacketSource {
public:
    T42Tcp(int fd, std::string host, std::string port) : fd(fd), host(std::move(host)), port(std::move(port)) {}
    ~T42Tcp() override {
        if (fd >= 0) ::close(fd);
    }
    bool nextPacket(Packet& packet, uint64_t microseconds) override {
        if (packets.empty() && microseconds - lastLook >= pollMicros) {
            lastLook = microseconds;
            look(microseconds);
        }
        return packets.next(packet);
    }

private:
    void look(uint64_t microseconds) {
        if (fd < 0) {
            if (microseconds - lastConnect < reconnectMicros) return;
            lastConnect = microseconds;
            fd = connectTo(host, port, false, nullptr);
            return;
        }
        if (!readAvailable(fd, packets)) {
            ::close(fd);
            fd = -1;
            packets.dropPartial();
            lastConnect = microseconds;
        }
    }

    static constexpr uint64_t reconnectMicros = 1'000'000;
    int fd;
    std::string host, port;
    LivePackets packets;
    uint64_t lastLook = 0;
    uint64_t lastConnect = 0;
};

std::unique_ptr<PacketSource> openT42Capture(const std::string& hostPath, std::string* error) {
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + hostPath;
        return nullptr;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Packet> packets;
    for (size_t offset = 0; offset + 42 <= bytes.size(); offset += 42) {  // a cut-off last packet is dropped
        Packet p;
        for (size_t i = 0; i < 42; ++i) p[i] = uint8_t(bytes[offset + i]);
        if (decodePacket(p).valid) packets.push_back(p);  // damaged packets are passed over
    }
    if (packets.empty()) {
        if (error) *error = hostPath + " holds no readable teletext packet";
        return nullptr;
    }
    return std::make_unique<T42File>(std::move(packets));
}

}  // namespace

std::unique_ptr<PacketSource> openT42File(const std::string& hostPath, std::string* error) {
    const LiveInput live = openLiveInput(hostPath);
    if (!live.error.empty()) {
        if (error) *error = live.error;
        return nullptr;
    }
    if (live.fd >= 0) return openT42Stream(live.fd, live.owned);
    return openT42Capture(hostPath, error);
}

std::unique_ptr<PacketSource> openT42Stream(int fd, bool owned) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return std::make_unique<T42Pipe>(fd, owned);
}

std::unique_ptr<PacketSource> openT42Tcp(const std::string& hostAndPort, std::string* error) {
    const size_t colon = hostAndPort.rfind(':');
    if (colon == std::string::npos || colon + 1 == hostAndPort.size()) {
        if (error) *error = "tcp:" + hostAndPort + " names no port (tcp:host:port)";
        return nullptr;
    }
    std::string host = hostAndPort.substr(0, colon), port = hostAndPort.substr(colon + 1);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    const int fd = connectTo(host, port, true, error);
    if (fd < 0) return nullptr;
    return std::make_unique<T42Tcp>(fd, host, port);
}

}  // namespace cardemu
