// Teletext from DVB (EN 300 472): the transport stream goes through our packet filter and
// PES reassembly (ts_demux.h), the PES packets through libzvbi's DVB demultiplexer, and the
// sliced teletext lines it yields are the same T42 packets the other sources send.
#include <fcntl.h>
#include <libzvbi.h>
#include <linux/dvb/dmx.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "live_input.h"
#include "packet_source.h"
#include "ts_demux.h"

namespace cardemu {

namespace {

constexpr int64_t ptsWrap = int64_t(1) << 33;  // the 90 kHz presentation clock has 33 bits
constexpr size_t readChunk = TsDemux::packetSize * 64;
constexpr size_t maxProbeBytes = 64 << 20;  // where a recording must show its teletext
constexpr uint8_t privateStream1 = 0xBD;    // the stream id of teletext PES packets

// One stream's teletext lines as libzvbi takes them out of its PES packets, each with the
// presentation time of its PES.
class DvbTeletext {
public:
    struct Line {
        Packet packet;
        int64_t pts;
    };

    explicit DvbTeletext(int pid) : ts(pid), demux(vbi_dvb_pes_demux_new(nullptr, nullptr)) {
        ts.onPes = [this](const uint8_t* pes, size_t size) { takePes(pes, size); };
    }
    ~DvbTeletext() { vbi_dvb_demux_delete(demux); }
    DvbTeletext(const DvbTeletext&) = delete;
    DvbTeletext& operator=(const DvbTeletext&) = delete;

    void feed(const uint8_t* bytes, size_t size) { ts.feed(bytes, size); }
    // For a stream that lost bytes: a frame libzvbi is collecting may miss lines.
    void restart() {
        ts.restart();
        vbi_dvb_demux_reset(demux);
    }
    // For a recording that starts over: libzvbi gives a frame's lines only once the next
    // frame begins, so it keeps the last one, which the first frame of the next pass completes.
    // The transport stream filter hands it whole PES packets only, so nothing of it is partial.
    void startOver() { ts.restart(); }

    TsDemux ts;
    std::deque<Line> lines;

private:
    // libzvbi reads a stream of PES bytes and finds its packets by start code and length. Only
    // teletext PES packets with their length (private stream 1, EN 300 472) go to it whole:
    // within any other it may take stray bytes for a start code and skip the packets behind.
    void takePes(const uint8_t* pes, size_t size) {
        if (pes[3] != privateStream1 || (pes[4] << 8 | pes[5]) == 0) return;
        const uint8_t* rest = pes;
        unsigned int left = unsigned(size);
        while (left > 0) {
            vbi_sliced sliced[64];
            int64_t pts = 0;
            const unsigned int before = left;
            const unsigned int count = vbi_dvb_demux_cor(demux, sliced, 64, &pts, &rest, &left);
            for (unsigned int i = 0; i < count; ++i) {
                if (!(sliced[i].id & VBI_SLICED_TELETEXT_B)) continue;
                Line line;
                std::memcpy(line.packet.data(), sliced[i].data, 42);
                if (decodePacket(line.packet).valid) lines.push_back({line.packet, pts});
            }
            if (count == 0 && left == before) break;
        }
    }

    vbi_dvb_demux* demux;
};

// Presentation times on the platform clock: the first line is due when the card first asks,
// the others as far after it as their times say. A jump (the recording starting over, a cut,
// a damaged time) continues one frame after the line before.
class Timeline {
public:
    uint64_t dueOf(int64_t pts, uint64_t now) {
        if (!anchored) anchor(pts, now);
        int64_t due = anchorMicros + ((pts - anchorPts) % ptsWrap + ptsWrap) % ptsWrap * 1000 / 90;
        if (due < lastDue || due > lastDue + maxStepMicros) {
            anchor(pts, uint64_t(lastDue + frameMicros));
            due = anchorMicros;
        }
        lastDue = due;
        return uint64_t(due);
    }

private:
    void anchor(int64_t pts, uint64_t at) {
        anchored = true;
        anchorPts = pts;
        anchorMicros = int64_t(at);
        lastDue = anchorMicros;
    }
    static constexpr int64_t frameMicros = 40'000, maxStepMicros = 5'000'000;
    bool anchored = false;
    int64_t anchorPts = 0, anchorMicros = 0, lastDue = 0;
};

// A recording: read ahead as the card needs it, each line sent at its presentation time,
// from the start again at its end.
class TsRecording : public PacketSource {
public:
    TsRecording(std::FILE* file, int pid) : file(file), teletext(pid) {}
    ~TsRecording() override { std::fclose(file); }

    bool nextPacket(Packet& packet, uint64_t microseconds) override {
        if (pending.empty() && !readMore(microseconds)) return false;
        // Lines the card had no slot for in time are gone, as for a receiver.
        while (!pending.empty() && pending.front().due + lateMicros < microseconds) pending.pop_front();
        if (pending.empty() || pending.front().due > microseconds) return false;
        packet = pending.front().packet;
        pending.pop_front();
        return true;
    }

private:
    struct Due {
        Packet packet;
        uint64_t due;
    };

    // Reads until at least one line is there; false when the recording gives none.
    bool readMore(uint64_t microseconds) {
        uint8_t buffer[readChunk];
        for (size_t budget = 0; teletext.lines.empty() && budget < maxReadAhead; budget += readChunk) {
            const size_t got = std::fread(buffer, 1, sizeof buffer, file);
            if (got == 0) {
                if (budget == 0 && startedOver) return false;  // nothing in a whole pass
                std::rewind(file);
                teletext.startOver();
                startedOver = true;
                continue;
            }
            startedOver = false;
            teletext.feed(buffer, got);
        }
        for (const DvbTeletext::Line& line : teletext.lines)
            pending.push_back({line.packet, timeline.dueOf(line.pts, microseconds)});
        teletext.lines.clear();
        return !pending.empty();
    }

