#pragma once
// One test of a test program run again in a copy of the program under
// another system locale, for what must not follow the machine's locale.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <cstdlib>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace testing_support {

// The locales a copy runs under: the name the C library is given (no locale
// package needs to be installed: Qt reads the name) and the name Qt makes
// of it.
inline const std::vector<std::pair<const char*, const char*>> kInneLokale = {{"C", "C"}, {"en_US.UTF-8", "en_US"}};

// Runs the test `test` ("Suite.Name") in a copy of this program under the
// locale `lokal` (LC_ALL and LANG, the finer locale variables taken out),
// offscreen, with ZELVARO_TEST_LOKAL set to `nazwaQt` (the test can check
// Qt read it: lokalKopii) and `dodatki` added to its environment. Fails
// with the copy's output unless the test ran and passed.
inline ::testing::AssertionResult testWKopii(const QString& test, const char* lokal, const char* nazwaQt,
                                             const std::vector<std::pair<QString, QString>>& dodatki = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* zbedna : {"LANGUAGE", "LC_MESSAGES", "LC_TIME", "LC_NUMERIC", "LC_COLLATE", "LC_CTYPE"})
        env.remove(zbedna);
    env.insert("LC_ALL", lokal);
    env.insert("LANG", lokal);
    env.insert("ZELVARO_TEST_LOKAL", nazwaQt);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    for (const auto& [nazwa, wartosc] : dodatki)
        env.insert(nazwa, wartosc);
    QProcess kopia;
    kopia.setProcessEnvironment(env);
    kopia.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + test});
    if (!kopia.waitForFinished(120000))
        return ::testing::AssertionFailure() << "the copy under " << lokal << " did not end";
    const QString wyjscie = QString::fromLocal8Bit(kopia.readAllStandardOutput());
    if (kopia.exitCode() != 0 || !wyjscie.contains("[  PASSED  ] 1 test."))
        return ::testing::AssertionFailure() << "under " << lokal << ":\n" << wyjscie.toStdString();
    return ::testing::AssertionSuccess();
}

// In a copy testWKopii started, the locale name Qt should have read from its
// environment; null when the test runs as it stands.
inline const char* lokalKopii() { return std::getenv("ZELVARO_TEST_LOKAL"); }

} // namespace testing_support
