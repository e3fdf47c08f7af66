#include "VokamiCore/Dienste/EUStreamClient.h"
#include "VokamiCore/Dienste/GroqChat.h"
#include "VokamiCore/Dienste/OpenRouterModelle.h"
#include "VokamiCore/Dienste/VerbindungsWaermer.h"
#include "VokamiCore/Dienste/VokamiFehler.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Grundlagen/TransportFehler.h"
#include "VokamiCore/Netz/DienstFehler.h"

#include "Fakes/FakePlaner.h"
#include "Fakes/SofortPlaner.h"
#include "Gegenstellen/BackendGegenstelle.h"
#include "Gegenstellen/StoerGegenstelle.h"
#include "Hilfen/Aufgaben.h"
#include "Hilfen/GeschriebenesLog.h"
#include "Hilfen/QtAusgabe.h"

#include <QFile>

#include <cstdio>

#include <gtest/gtest.h>

// Peers that misbehave on purpose, against the real client classes: memory stays small,
// each request ends with the right kind of error in time, and the next good request works.

namespace {

using V = StoerGegenstelle::Verhalten;

// The peak resident memory of this process so far, in KiB.
qint64 stoerSpitzeKB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& z : status.readAll().split('\n'))
        if (z.startsWith("VmHWM:")) return z.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Enough for caps of a few MiB and the client's own copies; a client without caps reads
// hundreds of MiB from a loopback peer before its time limit.
constexpr qint64 zuwachsGrenzeKB = 96 * 1024;

enum class Erwartet {
    ungueltig,
    zeit,
    eines, // either: whichever limit the machine reaches first
};

bool passt(Erwartet erwartet, const QString& art) {
    switch (erwartet) {
    case Erwartet::ungueltig:
        return art == QStringLiteral("ungueltig");
    case Erwartet::zeit:
        return art == QStringLiteral("zeit");
    case Erwartet::eines:
        return art == QStringLiteral("ungueltig") || art == QStringLiteral("zeit");
    }
    return false;
}

QString fehlerArt(const std::exception_ptr& fehler) {
    try {
        std::rethrow_exception(fehler);
    } catch (const DienstFehler& f) {
        return f.art == DienstFehler::Art::ungueltigeAntwort ? QStringLiteral("ungueltig")
                                                             : QString::fromLatin1(f.what());
    } catch (const TransportFehler& f) {
        return f.code == QNetworkReply::TimeoutError ? QStringLiteral("zeit")
                                                     : QStringLiteral("transport: ") + f.text;
    } catch (const std::exception& f) {
        return QString::fromLatin1(f.what());
    }
}

QByteArray guteAntwort() {
    return R"({"choices":[{"message":{"content":"Gut."}}]})";
}

QByteArray guterStrom() {
    return "data: {\"choices\":[{\"delta\":{\"content\":\"Gut.\"},\"finish_reason\":null}]}\n\n"
           "data: [DONE]\n\n";
}

class Stoerer : public ::testing::Test {
protected:
    // Only against a hang: each call ends by its own limits, at a busy machine's pace.
    static constexpr int frist = 120000;

    StoerGegenstelle peer;
    SofortPlaner planer;
    qint64 basisKB = stoerSpitzeKB();

    void SetUp() override { peer.tropfenMs = 200; }

    GroqChat chat() {
        // The trickle sends more often than the idle time-out, so only a total limit ends it.
        // Roomy enough that the good request after each case finishes on a loaded machine.
        GroqVerbindung::Zeitlimits z;
        z.anfrageMs = 4000;
        z.streamMs = 4000;
        z.wiederholungen = 0;
        return GroqChat(
            GroqVerbindung(GroqKonfiguration::byok(peer.basis() + QStringLiteral("/v1"), "k", "m",
                                                   false, std::nullopt, false),
                           nullptr, &planer, z));
    }

    void pruefeSpeicher() {
        EXPECT_LT(stoerSpitzeKB() - basisKB, zuwachsGrenzeKB)
            << "Spitze " << stoerSpitzeKB() << " kB, Beginn " << basisKB << " kB";
    }
};

} // namespace

