#include "Gegenstellen/StoerGegenstelle.h"
#include "Hilfen/PulseSitzung.h"
#include "Hilfen/QtSenkeProzess.h"
#include "Hilfen/VokamiProzess.h"
#include "Hilfen/Warten.h"
#include "Hilfen/XTastatur.h"
#include "Hilfen/XvfbSitzung.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

// The real program against a backend that misbehaves: it stays small and quits at once
// while idle whatever every answer is, a cut clean-up is never typed as the result, a
// trickling peer ends the dictation with the time-out message (its deadlines shortened for
// the test), and a refused plain-http address is named, not silently replaced.

namespace {

using V = StoerGegenstelle::Verhalten;

qint64 statusKB(qint64 pid, const char* feld) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (pid == 0 || !status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& z : status.readAll().split('\n'))
        if (z.startsWith(feld))
            return z.mid(qstrlen(feld)).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

class StoerAblauf : public ::testing::Test {
protected:
    static constexpr const char* gesprochen = "Das ist ein kleiner Test der Diktierfunktion";

    XvfbSitzung x{{.fensterManager = true}};
    PulseSitzung pulse;
    StoerGegenstelle peer;
    QTemporaryDir xdg;
    VokamiProzess vokami{xdg.path()};
    std::unique_ptr<QtSenkeProzess> senke;

    void SetUp() override {
        ASSERT_TRUE(x.laeuft());
        ASSERT_TRUE(pulse.laeuft());
        ASSERT_TRUE(xdg.isValid());
        peer.setze(QStringLiteral("/v1/models"), V::gut, R"({"data":[]})");
        peer.setze(QStringLiteral("/v1/audio/transcriptions"), V::gut,
                   "das ist ein kleiner test der diktierfunktion", "text/plain");
    }

    QString logText() const { return vokami.logText(); }

    // hoechstfristMs > 0: every network deadline of the program at most that long.
    void starteVokami(int hoechstfristMs = 0, QString proxy = {}) {
        const QJsonObject o{
            {"proxyURL",
             QJsonObject{{"s", proxy.isEmpty() ? peer.basis() + QStringLiteral("/v1") : proxy}}},
            {"sprache", QJsonObject{{"s", "de"}}},
            {"soundAktiv", QJsonObject{{"b", false}}},
            {"startVerzoegerungAktiv", QJsonObject{{"b", false}}},
        };
        ASSERT_TRUE(vokami.schreibeEinstellungen(o));
        QProcessEnvironment umgebung = pulse.umgebung();
        if (hoechstfristMs > 0)
            umgebung.insert(QStringLiteral("VOKAMI_NETZ_HOECHSTFRIST_MS"),
                            QString::number(hoechstfristMs));
        ASSERT_TRUE(vokami.starte(umgebung, x.display())) << logText().toStdString();
    }

    void starteMitSenke(int hoechstfristMs = 0) {
        senke = std::make_unique<QtSenkeProzess>(QtSenkeProzess::Art::zeile);
        ASSERT_TRUE(senke->laeuft());
        starteVokami(hoechstfristMs);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(senke->aktiviere());
    }

    void diktiere() {
        XTastatur tastatur;
        const QString wav = PulseSitzung::sprachWAV(QString::fromLatin1(gesprochen), xdg.path());
        ASSERT_FALSE(wav.isEmpty());
        const int strg = tastatur.keycode("Control_L");
        tastatur.druecke(strg);
        ASSERT_TRUE(warteBis(
            [&] { return logText().contains(QStringLiteral("Aufnahme gestartet")); }, 5000))
            << logText().toStdString();
        pulse.spieleAb(wav);
        ASSERT_TRUE(pulse.warteAufWiedergabe(20000));
        warteBis([] { return false; }, 300);
        tastatur.lasse(strg);
    }

    bool warteAufLog(const QString& text, int maxMs) {
        return warteBis([&] { return logText().contains(text); }, maxMs);
    }
};

} // namespace

