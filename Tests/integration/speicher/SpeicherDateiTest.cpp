/*
 * Prepares settings files on disk in awkward states, opens their suite through Speicher and then
 * compares three things: the file, the values held in memory and what was added to the log. Each
 * case works on a suite of its own, so no file carries over to the next. The log is shared, so its
 * size is noted just before the step under test and only the part after that is searched. Writing
 * happens in the background, so tests that look at the file after a change first wait for the
 * writer or poll.
 */
#include "Hilfen/GeschriebenesLog.h"
#include "Hilfen/Warten.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Grundlagen/DateiLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// Id128 gives 32 hex digits without braces or dashes, so the name can go straight into a file
// name.
QString neueSuite() {
    return "datei-" + QUuid::createUuid().toString(QUuid::Id128);
}

// Opens the suite just to learn its path and drops the handle at once. Callers plant their file
// afterwards, and rely on the next oeffne() reading it from disk.
QString pfadVon(const QString& suite) {
    return Speicher::oeffne(suite)->dateipfad();
}

// The value is a byte offset for logAb(). A log that doesn't exist yet counts as 0, so everything
// written later is read.
qint64 loggroesse() {
    return QFileInfo(geschriebenesLog()).size();
}

QString logAb(qint64 ab) {
    QFile f(geschriebenesLog());
    if (!f.open(QIODevice::ReadOnly)) return {};
    f.seek(ab);
    return QString::fromUtf8(f.readAll());
}

// Makes the folder first, as no store need have written there yet. The file is closed on return,
// so its content is complete before a suite is opened on it.
bool schreibe(const QString& pfad, const QByteArray& inhalt) {
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(inhalt) == inhalt.size();
}

} // namespace

// What cannot be used is named in the log with its reason, and nothing is lost.
TEST(SpeicherDatei, GruendeImLog) {
    {
        // The list is valid JSON, so the parser itself has no error to report. The log must give
        // the store's own reason instead of the parser's "no error occurred".
        SCOPED_TRACE("JSON-Liste statt Objekt");
        const QString suite = neueSuite();
        const QString pfad = pfadVon(suite);
        ASSERT_TRUE(schreibe(pfad, "[1,2]"));
        const qint64 ab = loggroesse();
        EXPECT_FALSE(Speicher::oeffne(suite)->enthaelt(QStringLiteral("x")));
        const QString neu = logAb(ab);
        EXPECT_TRUE(neu.contains(QStringLiteral("beschädigt (kein JSON-Objekt)")))
            << neu.toStdString();
        EXPECT_FALSE(neu.contains(QStringLiteral("no error occurred")));
        EXPECT_FALSE(QFile::exists(pfad)); // moved aside, not overwritten
    }
    {
        // An object cut off after its key does fail in the parser, so here the log must carry the
        // position as well.
        SCOPED_TRACE("kaputtes JSON");
        const QString suite = neueSuite();
        ASSERT_TRUE(schreibe(pfadVon(suite), "{\"a\": "));
        const qint64 ab = loggroesse();
        Speicher::oeffne(suite);
        EXPECT_TRUE(logAb(ab).contains(QStringLiteral("beschädigt (")));
        EXPECT_TRUE(logAb(ab).contains(QStringLiteral(" bei Byte ")));
    }
    {
        SCOPED_TRACE("Ordner statt Datei");
        const QString suite = neueSuite();
        const QString pfad = pfadVon(suite);
        // Creates a folder at the very path of the settings file. The inner folder shows at the
        // end that it was neither removed nor replaced.
        ASSERT_TRUE(QDir().mkpath(pfad + QStringLiteral("/innen")));
        const qint64 ab = loggroesse();
        auto s = Speicher::oeffne(suite);
        s->setzeText(QStringLiteral("a"), QStringLiteral("b"));
        EXPECT_EQ(s->text(QStringLiteral("a")), QStringLiteral("b")); // kept in memory
        const QString neu = logAb(ab);
        EXPECT_TRUE(neu.contains(QStringLiteral("nicht lesbar (ist ein Ordner)")))
            << neu.toStdString();
        EXPECT_TRUE(QFileInfo(pfad + QStringLiteral("/innen")).isDir()); // left alone
    }
}

