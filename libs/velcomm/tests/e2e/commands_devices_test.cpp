// The device commands through libvelcomm.so and the real port, against the
// simulated readers, internal reader and time standard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "reader_sim/devices.h"
#include "reader_sim/simulator.h"
#include "testing/pty.h"
#include "velcomm.h"

using namespace readersim;

namespace {

// The port number the pseudo-terminal is set up for and ZGRC_Open opens, so the library and the
// simulator share one line.
constexpr int kPort = 6;

struct Devices : ::testing::Test {
    // Set up before the simulator, which is given the master end of the terminal.
    testing_support::PseudoTerminal pty{kPort};
    std::unique_ptr<ReaderSimulator> sim;
    ZGRC_Link* link = nullptr;

    // The simulator is built before the port is opened, so the device side is listening by the
    // time the library starts writing.
    void SetUp() override
    {
        ASSERT_TRUE(pty.ok());
        sim = std::make_unique<ReaderSimulator>(pty.masterFd());
        link = ZGRC_Open(kPort);
        ASSERT_NE(link, nullptr);
    }
    // Closes the link before the simulator goes, and expects a close result of 0.
    void TearDown() override
    {
        if (link) {
            EXPECT_EQ(ZGRC_Close(link), 0);
        }
        sim.reset();
    }
    // Returns a copy taken inside withDeviceState, so the test inspects a snapshot rather than the
    // simulator's live state.
    DeviceState state(uint8_t address)
    {
        DeviceState copy;
        withDeviceState(*sim, address, [&](Device&, DeviceState& s) { copy = s; });
        return copy;
    }
    // The number of frames carrying this command that the simulator logged for the address,
    // repeats included.
    int count(uint8_t address, uint8_t command) const
    {
        const auto c = sim->commands(address);
        return static_cast<int>(std::count(c.begin(), c.end(), command));
    }
};

} // namespace

