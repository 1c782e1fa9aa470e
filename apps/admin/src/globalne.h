#pragma once
// The administrator program's program-wide values, one instance for the run.
#include "libbind/libbind.h"
#include "powloka/kontekst.h"

#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace admin {

// The program's name: its application name, the name of its single-instance
// lock and the title of its windows and boxes.
inline constexpr char kNazwaProgramu[] = "Administrator";

// The settings of ADMIN.INI, all text as in the file.
struct AdminSettings {
    QString port = "1";
    QString nrSystemu = "1";
    QString trybWewnetrznego = "Brak";  // "Brak", "Rzeczywisty", "Emulacja" or as read
    QString numerEmulowanego = "1";
    QString wzorzec = "Brak";           // "Obecny" means present
};

// The program context (title, data root, data folder, package name) and the
// administrator program's own values.
struct AdminGlobals : powloka::Kontekst {
    bool noclear = false;       // the command line was NOCLEAR
    QString liniaPolecen;       // the command line as given
    AdminSettings ustawienia;

    ZGRC_Link* LinkHandle = nullptr;      // the open serial link, null when none
    ZgrLockHandle blokadaStartowa = -1;   // EditR/Readers, -1 when not held
    bool flagaPortu = false;
    std::array<int32_t, 6> KoloryStatusu{};  // Windows colour values 0x00BBGGRR
    uint8_t OstatniWynik = 0;
    int16_t bladPliku = 0;  // pending file-error number, cleared by the message tables

    // Reader windows.
    bool uprawnieniaSkopiowane = false;  // rights copied from another reader
    uint8_t AdresCzytnika = 0;
    int16_t NrCzytnika = 0;
    QString NazwaCzytnika;
    bool OpcjeAnulowane = false;
    bool OpcjeZOknaPracownikow = false;
    std::array<uint8_t, 999> UprawnieniaCzytnika{};
    std::array<uint8_t, 999> ZmianyUprawnien{};  // 10 = no change
    bool ZastapUprawnienia = false;

    // Employee windows and loaders.
    bool PrzerwanieWczytywania = false;
    std::array<bool, 999> RepeatedCardTable{};
    std::vector<bool> WybraniPracownicy;
    std::vector<bool> WybraneCzytniki;
    int32_t BiezacyWiersz = 0;
    bool NowyPracownik = false;
    bool EdycjaAnulowana = false;
    // The name of the employee file the editor wrote, as it stands in
    // DANE/PERSONEL (bytes, as an employee list row keeps its file's name).
    std::string PlikPracownika;
    std::array<QString, 999> TabelaGrup;
    uint8_t ListaNaprawionych = 0;
    bool PozostalyUszkodzone = false;

    AdminGlobals();

    // The data directory: <data root>/DANE.
    QString sciezkaKataloguDanych() const { return SciezkaDanych + "/" + KatalogDanych; }
};

AdminGlobals& globalne();
// Fresh values (tests; the windows go with rejestr_okien.h's resetGlobalne).
void noweWartosci();

} // namespace admin