TEST_F(Stoerer, EinfacheAnfrage) {
    struct Fall {
        const char* name;
        V verhalten;
        Erwartet erwartet;
    };
    const Fall faelle[] = {
        // The cap, or on a slow machine the deadline, whichever comes first.
        {"endloser Körper", V::endlos, Erwartet::eines},
        {"kürzer als angekündigt", V::kurz, Erwartet::ungueltig},
        {"ein Byte je Takt", V::tropfen, Erwartet::zeit},
        // A chunked body cut by a closed connection: Qt may take it for a whole one, but
        // what is no JSON object is no answer, never an empty one.
        {"Ereignisstrom statt Antwort, abgebrochen", V::stromAbgebrochen, Erwartet::ungueltig},
        {"Ereignisstrom statt Antwort", V::stromOhneEnde, Erwartet::ungueltig},
    };
    const QString pfad = QStringLiteral("/v1/chat/completions");
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        peer.setze(pfad, f.verhalten);
        auto lauf = starte(chat().fuehreAus(QStringLiteral("s"), QStringLiteral("n")));
        ASSERT_TRUE(warteBis([&] { return lauf->fertig; }, frist));
        ASSERT_TRUE(lauf->fehler) << "Erfolg gemeldet: " << lauf->wert->toStdString();
        EXPECT_TRUE(passt(f.erwartet, fehlerArt(lauf->fehler)))
            << fehlerArt(lauf->fehler).toStdString();
        // Never taken for a missing network.
        EXPECT_NE(VokamiFehler::ausFehler(lauf->fehler, true).name(), QStringLiteral("offline"));
        pruefeSpeicher();

        peer.setze(pfad, V::gut, guteAntwort());
        auto gut = starte(chat().fuehreAus(QStringLiteral("s"), QStringLiteral("n")));
        ASSERT_TRUE(warteBis([&] { return gut->fertig; }, frist));
        ASSERT_FALSE(gut->fehler) << fehlerArt(gut->fehler).toStdString() << " nach "
                                  << peer.getrennt() << " Trennungen";
        EXPECT_EQ(*gut->wert, QStringLiteral("Gut."));
    }
}

TEST_F(Stoerer, GestreamteAntwort) {
    struct Fall {
        const char* name;
        V verhalten;
        Erwartet erwartet;
    };
    const Fall faelle[] = {
        {"Zeile ohne Ende", V::endloseZeile, Erwartet::ungueltig},
        {"Teile ohne Ende", V::endloseDeltas, Erwartet::eines},
        {"mitten im Körper getrennt", V::stromAbgebrochen, Erwartet::ungueltig},
        {"Ende ohne Endmarke", V::stromOhneEnde, Erwartet::ungueltig},
        {"ein Byte je Takt", V::tropfen, Erwartet::zeit},
    };
    const QString pfad = QStringLiteral("/v1/chat/completions");
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        peer.setze(pfad, f.verhalten, {}, "text/event-stream");
        QString getippt;
        auto lauf =
            starte(chat().fuehreAusGestreamt(QStringLiteral("s"), QStringLiteral("n"),
                                             [&getippt](const QString& teil) { getippt += teil; }));
        ASSERT_TRUE(warteBis([&] { return lauf->fertig; }, frist));
        ASSERT_TRUE(lauf->fehler) << "als ganz genommen: " << lauf->wert->toStdString();
        EXPECT_TRUE(passt(f.erwartet, fehlerArt(lauf->fehler)))
            << fehlerArt(lauf->fehler).toStdString();
        EXPECT_NE(VokamiFehler::ausFehler(lauf->fehler, true).name(), QStringLiteral("offline"));
        pruefeSpeicher();

        peer.setze(pfad, V::gut, guterStrom(), "text/event-stream");
        EXPECT_EQ(ergebnisVon(starte(
                      chat().fuehreAusGestreamt(QStringLiteral("s"), QStringLiteral("n"), {}))),
                  QStringLiteral("Gut."));
    }
}

// A finish reason makes a stream whole even when "[DONE]" never comes.
TEST_F(Stoerer, AbschlussgrundGenuegtAlsEnde) {
    peer.setze(
        QStringLiteral("/v1/chat/completions"), V::gut,
        "data: {\"choices\":[{\"delta\":{\"content\":\"Ganz.\"},\"finish_reason\":null}]}\n\n"
        "data: {\"choices\":[{\"delta\":{},\"finish_reason\":\"stop\"}]}\n\n",
        "text/event-stream");
    EXPECT_EQ(ergebnisVon(
                  starte(chat().fuehreAusGestreamt(QStringLiteral("s"), QStringLiteral("n"), {}))),
              QStringLiteral("Ganz."));
}

