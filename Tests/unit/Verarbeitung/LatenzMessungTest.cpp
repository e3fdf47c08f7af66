/*
 * Checks the latency record of a run, from single stamps to the JSON line and the file it is
 * appended to. Values are set by name, and jsonl turns them into one object with the run, the time
 * and a field per stamp. Most tests pin the exact text; the last one writes real lines through
 * LatenzDatei and reads them back with the jq program, which must be installed.
 */
#include "VokamiCore/Verarbeitung/LatenzMessung.h"
#include "VokamiCore/Verarbeitung/LatenzDatei.h"

#include "Hilfen/QtAusgabe.h"
#include "Hilfen/TestUmgebung.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {
const QDateTime zeit = QDateTime(QDate(2026, 3, 1), QTime(9, 41, 7), Qt::UTC);
} // namespace

TEST(LatenzMessung, OhneStempel) {
    EXPECT_EQ(LatenzMessung("dsgvo").jsonl(zeit),
              R"({"lauf":"dsgvo","zeit":"2026-03-01T09:41:07Z"})");
}

// Names gain the suffix _ms and all fields are sorted by name, so "lauf" lands between the stamps.
// Values are rounded to tenths, and 1450.96 appears as 1451 without a decimal. Slashes are
// escaped.
TEST(LatenzMessung, GoldeneZeile) {
    LatenzMessung m("fast/deepseek/deepseek-v4-flash/preemptiv");
    m.setze("stt_final", 812.34);
    m.setze("cleanup_first_token", 1050.06);
    m.setze("cleanup_fertig", 1400.0);
    m.setze("eingefuegt", 1450.96);
    EXPECT_EQ(m.jsonl(zeit),
              R"({"cleanup_fertig_ms":1400,"cleanup_first_token_ms":1050.1,"eingefuegt_ms":1451,)"
              R"("lauf":"fast\/deepseek\/deepseek-v4-flash\/preemptiv","stt_final_ms":812.3,)"
              R"("zeit":"2026-03-01T09:41:07Z"})");
}

TEST(LatenzMessung, RundungAufZehntel) {
    struct Fall {
        double ms;
        const char* text;
        double gelesen;
    };
    // Halves round away from zero: 2.25 gives 2.3 and -2.25 gives -2.3. A small negative value
    // must become "0", not "-0".
    const Fall faelle[] = {{1234.56, "1234.6", 1234.6}, {0.04, "0", 0.0},
                           {2.25, "2.3", 2.3},          {-0.04, "0", 0.0},
                           {-2.25, "-2.3", -2.3},       {7.0, "7", 7.0},
                           {0.05, "0.1", 0.1},          {99999.96, "100000", 100000.0}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.ms);
        LatenzMessung m("x");
        m.setze("a", f.ms);
        const QString zeile = m.jsonl(zeit);
        // The comma marks the end of the number; without it "0" would also accept "0.04".
        EXPECT_TRUE(zeile.startsWith(QStringLiteral("{\"a_ms\":") + f.text + ","))
            << zeile.toStdString();
        EXPECT_EQ(QJsonDocument::fromJson(zeile.toUtf8()).object().value("a_ms").toDouble(),
                  f.gelesen);
    }
}

TEST(LatenzMessung, SpaetererStempelGewinntUndReihenfolgeNachName) {
    LatenzMessung m("x");
    m.setze("zz", 1);
    m.setze("aa", 2);
    m.setze("zz", 3);
    // Takes the measured time itself, so its value is unknown here and the text is checked just
    // before and after it.
    m.stempel("mm");
    const QString zeile = m.jsonl(zeit);
    EXPECT_TRUE(zeile.startsWith(R"({"aa_ms":2,"lauf":"x","mm_ms":)")) << zeile.toStdString();
    EXPECT_TRUE(zeile.endsWith(R"(,"zeit":"2026-03-01T09:41:07Z","zz_ms":3})"))
        << zeile.toStdString();
    EXPECT_GE(QJsonDocument::fromJson(zeile.toUtf8()).object().value("mm_ms").toDouble(), 0.0);
}

// Quote, backslash, line break, slash and control character are escaped while é stays as it is;
// parsing must return the original name.
TEST(LatenzMessung, TexteWerdenMaskiert) {
    LatenzMessung m(QString::fromUtf8("a\"b\\c\nd/é\x01"));
    const QString zeile = m.jsonl(zeit);
    EXPECT_EQ(zeile,
              QString::fromUtf8(R"({"lauf":"a\"b\\c\nd\/é\u0001","zeit":"2026-03-01T09:41:07Z"})"));
    EXPECT_EQ(QJsonDocument::fromJson(zeile.toUtf8()).object().value("lauf").toString(), m.lauf());
}

TEST(LatenzDatei, ZeilenAnhaengenUndMitJqLesen) {
    const QString pfad = LatenzDatei::standardPfad();
    // Makes sure that the test writes below its own folder and not into the user's data.
    EXPECT_TRUE(pfad.startsWith(TestUmgebung::wurzel()));
    EXPECT_TRUE(pfad.endsWith("/vokami/vokami-latenz.jsonl"));
    QStringList laeufe = {"dsgvo/mistral/mistral-medium-latest",
                          "fast/openrouter/openai/gpt-4o-mini/preemptiv",
                          QString::fromUtf8("fast/\"x\"/ü")};
    for (const auto& lauf : laeufe) {
        LatenzMessung m(lauf);
        m.setze("stt_final", 512.25);
        m.setze("eingefuegt", 1999.99);
        ASSERT_TRUE(LatenzDatei::haengeAn(m));
    }
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(pfad).constData(), &info), 0);
    // The mask removes the file type bits; what remains must be read and write for the owner
    // alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    QProcess jq;
    jq.start("jq", {"-r", ".lauf", pfad});
    ASSERT_TRUE(jq.waitForFinished(10000));
    EXPECT_EQ(jq.exitCode(), 0) << jq.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(jq.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
              laeufe);

    // Every line on its own is one complete JSON object.
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const auto zeilen = f.readAll().split('\n');
    // Three lines that each end in a line break split into four parts, the last one empty. This
    // needs a file that held nothing before.
    ASSERT_EQ(zeilen.size(), 4);
    EXPECT_TRUE(zeilen[3].isEmpty());
    for (int i = 0; i < 3; ++i) {
        QProcess einzeln;
        // With -e the exit code follows the result, so 0 means that the comparison was true.
        // 1999.99 was rounded to 2000 and 512.25 to 512.3.
        einzeln.start("jq", {"-e", ".eingefuegt_ms == 2000 and .stt_final_ms == 512.3"});
        einzeln.write(zeilen[i]);
        // jq reads until its input ends; without closing the channel it would keep waiting and the
        // time limit would strike.
        einzeln.closeWriteChannel();
        ASSERT_TRUE(einzeln.waitForFinished(10000));
        EXPECT_EQ(einzeln.exitCode(), 0) << zeilen[i].toStdString();
    }
}
