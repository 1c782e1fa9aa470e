// A user at the keyboard for tests that run a built program as a process.
// Qt loads it into the program as a generic plugin (QT_PLUGIN_PATH naming the
// folder that holds generic/, QT_QPA_GENERIC_PLUGINS=zelvarorobot); it plays
// the steps of the file ZELVARO_ROBOT names and writes what it did and saw to
// the file ZELVARO_ROBOT_LOG names. The program is the one users start,
// unchanged, its boxes and dialogs the real ones.
//
// Steps, one a line (a line starting with '#' is a comment):
//   okno <widget>               wait until that window shows and the program is idle
//   klik <widget>               press the button
//   klik <widget> <n>           click row n (from 1) of the list
//   wybierz <widget> <tekst>    choose the entry of that text in a drop-down box
//   data <widget> <dd-mm-rrrr>  type the date into the field, then Enter
//   klawisz <widget> <klawisz>  press a key there (as QKeySequence writes it: Ctrl+A)
//   pole <przycisk>             answer the message box now open with that button
//   plik [<nazwa>]              the file dialog now open: type the name (in the
//                               dialog's folder) when given, and accept it
//   jezyk <widget>              write down Qt's own texts as the program has them:
//                               the buttons of a standard question box (Yes, No,
//                               Cancel), the month names and the day-name row of
//                               a calendar: the date field's own where the widget
//                               is one, else a calendar made now; then which
//                               calendar it was ("pole daty", "nowy"); then the
//                               size and date cells of a file of 27 bytes,
//                               modified 13-12-2026 10:05, in a file dialog of
//                               Qt's own made now
// A widget is its objectName, alone or after its window's ("frmRoot/cmdDrukuj");
// only shown widgets count. A step acts once the program is idle: nothing a
// step started is still running, or what runs waits in a modal window opened
// since, where the step then acts. A message box or file dialog no step
// expects, a step that cannot act within half a minute, a name that fits no
// widget or several, or the program leaving its event loop before the last
// step, end the program with code 98 after a line in the log.
#include "testing/kalendarz.h"
#include "testing/widok_dialogu.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGenericPlugin>
#include <QKeySequence>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kTykniecieMs = 20;
// Ticks in a row a step's condition must hold: a window that shows for a
// moment between two stages of a run is not taken for the program at rest.
constexpr int kStabilnych = 3;
constexpr qint64 kLimitKrokuMs = 30000;
constexpr int kKodPrzerwania = 98;

struct Krok {
    int wiersz = 0;  // of the script
    QString linia;
    QString rozkaz;
    QString nazwa;
    QString tekst;
};

QString bezSkrotow(QString s) { return s.remove('&'); }

QString opis(const QWidget* w)
{
    if (!w)
        return "brak";
    return QString("%1 (%2, \"%3\")").arg(w->objectName(), w->metaObject()->className(), w->windowTitle());
}

class Robot : public QObject {
public:
    Robot(const QString& skrypt, const QString& dziennik)
    {
        if (!dziennik.isEmpty())
            dziennik_ = std::fopen(QFile::encodeName(dziennik).constData(), "w");
        QFile f(skrypt);
        if (!f.open(QIODevice::ReadOnly))
            przerwij("nie można czytać skryptu " + skrypt);
        int wiersz = 0;
        for (const QString& surowa : QString::fromUtf8(f.readAll()).split('\n')) {
            ++wiersz;
            const QString linia = surowa.trimmed();
            if (linia.isEmpty() || linia.startsWith('#'))
                continue;
            Krok k;
            k.wiersz = wiersz;
            k.linia = linia;
            const qsizetype spacja = linia.indexOf(' ');
            k.rozkaz = linia.left(spacja);
            const QString reszta = spacja < 0 ? QString() : linia.mid(spacja + 1).trimmed();
            if (k.rozkaz == "pole" || k.rozkaz == "plik") {
                k.tekst = reszta;
            } else {
                const qsizetype druga = reszta.indexOf(' ');
                k.nazwa = reszta.left(druga);
                k.tekst = druga < 0 ? QString() : reszta.mid(druga + 1).trimmed();
            }
            static const QStringList znane{"okno", "klik", "wybierz", "data", "klawisz", "pole", "plik", "jezyk"};
            if (!znane.contains(k.rozkaz) || (k.rozkaz != "pole" && k.rozkaz != "plik" && k.nazwa.isEmpty()))
                przerwij(QString("nieznany krok w wierszu %1: %2").arg(wiersz).arg(linia));
            kroki_.push_back(k);
        }
        odKroku_.start();
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
            if (nastepny_ < kroki_.size())
                przerwij(QString("program kończy się przed krokiem z wiersza %1 (%2)")
                             .arg(kroki_[nastepny_].wiersz)
                             .arg(kroki_[nastepny_].linia));
        });
        QObject::connect(&zegar_, &QTimer::timeout, this, [this] { tyknij(); });
        zegar_.start(kTykniecieMs);
    }