TEST_F(Stoerer, ModellListe) {
    struct Fall {
        const char* name;
        V verhalten;
    };
    const Fall faelle[] = {
        {"endloser Körper", V::endlos},
        {"kürzer als angekündigt", V::kurz},
        {"ein Byte je Takt", V::tropfen},
    };
    const QString basis = peer.basis() + QStringLiteral("/v1");
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        peer.setze(QStringLiteral("/v1/models"), f.verhalten);
        EXPECT_TRUE(
            ergebnisVon(starte(OpenRouterModelle::lade(basis, "k", false, 1500)), 20000).isEmpty());
        pruefeSpeicher();

        peer.setze(QStringLiteral("/v1/models"), V::gut, R"({"data":[{"id":"m1"}]})");
        EXPECT_EQ(ergebnisVon(starte(OpenRouterModelle::lade(basis, "k", false, 1500))),
                  QStringList{QStringLiteral("m1")});
    }
}

// The warmer drops what it is sent and cuts off a body that does not end.
TEST_F(Stoerer, WaermerMitEndlosemKoerper) {
    FakePlaner uhr;
    peer.setze(QStringLiteral("/v1/models"), V::endlos);
    VerbindungsWaermer waermer(
        [this] {
            return GroqKonfiguration::byok(peer.basis() + QStringLiteral("/v1"), "", "m", false,
                                           std::nullopt, false);
        },
        &uhr);
    waermer.starte();
    uhr.vorspulen(2000);
    ASSERT_TRUE(warteBis([&] { return peer.getrennt() >= 1; }, 10000))
        << "gesendet: " << peer.gesendet();
    pruefeSpeicher();

    peer.setze(QStringLiteral("/v1/models"), V::gut, R"({"data":[]})");
    uhr.vorspulen(30000);
    EXPECT_TRUE(warteBis([&] { return peer.anfragen(QStringLiteral("/v1/models")) == 2; }));
    waermer.stoppe();
}

namespace {
QString logAb(qint64 ab) {
    QFile f(geschriebenesLog());
    if (!f.open(QIODevice::ReadOnly)) return {};
    f.seek(ab);
    return QString::fromUtf8(f.readAll());
}
} // namespace

// The live socket: an oversized or broken message ends the connection with a reason and a
// run without a final; the next run on a good peer gets its final.
TEST_F(Stoerer, StreamSocket) {
    struct Fall {
        const char* name;
        V verhalten;
    };
    const Fall faelle[] = {
        {"endlos fragmentierte Nachricht", V::wsEndlos},
        {"Rahmen von 1 GiB", V::wsRiesenRahmen},
        {"Müll statt Rahmen", V::wsMuell},
    };
    BackendGegenstelle backend;
    FakePlaner uhr;
    QString proxy;
    EUStreamClient::Quellen q;
    q.proxyURL = [&proxy] { return proxy; };
    q.token = [] { return std::optional<QString>("konto-token"); };
    q.geraeteID = [] { return std::optional<QString>("geraet-1"); };
    q.deepgramKey = [] { return std::optional<QString>(); };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EUStreamClient client(q, &uhr);
        peer.setze(QStringLiteral("/eu/stream"), f.verhalten);
        proxy = peer.basis();
        const qint64 logVorher = QFile(geschriebenesLog()).size();
        ASSERT_TRUE(client.starte(QString(), QStringLiteral("de"), true));
        auto ende = starte(client.beende());
        ASSERT_TRUE(warteBis([&] { return ende->fertig; }, 10000));
        EXPECT_EQ(ergebnisVon(ende), std::nullopt);
        const QString neu = logAb(logVorher);
        const qsizetype zeile = neu.indexOf(QStringLiteral("EU-Stream geschlossen: "));
        ASSERT_GE(zeile, 0) << neu.toStdString();
        const QString grund = neu.mid(zeile).section(QLatin1Char('\n'), 0, 0);
        std::printf("%s: %s\n", f.name, qPrintable(grund));
        EXPECT_FALSE(grund.contains(QStringLiteral("Unknown error"))) << grund.toStdString();
        EXPECT_GT(grund.size(), QStringLiteral("EU-Stream geschlossen: ").size());
        pruefeSpeicher();

        proxy = backend.proxyURL();
        ASSERT_TRUE(client.starte(QString(), QStringLiteral("de"), true));
        EXPECT_EQ(ergebnisVon(starte(client.beende())), std::optional<QString>("Hallo Welt"));
    }
}
