/*
 * Loads and saves the table of group names kept in GRP.DAT under the data folder's GRP directory.
 * The file is a 32-bit value of 20 followed by fixed 20-byte records. Each record is a name passed
 * through do1250 and textcode::stringXor and padded with spaces. plikGrup builds that image, and
 * WczytajGrupy parses it back into a table whose slot 0 is an empty placeholder. Zapisz deletes
 * the file when only that placeholder is left; otherwise it holds the existing file exclusively
 * and replaces its whole content. Failures are shown in a critical message box titled from the
 * Kontekst.
 */
#include "admindata/grupy.h"

#include "files/files.h"
#include "platform/le.h"
#include "platform/paths.h"
#include "seams/seams_core.h"
#include "textcode/textcode.h"
#include "wewnetrzne.h"

#include <optional>
#include <unistd.h>

namespace admindata {
namespace {

// Record width in bytes. It is also written as the file's first 32-bit value and checked on load,
// so a file with any other header is rejected.
constexpr int32_t kDlugoscNazwy = 20;

// Full path of the first regular file in dir that files::ZwyklePliki matches to GRP.DAT, or
// nullopt when there is none.
std::optional<std::string> znajdzPlik(const std::string& dir) { return detail::pierwszyPlik(dir, "GRP.DAT"); }

void blad(const Kontekst& k, const QString& text)
{
    seams::messageBox(text, seams::Buttons::Ok, seams::Icon::Critical, k.tytul);
}

const QString kBrakDostepu = QStringLiteral("Nieudana próba dostępu do pliku grup.");

} // namespace

// Slot 0 is skipped, matching the placeholder WczytajGrupy puts there. Names that trim to nothing
// are dropped, so record positions need not match table indices. Each coded name is cut or
// space-padded to exactly 20 bytes; for example, three non-blank names give 4 + 3*20 = 64 bytes.
std::string plikGrup(const std::vector<QString>& tabela)
{
    std::string out;
    platform::putI32(out, kDlugoscNazwy);
    for (size_t i = 1; i < tabela.size(); ++i) {
        const std::string name = do1250(tabela[i]);
        if (textcode::trimSpaces(name).empty())
            continue;
        std::string coded = textcode::stringXor(name);
        coded.resize(kDlugoscNazwy, ' ');
        out += coded;
    }
    return out;
}

WynikGrup WczytajGrupy(const Kontekst& k, std::vector<QString>& tabela)
{
    // Reset first so that every return, even a failed one, leaves just the placeholder slot.
    tabela.assign(1, QString());
    const auto path = znajdzPlik(k.wDanych("GRP"));
    if (!path)
        return WynikGrup::BrakPliku;
    platform::FileError e = platform::FileError::None;
    platform::File f = files::OtworzZPonowieniami(*path, platform::Access::Read, platform::Share::Read,
                                                  platform::Disposition::OpenExisting, &e, seams::pump);
    if (!f.isOpen())
        return e == platform::FileError::NotFound ? WynikGrup::BrakPliku : WynikGrup::Blad;
    std::string content;
    if (!detail::czytajCaly(f, content))
        return WynikGrup::Blad;
    f.close();
    // Only records whose full 20 bytes fit are read: a 50-byte file yields records at offsets 4
    // and 24, and its last 6 bytes are ignored. Padding is trimmed before decoding because the
    // spaces were added after coding.
    if (content.size() < 4 || platform::getI32(content.data()) != kDlugoscNazwy) {
        blad(k, QStringLiteral("Nieprawidłowy plik grup."));
        return WynikGrup::Nieprawidlowy;
    }
    for (size_t pos = 4; pos + kDlugoscNazwy <= content.size(); pos += kDlugoscNazwy) {
        const std::string_view nazwa = std::string_view(content).substr(pos, kDlugoscNazwy);
        tabela.push_back(z1250(textcode::stringXor(textcode::trimSpaces(nazwa))));
    }
    return WynikGrup::Wczytano;
}

bool Zapisz(const Kontekst& k, const std::vector<QString>& tabela)
{
    const std::string dir = k.wDanych("GRP");
    const auto existing = znajdzPlik(dir);
    // With only the placeholder left, the file is removed instead of written. It is first opened
    // with no sharing, so a file another program has open makes this fail instead of being
    // unlinked; with no file there is nothing to do.
    if (tabela.size() <= 1) {
        // Not while another program reads it.
        platform::File held;
        if (existing)
            held = platform::File::open(*existing, platform::Access::ReadWrite, platform::Share::None,
                                        platform::Disposition::OpenExisting);
        if (existing && (!held.isOpen() || ::unlink(existing->c_str()) != 0)) {
            blad(k, QStringLiteral("Nie udana próba dostępu do pliku grup."));
            return false;
        }
        return true;
    }

    // Held while the new content is put in place; the old file stays until then.
    platform::File lock;
    platform::FileError bladBlokady = platform::FileError::None;
    // zablokujDoZamiany also succeeds, without a lock, when there is no file or it disappeared
    // before opening.
    if (!detail::zablokujDoZamiany(existing, lock, bladBlokady)) {
        if (bladBlokady == platform::FileError::SharingViolation)
            blad(k, QStringLiteral("Plik dane grup jest zablokowana przez inny program.") + "\r" +
                        QStringLiteral("Poczekaj aż zostanie zwolniony i spróbuj ponownie."));
        blad(k, kBrakDostepu);
        return false;
    }
    // An existing file keeps its own name; a new one is created as GRP.DAT.
    const std::string target = existing ? *existing : platform::joinPath(dir, "GRP.DAT");
    // The leftovers mode given to rewriteFile depends on whether the old file is held open.
    if (!platform::rewriteFile(target, plikGrup(tabela), nullptr,
                               lock.isOpen() ? platform::Leftovers::Any : platform::Leftovers::Stale)) {
        blad(k, kBrakDostepu);
        return false;
    }
    return true;
}

} // namespace admindata
