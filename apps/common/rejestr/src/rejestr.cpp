#include "rejestr/rejestr.h"

#include <QSettings>
#include <QStringList>

namespace rejestr {

QString CzytajPakiet()
{
    QSettings settings(QSettings::IniFormat, QSettings::SystemScope, "Morvela", "Morvela RCP");
    const QVariant value = settings.value("Pakiet");
    if (!value.isValid())
        return {};
    // An unquoted value with commas comes back as a list: put it together again.
    QString text = value.typeId() == QMetaType::QStringList ? value.toStringList().join(", ")
                                                            : value.toString();
    // The value was read into a 253-byte buffer with its terminator.
    text = text.left(252);
    if (qsizetype zero = text.indexOf(QChar(0)); zero >= 0)
        text.truncate(zero);
    if (text.count(QLatin1Char(' ')) == text.size())
        return {};
    return text;
}

} // namespace rejestr
