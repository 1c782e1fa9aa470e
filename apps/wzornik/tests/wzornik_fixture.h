#pragma once
#include "frm_edytor_raportu.h"
#include "globalne.h"

#include <seams/scripted.h>
#include <testing/temp_tree.h>

#include <QFileDialog>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Lists print as their texts in failure messages.
inline void PrintTo(const QStringList& lista, std::ostream* os)
{
    *os << '"' << lista.join("\", \"").toStdString() << '"';
}

namespace wzornik_test {

namespace fs = std::filesystem;

// What a file dialog looked like when it opened.
struct DialogPliku {
    QFileDialog::AcceptMode tryb = QFileDialog::AcceptOpen;
    QString katalog;
    QStringList filtry;
    QFileDialog::Options opcje;
    QString sufiks;
};

// A data tree, scripted seams, fresh program-wide values and the editor
// window in its state after start-up.
class WzornikFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        wzornik::globalne() = wzornik::WzornikGlobals{};
        wzornik::globalne().SciezkaDanych = QString::fromStdString(tree.path().string());
        fs::create_directories(tree.dane() / "raporty");
        seams.onDialog("cmmDialog", [this](QDialog& d) {
            auto& f = static_cast<QFileDialog&>(d);
            dialogi.push_back({f.acceptMode(), f.directory().absolutePath(), f.nameFilters(),
                               f.options(), f.defaultSuffix()});
            if (pliki.empty()) {
                ADD_FAILURE() << "okno pliku bez odpowiedzi";
                return int(QDialog::Rejected);
            }
            const QString plik = pliki.front();
            pliki.pop_front();
            if (plik.isEmpty())
                return int(QDialog::Rejected);
            f.selectFile(plik);
            return int(QDialog::Accepted);
        });
        noweOkno();
    }
    // A fresh window in its state after start-up, shown so that clicks land.
    void noweOkno()
    {
        okno = std::make_unique<wzornik::frmEdytorRaportu>();
        okno->UstawStanPoczatkowy();
        okno->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(okno.get()));
    }
    void TearDown() override
    {
        okno.reset();
        EXPECT_TRUE(pliki.empty()) << pliki.size() << " plików nie zostało wybranych";
        wzornik::globalne() = wzornik::WzornikGlobals{};
    }

    // The next file dialog picks this path ("" cancels it).
    void wybierzPlik(const QString& sciezka) { pliki.push_back(sciezka); }
    QString sciezka(const std::string& nazwa) const
    {
        return QString::fromStdString((tree.dane() / "raporty" / nazwa).string());
    }

    // The type dialog answers OK with the list chosen, or Anuluj.
    void wybierzTyp(int optLista, bool ok = true)
    {
        seams.onDialog("frmTyp", [optLista, ok](QDialog& d) {
            auto* opt = d.findChild<QAbstractButton*>(QString("optLista(%1)").arg(optLista));
            EXPECT_NE(opt, nullptr);
            if (opt)
                opt->click();
            auto* przycisk = d.findChild<QPushButton*>(ok ? "cmdOK" : "cmdAnuluj");
            przycisk->click();
            return d.result();
        });
    }

    static QStringList teksty(QTreeWidget* lista)
    {
        QStringList t;
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            t << lista->topLevelItem(i)->text(0);
        return t;
    }
    // Clicks the item the way a user does (the list's own click signal).
    static void kliknij(QTreeWidget* lista, int indeks)
    {
        QTreeWidgetItem* item = lista->topLevelItem(indeks);
        ASSERT_NE(item, nullptr) << indeks;
        const QRect r = lista->visualItemRect(item);
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
    }
    static void kliknijDwa(QTreeWidget* lista, int indeks)
    {
        QTreeWidgetItem* item = lista->topLevelItem(indeks);
        ASSERT_NE(item, nullptr) << indeks;
        const QRect r = lista->visualItemRect(item);
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, r.center());
    }

    testing_support::TempDataTree tree;
    seams::ScriptedSeams seams;
    std::deque<QString> pliki;
    std::vector<DialogPliku> dialogi;
    std::unique_ptr<wzornik::frmEdytorRaportu> okno;
};

} // namespace wzornik_test
