/*
 * Reads plan-file headers and day tables, copies plans, creates exchange-file base names in the
 * temporary directory, and wraps the minute and date text conversions. WczytajDniPlanu reads the
 * header according to the type code from SprawdzTypPlanu, so both calls must be given the same
 * file. KopiujPlan and NowaBazaRaportu both reserve a free number through
 * exchangename::createNewBase, using the draw from losowanie, which ustawLosowanie can replace.
 * The results land in the shared Globalne state: DniPlanu, KopiePlanowRaportu and BazaRaportu.
 */
#include "plany_raportu.h"

#include "files/files.h"
#include "globalne.h"
#include "libbind/libbind.h"
#include "planfile/old_plan.h"
#include "platform/file.h"
#include "platform/le.h"
#include "platform/paths.h"
#include "textcode/minuty.h"

#include <QRandomGenerator>
#include <cmath>
#include <optional>
#include <unistd.h>
#include <string>

namespace duvuvedu {
namespace {

// A function-local static, so the replaceable draw exists on first use; it stays empty until
// ustawLosowanie sets it.
exchangename::Draw& wlasneLosowanie()
{
    static exchangename::Draw draw;
    return draw;
}

// Reads up to n bytes at the current position; what is missing stays 0.
std::string czytajBajty(platform::File& f, size_t n)
{
    // The buffer is zero-filled before reading, so a short file leaves zeros, which the header
    // checks then see as values.
    std::string out(n, '\0');
    f.read(out.data(), n);
    return out;
}

// A signed 32-bit value at `offset`; the caller keeps offset + 4 within `b`.
int32_t i32(const std::string& b, size_t offset) { return platform::getI32(b.data() + offset); }

// Offsets in the header that follows the first 20 bytes.
constexpr size_t kNaglowekBiezacy = 88;
// These offsets count from byte 20: the flags byte is at 79, the first day at 80 and the last day
// at 84.
constexpr size_t kFlagiBiezace = 79, kOdBiezacy = 80, kDoBiezacy = 84;
// A header whose last day is above this is rejected by WczytajDniPlanu.
constexpr int32_t kOstatniDzien = 18500;

} // namespace

QString MinutyNaCzas(int32_t minutes) { return textcode::minutyNaCzas(minutes); }

QString MinutyNaDate(int32_t stamp) { return textcode::minutyNaDate(stamp); }

int32_t DataCzasNaMinuty(const QString& date, const QString& time, bool* ok)
{
    return textcode::dataCzasNaMinuty(date, time, ok);
}

// "7" gives "07" and an empty text gives "0"; "12" and longer texts come back unchanged.
QString DopelnijDoDwochCyfr(const QString& text) { return text.size() < 2 ? "0" + text : text; }

void PrzygotujKopiePlanow() { g().KopiePlanowRaportu = g().NazwyPlanow; }

uint8_t SprawdzTypPlanu(const QString& path)
{
    const std::string p = platform::resolvePath(path.toStdString());
    platform::FileError e = platform::FileError::None;
    platform::File f = platform::File::openForReading(p, &e);
    if (!f.isOpen()) {
        g().PokazBladPliku(static_cast<int16_t>(files::numerBleduPliku(e)), path, QString(), true);
        return 5;
    }
    // Reads 108 bytes; the word at byte 24 tells the current format from the older one.
    const std::string b = czytajBajty(f, 20 + kNaglowekBiezacy);
    const int32_t mark = i32(b, 20 + 4);
    // The marks ±84 and ±88 mean the current format, and bit 0 of the flags byte picks type 3 over
    // 2. Any other mark goes to the old-header decoder, and an undecodable header gives 0.
    if (mark == 84 || mark == -84 || mark == 88 || mark == -88)
        return (static_cast<uint8_t>(b[20 + kFlagiBiezace]) & 1) ? 3 : 2;
    const auto stary = planfile::decodeOldPlanHeader(b);
    return stary && stary->scheduleKind() ? 1 : 0;
}

bool WczytajDniPlanu(const QString& path, uint8_t typ)
{
    Globalne& gl = g();
    // DniPlanu is reset to {0} first, so every false return below leaves exactly that.
    gl.DniPlanu.assign(1, 0);
    int64_t size = 0;
    platform::File f = platform::File::openForReading(platform::resolvePath(path.toStdString()), nullptr, &size);
    if (!f.isOpen())
        return false;
    const bool biezacy = typ == 2 || typ == 3;
    const std::string b =
        czytajBajty(f, biezacy ? 20 + kNaglowekBiezacy : static_cast<size_t>(planfile::kOldPerDayOffset));
    // entry must not exceed the file size; l1 + lb + 12 locates the word that holds the day
    // table's length.
    const int64_t entry = i32(b, 0);
    const int64_t l1 = i32(b, 4);
    const int64_t lb = i32(b, 20);
    int32_t first = -1, last = -1;
    if (biezacy) {
        first = i32(b, 20 + kOdBiezacy);
        last = i32(b, 20 + kDoBiezacy);
    } else if (const auto stary = planfile::decodeOldPlanHeader(b)) {
        first = stary->firstDay;
        last = stary->lastDay;
    }
    // The first day must not be negative, the last day must not come before it and must not exceed
    // kOstatniDzien.
    if (entry > size || first < 0 || last < first || last > kOstatniDzien)
        return false;
    // The day-table section follows the parameter and header sections.
    const int64_t pos = l1 + lb + 12;
    if (pos < 0 || pos + 4 > size || !f.seek(pos))
        return false;
    const std::string lenBytes = czytajBajty(f, 4);
    const int64_t lc = i32(lenBytes, 0);
    // n = round(lc / 4 − 1): lc 40 gives n 9, a table of 10 values in 40 bytes. The minimum of 12
    // ensures at least three values.
    if (lc < 12 || pos + 4 + lc > size)
        return false;
    const auto n = static_cast<int64_t>(std::nearbyint(static_cast<double>(lc) / 4.0 - 1.0));
    const int64_t bytes = (n + 1) * 4;
    // This is checked again because rounding can grow the read: lc 42 gives 9.5, which rounds to
    // the even 10, so 44 bytes are read, more than lc.
    if (pos + 4 + bytes > size)
        return false;
    const std::string table = czytajBajty(f, static_cast<size_t>(bytes));
    std::vector<int32_t> dni(static_cast<size_t>(n + 1));
    for (int64_t i = 0; i <= n; ++i)
        dni[static_cast<size_t>(i)] = i32(table, static_cast<size_t>(i * 4));
    gl.DniPlanu = std::move(dni);
    return true;
}

void ustawLosowanie(exchangename::Draw draw) { wlasneLosowanie() = std::move(draw); }

exchangename::Draw losowanie()
{
    // A draw set by ustawLosowanie wins. Otherwise the global generator is used, and a limit of 0
    // returns 0 without calling it.
    if (wlasneLosowanie())
        return wlasneLosowanie();
    return [](uint32_t limit) { return limit == 0 ? 0u : QRandomGenerator::global()->bounded(limit); };
}

QDate DzienMinuty(int32_t stamp)
{
    int32_t y = 0;
    uint8_t m = 0, d = 0, h = 0, mi = 0;
    // The hour and minute are dropped; parts that form no real day give an invalid QDate.
    libbind::velbase().ZGRB_LongToDate(stamp, &y, &m, &d, &h, &mi);
    return QDate(y, m, d);
}

std::string SciezkaKopiiPlanu(const QString& numer)
{
    return platform::resolvePath(katalogTempSystemu() + "/" + numer.toStdString() + ".PLN");
}

std::string katalogTempSystemu()
{
    std::string dir = platform::resolvePath(g().katalogTemp().toStdString());
    // Trailing slashes are stripped, but a lone "/" is kept.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

int32_t KopiujPlan(const QString& plan)
{
    const std::string name = plan.toStdString() + ".pln";
    // Names with separators or wildcards, and "." or "..", are refused, so the copy can only come
    // from a file directly inside PLANY.
    if (plan.isEmpty() || plan == "." || plan == ".." || plan.contains('/') || plan.contains('\\')
        || plan.contains('*') || plan.contains('?'))
        return -1;
    const std::string folder = platform::resolvePath(
        (g().SciezkaDanych + "/" + g().KatalogDanych + "/PLANY").toStdString());
    const std::optional<std::string> entry = files::WpisPliku(folder, name);
    if (!entry)
        return -1;
    platform::File in = platform::File::openForReading(platform::entryPath(folder, *entry));
    std::string bytes;
    if (!in.isOpen() || !in.readAll(bytes))
        return -1;
    in.close();
    // createNewBase reserves a new <n>.pln below 10^9. The copy is then written into that same
    // file, opened with OpenExisting, so no other file is made.
    auto taken = exchangename::createNewBase(katalogTempSystemu(), 1'000'000'000, ".pln", nullptr, losowanie());
    if (!taken)
        return -1;
    platform::File out = platform::File::open(taken->path, platform::Access::Write, platform::Share::None,
                                              platform::Disposition::OpenExisting);
    // On a failed open or write, the reserved file is removed so no partial copy stays behind.
    if (!out.isOpen() || !out.write(bytes)) {
        out.close();
        ::unlink(taken->path.c_str());
        return -1;
    }
    // The number is the name without its 4-character ".pln": "123456.pln" gives 123456, which fits
    // in int32_t because it is below 10^9.
    return static_cast<int32_t>(std::stoul(taken->name.substr(0, taken->name.size() - 4)));
}

bool NowaBazaRaportu(uint32_t limit, const char* firstExtension)
{
    platform::FileError e = platform::FileError::None;
    const std::string dir = katalogTempSystemu();
    auto taken = exchangename::createNewBase(dir, limit, firstExtension, &e, losowanie());
    // On failure the message names the directory with a trailing "/", and BazaRaportu keeps its
    // old value.
    if (!taken) {
        g().PokazBladPliku(static_cast<int16_t>(files::numerBleduPliku(e)),
                       QString::fromStdString(dir + "/"), QString(), true);
        return false;
    }
    g().BazaRaportu = QString::fromStdString(taken->base);
    return true;
}

} // namespace duvuvedu
