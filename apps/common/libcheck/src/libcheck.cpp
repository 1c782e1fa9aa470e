#include "libcheck/libcheck.h"

#include "seams/seams.h"

#include <QDir>

namespace libcheck {
namespace {

bool fail(const QString& title, const QString& text)
{
    seams::messageBox(text, seams::Buttons::Ok, seams::Icon::Critical, title);
    seams::endProgram(1);
    return false;
}

} // namespace

bool SprawdzBiblioteki(const QString& title, std::initializer_list<libbind::Lib> libs)
{
    const QString dir = seams::programDir();
    if (!QDir::setCurrent(dir))
        return fail(title, "Ustawienie ścieżki aplikacji nie powiodło się.");
    libbind::setDirectory(QDir(dir).absolutePath().toStdString());

    for (libbind::Lib lib : libs)
        if (!libbind::present(lib))
            return fail(title, QString("Nie odnaleziono biblioteki %1.").arg(libbind::fileName(lib)));

    for (libbind::Lib lib : libs) {
        uint8_t major = 0;
        uint8_t minor = 0;
        int32_t iface = -1;
        libbind::VersionFunction version = libbind::versionFunction(lib);
        if (version)
            version(&major, &minor, &iface);
        if (!version || iface != libbind::requiredInterface(lib))
            return fail(title,
                        QString("Nieprawidłowa wersja biblioteki %1").arg(libbind::fileName(lib)));
    }
    return true;
}

} // namespace libcheck