TEST_F(StoerAblauf, LeerlaufBleibtKleinUndEndetSofort) {
    // Every answer is endless: the model list of the warmer, the prompts, the update check;
    // the pre-connected socket floods small transcript deltas.
    peer.setzeStandard(V::endlos);
    peer.setze(QStringLiteral("/v1/models"), V::endlos);
    peer.setze(QStringLiteral("/eu/stream"), V::wsDeltaFlut);
    starteVokami();
    if (HasFatalFailure()) return;
    const qint64 pid = vokami.pid();
    ASSERT_NE(pid, 0);
    // Growth as well as the peak: a sanitizer build starts far larger.
    const qint64 beginn = statusKB(pid, "VmRSS:");
    // The warmer asks after 2 s, the prompt sync at once, one prompt after the other.
    ASSERT_TRUE(warteBis(
        [&] {
            return peer.anfragen(QStringLiteral("/v1/models")) >= 1 &&
                   peer.anfragen(QStringLiteral("/prompt/edit")) >= 1;
        },
        30000))
        << logText().toStdString();
    QElapsedTimer uhr;
    uhr.start();
    qint64 spitze = 0;
    // A minute: the warmer asks again after 30 s, the prompt sync retries.
    while (uhr.elapsed() < 60000) {
        warteBis([] { return false; }, 1000);
        spitze = std::max(spitze, statusKB(pid, "VmRSS:"));
    }
    const qint64 hwm = statusKB(pid, "VmHWM:");
    std::printf("Beginn %lld kB, RSS-Spitze %lld kB, VmHWM %lld kB, gesendet %lld B\n",
                static_cast<long long>(beginn), static_cast<long long>(spitze),
                static_cast<long long>(hwm), static_cast<long long>(peer.gesendet()));
    EXPECT_GE(peer.anfragen(QStringLiteral("/v1/models")), 2);
    EXPECT_GE(peer.anfragen(QStringLiteral("/eu/stream")), 1);
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's shadow memory and bookkeeping about double a process; still far
    // below what an uncapped peer makes of it (gigabytes).
    constexpr qint64 grenzeKB = 2 * 120 * 1024;
#else
    constexpr qint64 grenzeKB = 120 * 1024;
#endif
    EXPECT_LT(hwm, grenzeKB) << logText().toStdString();
    EXPECT_LT(hwm - beginn, 96 * 1024) << logText().toStdString();
    // The prompts were refused whole, the stored ones stay.
    EXPECT_TRUE(logText().contains(
        QStringLiteral("Prompt-Sync übersprungen (/prompt/cleanup): Antwort größer als 64 KiB")))
        << logText().toStdString();

    uhr.restart();
    const std::optional<int> status = vokami.stoppe();
    const qint64 dauer = uhr.elapsed();
    std::printf("SIGTERM bis Ende: %lld ms\n", static_cast<long long>(dauer));
    // It ends, and cleanly; how fast is a figure of bench_netz_leerlauf, not of a test that
    // may share a busy machine.
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0);
}

TEST_F(StoerAblauf, AbgebrocheneBereinigungWirdNichtEingefuegt) {
    // The stream breaks after two deltas; the plain call made after it breaks as well.
    peer.setze(QStringLiteral("/v1/chat/completions"), V::stromAbgebrochen);
    starteMitSenke();
    if (HasFatalFailure()) return;
    diktiere();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(warteAufLog(QStringLiteral("FEHLER: STT/Cleanup fehlgeschlagen"), 60000))
        << logText().toStdString();
    EXPECT_TRUE(logText().contains(QStringLiteral("fehlgeschlagen [unbekannt]")))
        << logText().toStdString();
    EXPECT_GE(peer.anfragen(QStringLiteral("/v1/chat/completions")), 2); // stream, then plain
    // Whatever was typed of the cut text is taken back, and nothing else arrives.
    warteBis([] { return false; }, 2000);
    const QString teil = StoerGegenstelle::ersterTeil();
    EXPECT_FALSE(senke->text().contains(teil)) << senke->text().toStdString();
    EXPECT_FALSE(logText().contains(QStringLiteral("Abgeschnittener Satz")));
    ASSERT_TRUE(vokami.stoppe().has_value());
}

TEST_F(StoerAblauf, TropfenderPeerEndetMitZeitueberschreitung) {
    peer.tropfenMs = 500;
    peer.setze(QStringLiteral("/v1/chat/completions"), V::tropfen);
    // Every deadline 3 s instead of 25 s and 120 s: the trickle resets any silence limit, so
    // only the deadlines end it, as they would at full length.
    starteMitSenke(3000);
    if (HasFatalFailure()) return;
    QElapsedTimer uhr;
    diktiere();
    if (HasFatalFailure()) return;
    uhr.start();
    // The stream, then the plain call: four tries, 400 ms apart.
    ASSERT_TRUE(warteAufLog(QStringLiteral("FEHLER: STT/Cleanup fehlgeschlagen"), 60000))
        << logText().toStdString();
    std::printf("bis zur Fehlermeldung: %lld ms\n", static_cast<long long>(uhr.elapsed()));
    EXPECT_TRUE(logText().contains(QStringLiteral("fehlgeschlagen [zeitueberschreitung]")))
        << logText().toStdString();
    EXPECT_EQ(peer.anfragen(QStringLiteral("/v1/chat/completions")), 5); // stream, then 4 tries
    EXPECT_TRUE(senke->text().isEmpty()) << senke->text().toStdString();
    ASSERT_TRUE(vokami.stoppe().has_value());
}

// A plain-http address of another machine would carry the token in clear: the built-in
// backend stands in, and the log says which address was refused and why.
TEST_F(StoerAblauf, KlartextAdresseWirdGenanntUndNichtGenutzt) {
    vokami.warteAufStream = false; // a refused address opens no stream
    starteVokami(0,
                 QStringLiteral("http://nutzer:geheim@backend.example.invalid:8080/v1?k=geheim"));
    if (HasFatalFailure()) return;
    EXPECT_TRUE(logText().contains(
        QStringLiteral("Backend-Adresse abgelehnt: http://backend.example.invalid:8080/v1 "
                       "(unverschlüsseltes http nur zu diesem Rechner) — es gilt https://")))
        << logText().toStdString();
    EXPECT_FALSE(logText().contains(QStringLiteral("geheim")));
    ASSERT_TRUE(vokami.stoppe().has_value());
}
