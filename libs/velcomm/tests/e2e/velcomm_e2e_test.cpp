// libvelcomm.so over a pseudo-terminal with the reader simulator: the real
// exports, the real termios port, the devices' side written independently.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "reader_sim/simulator.h"
#include "testing/pty.h"
#include "testing/temp_tree.h"
#include "velcomm.h"

using namespace readersim;
using testing_support::readFile;

namespace {

constexpr int kPort = 5;

std::string line(int reader, int day, int month, int year, int hour, int minute, int card,
                 int type)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%03d%02d%02d%04d%02d%02d%03d%03d\r\n", reader, day, month,
                  year, hour, minute, card, type);
    return buf;
}

struct VelcommE2E : ::testing::Test {
    testing_support::PseudoTerminal pty{kPort};
    testing_support::TempDir dir;
    std::unique_ptr<ReaderSimulator> sim;
    ZGRC_Link* link = nullptr;
    std::string file = (dir / "120000.DAT").string();

    void SetUp() override
    {
        ASSERT_TRUE(pty.ok());
        sim = std::make_unique<ReaderSimulator>(pty.masterFd());
        link = ZGRC_Open(kPort);
        ASSERT_NE(link, nullptr);
    }
    void TearDown() override
    {
        if (link) {
            EXPECT_EQ(ZGRC_Close(link), 0);
        }
        sim.reset();
    }
    int count(uint8_t address, uint8_t command) const
    {
        int n = 0;
        for (uint8_t c : sim->commands(address))
            n += c == command;
        return n;
    }
};

// A progress bar whose pump presses "cancel" on its n-th call.
struct CancelOnPump {
    int pumps = 0;
    int cancelAt = 0;
    VelProgress bar{this, nullptr, nullptr, &pump};
    static void pump(void* c)
    {
        auto* self = static_cast<CancelOnPump*>(c);
        if (++self->pumps == self->cancelAt)
            ZGRC_Abort();
    }
};

} // namespace

TEST_F(VelcommE2E, VersionRepeatAndHandles)
{
    uint8_t major = 0, minor = 0;
    int32_t iface = 0;
    EXPECT_EQ(ZGRC_GetVersion(&major, &minor, &iface), 0);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 4);
    EXPECT_EQ(iface, 2);
    EXPECT_EQ(ZGRC_SetRepeat(link, 0), 7);
    EXPECT_EQ(ZGRC_SetRepeat(link, 65), 7);
    EXPECT_EQ(ZGRC_SetRepeat(link, 64), 0);
    EXPECT_EQ(ZGRC_SetRepeat(nullptr, 3), 7);
    EXPECT_EQ(ZGRC_Close(nullptr), 7);
    EXPECT_EQ(ZGRC_Read(nullptr, 1, file.c_str(), nullptr), 7);
    // The port is not shared: a second open fails while the first holds it.
    EXPECT_EQ(ZGRC_Open(kPort), nullptr);
}

TEST_F(VelcommE2E, ExampleStreamFromReader17)
{
    Device& d = sim->addDevice(17);
    d.memory = {0x83, 0x05, 0x01, 0x57, 0xEF, 0xE7};
    ASSERT_EQ(ZGRC_Read(link, 17, file.c_str(), nullptr), 0);
    EXPECT_EQ(readFile(file), "017050320012359999002\r\n");
    ASSERT_TRUE(sim->waitForCommand(17, 50));
    EXPECT_EQ(sim->commands(17), (std::vector<uint8_t>{12, 48, 50}));
}

TEST_F(VelcommE2E, EmptyMemoryGivesNoDataAndNoFile)
{
    sim->addDevice(4);
    EXPECT_EQ(ZGRC_Read(link, 4, file.c_str(), nullptr), 12);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(sim->commands(4), (std::vector<uint8_t>{12}));
}

TEST_F(VelcommE2E, ExistingTargetFileIsAFileErrorAndNoBlockIsRequested)
{
    Device& d = sim->addDevice(4);
    d.addDate(1, 2, 2005);
    d.addEvent(8, 0, 12, 0);
    testing_support::writeFile(file, "keep");
    EXPECT_EQ(ZGRC_Read(link, 4, file.c_str(), nullptr), 1);
    EXPECT_EQ(readFile(file), "keep");
    EXPECT_EQ(sim->commands(4), (std::vector<uint8_t>{12}));
}

TEST_F(VelcommE2E, DecodingCorners)
{
    Device& d = sim->addDevice(9);
    d.addEvent(7, 30, 255, 0);  // before any date marker; card 255 puts 0xFF on the line
    d.memory.insert(d.memory.end(), {0x90, 0x12, 0x34, 0xFF, 0xFF, 0xFF});  // other records
    d.memory.insert(d.memory.end(), {0x8C, 0x1F, 0xFF});  // 31 December, year bits 0x7F
    d.addEvent(23, 59, 1, 1);
    d.addEvent(12, 0, 512, 3);
    ASSERT_EQ(ZGRC_Read(link, 9, file.c_str(), nullptr), 0);
    EXPECT_EQ(readFile(file), line(9, 1, 1, 2000, 7, 30, 255, 0) +
                                  line(9, 31, 12, 2127, 23, 59, 1, 1) +
                                  line(9, 31, 12, 2127, 12, 0, 512, 3));
}

