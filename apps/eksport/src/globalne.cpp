#include "globalne.h"

#include "komunikaty/komunikaty.h"
#include "platform/clock.h"
#include "platform/cp1250.h"
#include "platform/paths.h"
#include "textcode/qtext.h"
#include "files/files.h"

namespace eksport {

EksportGlobals::EksportGlobals()
{
    exportfile::ExportFormat placeholder;
    placeholder.definition = std::string(exportfile::kDeletedMark);
    TabelaFormatow.push_back(placeholder);
}

EksportGlobals& globalne()
{
    static EksportGlobals g;
    return g;
}

void resetGlobalne()
{
    globalne().okna.unloadAll();
    globalne() = EksportGlobals();
}

bool PokazBladPliku(int16_t number, const QString& fileName, const QString& secondText, bool show)
{
    return komunikaty::PokazBladPliku(globalne().ProgramTitle, komunikaty::kZablokowany, number,
                                      fileName, secondText, show);
}

files::ReporterBledu reporterBledu()
{
    return komunikaty::reporterPliku(globalne().ProgramTitle, komunikaty::kZablokowany);
}

admindata::Kontekst kontekst()
{
    admindata::Kontekst k;
    k.sciezkaDanych = globalne().sciezkaDanych.toStdString();
    k.katalogDanych = globalne().katalogDanych.toStdString();
    k.tytul = globalne().ProgramTitle;
    k.raportujBlad = reporterBledu();
    return k;
}

std::string katalogEksportow() { return kontekst().wDanych("EKSPORTY"); }

std::string do1250(const QString& text) { return platform::utf8ToCp1250(text.toStdString()); }

QString z1250(std::string_view bytes) { return QString::fromStdString(platform::cp1250ToUtf8(bytes)); }

platform::File otworzZPonowieniami(const std::string& path, platform::Access access,
                                   platform::Share share, platform::Disposition disposition,
                                   platform::FileError* error)
{
    platform::FileError e = platform::FileError::None;
    platform::File f = files::OtworzZPonowieniami(path, access, share, disposition, &e, seams::pump);
    if (!f.isOpen() && e == platform::FileError::SharingViolation)
        seams::messageBox(QStringLiteral("Dane eksporu są zablokowane przez inny program.\r"
                                         "Poczekaj chwilę i powtórz operację."),
                          seams::Buttons::Ok, seams::Icon::Critical, globalne().ProgramTitle);
    if (error)
        *error = e;
    return f;
}

} // namespace eksport
