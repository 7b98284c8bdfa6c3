// DVB teletext: transport streams made from the T42 packets of a small TTI service, read
// through the card as a recording, as a live stream, and with damage; a live T42 writer on a
// pipe that stalls and resumes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <libzvbi.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "card/card_config.h"
#include "card/card_device.h"
#include "card_test_platform.h"
#include "cardemu/emulated_card.h"
#include "cardemu/packet_source.h"
#include "cardemu/ts_demux.h"
#include "emulator_fixture.h"
#include "platform/clock.h"
#include "temp_folder.h"
#include "ts_writer.h"

using namespace cardemu;
using cardtest::decemberSeventh1996;
using cardtest::EmulatorTest;

namespace fs = std::filesystem;

namespace {

std::string testData() { return std::getenv("KQ_TEST_DATA") ? std::getenv("KQ_TEST_DATA") : KQ_CARD_TEST_DATA; }

// Thirty seconds of the TTI service of tests/data/card/tti as T42 packets.
const std::vector<Packet>& servicePackets() {
    static const std::vector<Packet> packets = [] {
        std::string error;
        auto source = openTtiDirectory(testData() + "/card/tti", &error, decemberSeventh1996);
        EXPECT_TRUE(source) << error;
        return source ? tstest::packetsOf(*source, 30) : std::vector<Packet>{};
    }();
    return packets;
}

std::string t42Bytes(const std::vector<Packet>& packets) {
    std::string bytes;
    for (const Packet& p : packets) bytes.append(reinterpret_cast<const char*>(p.data()), 42);
    return bytes;
}

// The first frame that carries the header of a page (magazine 1, page digits).
size_t frameOfFirstHeader(int pageDigits, int linesPerFrame = 32) {
    const std::vector<Packet>& packets = servicePackets();
    for (size_t i = 0; i < packets.size(); ++i) {
        const DecodedPacket d = decodePacket(packets[i]);
        if (d.valid && d.row == 0 && d.magazine == 1 && (d.pageTens << 4 | d.pageUnits) == pageDigits)
            return i / size_t(linesPerFrame);
    }
    return 0;
}

class DvbSourceTest : public EmulatorTest {
protected:
    void SetUp() override {
        EmulatorTest::SetUp();
        folder = kqtest::makeTempFolder("kq-dvb");
    }
    void TearDown() override {
        EmulatorTest::TearDown();
        card.reset();
        kqtest::removeTempFolder(folder);
    }
    std::string file(const std::string& name, const std::string& bytes) {
        const std::string path = (folder / name).string();
        tstest::writeFile(path, bytes);
        return path;
    }
    // Rows 1 to 23 of the page, as the chip holds it once the page has come and the broadcast
    // has gone on for a while (so that a page missed by damage is there from its next cycle).
    std::string pageOf(int page, int subpage = 0) {
        EXPECT_EQ(device.requestPage(1, WORD(page), WORD(subpage)), 1);
        EXPECT_TRUE(waitForPage(1, 10));
        waitTicks(3000);
        return readPage(1).substr(40, 23 * 40);
    }
    fs::path folder;
};

TEST_F(DvbSourceTest, RecordingGivesThePagesOfTheT42Capture) {
    useSource(openT42File(file("service.t42", t42Bytes(servicePackets()))));
    const std::string expected150 = pageOf(150, 2), expected151 = pageOf(151);
    ASSERT_NE(expected151.find("M{NCHEN"), std::string::npos);

    const tstest::Ts ts = tstest::makeTs(servicePackets());
    const size_t damaged = ts.frameOffsets[frameOfFirstHeader(0x51)];
    struct Case {
        const char* name;
        std::string bytes;
        const char* pid;
    } cases[] = {
        {"PID given", ts.bytes, "#0x1F5"},
        {"PID from the programme map", ts.bytes, ""},
        {"truncated last packet", ts.bytes.substr(0, ts.bytes.size() - 100), ""},
        // The packet after the start of the PES that brings page 151's first header.
        {"continuity error mid-page", ts.bytes.substr(0, damaged + 188) + ts.bytes.substr(damaged + 376), ""},
        {"garbage before the first sync byte", std::string("\x47garbage\x47\x47 of a cut recording\x47", 30) + ts.bytes,
         "#501"},
    };
    // The damage costs exactly that PES.
    auto pesCount = [](const std::string& bytes, uint64_t* lost) {
        TsDemux filter;
        int count = 0;
        filter.onPes = [&](const uint8_t*, size_t) { ++count; };
        filter.feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        *lost = filter.continuityErrors();
        return count;
    };
    uint64_t lost = 0;
    const int whole = pesCount(cases[0].bytes, &lost);
    EXPECT_EQ(lost, 0u);
    EXPECT_EQ(pesCount(cases[3].bytes, &lost), whole - 1);
    EXPECT_EQ(lost, 1u);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto source = openTsSource(file("recording.ts", c.bytes) + c.pid, &error);
        ASSERT_TRUE(source) << error;
        useSource(std::move(source));
        EXPECT_EQ(pageOf(151), expected151);
        EXPECT_EQ(pageOf(150, 2), expected150);
    }
}

