/*
 * Exercises the writers haengeAn, ersetze and legeNeuAn on real files; an empty QString means
 * success, other text says what failed. The failure table compares that text and then looks into
 * the folder, which must be empty or hold just the old file with its old content. The second test
 * reads back content and mode after successful writes. Each case works in a folder of its own, so
 * that what one leaves cannot appear in the listing of another.
 */
#include "VokamiCore/Grundlagen/SichereDatei.h"

#include "Hilfen/TestUmgebung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/stat.h>

namespace {

// The random id gives each call a new folder below the test root, and Id128 writes it without
// braces or hyphens.
QString sichererOrdner() {
    const QString o = TestUmgebung::wurzel() + QStringLiteral("/sicher-") +
                      QUuid::createUuid().toString(QUuid::Id128);
    QDir().mkpath(o);
    return o;
}

// A file that cannot be read looks like an empty one, so compare the result only with content that
// is not empty.
QByteArray sicherGelesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed stat gives 0. The modes expected below are not 0, so a missing file cannot pass.
mode_t sichererModus(const QString& pfad) {
    struct stat st {};
    return ::stat(QFile::encodeName(pfad).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// The wording of strerror can depend on the locale, so the expected text is built from it and not
// written out.
QString sichererSystemtext(int fehler) {
    return QString::fromLocal8Bit(std::strerror(fehler));
}

} // namespace

// Each failure names its step in readable text (UTF-8, "öffnen" and not "Ã¶ffnen") with the
// system's reason, and leaves what was there as it was, nothing of its own beside it.
TEST(SichereDatei, FehlerNennenDenSchrittUndLassenAllesWieEsWar) {
    struct Fall {
        const char* name;
        // Returns the writer's message. A preparation that fails returns an empty string, which
        // matches none of the expected texts and so fails the case.
        std::function<QString(const QString& ordner)> schreibe;
        QString erwartet;
    };
    const QByteArray alt = "alter Inhalt";
    const Fall faelle[] = {
        {"anhängen in einen fehlenden Ordner",
         [](const QString& o) {
             return SichereDatei::haengeAn(o + QStringLiteral("/fehlt/log"), "zeile\n");
         },
         QStringLiteral("öffnen: ") + sichererSystemtext(ENOENT)},
        {"ersetzen in einem fehlenden Ordner",
         [](const QString& o) {
             return SichereDatei::ersetze(o + QStringLiteral("/fehlt/datei"), "neu");
         },
         QStringLiteral("anlegen: ") + sichererSystemtext(ENOENT)},
        {"eine schreibgeschützte Datei ersetzen",
         [&](const QString& o) {
             const QString p = o + QStringLiteral("/datei");
             QFile f(p);
             if (!f.open(QIODevice::WriteOnly) || f.write(alt) != alt.size()) return QString();
             // Closing writes out the buffer, so the old content is in the file before the writer
             // under test meets it.
             f.close();
             ::chmod(QFile::encodeName(p).constData(), 0400);
             // The expected text is the bare word, without a step or a system reason as in the
             // other cases.
             return SichereDatei::ersetze(p, "neu");
         },
         QStringLiteral("schreibgeschützt")},
        {"eine vorhandene Datei neu anlegen",
         [&](const QString& o) {
             const QString p = o + QStringLiteral("/datei");
             QFile f(p);
             if (!f.open(QIODevice::WriteOnly) || f.write(alt) != alt.size()) return QString();
             f.close();
             return SichereDatei::legeNeuAn(p, "neu");
         },
         QStringLiteral("anlegen: ") + sichererSystemtext(EEXIST)},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString o = sichererOrdner();
        EXPECT_EQ(f.schreibe(o), f.erwartet);
        // Hidden entries count too, so a temporary file left behind under a dot name would be
        // noticed. The two cases with a missing folder leave the list empty, the other two leave
        // datei.
        const QStringList da =
            QDir(o).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_TRUE(da.isEmpty() || da == QStringList{QStringLiteral("datei")})
            << da.join(' ').toStdString();
        if (da.contains(QStringLiteral("datei"))) {
            EXPECT_EQ(sicherGelesen(o + QStringLiteral("/datei")), alt);
        }
    }
}

// What succeeds is there whole, with the mode asked for; a new file never replaces one.
TEST(SichereDatei, ErsetzenUndNeuAnlegen) {
    const QString o = sichererOrdner();
    const QString datei = o + QStringLiteral("/eintrag");
    ASSERT_EQ(SichereDatei::ersetze(datei, "eins", 0644), QString());
    EXPECT_EQ(sicherGelesen(datei), "eins");
    EXPECT_EQ(sichererModus(datei), mode_t(0644));
    // Without a mode the result is 0600: the 0644 of the file being replaced is not carried over.
    ASSERT_EQ(SichereDatei::ersetze(datei, "zwei"), QString());
    EXPECT_EQ(sicherGelesen(datei), "zwei");
    EXPECT_EQ(sichererModus(datei), mode_t(0600));

    const QString neu = o + QStringLiteral("/neu.wav");
    ASSERT_EQ(SichereDatei::legeNeuAn(neu, "RIFF"), QString());
    EXPECT_EQ(sicherGelesen(neu), "RIFF");
    EXPECT_EQ(sichererModus(neu), mode_t(0600));
    // entryList sorts by name unless told otherwise, so the order is fixed. The exact list also
    // shows that no helper file stayed behind.
    EXPECT_EQ(QDir(o).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("eintrag"), QStringLiteral("neu.wav")}));
}