TEST_F(Devices, ReaderSettingsRightsAndStatus)
{
    sim->addDevice(9);
    sim->addDevice(10);
    // 4096 bytes of memory make GetStatus report 4096 used bytes further down.
    withDeviceState(*sim, 9, [](Device& d, DeviceState&) { d.memory.assign(4096, 0); });

    uint8_t h = 0, m = 0, s = 0, day = 0, month = 0, b = 0;
    int32_t year = 0, n = 0;
    EXPECT_EQ(ZGRC_SetTime(link, 9, 7, 5, 9), 0);
    EXPECT_EQ(ZGRC_GetTime(link, 9, &h, &m, &s), 0);
    EXPECT_EQ((std::vector<int>{h, m, s}), (std::vector<int>{7, 5, 9}));
    // An hour of 24 is refused with 105, and 29 February 2023 is refused with 106.
    EXPECT_EQ(ZGRC_SetTime(link, 9, 24, 0, 0), 105);  // the reader refuses a bad time
    EXPECT_EQ(ZGRC_SetDate(link, 9, 29, 2, 2024), 0);
    EXPECT_EQ(ZGRC_GetDate(link, 9, &day, &month, &year), 0);
    EXPECT_EQ((std::vector<int>{day, month, year}), (std::vector<int>{29, 2, 2024}));
    EXPECT_EQ(ZGRC_SetDate(link, 9, 29, 2, 2023), 106);

    // Rights one by one, in a group, scattered, read back as one block.
    const uint8_t group[4] = {1, 3, 0, 3};
    // Only the low 16 bits of a card number travel, so 0x10000 + 500 sets card 500. That right is
    // checked at index 499.
    const int32_t cards[2] = {999, 0x10000 + 500};
    const uint8_t select[2] = {3, 1};
    EXPECT_EQ(ZGRC_SetCard(link, 9, 1, 3), 0);
    EXPECT_EQ(ZGRC_SetCardGroup(link, 9, 10, 4, group), 0);
    EXPECT_EQ(ZGRC_SetCardSelect(link, 9, 2, cards, select), 0);
    EXPECT_EQ(ZGRC_GetCard(link, 9, 999, &b), 0);
    EXPECT_EQ(b, 3);
    std::vector<uint8_t> rights(999, 0xEE);
    EXPECT_EQ(ZGRC_GetCardGroup(link, 9, 1, 999, rights.data()), 0);
    EXPECT_EQ(rights[0], 3);
    EXPECT_EQ(std::vector<uint8_t>(rights.begin() + 9, rights.begin() + 13),
              std::vector<uint8_t>(group, group + 4));
    EXPECT_EQ(rights[499], 1);
    EXPECT_EQ(rights[998], 3);
    // Six cards hold a right that is not 0: card 1, three of the four group entries (cards 10 to
    // 13), card 500 and card 999.
    EXPECT_EQ(std::count(rights.begin(), rights.end(), 0), 999 - 6);
    EXPECT_EQ(ZGRC_ClearPrivilege(link, 9), 0);
    EXPECT_EQ(ZGRC_GetCard(link, 9, 999, &b), 0);
    EXPECT_EQ(b, 0);

    EXPECT_EQ(ZGRC_SetSystemNumber(link, 9, 0xBEEF), 0);
    EXPECT_EQ(ZGRC_GetSystemNumber(link, 9, &n), 0);
    EXPECT_EQ(n, 0xBEEF);
    EXPECT_EQ(ZGRC_SetConfig(link, 9, 0x21), 0);
    EXPECT_EQ(ZGRC_GetConfig(link, 9, &b), 0);
    EXPECT_EQ(b, 0x21);
    EXPECT_EQ(ZGRC_SetDoorTime(link, 9, 12), 0);
    EXPECT_EQ(ZGRC_GetDoorTime(link, 9, &b), 0);
    EXPECT_EQ(b, 12);

    uint8_t status[6] = {};
    int32_t used = 0;
    EXPECT_EQ(ZGRC_GetStatus(link, 9, status, &n, &day, &month, &year, &used), 0);
    // In the order major 2, minor 10, size 64, config 0x21 as set above, flags 0, and door time 12
    // as set above.
    EXPECT_EQ((std::vector<int>(status, status + 6)), (std::vector<int>{2, 10, 64, 0x21, 0, 12}));
    EXPECT_EQ(n, 0xBEEF);
    EXPECT_EQ((std::vector<int>{day, month, year}), (std::vector<int>{29, 2, 2024}));
    EXPECT_EQ(used, 4096);

    EXPECT_EQ(ZGRC_OpenDoor(link, 9, 2), 0);
    EXPECT_TRUE(state(9).reader.doorOpen);
    EXPECT_EQ(ZGRC_ReaderOff(link, 9), 0);
    EXPECT_EQ(ZGRC_ReaderNotActive(link, 9), 0);
    EXPECT_EQ(ZGRC_SetRsAddres(link, 9, 42), 0);
    // After this the door time is back to 5, while the reader stays off and inactive and keeps the
    // new address 42.
    EXPECT_EQ(ZGRC_DefaultParam(link, 9), 0);
    const DeviceState after = state(9);
    EXPECT_FALSE(after.reader.on);
    EXPECT_FALSE(after.reader.active);
    EXPECT_EQ(after.reader.newAddress, 42);
    EXPECT_EQ(after.reader.doorTime, 5);

    // A broadcast reaches every reader; nobody answers it.
    EXPECT_EQ(ZGRC_SetTime(link, 0, 23, 59, 58), 0);
    // The simulator has acted on a frame once it is in its log.
    ASSERT_TRUE(sim->waitForCommand(0, 1));
    // Both readers on the line took the broadcast time.
    EXPECT_EQ(state(10).reader.hour, 23);
    EXPECT_EQ(state(9).reader.second, 58);
}