TEST_F(DvbSourceTest, ARecordingSendsItsLastFrameInEveryPass) {
    // Three frames of lines told apart by their rows; libzvbi gives a frame's lines once the
    // next frame begins, and at the recording's end that is its first frame again.
    std::vector<Packet> lines;
    const uint8_t text[40] = {};
    for (int n = 0; n < 3 * 16; ++n) lines.push_back(makeRowPacket(1 + n / 23, 1 + n % 23, text));
    tstest::TsOptions options;
    options.linesPerFrame = 16;
    std::string error;
    auto source = openTsSource(file("recording.ts", tstest::makeTs(lines, options).bytes), &error);
    ASSERT_TRUE(source) << error;
    int first = 0, last = 0;
    Packet packet;
    for (uint64_t now = 0; now < 2'000'000; now += 1'000) {
        if (!source->nextPacket(packet, now)) continue;
        first += packet == lines.front();
        last += packet == lines.back();
    }
    EXPECT_GT(first, 5);
    EXPECT_GE(last, first - 1);
}

TEST_F(DvbSourceTest, AStrayPesOnTheTeletextPidCostsNoFrameBehindIt) {
    std::vector<Packet> lines;
    const uint8_t text[40] = {};
    for (int n = 0; n < 3 * 16; ++n) lines.push_back(makeRowPacket(1 + n / 23, 1 + n % 23, text));
    tstest::TsOptions options;
    options.linesPerFrame = 16;
    const tstest::Ts ts = tstest::makeTs(lines, options);
    // A PES of another stream without a length, holding what looks like the start of a
    // teletext PES 64 KB long; its packet's counter is the one before the first frame's.
    std::string stray(188, '\xFF');
    const char head[] = {0x47, 0x41, char(0xF5), 0x1F, 0, 0,          1,          0x2E,
                         0,    0,    0,          0,    1, char(0xBD), char(0xFF), char(0xFF)};
    stray.replace(0, sizeof head, head, sizeof head);
    const size_t first = ts.frameOffsets[0];
    ASSERT_EQ(ts.bytes[first + 3] & 0x0F, 0);
    const std::string path = file("stray.ts", ts.bytes.substr(0, first) + stray + ts.bytes.substr(first));
    auto source = openTsStream(::open(path.c_str(), O_RDONLY), options.pid, true);
    std::vector<Packet> sent;
    Packet packet;
    for (uint64_t now = 1'000'000; source->nextPacket(packet, now); now += 2'000) sent.push_back(packet);
    // The last frame waits for a next one.
    ASSERT_EQ(sent.size(), 32u);
    EXPECT_TRUE(std::equal(sent.begin(), sent.end(), lines.begin()));
}

TEST_F(DvbSourceTest, StreamsWithoutTeletextAreRefusedWithTheReason) {
    tstest::TsOptions noDescriptor;
    noDescriptor.teletextDescriptor = false;
    const tstest::Ts ts = tstest::makeTs(servicePackets());
    struct Case {
        std::string bytes;
        const char* pid;
        const char* reason;
    } cases[] = {
        {tstest::makeTs(servicePackets(), noDescriptor).bytes, "", "has no teletext stream in its programme map"},
        {ts.bytes, "#0x300", "has no packets on PID 768"},
        {ts.bytes, "#0x101", "has no packets on PID 257"},  // the video stream the map names
        {t42Bytes(servicePackets()), "", "is no transport stream"},
        {ts.bytes, "#pid", "\"pid\" is no PID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        std::string error;
        EXPECT_FALSE(openTsSource(file("recording.ts", c.bytes) + c.pid, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    std::string error;
    EXPECT_FALSE(openTsSource((folder / "missing.ts").string(), &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
    EXPECT_FALSE(openDvbDemux("/dev/dvb/adapter9/demux0", &error));
    EXPECT_NE(error.find("needs the teletext PID"), std::string::npos);
    EXPECT_FALSE(openDvbDemux((folder / "nodevice").string() + "#501", &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

TEST_F(DvbSourceTest, LibzvbiDecodesTheStreamAsTheChipHoldsIt) {
    const tstest::Ts ts = tstest::makeTs(servicePackets());
    // libzvbi as the receiver: its own demultiplexer on the PES packets of the stream and its
    // own page decoder.
    vbi_decoder* decoder = vbi_decoder_new();
    vbi_event_handler_register(
        decoder, VBI_EVENT_TTX_PAGE, [](vbi_event*, void*) {}, nullptr);
    vbi_dvb_demux* demux = vbi_dvb_pes_demux_new(
        [](vbi_dvb_demux*, void* user, const vbi_sliced* sliced, unsigned int lines, int64_t pts) {
            vbi_decode(static_cast<vbi_decoder*>(user), const_cast<vbi_sliced*>(sliced), int(lines),
                       double(pts) / 90000);
            return vbi_bool(TRUE);
        },
        decoder);
    TsDemux filter;
    filter.onPes = [&](const uint8_t* pes, size_t size) { vbi_dvb_demux_feed(demux, pes, unsigned(size)); };
    filter.feed(reinterpret_cast<const uint8_t*>(ts.bytes.data()), ts.bytes.size());
    EXPECT_EQ(filter.pid(), 0x1F5);

    std::string error;
    auto source = openTsSource(file("recording.ts", ts.bytes), &error);
    ASSERT_TRUE(source) << error;
    useSource(std::move(source));
    const std::string chip = pageOf(151);

    vbi_page page;
    ASSERT_TRUE(vbi_fetch_vt_page(decoder, &page, vbi_dec2bcd(151), VBI_ANY_SUBNO, VBI_WST_LEVEL_1, 25, FALSE));
    int letters = 0, differences = 0;
    for (int row = 1; row < 24; ++row)
        for (int column = 0; column < 40; ++column) {
            const uint8_t code = uint8_t(chip[size_t(row - 1) * 40 + column]);
            const unsigned int shown = page.text[row * page.columns + column].unicode;
            // Letters and digits read the same; control codes show as blanks in libzvbi.
            if (code >= '0' && code <= 'z' && std::isalnum(code)) {
                ++letters;
                if (shown != code) ++differences;
            }
        }
    vbi_unref_page(&page);
    vbi_dvb_demux_delete(demux);
    vbi_decoder_delete(decoder);
    EXPECT_GT(letters, 10);
    EXPECT_EQ(differences, 0);
}

TEST_F(DvbSourceTest, LiveTransportStreamIsSentAsItComes) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    useSource(openTsStream(ends[0], tstest::TsOptions{}.pid, true));
    const tstest::Ts ts = tstest::makeTs(servicePackets());
    ASSERT_EQ(device.requestPage(1, 151, 0), 1);
    // The writer sends a frame every 40 ms of the clock.
    bool found = false;
    for (size_t frame = 0; frame + 1 < ts.frameOffsets.size() && frame < 200 && !found; ++frame) {
        const size_t from = ts.frameOffsets[frame], to = ts.frameOffsets[frame + 1];
        ASSERT_EQ(::write(ends[1], ts.bytes.data() + from, to - from), ssize_t(to - from));
        platform::clock::advanceMicros(40'000);
        found = device.isPageReceived(1);
    }
    EXPECT_TRUE(found);
    ::close(ends[1]);
}

// A teletext inserter writing T42 into a named pipe at the broadcast's pace: 16 packets every
// 20 ms of the clock.
class T42Writer {
public:
    explicit T42Writer(const std::string& path) : fd(::open(path.c_str(), O_WRONLY | O_NONBLOCK)) {}
    ~T42Writer() { ::close(fd); }
    bool open() const { return fd >= 0; }
    void send(size_t count) {
        const std::vector<Packet>& packets = servicePackets();
        for (size_t i = 0; i < count; ++i, next = (next + 1) % packets.size())
            ASSERT_EQ(::write(fd, packets[next].data(), 42), 42) << std::strerror(errno);
    }
    int fd;
    size_t next = 0;
};

TEST_F(DvbSourceTest, LiveT42PipeLosesTheTextSignalWhileTheWriterStalls) {
    const std::string path = (folder / "inserter").string();
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    std::string error;
    auto source = openT42File(path, &error);  // a named pipe is a live stream
    ASSERT_TRUE(source) << error;
    useSource(std::move(source));
    T42Writer writer(path);
    ASSERT_TRUE(writer.open());

    auto signal = [&] {
        EXPECT_EQ(device.readSignalStatus(), 1);
        const int status = BYTE(device.receiveBuffer[0]) & 3;
        EXPECT_EQ(device.writeRegisters(0, {0x00}), 1);
        return status;
    };
    // Steps of 20 ms with the writer going or stalled; true when the page came meanwhile.
    auto run = [&](double seconds, bool writing) {
        bool found = false;
        for (double t = 0; t < seconds; t += 0.02) {
            if (writing) writer.send(16);
            platform::clock::advanceMicros(20'000);
            if (device.isPageReceived(1)) found = true;
        }
        return found;
    };

    ASSERT_EQ(device.requestPage(1, 150, 0), 1);
    EXPECT_TRUE(run(3, true));
    EXPECT_EQ(signal(), 3);

    ASSERT_EQ(device.requestPage(1, 151, 0), 1);
    EXPECT_FALSE(run(1, false));  // every poll comes back: nothing waits for the writer
    EXPECT_EQ(signal(), 1);       // the picture without text

    EXPECT_TRUE(run(3, true));
    EXPECT_EQ(signal(), 3);
    EXPECT_NE(readPage(1).find("M{NCHEN"), std::string::npos);
}

}  // namespace

namespace {

// The transport packets of a stream, one string each.
std::vector<std::string> packetsOfTs(const std::string& bytes) {
    std::vector<std::string> packets;
    for (size_t at = 0; at + 188 <= bytes.size(); at += 188) packets.push_back(bytes.substr(at, 188));
    return packets;
}
int pidOfPacket(const std::string& p) { return (uint8_t(p[1]) & 0x1F) << 8 | uint8_t(p[2]); }

struct Filtered {
    int pid;
    int pes;
    uint64_t lost;
};
Filtered filter(const std::vector<std::string>& packets) {
    TsDemux demux;
    Filtered f{0, 0, 0};
    demux.onPes = [&](const uint8_t*, size_t) { ++f.pes; };
    for (const std::string& p : packets) demux.feed(reinterpret_cast<const uint8_t*>(p.data()), p.size());
    f.pid = demux.pid();
    f.lost = demux.continuityErrors();
    return f;
}

TEST(TsDemux, ReadsTablesAcrossPacketsAndPassesOverDamageAndRepeats) {
    const std::vector<std::string> whole = packetsOfTs(tstest::makeTs(servicePackets()).bytes);
    const Filtered expected = filter(whole);
    ASSERT_EQ(expected.pid, 0x1F5);
    ASSERT_GT(expected.pes, 100);

    // Every programme map split over two packets: the first padded by its adaptation field
    // so that it carries only the pointer and 9 bytes of the section.
    std::vector<std::string> split, damagedMaps, repeated;
    for (const std::string& p : whole) {
        const bool map = pidOfPacket(p) == 0x100;
        if (map) {
            const std::string section = p.substr(5, 3 + ((uint8_t(p[6]) & 0x0F) << 8 | uint8_t(p[7])));
            std::string first = p.substr(0, 4), second = p.substr(0, 4);
            first[3] = char(0x30 | (p[3] & 0x0F));  // adaptation field and payload
            first += char(188 - 4 - 1 - 10);        // its length
            first += char(0x00);                    // no flags
            first += std::string(size_t(188 - 4 - 2 - 10), char(0xFF));
            first += char(0x00) + section.substr(0, 9);
            second[1] = char(second[1] & ~0x40);  // no unit start
            second[3] = char(0x10 | ((p[3] + 1) & 0x0F));
            second += section.substr(9);
            second.resize(188, char(0xFF));
            split.push_back(first);
            split.push_back(second);
            std::string bad = p;
            bad[5 + section.size() - 1] ^= 0x01;  // the CRC no longer fits
            damagedMaps.push_back(bad);
        } else {
            split.push_back(p);
            damagedMaps.push_back(p);
        }
        repeated.push_back(p);
        if (pidOfPacket(p) == 0x1F5) repeated.push_back(p);  // sent twice, as a multiplexer may
    }
    struct Case {
        const char* name;
        const std::vector<std::string>& packets;
        int pid;
        int pes;
    } cases[] = {
        {"map split over two packets", split, 0x1F5, expected.pes},
        {"map with a damaged CRC", damagedMaps, TsDemux::anyPid, 0},
        {"teletext packets sent twice", repeated, 0x1F5, expected.pes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Filtered f = filter(c.packets);
        EXPECT_EQ(f.pid, c.pid);
        EXPECT_EQ(f.pes, c.pes);
        EXPECT_EQ(f.lost, 0u);
    }
}

// A programme association packet whose adaptation field fills it to its end (length 183) has
// no payload, not even the pointer byte: nothing past the packet is read (ASan sees it).
TEST(TsDemux, AnAdaptationFieldFillingThePacketLeavesNoPayload) {
    std::string full("\x47\x40\x00\x30\xb7", 5);
    full.resize(188, char(0xFF));
    const std::vector<std::string> whole = packetsOfTs(tstest::makeTs(servicePackets()).bytes);
    std::vector<std::string> packets{full};
    packets.insert(packets.end(), whole.begin(), whole.end());
    const Filtered expected = filter(whole), f = filter(packets);
    EXPECT_EQ(f.pid, expected.pid);
    EXPECT_EQ(f.pes, expected.pes);
    EXPECT_EQ(f.lost, 0u);
}

// The PES packets of a stream fed in pieces of `piece` bytes.
std::vector<std::string> pesInPieces(const std::string& bytes, size_t piece) {
    TsDemux demux(0x1F5);
    std::vector<std::string> pes;
    demux.onPes = [&](const uint8_t* p, size_t size) { pes.emplace_back(reinterpret_cast<const char*>(p), size); };
    for (size_t at = 0; at < bytes.size(); at += piece)
        demux.feed(reinterpret_cast<const uint8_t*>(bytes.data()) + at, std::min(piece, bytes.size() - at));
    return pes;
}

TEST(TsDemux, WhereTheStreamIsCutIntoPiecesNeverChangesThePesPackets) {
    const tstest::Ts ts = tstest::makeTs(servicePackets());
    // Five stray bytes after a teletext packet within a PES, the second one a sync byte that
    // no other follows a packet later.
    const size_t strayAt = ts.frameOffsets[3] + 2 * 188;
    const std::string damaged =
        ts.bytes.substr(0, strayAt) + std::string("\x01\x47\x02\x03\x04", 5) + ts.bytes.substr(strayAt, 20 * 188);
    const std::vector<std::string> whole = pesInPieces(damaged, damaged.size());
    ASSERT_GE(whole.size(), 4u);
    for (size_t piece = 1; piece <= 400; ++piece) {
        SCOPED_TRACE(piece);
        ASSERT_EQ(pesInPieces(damaged, piece), whole);
    }
}

}  // namespace
