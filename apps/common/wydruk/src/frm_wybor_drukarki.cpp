/*
 * Builds the modal port window: LPT1 to LPT3 or another port typed into a field, a choice of
 * Polish-letter standard, and Print and Cancel buttons. Choices are written straight through the
 * pointers of the WartosciPortu bound by Powiaz. Any pointer may be null; the channel result then
 * lives in the dialog's own kanal_. ZastosujUstawienia loads the bound values into the buttons.
 * Pokaz runs the dialog and answers 1 on Print and 3 otherwise.
 */
#include "wydruk/frm_wybor_drukarki.h"

#include "seams/seams.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace wydruk {

frmWyborDrukarki::frmWyborDrukarki(const QString& tytul, QWidget* parent) : QDialog(parent)
{
    setObjectName("frmWyborDrukarki");
    setWindowTitle(tytul);
    setModal(true);

    auto* ramWyborPortu = new QGroupBox("Wybór portu", this);
    ramWyborPortu->setObjectName("ramWyborPortu");
    auto* lptLayout = new QVBoxLayout(ramWyborPortu);
    grupaLpt_ = new QButtonGroup(this);
    // Button ids 0 to 3 are the indexes that optLPT_Click receives and stores in NumerPortu; id 3
    // is the typed port.
    const char* porty[] = {"LPT1", "LPT2", "LPT3", "Inny"};
    for (int i = 0; i < 4; ++i) {
        optLPT[i] = new QRadioButton(porty[i], ramWyborPortu);
        optLPT[i]->setObjectName(QString("optLPT(%1)").arg(i));
        grupaLpt_->addButton(optLPT[i], i);
        lptLayout->addWidget(optLPT[i]);
    }
    // The field starts disabled at the end of the constructor and is enabled only while the fourth
    // port button is chosen.
    txtLpt = new QLineEdit("LPT4", ramWyborPortu);
    txtLpt->setObjectName("txtLpt");
    lptLayout->addWidget(txtLpt);

    auto* Frame1 = new QGroupBox("Standard polskich znaków", this);
    Frame1->setObjectName("Frame1");
    auto* fontLayout = new QVBoxLayout(Frame1);
    grupaFont_ = new QButtonGroup(this);
    // Ids 0 to 4 are the values optFont_Click stores in StandardOgonkow.
    const char* standardy[] = {"Windows-EE", "ISO Latin", "Latin 2", "Mazovia", "Bez polskich znaków"};
    for (int i = 0; i < 5; ++i) {
        optFont[i] = new QRadioButton(standardy[i], Frame1);
        optFont[i]->setObjectName(QString("optFont(%1)").arg(i));
        grupaFont_->addButton(optFont[i], i);
        fontLayout->addWidget(optFont[i]);
    }

    cmdDrukuj = new QPushButton("&Drukuj", this);
    cmdDrukuj->setObjectName("cmdDrukuj");
    cmdDrukuj->setDefault(true);
    cmdAnuluj = new QPushButton("&Anuluj", this);
    cmdAnuluj->setObjectName("cmdAnuluj");

    auto* ramki = new QHBoxLayout;
    ramki->addWidget(ramWyborPortu);
    ramki->addWidget(Frame1);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(cmdDrukuj);
    przyciski->addWidget(cmdAnuluj);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(ramki);
    layout->addLayout(przyciski);

    optLPT[0]->setChecked(true);
    optFont[0]->setChecked(true);
    txtLpt->setEnabled(false);

    connect(grupaLpt_, &QButtonGroup::idClicked, this, &frmWyborDrukarki::optLPT_Click);
    connect(grupaFont_, &QButtonGroup::idClicked, this, &frmWyborDrukarki::optFont_Click);
    connect(cmdDrukuj, &QPushButton::clicked, this, &frmWyborDrukarki::cmdDrukuj_Click);
    connect(cmdAnuluj, &QPushButton::clicked, this, &frmWyborDrukarki::cmdAnuluj_Click);
    // Each edit is stored trimmed in Inny at once, so the typed name is kept even when the dialog
    // is cancelled.
    connect(txtLpt, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (w_.Inny)
            *w_.Inny = t.trimmed();
    });
}

void frmWyborDrukarki::Powiaz(const WartosciPortu& wartosci) { w_ = wartosci; }

void frmWyborDrukarki::ZastosujUstawienia()
{
    // A stored value out of range falls back to the first button: a standard of 7 shows the first
    // button, and optFont_Click then writes 0 back.
    const int font = w_.StandardOgonkow && *w_.StandardOgonkow <= 4 ? *w_.StandardOgonkow : 0;
    optFont[font]->setChecked(true);
    optFont_Click(font);
    // The text is restored before the port button is set, so that optLPT_Click for the fourth
    // button takes the restored text as the port name.
    if (w_.Inny)
        txtLpt->setText(*w_.Inny);
    // A port number above 3 falls back to LPT1, and optLPT_Click writes 0 back.
    const int lpt = w_.NumerPortu && *w_.NumerPortu <= 3 ? *w_.NumerPortu : 0;
    optLPT[lpt]->setChecked(true);
    optLPT_Click(lpt);
}

uint8_t frmWyborDrukarki::Pokaz()
{
    // Sets the result to 3 before the dialog runs, so closing the window by any way other than
    // Print leaves 3.
    Form_Activate();
    seams::execDialog(*this);
    hide();
    return w_.Kanal ? *w_.Kanal : kanal_;
}

void frmWyborDrukarki::Form_Activate()
{
    (w_.Kanal ? *w_.Kanal : kanal_) = 3;
}

void frmWyborDrukarki::optLPT_Click(int index)
{
    static const char* nazwy[] = {"lpt1", "lpt2", "lpt3"};
    // Buttons 0 to 2 give fixed lowercase names. The fourth takes the field's text untrimmed;
    // cmdDrukuj_Click trims it on Print.
    const QString nazwa = index < 3 ? QString(nazwy[index]) : txtLpt->text();
    if (w_.NazwaPortu)
        *w_.NazwaPortu = nazwa;
    txtLpt->setEnabled(index == 3);
    if (w_.NumerPortu)
        *w_.NumerPortu = static_cast<uint8_t>(index);
}

void frmWyborDrukarki::optFont_Click(int index)
{
    if (w_.StandardOgonkow)
        *w_.StandardOgonkow = static_cast<uint8_t>(index);
}

void frmWyborDrukarki::cmdDrukuj_Click()
{
    // Re-reads the field on Print so the port name is the last edit, trimmed.
    if (optLPT[3]->isChecked() && w_.NazwaPortu)
        *w_.NazwaPortu = txtLpt->text().trimmed();
    (w_.Kanal ? *w_.Kanal : kanal_) = 1;
    accept();
}

void frmWyborDrukarki::cmdAnuluj_Click()
{
    (w_.Kanal ? *w_.Kanal : kanal_) = 3;
    reject();
}

} // namespace wydruk