// Copies a killed writer left behind are removed when the suite is opened; files that
// only look alike, or that a running process still holds, stay.
TEST(SpeicherDatei, VerwaisteKopienWeg) {
    const QString suite = neueSuite();
    const QString pfad = pfadVon(suite);
    ASSERT_TRUE(schreibe(pfad, R"({"a":{"s":"b"}})"));
    // Temporary copies are the file name plus a dot and six characters. These two fit and nobody
    // holds them, so they must go.
    const QString verwaist1 = pfad + QStringLiteral(".Ab3dE9");
    const QString verwaist2 = pfad + QStringLiteral(".x1y2z3");
    // Near misses: a longer suffix and one of three characters. The held copy below does fit the
    // pattern and is spared for being open.
    const QString fremd = pfad + QStringLiteral(".kaputt-20260101-000000");
    const QString kurz = pfad + QStringLiteral(".abc");
    const QString gehalten = pfad + QStringLiteral(".HaLt12");
    for (const QString& p : {verwaist1, verwaist2, fremd, kurz, gehalten})
        ASSERT_TRUE(schreibe(p, "{}"));
    // The link's name fits the pattern too, but it is no regular file: both the link and its
    // target must survive.
    const QString verweis = pfad + QStringLiteral(".Link12");
    ASSERT_TRUE(QFile::link(fremd, verweis));

    // A writer in mid-commit: the copy is open in another process.
    QProcess halter;
    // Using the copy as standard input keeps it open in the child for as long as sleep runs.
    // Waiting for the start ensures that it is held before the suite is opened.
    halter.setStandardInputFile(gehalten);
    halter.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(halter.waitForStarted());

    const qint64 ab = loggroesse();
    EXPECT_EQ(Speicher::oeffne(suite)->text(QStringLiteral("a")), QStringLiteral("b"));
    EXPECT_FALSE(QFile::exists(verwaist1));
    EXPECT_FALSE(QFile::exists(verwaist2));
    EXPECT_TRUE(QFile::exists(fremd));
    EXPECT_TRUE(QFile::exists(kurz));
    EXPECT_TRUE(QFile::exists(gehalten));
    EXPECT_TRUE(QFileInfo(verweis).isSymLink());
    const QString neu = logAb(ab);
    // Both removals share one log line, which names the number 2.
    EXPECT_EQ(neu.count(QStringLiteral("verwaiste temporäre Kopie")), 1) << neu.toStdString();
    EXPECT_TRUE(neu.contains(QStringLiteral(": 2 verwaiste")) ||
                neu.contains(QStringLiteral("Einstellungen: 2 verwaiste")))
        << neu.toStdString();
    // Ends the child after the checks, since its exit releases the copy, and spares waiting out
    // the 30 seconds.
    halter.kill();
    halter.waitForFinished();
}

namespace {

// An unreadable file gives an empty array, which differs from the content expected below, so the
// comparison fails.
QByteArray geschuetztGelesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// A settings file its owner made read-only is respected, root's run included: read, never
// replaced, with its reason in the log and in schreibfehler(). One made read-only while the
// program runs is left alone from then on, and written again once it is writable again.
TEST(SpeicherDatei, SchreibgeschuetzteDateiBleibtWieSieIst) {
    const QFileDevice::Permissions nurLesbar = QFileDevice::ReadOwner;
    const auto beschreibbar = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The owner's, group's and others' bits (the "user" ones repeat the owner's for us).
    const auto eigentuemerUndAndere = QFileDevice::Permissions::fromInt(0x7077);
    {
        SCOPED_TRACE("schon beim Öffnen schreibgeschützt");
        const QString suite = neueSuite();
        const QString pfad = pfadVon(suite);
        const QByteArray inhalt = R"({"name":{"s":"alt"}})";
        ASSERT_TRUE(schreibe(pfad, inhalt));
        ASSERT_TRUE(QFile::setPermissions(pfad, nurLesbar));
        const qint64 ab = loggroesse();
        auto s = Speicher::oeffne(suite);
        EXPECT_EQ(s->text(QStringLiteral("name")), QStringLiteral("alt"));
        s->setzeText(QStringLiteral("name"), QStringLiteral("neu"));
        // Without this wait the file could be compared before the writer has even tried, and the
        // check would prove nothing.
        ASSERT_TRUE(Speicher::warteAufSchreiber(60000));
        EXPECT_EQ(s->text(QStringLiteral("name")), QStringLiteral("neu")) << "kept in memory";
        EXPECT_EQ(geschuetztGelesen(pfad), inhalt);
        // For the file's owner Qt also reports the "user" bits: 0x4400 & 0x7077 leaves 0x4000,
        // which is ReadOwner. Without the mask the comparison would fail on an untouched file.
        EXPECT_EQ(QFileInfo(pfad).permissions() & eigentuemerUndAndere, nurLesbar);
        EXPECT_EQ(s->schreibfehler(), QStringLiteral("schreibgeschützt"));
        const QString neu = logAb(ab);
        EXPECT_TRUE(
            neu.contains(QStringLiteral("FEHLER: Einstellungsdatei ist schreibgeschützt: ") + pfad))
            << neu.toStdString();
    }
    {
        SCOPED_TRACE("während des Laufs schreibgeschützt");
        const QString suite = neueSuite();
        auto s = Speicher::oeffne(suite);
        const QString pfad = s->dateipfad();
        s->setzeText(QStringLiteral("name"), QStringLiteral("eins"));
        // The file has to exist with "eins" in it before its permissions can be taken away.
        ASSERT_TRUE(Speicher::warteAufSchreiber(60000));
        const QByteArray vorher = geschuetztGelesen(pfad);
        ASSERT_TRUE(QFile::setPermissions(pfad, nurLesbar));
        s->setzeText(QStringLiteral("name"), QStringLiteral("zwei"));
        ASSERT_TRUE(Speicher::warteAufSchreiber(60000));
        EXPECT_EQ(geschuetztGelesen(pfad), vorher);
        EXPECT_EQ(QFileInfo(pfad).permissions() & eigentuemerUndAndere, nurLesbar);
        EXPECT_EQ(s->schreibfehler(), QStringLiteral("schreibgeschützt"));

        // Nothing is set after this point: "zwei" was held back in memory, and the store must
        // write it by itself once the file allows it. The error is polled separately, as it need
        // not clear at the same instant.
        ASSERT_TRUE(QFile::setPermissions(pfad, beschreibbar));
        EXPECT_TRUE(warteBis([&] { return geschuetztGelesen(pfad).contains("zwei"); }, 60000));
        EXPECT_TRUE(warteBis([&] { return !s->schreibfehler().has_value(); }, 60000));
    }
}