TEST_F(Devices, CardAtTheInternalReader)
{
    sim->addDevice(255);
    sim->addDevice(9);
    // Starts at 9 so that the expected 0 proves the call wrote it.
    uint8_t cardState = 9;
    EXPECT_EQ(ZGRC_TestCard(link, &cardState), 0);
    EXPECT_EQ(cardState, 0);
    // With no card present, MakeCard fails with 121.
    EXPECT_EQ(ZGRC_MakeCard(link, 1, 2, 1), 121);  // no card

    withDeviceState(*sim, 255, [](Device&, DeviceState& s) { s.internal.cardState = 1; });
    // Filled to exactly 30 and 16 characters, because the card info call returns the full
    // fixed-size fields.
    char surname[31] = "NOWAK                         ";
    char first[17] = "ANNA            ";
    EXPECT_EQ(ZGRC_MakeCard(link, 0x1234, 0x0056, 1), 0);
    EXPECT_EQ(ZGRC_SetName(link, surname), 0);
    EXPECT_EQ(ZGRC_SetFirstName(link, first), 0);
    EXPECT_EQ(ZGRC_DisableCard(link), 0);
    // After DisableCard, a write to the name fails with 118.
    EXPECT_EQ(ZGRC_SetName(link, surname), 118);  // a blocked card takes no writes

    int32_t sys = 0, card = 0, bytes = -1;
    uint8_t type = 0;
    char gotSurname[30], gotFirst[16];
    EXPECT_EQ(ZGRC_GetCardInfo(link, &sys, &card, &bytes, &type, gotSurname, gotFirst), 0);
    EXPECT_EQ(sys, 0x1234);
    EXPECT_EQ(card, 0x56);
    EXPECT_EQ(bytes, 0);
    // The type reads 0x81 while the card is disabled; after EnableCard the state shows 0x01.
    EXPECT_EQ(type, 0x81);
    EXPECT_EQ(std::memcmp(gotSurname, surname, 30), 0);
    EXPECT_EQ(std::memcmp(gotFirst, first, 16), 0);

    Bytes formatted;
    // Keeps the payload of the last command-68 frame to 255, which is the successful MakeCard and
    // not the earlier one that failed for lack of a card.
    for (const Frame& f : sim->frames()) {
        if (f.command() == 68 && f.address() == 255)
            formatted = f.payload();
    }
    EXPECT_EQ(formatted, (Bytes{0x34, 0x12, 0x56, 0x00, 0x01}));

    EXPECT_EQ(ZGRC_EnableCard(link), 0);
    // The record as the card got it: the fifth argument before the fourth.
    EXPECT_EQ(ZGRC_AddRecord(link, 5, 3, 2024, 8, 30, 0, 9), 0);
    EXPECT_EQ(ZGRC_ChangeRecord(link, 5, 3, 2024, 8, 30, 0, 9, 1), 0);
    EXPECT_EQ(ZGRC_AddRecord(link, 6, 3, 2024, 16, 0, 1, 9), 0);
    EXPECT_EQ(ZGRC_DelRecord(link, 6, 3, 2024, 16, 0, 1, 9), 0);
    // Changing the record that was just deleted fails with 122.
    EXPECT_EQ(ZGRC_ChangeRecord(link, 6, 3, 2024, 16, 0, 1, 9, 1), 122);
    const DeviceState s = state(255);
    EXPECT_EQ(s.internal.type, 0x01);
    ASSERT_EQ(s.internal.records.size(), 1u);
    // The stored record holds the fifth argument (30) before the fourth (8), and the change flag
    // is 1.
    EXPECT_EQ(s.internal.records[0], (CardRecord{{5, 3, 24, 30, 8, 0, 9}, 1}));

    EXPECT_EQ(ZGRC_InternalOn(link, 9), 0);
    EXPECT_TRUE(state(9).reader.emulatesInternal);
    // InternalOff goes to 255, yet reader 9 stops emulating; 255 logs command 33 exactly once.
    EXPECT_EQ(ZGRC_InternalOff(link), 0);
    EXPECT_FALSE(state(9).reader.emulatesInternal);
    EXPECT_EQ(count(255, 33), 1);
}

