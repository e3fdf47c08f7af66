#include "Vokami/Koordinator/AufnahmeCoordinator.h"
#include "Vokami/Koordinator/EUStreamDienst.h"
#include "VokamiCore/Dienste/EUStreamClient.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"

#include "Fakes/FakeAufnahmeDienste.h"
#include "Gegenstellen/DeepgramGegenstelle.h"
#include "Gegenstellen/EigenesZertifikat.h"
#include "Hilfen/GeschriebenesLog.h"
#include "Hilfen/Warten.h"

#include <QFile>
#include <QRegularExpression>
#include <QSslConfiguration>

#include <gtest/gtest.h>

#include <vector>

// The user's own streaming key through the recording coordinator: the real streaming client
// against a Deepgram-shaped peer over TLS on loopback. The settings of a run travel in the
// connection's query, so a run goes on a warm connection only when it was opened with the
// run's settings; the one opened ahead at start serves the first dictation that matches.

namespace {

struct StromEinstellung {
    const char* sprache;
    const char* vokabular;
};

struct StromDiktat {
    StromEinstellung einstellung;
    int verbindung; // the peer's connection that carries it, 1-based in opening order
};

struct StromFall {
    const char* name;
    StromEinstellung vorab; // when the stream is opened ahead, one second after start
    std::vector<StromDiktat> diktate;
};

// The coordinator wired as the program wires it for the user's own key, with fakes for the
// rest.
struct StromStrecke : FakeAufnahmeDienste {
    DeepgramGegenstelle deepgram;
    std::unique_ptr<AufnahmeCoordinator> c;
    QObject taste;
    int batch = 0;

    explicit StromStrecke(const EigenesZertifikat& zertifikat)
        : deepgram(zertifikat.serverSeite()) {
        // Fast recognition: the own key is used only then.
        Einstellungen(speicher).setze(Einst::dsgvoModus, false);
        AufnahmeDienste d = dienste(false);
        d.stream = [this]() -> std::unique_ptr<StreamDienst> {
            EUStreamClient::Quellen q;
            q.deepgramKey = [] { return std::optional<QString>(QStringLiteral("dg-key")); };
            q.deepgramBasis = QUrl(deepgram.basisURL());
            return std::make_unique<EUStreamDienst>(std::make_unique<EUStreamClient>(q, &planer));
        };
        d.transkribiere = [this](QByteArray, QString, QString,
                                 std::stop_token) -> QCoro::Task<QString> {
            ++batch;
            return []() -> QCoro::Task<QString> { co_return QStringLiteral("aus dem Batch"); }();
        };
        c = std::make_unique<AufnahmeCoordinator>(std::move(d));
    }

    void stelleEin(const StromEinstellung& e) {
        Einstellungen einst(speicher);
        einst.setze(Einst::diktatSprache, QString::fromUtf8(e.sprache));
        einst.setze(Einst::vokabular, QString::fromUtf8(e.vokabular));
    }

    // Press, speak, release; true once the result is in.
    bool diktiere(const QString& antwort) {
        deepgram.antwortAufFinalize = {DeepgramGegenstelle::results(antwort, true, true)};
        c->starteAufnahme(Aufnahmemodus::diktat, &taste);
        rec().liefere(sprachton(0.3));
        c->stoppeAufnahme(&taste);
        planer.vorspulen(AufnahmeCoordinator::nachlaufMs);
        return warteBis([&] { return !c->laeuft(); }, 30000);
    }
};

QString logSeit(qint64 ab) {
    QFile datei(geschriebenesLog());
    if (!datei.open(QIODevice::ReadOnly) || !datei.seek(ab)) return {};
    return QString::fromUtf8(datei.readAll());
}

// The stream's opening lines of the log from byte ab on, without their emoji.
QStringList oeffnungsZeilen(qint64 ab) {
    static const QRegularExpression zeile(
        QStringLiteral("EU-Stream (geöffnet|warm weiterverwendet) \\(.*\\)"));
    QStringList gefunden;
    auto treffer = zeile.globalMatch(logSeit(ab));
    while (treffer.hasNext())
        gefunden << treffer.next().captured(0);
    return gefunden;
}

QString erwarteteOeffnung(bool warm, const StromEinstellung& e) {
    return QStringLiteral("EU-Stream %1 (Deepgram-DIREKT, Vokabular %2, Sprache %3)")
        .arg(warm ? QStringLiteral("warm weiterverwendet") : QString::fromUtf8("geöffnet"),
             *e.vokabular ? QStringLiteral("gesetzt") : QString::fromUtf8("—"),
             QString::fromUtf8(e.sprache));
}

QStringList stromBegriffe(const StromEinstellung& e) {
    return QString::fromUtf8(e.vokabular).split(u' ', Qt::SkipEmptyParts);
}

const StromFall stromFaelle[] = {
    {"gleiche Einstellungen: die vorab geöffnete Verbindung trägt beide",
     {"en", ""},
     {{{"en", ""}, 1}, {{"en", ""}, 1}}},
    {"Sprache gewechselt", {"de", ""}, {{{"de", ""}, 1}, {{"en", ""}, 2}, {{"en", ""}, 2}}},
    {"Vokabular gewechselt", {"de", "Alpha"}, {{{"de", "Alpha"}, 1}, {{"de", "Beta"}, 2}}},
    {"vor dem ersten StromDiktat gewechselt", {"de", ""}, {{{"en", "Alpha Beta"}, 2}}},
    {"hin und zurück", {"de", ""}, {{{"en", ""}, 2}, {{"de", ""}, 3}}},
};

} // namespace