TEST_F(VelcommE2E, RecordsStraddlingBlockBoundaries)
{
    // 3000 events and one marker: 9003 bytes in blocks of 4096, 4096, 811;
    // the 1366th and 2731st records straddle the block boundaries.
    Device& d = sim->addDevice(200);
    d.addDate(28, 2, 2024);
    std::string expected;
    for (int i = 0; i < 3000; ++i) {
        const int card = (i * 37) % 1000;
        d.addEvent(i % 24, i % 60, card, i % 3);
        expected += line(200, 28, 2, 2024, i % 24, i % 60, card, i % 3);
    }
    ASSERT_EQ(ZGRC_Read(link, 200, file.c_str(), nullptr), 0);
    EXPECT_EQ(readFile(file), expected);
    ASSERT_TRUE(sim->waitForCommand(200, 50));
    EXPECT_EQ(count(200, 48), 3);
}

// At the line's own speed a full block trickles in for most of its reply
// timeout: the readout still completes, and never faster than the bytes can
// cross a 9600-baud line.
TEST_F(VelcommE2E, FullBlockAtLineSpeed)
{
    constexpr uint32_t kBaud = 9600;
    sim->setLineRate(kBaud);
    Device& d = sim->addDevice(30);
    d.addDate(2, 1, 2024);
    std::string expected;
    for (int i = 0; i < 1364; ++i) {
        const int card = 1 + (i * 7) % 999;
        d.addEvent(6 + i / 120, i % 60, card, i % 2);
        expected += line(30, 2, 1, 2024, 6 + i / 120, i % 60, card, i % 2);
    }
    const uint64_t before = sim->lineBytes();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(ZGRC_Read(link, 30, file.c_str(), nullptr), 0);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(readFile(file), expected);
    ASSERT_TRUE(sim->waitForCommand(30, 50));
    // The end-of-stream request leaves after the call's last wait.
    const uint64_t crossed = sim->lineBytes() - before - encodeFrame({30, 5, 50}).size();
    EXPECT_GE(elapsed, std::chrono::microseconds(crossed * 11'000'000 / kBaud));
}

TEST_F(VelcommE2E, AbortDuringTheStream)
{
    Device& d = sim->addDevice(12);
    d.addDate(1, 6, 2010);
    for (int i = 0; i < 4000; ++i)
        d.addEvent(10, 0, 1 + i % 999, 0);
    // Slow blocks, so the readout runs past its 100 ms progress steps.
    sim->addFault(12, Fault::delay(150, 48, 3));
    CancelOnPump cancel;
    cancel.cancelAt = 3;  // the first pump is the one at the start
    EXPECT_EQ(ZGRC_Read(link, 12, file.c_str(), &cancel.bar), 63);
    const auto written = readFile(file).size();
    EXPECT_GT(written, 0u);
    EXPECT_LT(written, 4000u * 23);
    EXPECT_EQ(written % 23, 0u);
    ASSERT_TRUE(sim->waitForCommand(12, 50));
    EXPECT_EQ(sim->commands(12).back(), 50);
}

TEST_F(VelcommE2E, CardWithAnImpossibleCounterIsReadWhole)
{
    Device& d = sim->addDevice(255);
    d.cardNumber = 321;
    d.cardCounter = 0xFFFF;
    d.addDate(3, 4, 2021);  // into the reader memory, to borrow the marker bytes
    d.cardMemory = d.memory;
    std::string expected;
    for (int i = 0; i < 307; ++i) {
        const Bytes r = cardEventRecord(i % 24, i % 60, i % 8, 1 + i % 250);
        d.cardMemory.insert(d.cardMemory.end(), r.begin(), r.end());
        expected += line(1 + i % 250, 3, 4, 2021, i % 24, i % 60, 321, i % 8);
    }
    ASSERT_EQ(d.cardMemory.size(), 924u);
    EXPECT_EQ(ZGRC_ReadCard(link, file.c_str(), nullptr), 62);
    EXPECT_EQ(readFile(file), expected);
    ASSERT_TRUE(sim->waitForCommand(255, 50));
}