TEST_F(Devices, TimeStandardUpdatesTheReadersOfItsTable)
{
    sim->addDevice(254);
    sim->addDevice(1);
    sim->addDevice(9);
    uint8_t table[32] = {};
    table[0] = 0x03;  // readers 1 and 2 (2 is not on the line)
    table[1] = 0x01;  // reader 9
    EXPECT_EQ(ZGRC_SetClockTime(link, 6, 30, 15), 0);
    EXPECT_EQ(ZGRC_SetClockDate(link, 2, 1, 2025), 0);
    EXPECT_EQ(ZGRC_SetClockActTime(link, 2, 30), 0);
    EXPECT_EQ(ZGRC_SetClockConfig(link, 0x11), 0);
    EXPECT_EQ(ZGRC_SetClockActTable(link, table), 0);
    // ClockActStart followed by ClockActBreak. The checks below read the configuration back and
    // the status after both.
    EXPECT_EQ(ZGRC_ClockActStart(link), 0);
    EXPECT_EQ(ZGRC_ClockActBreak(link), 0);

    uint8_t h = 0, m = 0, s = 0, d = 0, mo = 0, c = 0, got[32] = {};
    int32_t y = 0;
    EXPECT_EQ(ZGRC_GetClockTime(link, &h, &m, &s), 0);
    EXPECT_EQ(ZGRC_GetClockDate(link, &d, &mo, &y), 0);
    EXPECT_EQ((std::vector<int>{h, m, s, d, mo, y}), (std::vector<int>{6, 30, 15, 2, 1, 2025}));
    EXPECT_EQ(ZGRC_GetClockActTime(link, &h, &m), 0);
    EXPECT_EQ((std::vector<int>{h, m}), (std::vector<int>{2, 30}));
    EXPECT_EQ(ZGRC_GetClockConfig(link, &c), 0);
    EXPECT_EQ(c, 0x11);
    EXPECT_EQ(ZGRC_GetClockActTable(link, got), 0);
    EXPECT_EQ(std::memcmp(got, table, 32), 0);

    // Each output starts at 9, so the expected zeros show that the reply was written.
    uint8_t s1 = 9, s2 = 9, s3 = 9, s4 = 9, missed[32] = {};
    EXPECT_EQ(ZGRC_GetClockStatus(link, &s1, &s2, &s3, &s4, missed), 0);
    EXPECT_EQ((std::vector<int>{s1, s2, s3, s4}), (std::vector<int>{0, 0, 0, 0}));
    // Bit 1 of byte 0 stands for reader 2, which is in the table but has no device on the line.
    EXPECT_EQ(missed[0], 0x02);  // reader 2 was not reached
    EXPECT_EQ(missed[1], 0x00);
    EXPECT_EQ(state(9).reader.hour, 6);
    // Reader 1 stores the year as 25, the last two digits of 2025.
    EXPECT_EQ(state(1).reader.year, 25);
    EXPECT_EQ(ZGRC_SetClockActTime(link, 24, 0), 105);
}