private:
    void tyknij()
    {
        QWidget* modal = QApplication::activeModalWidget();
        auto* pole = qobject_cast<QMessageBox*>(modal);
        auto* plik = qobject_cast<QFileDialog*>(modal);
        const Krok* k = nastepny_ < kroki_.size() ? &kroki_[nastepny_] : nullptr;
        const bool oczekiwane = k && ((pole && k->rozkaz == "pole") || (plik && k->rozkaz == "plik"));
        if ((pole || plik) && modal->isVisible() && !oczekiwane) {
            if (++nieoczekiwanych_ >= kStabilnych)
                przerwij(pole ? "nieoczekiwane pole komunikatu: " + pole->windowTitle() + " | " + pole->text()
                              : "nieoczekiwane okno pliku: " + plik->windowTitle());
            return;
        }
        nieoczekiwanych_ = 0;
        if (!k)
            return;
        QWidget* cel = nullptr;
        if (!gotowy(*k, modal, cel)) {
            stabilnych_ = 0;
            if (odKroku_.elapsed() > kLimitKrokuMs)
                przerwij(QString("krok z wiersza %1 (%2) nie doczekał się programu; okno modalne: %3; okna: %4")
                             .arg(k->wiersz)
                             .arg(k->linia, opis(modal), opisOkien()));
            return;
        }
        if (++stabilnych_ < kStabilnych)
            return;
        stabilnych_ = 0;
        ++nastepny_;
        odKroku_.restart();
        // The step runs from the event queue, not from this timer's own
        // event: a modal window it opens runs a loop in which the timer
        // must go on ticking.
        trwajace_.emplace_back(modal);
        const Krok krok = *k;
        QPointer<QWidget> p(cel);
        QMetaObject::invokeMethod(
            this,
            [this, krok, p] {
                if (!p)
                    przerwij(QString("krok z wiersza %1 (%2): okno zniknęło").arg(krok.wiersz).arg(krok.linia));
                zapisz({"krok", QString::number(krok.wiersz), krok.linia});
                wykonaj(krok, p.data());
                trwajace_.pop_back();
            },
            Qt::QueuedConnection);
    }

    bool gotowy(const Krok& k, QWidget* modal, QWidget*& cel)
    {
        if (k.rozkaz == "pole") {
            cel = qobject_cast<QMessageBox*>(modal);
            return cel && cel->isVisible();
        }
        if (k.rozkaz == "plik") {
            cel = qobject_cast<QFileDialog*>(modal);
            return cel && cel->isVisible();
        }
        const bool wolny = trwajace_.empty() ? modal == nullptr : modal && modal != trwajace_.back().data();
        if (!wolny)
            return false;
        QString blad;
        cel = znajdz(k.nazwa, modal, blad);
        if (!blad.isEmpty())
            przerwij(QString("krok z wiersza %1 (%2): %3").arg(k.wiersz).arg(k.linia, blad));
        return cel && cel->isEnabled() && cel->window()->isEnabled();
    }

    void wykonaj(const Krok& k, QWidget* cel)
    {
        if (k.rozkaz == "klik" && !k.tekst.isEmpty()) {
            auto* lista = qobject_cast<QAbstractItemView*>(cel);
            const QModelIndex i = lista ? lista->model()->index(k.tekst.toInt() - 1, 0) : QModelIndex();
            if (!i.isValid())
                przerwij("brak wiersza " + k.tekst + " w " + opis(cel));
            lista->scrollTo(i);
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(i).center());
        } else if (k.rozkaz == "klik") {
            auto* b = qobject_cast<QAbstractButton*>(cel);
            if (!b)
                przerwij("to nie przycisk: " + opis(cel));
            b->click();
        } else if (k.rozkaz == "wybierz") {
            auto* c = qobject_cast<QComboBox*>(cel);
            const int i = c ? c->findText(k.tekst, Qt::MatchExactly) : -1;
            if (i < 0)
                przerwij("brak pozycji \"" + k.tekst + "\" w " + opis(cel));
            // What a choice with the mouse or the keyboard gives: the new
            // current entry, then the activation signals.
            c->setCurrentIndex(i);
            emit c->activated(i);
            emit c->textActivated(c->itemText(i));
        } else if (k.rozkaz == "data") {
            QTest::keyClick(cel, Qt::Key_Home);
            QTest::keyClicks(cel, k.tekst);
            QTest::keyClick(cel, Qt::Key_Return);
        } else if (k.rozkaz == "klawisz") {
            const QKeySequence s(k.tekst);
            if (s.isEmpty())
                przerwij("nieznany klawisz: " + k.tekst);
            QTest::keyClick(cel, s[0].key(), s[0].keyboardModifiers());
        } else if (k.rozkaz == "pole") {
            auto* box = static_cast<QMessageBox*>(cel);
            QAbstractButton* wybrany = nullptr;
            for (QAbstractButton* b : box->buttons())
                if (bezSkrotow(b->text()) == k.tekst)
                    wybrany = b;
            zapisz({"pole", box->windowTitle(), box->text(), k.tekst});
            if (!wybrany)
                przerwij("pole komunikatu bez przycisku \"" + k.tekst + "\"");
            wybrany->click();
        } else if (k.rozkaz == "plik") {
            auto* d = static_cast<QFileDialog*>(cel);
            const QString folder = d->directory().absolutePath();
            const QString proponowany = d->selectedFiles().value(0);
            if (!k.tekst.isEmpty()) {
                // Typed over the proposed name, as into the dialog's name field.
                auto* nazwa = d->findChild<QLineEdit*>("fileNameEdit");
                if (!nazwa)
                    przerwij("okno pliku bez pola nazwy");
                nazwa->setText(k.tekst);
            }
            zapisz({"plik", d->windowTitle(), folder, proponowany, d->selectedFiles().value(0)});
            static_cast<QDialog*>(d)->accept();
        } else if (k.rozkaz == "jezyk") {
            zapiszJezyk(cel);
        }
    }

    // The texts of "jezyk": Qt's translation and its default locale are the
    // program's own, set at its start, so a box made now reads as the
    // program's boxes read.
    void zapiszJezyk(QWidget* cel)
    {
        const QMessageBox pytanie(QMessageBox::Question, QString(), QString(),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QStringList przyciski;
        for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            przyciski << bezSkrotow(pytanie.button(b)->text());
        auto* pole = qobject_cast<QDateTimeEdit*>(cel);
        QCalendarWidget* kalendarz = pole ? pole->calendarWidget() : nullptr;
        std::unique_ptr<QCalendarWidget> nowy;
        if (!kalendarz) {
            nowy = std::make_unique<QCalendarWidget>();
            kalendarz = nowy.get();
        }
        const testing_support::NazwyKalendarza nazwy = testing_support::nazwyKalendarza(*kalendarz);
        if (!nazwy.pelny)
            przerwij("kalendarz bez przycisku miesiąca lub widoku dni: " + opis(cel));
        zapisz(QStringList{"jezyk", przyciski.join(' '), nazwy.miesiace.join(' '), nazwy.dni.join(' '),
                           nowy ? "nowy" : "pole daty"}
               << komorkiDialoguPliku());
    }

    // The size and date cells of a file in a file dialog made now, as the
    // program's file dialogs show them: Qt's own dialog (the desktop's draws
    // its own texts), in a folder of the program's temporary folder holding
    // one file of 27 bytes modified 13-12-2026 10:05.
    QStringList komorkiDialoguPliku()
    {
        const QTemporaryDir folder;
        const QString nazwa = "plik.txt";
        const std::filesystem::path plik = std::filesystem::path(QFile::encodeName(folder.path()).toStdString()) /
                                           nazwa.toStdString();
        if (!folder.isValid() ||
            !testing_support::plikZCzasem(plik, 27, QDateTime(QDate(2026, 12, 13), QTime(10, 5))))
            przerwij("nie można założyć pliku dla okna pliku w " + folder.path());
        QFileDialog dialog(nullptr, "Plik");
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setViewMode(QFileDialog::Detail);
        dialog.setDirectory(folder.path());
        dialog.show();
        const testing_support::WidokDialogu widok(dialog);
        if (!widok.jest() || !widok.czekajNa({nazwa}))
            przerwij("okno pliku nie pokazało pliku " + nazwa);
        const QStringList komorki{*widok.komorka(nazwa, 1), *widok.komorka(nazwa, 3)};
        dialog.hide();
        return komorki;
    }

    // The shown widget `nazwa` names, inside `zakres` when a modal window is open.
    QWidget* znajdz(const QString& nazwa, QWidget* zakres, QString& blad) const
    {
        const qsizetype kreska = nazwa.indexOf('/');
        const QString okno = kreska < 0 ? QString() : nazwa.left(kreska);
        const QString widget = nazwa.mid(kreska + 1);
        QList<QWidget*> znalezione;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || (zakres && top != zakres) || (!okno.isEmpty() && top->objectName() != okno))
                continue;
            if (top->objectName() == widget)
                znalezione << top;
            for (QWidget* w : top->findChildren<QWidget*>(widget))
                if (w->isVisible())
                    znalezione << w;
        }
        if (znalezione.size() > 1)
            blad = QString("nazwa pasuje do %1 widżetów").arg(znalezione.size());
        return znalezione.size() == 1 ? znalezione.front() : nullptr;
    }

    QString opisOkien() const
    {
        QStringList okna;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible())
                okna << opis(top);
        return okna.join("; ");
    }

    void zapisz(const QStringList& pola)
    {
        if (!dziennik_)
            return;
        QStringList czyste;
        for (QString p : pola)
            czyste << p.replace('\\', "\\\\").replace('\r', "\\r").replace('\n', "\\n").replace('\t', "\\t");
        const QByteArray linia = czyste.join('\t').toUtf8() + '\n';
        std::fwrite(linia.constData(), 1, static_cast<size_t>(linia.size()), dziennik_);
        std::fflush(dziennik_);
    }

    [[noreturn]] void przerwij(const QString& powod)
    {
        zapisz({"blad", powod});
        std::fflush(nullptr);
        std::_Exit(kKodPrzerwania);
    }

    std::vector<Krok> kroki_;
    size_t nastepny_ = 0;
    int stabilnych_ = 0;
    int nieoczekiwanych_ = 0;
    QElapsedTimer odKroku_;
    // For each step still running, the modal window open when it began.
    std::vector<QPointer<QWidget>> trwajace_;
    FILE* dziennik_ = nullptr;
    QTimer zegar_;
};

} // namespace

class RobotPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "robot.json")
public:
    QObject* create(const QString& key, const QString&) override
    {
        if (key.compare("zelvarorobot", Qt::CaseInsensitive) != 0)
            return nullptr;
        return new Robot(qEnvironmentVariable("ZELVARO_ROBOT"), qEnvironmentVariable("ZELVARO_ROBOT_LOG"));
    }
};

#include "robot.moc"