TEST_F(VelcommE2E, CardReadoutOfItsCountedBytes)
{
    Device& d = sim->addDevice(255);
    d.cardNumber = 7;
    const Bytes m = dateMarker(9, 9, 2009);
    const Bytes e = cardEventRecord(9, 9, 5, 42);
    d.cardMemory = m;
    d.cardMemory.insert(d.cardMemory.end(), e.begin(), e.end());
    EXPECT_EQ(ZGRC_ReadCard(link, file.c_str(), nullptr), 0);
    EXPECT_EQ(readFile(file), line(42, 9, 9, 2009, 9, 9, 7, 5));

    std::filesystem::remove(file);
    d.cardMemory.clear();
    EXPECT_EQ(ZGRC_ReadCard(link, file.c_str(), nullptr), 12);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(VelcommE2E, DayPeriodAndNewEvents)
{
    Device& d = sim->addDevice(30);
    d.addDate(1, 3, 2022);
    d.addEvent(8, 0, 1, 0);
    d.addDate(2, 3, 2022);
    d.addEvent(8, 5, 2, 0);
    d.addDate(3, 3, 2022);
    d.addEvent(16, 0, 2, 1);

    EXPECT_EQ(ZGRC_ReadDay(link, 30, 2, 3, 2022, file.c_str(), nullptr), 0);
    EXPECT_EQ(readFile(file), line(30, 2, 3, 2022, 8, 5, 2, 0));

    std::filesystem::remove(file);
    EXPECT_EQ(ZGRC_ReadPeriod(link, 30, 2, 3, 2022, 2, 3, 2022, file.c_str(), nullptr), 0);
    EXPECT_EQ(readFile(file), line(30, 2, 3, 2022, 8, 5, 2, 0));
    std::filesystem::remove(file);
    EXPECT_EQ(ZGRC_ReadPeriod(link, 30, 2, 3, 2022, 1, 3, 2022, file.c_str(), nullptr), 7);
    EXPECT_EQ(ZGRC_ReadPeriod(link, 30, 1, 3, 2022, 3, 3, 2022, file.c_str(), nullptr), 0);
    EXPECT_EQ(readFile(file).size(), 3u * 23);

    std::filesystem::remove(file);
    EXPECT_EQ(ZGRC_SetReadNew(link, 30), 0);
    sim->withDevice(30, [](Device& dev) { dev.addEvent(17, 0, 1, 1); });
    EXPECT_EQ(ZGRC_StartReadNew(link, 30, file.c_str(), nullptr), 0);
    EXPECT_EQ(readFile(file), line(30, 3, 3, 2022, 17, 0, 1, 1));

    EXPECT_EQ(ZGRC_ClearData(link, 30), 0);
    std::filesystem::remove(file);
    EXPECT_EQ(ZGRC_Read(link, 30, file.c_str(), nullptr), 12);
}

TEST_F(VelcommE2E, LineTroublesSeenThroughThePort)
{
    Device& d = sim->addDevice(6);
    d.addDate(1, 1, 2020);
    d.addEvent(6, 0, 100, 0);

    // An echo, a reply from another reader and a lost reply are survived.
    // (Each readout's closing 50 is awaited before the next command: a
    // pseudo-terminal's purge would take back bytes a real line had sent.)
    int ends = 0;
    for (const Fault& f : {Fault::echo(12), Fault::fromOtherAddress(7, 12), Fault::drop(12)}) {
        sim->addFault(6, f);
        EXPECT_EQ(ZGRC_Read(link, 6, file.c_str(), nullptr), 0);
        ASSERT_TRUE(sim->waitForCommand(6, 50, ++ends));
        std::filesystem::remove(file);
    }

    // A device error ends the command at once.
    sim->clearLog();
    sim->addFault(6, Fault::deviceError(21, 12));
    EXPECT_EQ(ZGRC_Read(link, 6, file.c_str(), nullptr), 121);
    EXPECT_EQ(sim->commands(6), (std::vector<uint8_t>{12}));

    // A corrupted block ends the stream with 50.
    sim->clearLog();
    sim->addFault(6, Fault::corruptCrc(48));
    EXPECT_EQ(ZGRC_Read(link, 6, file.c_str(), nullptr), 9);
    ASSERT_TRUE(sim->waitForCommand(6, 50));
    std::filesystem::remove(file);

    // A wrong block number: 50, then 11.
    sim->clearLog();
    sim->addFault(6, Fault::wrongBlockNumber());
    EXPECT_EQ(ZGRC_Read(link, 6, file.c_str(), nullptr), 11);
    ASSERT_TRUE(sim->waitForCommand(6, 50));
}

TEST_F(VelcommE2E, AddressZeroIsRefusedBeforeAnythingIsSent)
{
    EXPECT_EQ(ZGRC_Read(link, 0, file.c_str(), nullptr), 7);
    EXPECT_EQ(ZGRC_ClearData(link, 0), 7);
    EXPECT_TRUE(sim->frames().empty());
}

TEST_F(VelcommE2E, FileNamesAreCodePage1250WithEitherSeparator)
{
    Device& d = sim->addDevice(17);
    d.memory = {0x83, 0x05, 0x01, 0x57, 0xEF, 0xE7};
    std::filesystem::create_directory(dir / "ARCHIWUM");
    // "archiwum\Odczyt<a-ogonek>.DAT": the folder matched without regard to case.
    const std::string name = dir.path().string() + "/archiwum\\Odczyt\xB9.DAT";
    ASSERT_EQ(ZGRC_Read(link, 17, name.c_str(), nullptr), 0);
    EXPECT_EQ(readFile(dir / "ARCHIWUM" / "Odczyt\xC4\x85.DAT"), "017050320012359999002\r\n");
}