TEST_F(Devices, RfidAndOfficeTables)
{
    sim->addDevice(9);
    // b holds 0xC0, 0xC1 and 0x7D, bytes that have to be stuffed in both directions.
    const uint8_t a[5] = {10, 20, 30, 40, 50}, b[5] = {0xC0, 0xC1, 0x7D, 1, 2};
    EXPECT_EQ(ZGRC_SetCardRFID(link, 9, 1, a), 0);
    EXPECT_EQ(ZGRC_SetCardRFID(link, 9, 999, b), 0);
    EXPECT_EQ(ZGRC_SetCardRFID(link, 9, 820, a), 0);
    uint8_t got[5] = {};
    EXPECT_EQ(ZGRC_GetCardRFID(link, 9, 999, got), 0);
    EXPECT_EQ(std::memcmp(got, b, 5), 0);

    // Cards 1..999 come as blocks of 4096 and 899 bytes.
    std::vector<uint8_t> all(4995, 0xEE);
    EXPECT_EQ(ZGRC_GetRFID(link, 9, 1, 999, all.data()), 0);
    EXPECT_EQ(std::memcmp(&all[0], a, 5), 0);
    // Card 820's five bytes start at 4095, so they span the end of the first 4096-byte block and
    // the start of the second.
    EXPECT_EQ(std::memcmp(&all[5 * 819], a, 5), 0);  // across the block boundary
    EXPECT_EQ(std::memcmp(&all[5 * 998], b, 5), 0);
    // Three cards hold 15 nonzero bytes, and every other byte was written as 0.
    EXPECT_EQ(std::count(all.begin(), all.end(), 0), 4995 - 15);
    // Command 48 is logged as many times as there are blocks: two.
    EXPECT_EQ(count(9, 48), 2);

    // Clears cards 2 to 999 only; card 1 is cleared on its own below.
    EXPECT_EQ(ZGRC_ClrRFID(link, 9, 2, 999), 0);
    EXPECT_EQ(ZGRC_GetCardRFID(link, 9, 999, got), 0);
    EXPECT_EQ(std::vector<uint8_t>(got, got + 5), std::vector<uint8_t>(5, 0));
    EXPECT_EQ(ZGRC_ClrCardRFID(link, 9, 1), 0);
    EXPECT_EQ(state(9).reader.cardRfid[1], Rfid{});

    EXPECT_EQ(ZGRC_SetOfficeRFID(link, 9, 4, b), 0);
    EXPECT_EQ(ZGRC_GetOfficeRFID(link, 9, 4, got), 0);
    EXPECT_EQ(std::memcmp(got, b, 5), 0);
    uint8_t slot[5] = {};
    EXPECT_EQ(ZGRC_GetOffice(link, 9, 4, 4, slot), 0);
    EXPECT_EQ(std::memcmp(slot, b, 5), 0);
    // Clearing slots 0 to 255 wipes slot 4, which was set above.
    EXPECT_EQ(ZGRC_ClrOffice(link, 9, 0, 255), 0);
    EXPECT_EQ(ZGRC_GetOfficeRFID(link, 9, 4, got), 0);
    EXPECT_EQ(std::vector<uint8_t>(got, got + 5), std::vector<uint8_t>(5, 0));
    EXPECT_EQ(ZGRC_SetOfficeRFID(link, 9, 7, a), 0);
    EXPECT_EQ(ZGRC_ClrOfficeRFID(link, 9, 7), 0);
    // The simulator records each bit-clear call's seven bytes exactly as sent.
    const uint8_t bits[7] = {1, 0, 0, 0, 0, 0, 0x80};
    EXPECT_EQ(ZGRC_ClrOfficeBit(link, 9, bits), 0);
    const DeviceState s = state(9);
    EXPECT_EQ(s.reader.officeRfid[7], Rfid{});
    ASSERT_EQ(s.reader.officeBitClears.size(), 1u);
    EXPECT_EQ(s.reader.officeBitClears[0], Bytes(bits, bits + 7));
}

// A reply lost on the way back makes the library send the command again;
// the device still ends in the state that was asked for.
TEST_F(Devices, CommandsRepeatedAfterALostReplyEndWhereAsked)
{
    sim->addDevice(9);
    withDeviceState(*sim, 9, [](Device& d, DeviceState& s) {
        d.addDate(1, 2, 2024);
        d.addEvent(8, 0, 12, 0);
        s.reader.on = false;
    });
    // The reply to each of commands 11, 7 and 18 is corrupted. Each command is expected to be sent
    // twice, as the counts below check.
    sim->addFault(9, Fault::corruptCrc(11));
    sim->addFault(9, Fault::corruptCrc(7));
    sim->addFault(9, Fault::corruptCrc(18));

    EXPECT_EQ(ZGRC_ClearData(link, 9), 0);
    EXPECT_EQ(ZGRC_SetCard(link, 9, 321, 3), 0);
    EXPECT_EQ(ZGRC_ReaderOn(link, 9), 0);

    // The first attempt of each command fails and the repeat succeeds.
    EXPECT_EQ(count(9, 11), 2);
    EXPECT_EQ(count(9, 7), 2);
    EXPECT_EQ(count(9, 18), 2);
    // Checks that the repeated commands still leave memory cleared, card 321's right at 3, and the
    // reader on.
    withDeviceState(*sim, 9, [](Device& d, DeviceState& s) {
        EXPECT_TRUE(d.memory.empty());
        EXPECT_EQ(s.reader.rights[321], 3);
        EXPECT_TRUE(s.reader.on);
    });
}