TEST(EigenerStream, VerbindungTraegtDieEinstellungenDesLaufs) {
    const EigenesZertifikat zertifikat;
    ASSERT_TRUE(zertifikat.gueltig()) << zertifikat.fehler().toStdString();
    const QSslConfiguration vorher = QSslConfiguration::defaultConfiguration();
    QSslConfiguration::setDefaultConfiguration(zertifikat.clientSeite());
    const auto zurueck =
        qScopeGuard([vorher] { QSslConfiguration::setDefaultConfiguration(vorher); });

    for (const StromFall& f : stromFaelle) {
        SCOPED_TRACE(f.name);
        const qint64 logAnfang = QFile(geschriebenesLog()).size();
        StromStrecke s(zertifikat);
        ASSERT_TRUE(s.deepgram.basisURL().startsWith(QStringLiteral("wss://")));
        s.stelleEin(f.vorab);
        s.c->waermeStreamVor();
        ASSERT_TRUE(warteBis([&] { return s.deepgram.streams().size() == 1; }))
            << logSeit(logAnfang).toStdString();

        QStringList erwartetGeoeffnet{erwarteteOeffnung(false, f.vorab)};
        QStringList erwartetEingefuegt;
        int zuletzt = 1;
        int verbindungen = 1;
        for (std::size_t i = 0; i < f.diktate.size(); ++i) {
            const StromDiktat& d = f.diktate[i];
            SCOPED_TRACE(i + 1);
            const QString antwort = QStringLiteral("StromDiktat Nummer %1").arg(i + 1);
            s.stelleEin(d.einstellung);
            ASSERT_TRUE(s.diktiere(antwort));
            erwartetGeoeffnet << erwarteteOeffnung(d.verbindung == zuletzt, d.einstellung);
            erwartetEingefuegt << QStringLiteral("paste:Sauber: ") + antwort;
            zuletzt = d.verbindung;
            verbindungen = std::max(verbindungen, d.verbindung);
        }
        EXPECT_EQ(s.einfueger.ereignisse, erwartetEingefuegt);
        EXPECT_EQ(s.batch, 0);
        EXPECT_EQ(oeffnungsZeilen(logAnfang), erwartetGeoeffnet);

        // Each connection was opened with the settings of the runs it carried, carried
        // exactly those, and every one but the newest was closed with a goodbye.
        const QList<WsVerbindung*> ws = s.deepgram.streams();
        ASSERT_EQ(ws.size(), verbindungen);
        for (int k = 1; k <= verbindungen; ++k) {
            SCOPED_TRACE(QStringLiteral("Verbindung %1").arg(k).toStdString());
            StromEinstellung geoeffnet = f.vorab;
            int laeufe = 0;
            for (const StromDiktat& d : f.diktate)
                if (d.verbindung == k) {
                    if (laeufe++ == 0 && k > 1) geoeffnet = d.einstellung;
                }
            const QUrlQuery& query = ws[k - 1]->handshake().query;
            EXPECT_EQ(query.queryItemValue(QStringLiteral("language")),
                      QString::fromUtf8(geoeffnet.sprache));
            EXPECT_EQ(query.allQueryItemValues(QStringLiteral("keyterm"), QUrl::FullyDecoded),
                      stromBegriffe(geoeffnet));
            EXPECT_EQ(ws[k - 1]->texte().count(QStringLiteral(R"({"type":"Finalize"})")), laeufe);
            if (k < verbindungen) {
                EXPECT_TRUE(warteBis([&] { return !ws[k - 1]->offen(); }));
                EXPECT_EQ(ws[k - 1]->empfangen(WsRahmen::Art::schliessen).size(), 1);
            } else {
                EXPECT_TRUE(ws[k - 1]->offen());
            }
        }
    }
}
