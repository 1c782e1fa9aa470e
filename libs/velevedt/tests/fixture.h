/*
 * Fixture shared by the velevedt tests. It lays out the store under <dane>/ODCZYTY with the
 * codec's encoders and writes .ADD and .DEL files under TEMP. It calls getEvents and exportEvents
 * directly and decodes their 8-byte output records into ListRec and ExportRec, so tests compare
 * whole vectors. The snapshot helper captures every store file's name and bytes, for checks that a
 * refused call changed nothing.
 */
#pragma once
// A data tree with an event store written by the store's own codec, and the
// exchange files of the reporting program.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "eventstore/codec.h"
#include "platform/le.h"
#include "testing/temp_tree.h"
#include "velevedt/core.h"

namespace velevedt_test {

using eventstore::DeletionMark;
using eventstore::EventRecord;

// One .EVL record: minute, state (0 kept, 1 deleted, 2 reader 0), reader and type; a zero eighth
// byte follows.
struct ListRec {
    int32_t minute;
    uint8_t state;
    uint8_t reader;
    uint8_t type;
    bool operator==(const ListRec&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const ListRec& r)
{
    return os << "{" << r.minute << ",s" << int(r.state) << ",r" << int(r.reader) << ",t" << int(r.type) << "}";
}

// One export record: minute, 16-bit card, type, then reader, the reverse of ListRec's
// reader-then-type order.
struct ExportRec {
    int32_t minute;
    uint16_t card;
    uint8_t type;
    uint8_t reader;
    bool operator==(const ExportRec&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const ExportRec& r)
{
    return os << "{" << r.minute << ",c" << r.card << ",t" << int(r.type) << ",r" << int(r.reader) << "}";
}

class StoreTest : public ::testing::Test {
protected:
    testing_support::TempDataTree tree;
    // Every reader starts selected and every card unselected, so export tests must pick cards
    // themselves.
    std::array<uint8_t, eventstore::kReaderMaskSize> readers{};
    std::array<uint8_t, eventstore::kCardMaskSize> cards{};

    StoreTest() { readers.fill(1); }

    std::string dane() const { return tree.dane().string(); }
    std::filesystem::path store() const { return tree.dane() / "ODCZYTY"; }
    // The exchange-file stem, without extension; the library appends .ADD, .DEL or .EVL to it.
    std::string base() const { return (tree.path() / "TEMP" / "123456").string(); }

    // Writes a whole event file named after nameMinute and reader, replacing any earlier one.
    void events(int reader, int32_t nameMinute, const std::vector<EventRecord>& recs)
    {
        testing_support::writeFile(store() / eventstore::eventFileName(nameMinute, reader),
                                   eventstore::encodeEventRecords(recs));
    }
    void marks(int32_t nameMinute, const std::vector<DeletionMark>& m)
    {
        testing_support::writeFile(store() / eventstore::markFileName(nameMinute),
                                   eventstore::encodeDeletionMarks(m));
    }
    std::vector<EventRecord> eventsIn(const std::string& name) const
    {
        std::string b = testing_support::readFile(store() / name);
        std::vector<EventRecord> out;
        // Event records are 5 bytes each; a trailing partial record is ignored.
        for (size_t off = 0; off + 5 <= b.size(); off += 5)
            out.push_back(eventstore::decodeEventRecord(b, off));
        return out;
    }
    std::vector<DeletionMark> marksIn(const std::string& name) const
    {
        std::string b = testing_support::readFile(store() / name);
        std::vector<DeletionMark> out;
        // Mark records are 6 bytes each; a trailing partial record is ignored.
        for (size_t off = 0; off + 6 <= b.size(); off += 6)
            out.push_back(eventstore::decodeDeletionMark(b, off));
        return out;
    }

    // (minute, type) records of <base>.ADD
    void writeAdd(const std::vector<std::pair<int32_t, uint8_t>>& recs)
    {
        std::string b;
        for (auto [m, t] : recs) {
            platform::putI32(b, m);
            platform::putU8(b, t);
            // Each .ADD record is 8 bytes: minute, type, three zero bytes.
            b.append(3, '\0');
        }
        testing_support::writeFile(base() + ".ADD", b);
    }
    struct Del {
        int32_t minute;
        uint8_t type;
        uint8_t reader;
    };
    void writeDel(const std::vector<Del>& recs)
    {
        std::string b;
        for (auto d : recs) {
            platform::putI32(b, d.minute);
            platform::putU8(b, d.type);
            platform::putU8(b, d.reader);
            // Each .DEL record is 8 bytes: minute, type, reader, two zero bytes.
            b.append(2, '\0');
        }
        testing_support::writeFile(base() + ".DEL", b);
    }

    // Without a result pointer the call must return 0; with one, the code is handed back and the
    // .EVL file is still read, so a partial list after an error can be checked.
    std::vector<ListRec> list(int32_t from, int32_t to, int32_t card, uint8_t* result = nullptr,
                              const VelProgress* progress = nullptr)
    {
        uint8_t r = velevedt::getEvents(dane(), base(), from, to, card, readers.data(), progress);
        if (result)
            *result = r;
        else
            EXPECT_EQ(r, 0);
        std::string b = testing_support::readFile(base() + ".EVL");
        EXPECT_EQ(b.size() % 8, 0u);
        std::vector<ListRec> out;
        for (size_t off = 0; off + 8 <= b.size(); off += 8) {
            // getEvents always writes the last byte of each record as 0.
            EXPECT_EQ(b[off + 7], 0);
            out.push_back(ListRec{platform::getI32(b.data() + off), static_cast<uint8_t>(b[off + 4]),
                                  static_cast<uint8_t>(b[off + 5]), static_cast<uint8_t>(b[off + 6])});
        }
        return out;
    }

    std::vector<ExportRec> exported(int32_t from, int32_t to, uint8_t* result = nullptr)
    {
        // Export writes to a fixed file under TEMP.
        const std::string file = (tree.path() / "TEMP" / "export.tmp").string();
        uint8_t r = velevedt::exportEvents(dane(), file, from, to, cards.data(), readers.data(), nullptr);
        if (result)
            *result = r;
        else
            EXPECT_EQ(r, 0);
        std::string b = testing_support::readFile(file);
        EXPECT_TRUE(std::filesystem::exists(file));
        EXPECT_EQ(b.size() % 8, 0u);
        std::vector<ExportRec> out;
        for (size_t off = 0; off + 8 <= b.size(); off += 8)
            out.push_back(ExportRec{platform::getI32(b.data() + off), platform::getU16(b.data() + off + 4),
                                    static_cast<uint8_t>(b[off + 6]), static_cast<uint8_t>(b[off + 7])});
        return out;
    }

    // Name → bytes of every file of the store.
    std::map<std::string, std::string> snapshot() const
    {
        std::map<std::string, std::string> out;
        for (auto& e : std::filesystem::directory_iterator(store()))
            out[e.path().filename().string()] = testing_support::readFile(e.path());
        return out;
    }
};

} // namespace velevedt_test