    static constexpr uint64_t lateMicros = 1'000'000;
    static constexpr size_t maxReadAhead = 4 << 20;  // a stretch without teletext is read in steps
    std::FILE* file;
    DvbTeletext teletext;
    Timeline timeline;
    std::deque<Due> pending;
    bool startedOver = false;
};

// A live stream (a pipe, standard input, the demux device): the lines are sent as they come,
// at most a few fields read ahead, without ever waiting for the writer.
class TsLive : public PacketSource {
public:
    TsLive(int fd, int pid, bool owned) : fd(fd), owned(owned), teletext(pid) {}
    ~TsLive() override {
        if (owned) ::close(fd);
    }

    bool nextPacket(Packet& packet, uint64_t microseconds) override {
        if (teletext.lines.empty() && microseconds - lastLook >= pollMicros) {
            lastLook = microseconds;
            readAvailable();
        }
        if (teletext.lines.empty()) return false;
        packet = teletext.lines.front().packet;
        teletext.lines.pop_front();
        return true;
    }

private:
    void readAvailable() {
        uint8_t buffer[readChunk];
        while (teletext.lines.size() < maxLines) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got > 0) {
                teletext.feed(buffer, size_t(got));
                continue;
            }
            // The demux device tells of an overflow once and then goes on.
            if (got < 0 && errno == EOVERFLOW) {
                teletext.restart();
                continue;
            }
            return;  // nothing yet (EAGAIN), or the writer has gone
        }
    }

    static constexpr uint64_t pollMicros = 2'000;
    static constexpr size_t maxLines = 64;
    int fd;
    bool owned;
    DvbTeletext teletext;
    uint64_t lastLook = 0;
};

// "path" or "path#pid" (decimal, or hex with 0x).
bool splitPid(const std::string& text, std::string& path, int& pid, std::string* error) {
    path = text;
    pid = TsDemux::anyPid;
    const size_t hash = text.rfind('#');
    if (hash == std::string::npos) return true;
    path = text.substr(0, hash);
    const std::string number = text.substr(hash + 1);
    char* end = nullptr;
    const long value = std::strtol(number.c_str(), &end, 0);
    if (number.empty() || *end != '\0' || value < 0 || value > 0x1FFE) {
        if (error) *error = "\"" + number + "\" is no PID (0 to 8190)";
        return false;
    }
    pid = int(value);
    return true;
}

std::string pidText(int pid) { return std::to_string(pid); }

// Reads the start of a recording until its first teletext line, to tell what is wrong with
// one that has none.
bool checkRecording(std::FILE* file, const std::string& path, int pid, std::string* error) {
    DvbTeletext probe(pid);
    uint8_t buffer[readChunk];
    size_t read = 0;
    while (probe.lines.empty() && read < maxProbeBytes) {
        const size_t got = std::fread(buffer, 1, sizeof buffer, file);
        if (got == 0) break;
        probe.feed(buffer, got);
        read += got;
    }
    std::rewind(file);
    if (!probe.lines.empty()) return true;
    if (!error) return false;
    if (!probe.ts.sawSync()) *error = path + " is no transport stream";
    else if (pid != TsDemux::anyPid && !probe.ts.sawPid()) *error = path + " has no packets on PID " + pidText(pid);
    else if (probe.ts.pid() == TsDemux::anyPid) *error = path + " has no teletext stream in its programme map";
    else *error = path + " carries no teletext on PID " + pidText(probe.ts.pid());
    return false;
}

}  // namespace

std::unique_ptr<PacketSource> openTsSource(const std::string& pathAndPid, std::string* error) {
    std::string path;
    int pid;
    if (!splitPid(pathAndPid, path, pid, error)) return nullptr;
    const LiveInput live = openLiveInput(path);
    if (!live.error.empty()) {
        if (error) *error = live.error;
        return nullptr;
    }
    if (live.fd >= 0) return openTsStream(live.fd, pid, live.owned);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    if (!checkRecording(file, path, pid, error)) {
        std::fclose(file);
        return nullptr;
    }
    return std::make_unique<TsRecording>(file, pid);
}

std::unique_ptr<PacketSource> openTsStream(int fd, int pid, bool owned) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return std::make_unique<TsLive>(fd, pid, owned);
}

std::unique_ptr<PacketSource> openDvbDemux(const std::string& deviceAndPid, std::string* error) {
    std::string device;
    int pid;
    if (!splitPid(deviceAndPid, device, pid, error)) return nullptr;
    if (pid == TsDemux::anyPid) {
        if (error) *error = "dvb:" + device + " needs the teletext PID (dvb:" + device + "#pid)";
        return nullptr;
    }
    const int fd = ::open(device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = "cannot open " + device + ": " + std::strerror(errno);
        return nullptr;
    }
    // The stream's transport packets, read from the demux device itself.
    ::ioctl(fd, DMX_SET_BUFFER_SIZE, 256 * 1024);
    dmx_pes_filter_params filter{};
    filter.pid = uint16_t(pid);
    filter.input = DMX_IN_FRONTEND;
    filter.output = DMX_OUT_TSDEMUX_TAP;
    filter.pes_type = DMX_PES_OTHER;
    filter.flags = DMX_IMMEDIATE_START;
    if (::ioctl(fd, DMX_SET_PES_FILTER, &filter) < 0) {
        if (error) *error = device + " takes no filter for PID " + pidText(pid) + ": " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    return openTsStream(fd, pid, true);
}

}  // namespace cardemu
