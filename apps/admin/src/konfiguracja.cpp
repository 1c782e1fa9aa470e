#include "konfiguracja.h"
#include "textcode/qtext.h"

#include "files/files.h"
#include "globalne.h"
#include "inifile/inifile.h"
#include "platform/cp1250.h"
#include "platform/paths.h"

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace admin {
namespace {

using textcode::z1250;
using textcode::do1250;

// A text as the conversion to a 16-bit integer reads it: a decimal number,
// rounded half to even; nothing for an empty, non-numeric or too large text.
std::optional<int> liczba16(const QString& text)
{
    const std::string s = text.trimmed().toStdString();
    if (s.empty())
        return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || *end != '\0' || !std::isfinite(v))
        return std::nullopt;
    const double r = std::nearbyint(v);  // the default rounding mode: half to even
    if (r < -32768 || r > 32767)
        return std::nullopt;
    return static_cast<int>(r);
}

bool wZakresie(const QString& text, int lo, int hi)
{
    auto n = liczba16(text);
    return n && *n >= lo && *n <= hi;
}

// Reads a settings file of the program folder; nothing when it is missing.
// A file error the table knows is reported (empty file-name texts).
std::optional<std::string> czytajPlik(const QString& name)
{
    const std::string dir = powloka::KatalogProgramu().toStdString();
    const std::string path = platform::resolvePath(platform::joinPath(dir, name.toStdString()));
    if (!files::PlikIstnieje(path))
        return std::nullopt;
    std::string content;
    if (const int blad = files::CzytajCalyPlik(path, content)) {
        globalne().PokazBladPliku(static_cast<int16_t>(blad), "", "", true);
        return std::nullopt;
    }
    return content;
}

void zastosuj(AdminSettings& s, const inifile::Setting& setting)
{
    const QString value = z1250(setting.value);
    if (setting.key == "[COM]") {
        s.port = wZakresie(value, 1, 10) ? value : QString("10");
    } else if (setting.key == "[NRSYSTEMU]") {
        s.nrSystemu = wZakresie(value, 1, 9999) ? value : QString("1");
    } else if (setting.key == "[EMULACJA]") {
        s.trybWewnetrznego = value.isEmpty() ? QString("Brak") : value;
    } else if (setting.key == "[WEWNETRZNY]") {
        auto n = liczba16(value.left(3));
        s.numerEmulowanego = n && *n >= 1 && *n <= 250 ? QString::number(*n) : QString("1");
    } else if (setting.key == "[WZORZEC]") {
        s.wzorzec = value.isEmpty() ? QString("brak") : value;
    }
}

} // namespace

QString sciezkaZPliku(const QByteArray& content)
{
    // Here the last line wins, an empty one too.
    const auto root = inifile::sciezkaDanych(content.toStdString(), inifile::RegulaSciezki::OstatniaLinia);
    return root ? QString::fromStdString(*root) : QString();
}

void CzytajKonfiguracje()
{
    AdminGlobals& g = globalne();
    AdminSettings& s = g.ustawienia;
    s = AdminSettings{};
    g.SciezkaDanych.clear();
    if (auto content = czytajPlik("ADMIN.INI"))
        for (const inifile::Setting& setting : inifile::readSettings(*content))
            zastosuj(s, setting);
    if (auto content = czytajPlik("SCIEZKA.INI"))
        g.SciezkaDanych = sciezkaZPliku(QByteArray::fromStdString(*content));
}

QByteArray trescKonfiguracji()
{
    const AdminSettings& s = globalne().ustawienia;
    const QString lines[] = {
        "#PLIK KONFIGURACYJNY PROGRAMU - RCP KONFIGURACJA",
        "#PROSZĘ NIE MODYFIKOWAĆ",
        "",
        "#NUMER PORTU KOMUNIKACJI",
        "[COM]=" + s.port,
        "",
        "#NUMER SYSTEMU",
        "[NRSYSTEMU]=" + s.nrSystemu,
        "",
        "#WZORZEC CZASU",
        "[WZORZEC]=" + s.wzorzec,
        "",
        "#EMULACJA CZYTNIKA WEWNĘTRZNEGO",
        "[EMULACJA]=" + s.trybWewnetrznego,
        "[WEWNETRZNY]=" + s.numerEmulowanego,
    };
    std::string out;
    for (const QString& line : lines)
        out += do1250(line) + "\r\n";
    return QByteArray::fromStdString(out);
}

void ZapiszKonfiguracje()
{
    const std::string path =
        platform::resolvePath(platform::joinPath(powloka::KatalogProgramu().toStdString(), "ADMIN.INI"));
    const QByteArray content = trescKonfiguracji();
    // Whole or not at all: under the file's lock, by a temporary file and rename.
    if (const int blad = files::ZapiszPlikUstawien(path, content.toStdString()))
        globalne().PokazBladPliku(static_cast<int16_t>(blad), "", "Utworzenie pliku Admin.ini, niemożliwe.", true);
}

} // namespace admin
