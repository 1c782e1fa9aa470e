/*
 * Builds the program's information dialog. PokazOProgramie creates it, fills the package and
 * library lines and runs it modally through seams::execDialog. The constructor puts the labels in
 * a framed column beside the picture, with the notice and the OK button below. The e-mail and web
 * labels act as links: an event filter turns a left click on either into seams::openUrl. The
 * communication line shows only when it has text at the moment the dialog is shown.
 */
#include "okna/frm_about.h"

#include "libbind/libbind.h"
#include "okna/widzety.h"
#include "seams/seams.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace okna {
// The maker's contact data are neutral placeholders.
const char* const frmAbout::kEmail = "biuro@morvela.example";
const char* const frmAbout::kWww = "www.morvela.example";

QString tekstWersjiProgramu(int major, int minor, int revision)
{
    // Minor and revision are joined with no dot between them: 3, 1, 4 gives "3.14".
    return QString("%1.%2%3").arg(major).arg(minor).arg(revision);
}

QString tekstWersjiBiblioteki(uint8_t major, uint8_t minor)
{
    // The minor part is padded to two digits: 2, 5 gives "2.05".
    return QString("%1.%2").arg(major).arg(minor, 2, 10, QChar('0'));
}

QString wierszBiblioteki(const QString& nazwa, FunkcjaWersji wersja)
{
    uint8_t major = 0;
    uint8_t minor = 0;
    int32_t iface = 0;
    // Without a version function both parts stay 0, so the line reads the name followed by "0.00".
    if (wersja)
        wersja(&major, &minor, &iface);
    return nazwa + tekstWersjiBiblioteki(major, minor);
}

void PokazOProgramie(QWidget* parent, const QString& tytul, WersjaProgramu wersja, const QString& pakiet,
                     const QString& liniaBiblioteki)
{
    frmAbout about(tytul, wersja, parent);
    about.lblPakiet->setText(pakiet);
    // An empty line leaves the label empty, and setVisible then keeps it hidden.
    if (!liniaBiblioteki.isEmpty())
        about.lblCommVersion->setText(liniaBiblioteki);
    about.lblBaseVersion->setText(wierszBiblioteki("Biblioteka podstawowa ", libbind::velbase().ZGRB_GetVersion));
    seams::execDialog(about);
}

frmAbout::frmAbout(const QString& title, WersjaProgramu version, QWidget* parent) : QDialog(parent)
{
    setObjectName("frmAbout");
    // Creates a child label with the object name by which tests and the event filter find it.
    auto label = [this](const char* name, const QString& text = {}) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        return l;
    };
    Image1 = label("Image1");
    Label1 = label("Label1", "Morvela");
    lblTitle = label("lblTitle");
    lblPakiet = label("lblPakiet");
    lblCommVersion = label("lblCommVersion");
    lblBaseVersion = label("lblBaseVersion");
    lblDescription = label("lblDescription",
                           "ul. Przykładowa 1, 00-000 Miasto\n"
                           "tel. +48 00 000 00 00, faks +48 00 000 00 01");
    labEmail = label("labEmail", QString("email: ") + kEmail);
    labWWW = label("labWWW", kWww);
    lblDisclaimer = label("lblDisclaimer",
                          "Program jest chroniony prawem autorskim. Kopiowanie i rozpowszechnianie "
                          "programu lub jego części bez zgody producenta jest zabronione.");
    lblDisclaimer->setWordWrap(true);
    // The pointing-hand cursor marks these two labels as links; the dialog's event filter handles
    // their clicks.
    for (QLabel* link : {labEmail, labWWW}) {
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }
    cmdOK = new okna::Przycisk("&OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);

    auto* frame = new QFrame(this);
    frame->setObjectName("Frame1");
    frame->setFrameShape(QFrame::StyledPanel);
    auto* inner = new QVBoxLayout(frame);
    for (QLabel* l : {Label1, lblTitle, lblPakiet, lblCommVersion, lblBaseVersion, lblDescription,
                      labEmail, labWWW})
        inner->addWidget(l);
    auto* line = new QFrame(this);
    line->setObjectName("Line1");
    line->setFrameShape(QFrame::HLine);

    auto* top = new QHBoxLayout;
    top->addWidget(Image1);
    top->addWidget(frame, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(line);
    layout->addWidget(lblDisclaimer);
    layout->addWidget(cmdOK, 0, Qt::AlignRight);

    // Loading fills the caption and the program's version.
    setWindowTitle("Informacje o programie " + title);
    lblTitle->setText("Program wersja " +
                      tekstWersjiProgramu(version.major, version.minor, version.revision));
    // Hidden until setVisible decides from the label's text.
    lblCommVersion->setHidden(true);
}

void frmAbout::setVisible(bool visible)
{
    // Decided at each show rather than in the constructor, so text set after construction, as
    // PokazOProgramie does, makes the line appear.
    if (visible)
        lblCommVersion->setHidden(lblCommVersion->text().isEmpty());
    QDialog::setVisible(visible);
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event)
{
    // Acts on the release of the left button and consumes it. Other events, and clicks on other
    // labels, go to the default handling.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == labEmail) {
            labEmail_Click();
            return true;
        }
        if (watched == labWWW) {
            labWWW_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Opens a mailto: address built from kEmail, handled by the system mail program.
void frmAbout::labEmail_Click() { seams::openUrl(QUrl(QString("mailto:") + kEmail)); }

void frmAbout::labWWW_Click() { seams::openUrl(QUrl(QString("http://") + kWww)); }

void frmAbout::cmdOK_Click() { accept(); }

} // namespace okna
