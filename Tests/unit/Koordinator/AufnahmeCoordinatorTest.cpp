#include "Vokami/Koordinator/AufnahmeCoordinator.h"
#include "Fakes/FakeAufnahmeDienste.h"
#include "Hilfen/Ablauf.h"
#include "Hilfen/Warten.h"
#include "Hilfen/WortDiffAusgabe.h"
#include "VokamiCore/Audio/Diktatsitzung.h"
#include "VokamiCore/Audio/WAVKodierer.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Konto/QARecord.h"
#include "VokamiCore/Statistik/StatistikSpeicher.h"
#include "VokamiCore/Texte/Texte.h"
#include "VokamiCore/Verlauf/VerlaufStore.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QByteArray stille(double sekunden) {
    return QByteArray(static_cast<int>(sekunden * 16000) * 2, '\0');
}

// The coordinator over fakes, with the fake clock of the planer as monotonic clock.
struct Umgebung : FakeAufnahmeDienste {
    StatistikSpeicher statistik{speicher, StatistikSpeicher::Rolle::erfassend};
    std::vector<QByteArray> batchWavs;
    QString batchAntwort = QStringLiteral("eins zwei drei vier");
    bool online = true;
    int absenkungen = 0;
    int wiederherstellungen = 0;
    QString markiert;
    // Set: the selection read answers only when the test fulfils it.
    std::optional<Zusage<QString>> auswahlSpaeter;
    int auswahlLesungen = 0;
    std::function<bool()> auswahlNochGewollt; // as the last read got it
    qint64 uhrVersatz = 0;
    QTemporaryDir debugOrdner;
    std::optional<QString> front;
    std::unique_ptr<AufnahmeCoordinator> c;
    QObject taste1, taste2, taste3;

    explicit Umgebung(bool mitStream = true) {
        AufnahmeDienste d = dienste(mitStream);
        d.statistik = &statistik;
        d.transkribiere = [this](QByteArray wav, QString, QString,
                                 std::stop_token) -> QCoro::Task<QString> {
            batchWavs.push_back(wav);
            return [](QString text) -> QCoro::Task<QString> { co_return text; }(batchAntwort);
        };
        d.auswahl = [this](std::function<bool()> nochGewollt) -> QCoro::Task<QString> {
            ++auswahlLesungen;
            auswahlNochGewollt = std::move(nochGewollt);
            if (auswahlSpaeter)
                return [](Zusage<QString> z) -> QCoro::Task<QString> {
                    co_return (co_await z.warte(std::chrono::hours(1))).value_or(QString());
                }(*auswahlSpaeter);
            return [](QString t) -> QCoro::Task<QString> { co_return t; }(markiert);
        };
        d.online = [this] { return online; };
        d.absenken = [this](int) { ++absenkungen; };
        d.wiederherstellen = [this] { ++wiederherstellungen; };
        d.monotonMs = [this] { return planer.jetzt() + uhrVersatz; };
        d.debugOrdner = debugOrdner.path() + QStringLiteral("/privat");
        d.frontAnwendung = [this] { return front; };
        c = std::make_unique<AufnahmeCoordinator>(std::move(d));
    }

    // Press, speak, release; the 80 ms tail runs on the fake clock.
    void spreche(QObject& taste, const QByteArray& pcm,
                 Aufnahmemodus modus = Aufnahmemodus::diktat) {
        c->starteAufnahme(modus, &taste);
        rec().liefere(pcm);
        c->stoppeAufnahme(&taste);
        planer.vorspulen(AufnahmeCoordinator::nachlaufMs);
    }
    bool leerlauf() {
        return warteBis([&] { return !c->laeuft(); });
    }
};

// Three, so that a queue taken from the wrong end cannot pass: the finals arrive last to
// first, the pastes still come in the order the keys were released.
TEST(AufnahmeCoordinator, ErgebnisseKommenInStoppReihenfolge) {
    Umgebung u;
    std::vector<std::shared_ptr<FakeStreamDienst::Zustand>> diktate;
    for (QObject* taste : {&u.taste1, &u.taste2, &u.taste3}) {
        u.spreche(*taste, sprachton(1.0));
        diktate.push_back(u.streams.back());
    }
    // The shared client still serves the first run: each later one gets its own.
    ASSERT_EQ(u.streams.size(), 3u);
    diktate[2]->liefereFinal(QStringLiteral("drittes Diktat hier"));
    diktate[1]->liefereFinal(QStringLiteral("zweites Diktat hier"));
    diktate[0]->liefereFinal(QStringLiteral("erstes Diktat hier"));
    ASSERT_TRUE(u.leerlauf());
    EXPECT_EQ(u.einfueger.ereignisse,
              QStringList({QStringLiteral("paste:Sauber: erstes Diktat hier"),
                           QStringLiteral("paste:Sauber: zweites Diktat hier"),
                           QStringLiteral("paste:Sauber: drittes Diktat hier")}));
    ASSERT_EQ(u.verlauf.eintraege().size(), 3);
}

TEST(AufnahmeCoordinator, EscapeWaehrendDerAufnahme) {
    Umgebung u;
    u.c->starteAufnahme(Aufnahmemodus::diktat, &u.taste1);
    u.rec().liefere(sprachton(0.5));
    EXPECT_TRUE(u.c->escMonitorAktiv());
    u.c->escapeGedrueckt();
    EXPECT_TRUE(u.rec().gestoppt);
    EXPECT_EQ(u.stream().abbrueche, 1);
    EXPECT_EQ(u.wiederherstellungen, 1);
    EXPECT_FALSE(u.c->escMonitorAktiv());
    EXPECT_FALSE(u.anzeigen.hudSichtbar);
    EXPECT_EQ(u.anzeigen.model.zustand(), AppZustand::idle);
    u.c->stoppeAufnahme(&u.taste1); // ignored: nothing queued
    u.planer.vorspulen(1000);
    EXPECT_FALSE(u.c->laeuft());
    EXPECT_TRUE(u.chat.anfragen.empty());
    // With nothing running, Escape changes nothing.
    u.anzeigen.hudSichtbar = true;
    u.c->abbrechen();
    EXPECT_TRUE(u.anzeigen.hudSichtbar);
}

TEST(AufnahmeCoordinator, EscapeErstDieAufnahmeDannDieVerarbeitung) {
    Umgebung u;
    u.spreche(u.taste1, sprachton(1.0)); // waits for its final
    auto erster = u.streams.back();
    ASSERT_TRUE(warteBis([&] { return u.c->aktuelleFinalisierung() != nullptr; }));
    u.c->starteAufnahme(Aufnahmemodus::diktat, &u.taste2);
    u.c->escapeGedrueckt(); // the recording only
    EXPECT_EQ(u.c->aufnahme(), nullptr);
    EXPECT_NE(u.c->aktuelleFinalisierung(), nullptr);
    EXPECT_TRUE(u.c->escMonitorAktiv());
    u.c->escapeGedrueckt(); // now the finalisation
    EXPECT_EQ(u.c->aktuelleFinalisierung(), nullptr);
    ASSERT_TRUE(u.leerlauf());
    EXPECT_TRUE(u.einfueger.ereignisse.isEmpty());
    EXPECT_FALSE(u.anzeigen.model.fehler().has_value());
    EXPECT_FALSE(u.c->escMonitorAktiv());
}

TEST(AufnahmeCoordinator, EscapeBeiDerVerarbeitungLaesstDieNaechsteLaufen) {
    Umgebung u;
    u.spreche(u.taste1, sprachton(1.0));
    auto erster = u.streams.back();
    u.spreche(u.taste2, sprachton(1.0));
    auto zweiter = u.streams.back();
    zweiter->liefereFinal(QStringLiteral("das zweite bleibt"));
    ASSERT_TRUE(warteBis([&] { return u.c->aktuelleFinalisierung() != nullptr; }));
    u.c->escapeGedrueckt();
    ASSERT_TRUE(u.leerlauf());
    EXPECT_EQ(u.einfueger.ereignisse,
              QStringList({QStringLiteral("paste:Sauber: das zweite bleibt")}));
}

// Quitting: a recording, a finalisation waiting for its final and a queued one all end,
// and the worker finishes while the coordinator still exists.
TEST(AufnahmeCoordinator, BeendenBrichtAllesAb) {
    Umgebung u;
    u.spreche(u.taste1, sprachton(1.0));
    auto erster = u.streams.back();
    u.spreche(u.taste2, sprachton(1.0));
    auto zweiter = u.streams.back();
    ASSERT_TRUE(warteBis([&] { return u.c->aktuelleFinalisierung() != nullptr; }));
    QObject taste3;
    u.c->starteAufnahme(Aufnahmemodus::diktat, &taste3);
    u.rec().liefere(sprachton(0.5));
    u.c->brichAllesAb();
    EXPECT_EQ(u.c->aufnahme(), nullptr);
    EXPECT_EQ(u.c->aktuelleFinalisierung(), nullptr);
    EXPECT_TRUE(u.rec().gestoppt);
    ASSERT_TRUE(u.leerlauf());
    erster->liefereFinal(QStringLiteral("zu spaet eins"));
    zweiter->liefereFinal(QStringLiteral("zu spaet zwei"));
    warteBis([] { return false; }, 50);
    EXPECT_TRUE(u.einfueger.ereignisse.isEmpty());
    EXPECT_TRUE(u.verlauf.eintraege().isEmpty());
    // A key pressed while the program winds down starts nothing.
    u.c->starteAufnahme(Aufnahmemodus::diktat, &u.taste1);
    EXPECT_EQ(u.c->aufnahme(), nullptr);
    EXPECT_FALSE(u.c->laeuft());
}

TEST(AufnahmeCoordinator, SprachSchrankeVerwirftStilleUndKurzes) {
    const std::vector<std::pair<const char*, QByteArray>> faelle = {
        {"Stille", stille(1.0)}, {"zu kurz", sprachton(0.2)}, {"zu leise", sprachton(1.0, 0.003)}};
    for (const auto& [name, pcm] : faelle) {
        SCOPED_TRACE(name);
        Umgebung u;
        u.spreche(u.taste1, pcm);
        ASSERT_TRUE(u.leerlauf());
        EXPECT_EQ(u.stream().abbrueche, 1);
        EXPECT_TRUE(u.batchWavs.empty());
        EXPECT_TRUE(u.chat.anfragen.empty());
        EXPECT_EQ(u.anzeigen.model.fehler(), Texte::text(QStringLiteral("fehler.nichts")));
        u.planer.vorspulen(AufnahmeCoordinator::fehlerMs);
        EXPECT_FALSE(u.anzeigen.hudSichtbar);
    }
}

TEST(AufnahmeCoordinator, OhneFinalDieselbenBytesPerBatch) {
    Umgebung u;
    const QByteArray vorher = sprachton(1.0);
    const QByteArray nachlauf = sprachton(0.08, 0.2);
    u.c->starteAufnahme(Aufnahmemodus::diktat, &u.taste1);
    u.rec().liefere(vorher);
    u.c->stoppeAufnahme(&u.taste1);
    // The tail arrives after the release; it must be part of what is uploaded.
    u.rec().liefere(nachlauf);
    u.planer.vorspulen(AufnahmeCoordinator::nachlaufMs);
    EXPECT_EQ(u.stream().endeSignale >= 1, true);
    u.stream().liefereFinal(std::nullopt);
    ASSERT_TRUE(u.leerlauf());
    ASSERT_EQ(u.batchWavs.size(), 1u);
    EXPECT_EQ(u.batchWavs[0], WAVKodierer::wav(vorher + nachlauf, 16000, 1));
    EXPECT_EQ(u.stream().gesendet, vorher + nachlauf);
    EXPECT_EQ(u.einfueger.ereignisse,
              QStringList({QStringLiteral("paste:Sauber: eins zwei drei vier")}));
}

TEST(AufnahmeCoordinator, OhneStreamGleichBatch) {
    Umgebung u(false);
    u.spreche(u.taste1, sprachton(1.0));
    ASSERT_TRUE(u.leerlauf());
    EXPECT_EQ(u.batchWavs.size(), 1u);
    EXPECT_EQ(u.verlauf.eintraege().size(), 1);
}

// The line before the batch recognition says why: a stream that ended without a transcript
// (closed, cut at its cap) is not an empty one, and no stream is neither.
TEST(AufnahmeCoordinator, LogSagtWarumBatch) {
    const QString ohneErgebnis = QStringLiteral("Streaming ohne Ergebnis → Batch-STT-Fallback");
    const QString leer = QStringLiteral("Streaming leer → Batch-STT-Fallback");
    const QString ohneStream = QStringLiteral("Ohne Streaming → Batch-STT");
    struct Fall {
        const char* name;
        bool mitStream;
        std::optional<QString> final;
        QString erwartet;
    };
    const Fall faelle[] = {
        {"Strom ohne Ergebnis", true, std::nullopt, ohneErgebnis},
        {"leerer Strom", true, QString(), leer},
        {"ohne Strom", false, std::nullopt, ohneStream},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Umgebung u(f.mitStream);
        const qint64 ab = loggroesse();
        u.spreche(u.taste1, sprachton(1.0));
        if (f.mitStream) u.stream().liefereFinal(f.final);
        ASSERT_TRUE(u.leerlauf());
        EXPECT_EQ(u.batchWavs.size(), 1u);
        const QString log = neueLogzeilen(ab).join('\n');
        for (const QString& zeile : {ohneErgebnis, leer, ohneStream})
            EXPECT_EQ(log.contains(zeile), zeile == f.erwartet) << log.toStdString();
    }
}

TEST(AufnahmeCoordinator, OfflineStartetNichts) {
    Umgebung u;
    u.online = false;
    u.c->starteAufnahme(Aufnahmemodus::diktat, &u.taste1);
    EXPECT_EQ(u.c->aufnahme(), nullptr);
    EXPECT_TRUE(u.recorder.empty());
    EXPECT_TRUE(u.anzeigen.klaenge.isEmpty());
    EXPECT_EQ(u.anzeigen.model.fehler(), Texte::text(QStringLiteral("fehler.offline")));
    EXPECT_TRUE(u.anzeigen.hudSichtbar);
    u.c->stoppeAufnahme(&u.taste1);
    EXPECT_FALSE(u.c->laeuft());
}

TEST(AufnahmeCoordinator, FehlerImNetzZeigtSeineArt) {
    Umgebung u;
    u.chat.plainFehler = true;
    u.spreche(u.taste1, sprachton(1.0));
    u.stream().liefereFinal(QStringLiteral("eins zwei drei vier"));
    ASSERT_TRUE(u.leerlauf());
    EXPECT_TRUE(u.einfueger.ereignisse.isEmpty());
    EXPECT_EQ(u.anzeigen.model.fehler(), Texte::text(QStringLiteral("fehler.serverlast")));
}

TEST(AufnahmeCoordinator, PreemptivSchrankeWiederverwendungUndVerwerfen) {
    Umgebung u;
    u.c->starteAufnahme(Aufnahmemodus::diktat, &u.taste1);
    u.rec().liefere(sprachton(1.0));
    auto& s = u.stream();
    s.teil(QStringLiteral("eins zwei drei vier")); // 4 words: below the gate
    EXPECT_TRUE(u.chat.anfragen.empty());
    s.teil(QStringLiteral("Hallo, liebe Welt! Wie geht's")); // 5 words
    ASSERT_EQ(u.chat.anfragen.size(), 1u);
    u.planer.vorspulen(1000);
    s.teil(QStringLiteral("Hallo, liebe Welt! Wie geht's dir heute so am Morgen")); // < 1.2 s
    EXPECT_EQ(u.chat.anfragen.size(), 1u);
    s.teil(QStringLiteral("Hallo, liebe Welt! Wie geht's")); // same snapshot, segment end
    if (s.segment) s.segment(QStringLiteral("Hallo, liebe Welt! Wie geht's"));
    EXPECT_EQ(u.chat.anfragen.size(), 1u);
    u.c->stoppeAufnahme(&u.taste1);
    u.planer.vorspulen(AufnahmeCoordinator::nachlaufMs);
    // The final differs only in case and punctuation: the pre-emptive result is used.
    s.liefereFinal(QStringLiteral("hallo liebe welt wie gehts"));
    ASSERT_TRUE(u.leerlauf());
    EXPECT_EQ(u.chat.anfragen.size(), 1u);
    EXPECT_EQ(u.einfueger.ereignisse,
              QStringList({QStringLiteral("paste:Sauber: Hallo, liebe Welt! Wie geht's")}));

    // A new recording throws the old result away: the next final asks again.
    u.c->starteAufnahme(Aufnahmemodus::diktat, &u.taste1);
    u.rec().liefere(sprachton(1.0));
    u.c->stoppeAufnahme(&u.taste1);
    u.planer.vorspulen(AufnahmeCoordinator::nachlaufMs);
    u.stream().liefereFinal(QStringLiteral("hallo liebe welt wie gehts"));
    ASSERT_TRUE(u.leerlauf());
    EXPECT_EQ(u.chat.anfragen.size(), 2u);
}

// Ctrl+V follows a fixed wait after the clipboard is set. The statistics are done by then:
// after the keystroke our main thread has to answer the application's request for the
// clipboard's content. The history and the diff panel, a window to map and paint, come once
// the paste is done: the user waits for the text, not for the record of it.
TEST(AufnahmeCoordinator, StatistikVorDerEinfuegeTasteVerlaufDanach) {
    Umgebung u;
    const Zusage<bool> taste;
    u.einfueger.vorDerTaste = taste;
    u.spreche(u.taste1, sprachton(1.0));
    u.stream().liefereFinal(QStringLiteral("eins zwei drei vier"));
    ASSERT_TRUE(warteBis([&] { return u.statistik.werte().diktate == 1; }));
    EXPECT_TRUE(u.einfueger.ereignisse.isEmpty());
    EXPECT_TRUE(u.verlauf.eintraege().isEmpty());
    EXPECT_TRUE(u.anzeigen.diffs.empty());

    taste.erfuelle(true);
    ASSERT_TRUE(u.leerlauf());
    EXPECT_EQ(u.einfueger.ereignisse,
              QStringList({QStringLiteral("paste:Sauber: eins zwei drei vier")}));
    EXPECT_EQ(u.anzeigen.diffs.size(), 1u);
    ASSERT_EQ(u.verlauf.eintraege().size(), 1);
    EXPECT_EQ(u.verlauf.eintraege()[0].text, QStringLiteral("Sauber: eins zwei drei vier"));
    EXPECT_EQ(u.statistik.werte().diktate, 1);
}

TEST(AufnahmeCoordinator, SprachEditSchicktMarkiertesUndAnweisung) {
    Umgebung u;
    u.markiert = QStringLiteral("  Hallo Welt ");
    u.chat.antwort = [](const QString&) { return QStringLiteral("Hello world"); };
    u.spreche(u.taste1, sprachton(1.0));
    u.stream().liefereFinal(QStringLiteral("auf Englisch"));
    ASSERT_TRUE(u.leerlauf());
    ASSERT_EQ(u.chat.anfragen.size(), 1u);
    EXPECT_EQ(
        u.chat.anfragen[0].nutzer,
        QStringLiteral("MARKIERTER TEXT:\nHallo Welt\n\nANWEISUNG (gesprochen):\nauf Englisch"));
    EXPECT_FALSE(u.chat.anfragen[0].mitZweck);
    EXPECT_EQ(u.chat.anfragen[0].system, Einstellungen(u.speicher).editPrompt());
    EXPECT_EQ(u.einfueger.ereignisse, QStringList({QStringLiteral("paste:Hello world")}));
    ASSERT_EQ(u.verlauf.eintraege().size(), 1);
    EXPECT_EQ(u.verlauf.eintraege()[0].gesagt, QStringLiteral("Hallo Welt"));
}

// The selection read at the start may still run at the finalisation (it may copy with the
// keyboard): the finalisation waits for it rather than reading a second time beside it.
TEST(AufnahmeCoordinator, SprachEditWartetAufDieLesungVomStart) {
    Umgebung u;
    u.auswahlSpaeter = Zusage<QString>();
    u.chat.antwort = [](const QString&) { return QStringLiteral("Hello world"); };
    u.spreche(u.taste1, sprachton(1.0));
    u.stream().liefereFinal(QStringLiteral("auf Englisch"));
    EXPECT_FALSE(warteBis([&] { return !u.c->laeuft(); }, 300));
    EXPECT_EQ(u.auswahlLesungen, 1);
    EXPECT_TRUE(u.chat.anfragen.empty());
    u.auswahlSpaeter->erfuelle(QStringLiteral("Hallo Welt"));
    ASSERT_TRUE(u.leerlauf());
    EXPECT_EQ(u.auswahlLesungen, 1);
    ASSERT_EQ(u.chat.anfragen.size(), 1u);
    EXPECT_TRUE(
        u.chat.anfragen[0].nutzer.startsWith(QStringLiteral("MARKIERTER TEXT:\nHallo Welt")));
    EXPECT_EQ(u.einfueger.ereignisse, QStringList({QStringLiteral("paste:Hello world")}));
}

// A read still going when its dictation is over may send no keyboard copy any more: not
// after a silent dictation was discarded, not after an abort.
TEST(AufnahmeCoordinator, AuswahlKopieNurSolangeDasDiktatSieBraucht) {
    struct Fall {
        const char* name;
        std::function<void(Umgebung&)> ende;
    };
    const Fall faelle[] = {
        {"still verworfen", [](Umgebung& u) { u.spreche(u.taste1, stille(1.0)); }},
        {"abgebrochen",
         [](Umgebung& u) {
             u.c->starteAufnahme(Aufnahmemodus::diktat, &u.taste1);
             u.rec().liefere(sprachton(1.0));
             u.c->abbrechen();
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Umgebung u;
        u.auswahlSpaeter = Zusage<QString>();
        ASSERT_NO_FATAL_FAILURE(f.ende(u));
        ASSERT_TRUE(u.auswahlNochGewollt);
        ASSERT_TRUE(u.leerlauf());
        EXPECT_FALSE(u.auswahlNochGewollt());
        u.auswahlSpaeter->erfuelle(QString());
    }
}

// While the recording runs and while its finalisation waits for the read, the copy is wanted;
// once the text is in, no more.
TEST(AufnahmeCoordinator, AuswahlKopieGewolltWaehrendDasDiktatWartet) {
    Umgebung u;
    u.auswahlSpaeter = Zusage<QString>();
    u.c->starteAufnahme(Aufnahmemodus::diktat, &u.taste1);
    u.rec().liefere(sprachton(1.0));
    ASSERT_TRUE(u.auswahlNochGewollt);
    EXPECT_TRUE(u.auswahlNochGewollt());
    u.c->stoppeAufnahme(&u.taste1);
    u.stream().liefereFinal(QStringLiteral("auf Englisch"));
    EXPECT_FALSE(warteBis([&] { return !u.c->laeuft(); }, 300));
    EXPECT_TRUE(u.auswahlNochGewollt());
    u.auswahlSpaeter->erfuelle(QString());
    ASSERT_TRUE(u.leerlauf());
    EXPECT_FALSE(u.auswahlNochGewollt());
}

TEST(AufnahmeCoordinator, AbschlussVerlaufDiffStatistikUndHUD) {
    Umgebung u;
    u.spreche(u.taste1, sprachton(1.0));
    u.stream().liefereFinal(QStringLiteral("eins zwei drei vier"));
    ASSERT_TRUE(u.leerlauf());
    ASSERT_EQ(u.verlauf.eintraege().size(), 1);
    EXPECT_EQ(u.verlauf.eintraege()[0].art, QStringLiteral("Diktat"));
    EXPECT_EQ(u.verlauf.eintraege()[0].text, QStringLiteral("Sauber: eins zwei drei vier"));
    // The panel reads from what was said to what was inserted: the clean-up's word is new.
    ASSERT_EQ(u.anzeigen.diffs.size(), 1u);
    EXPECT_EQ(
        u.anzeigen.diffs[0],
        (QList<WortDiff::Segment>{{QStringLiteral("Sauber:"), WortDiff::Art::eingefuegt},
                                  {QStringLiteral("eins zwei drei vier"), WortDiff::Art::gleich}}));
    EXPECT_EQ(u.statistik.werte().diktate, 1);
    EXPECT_EQ(u.anzeigen.model.zustand(), AppZustand::einfuegend);
    // An achievement shows for 2.8 s, a plain result hides after 0.6 s.
    u.planer.vorspulen(AufnahmeCoordinator::erfolgMs);
    EXPECT_FALSE(u.anzeigen.hudSichtbar);
    EXPECT_EQ(u.anzeigen.model.zustand(), AppZustand::idle);

    // The next result hides after 0.6 s, unless a newer recording runs by then.
    u.spreche(u.taste1, sprachton(1.0));
    u.stream().liefereFinal(QStringLiteral("eins zwei drei vier"));
    ASSERT_TRUE(u.leerlauf());
    u.c->starteAufnahme(Aufnahmemodus::diktat, &u.taste1);
    u.planer.vorspulen(AufnahmeCoordinator::versteckenMs);
    EXPECT_TRUE(u.anzeigen.hudSichtbar);
    EXPECT_EQ(u.anzeigen.model.zustand(), AppZustand::aufnehmend);
}

// The last dictation's diff leaves the screen as the next recording starts, where the new
// HUD and live display show.
TEST(AufnahmeCoordinator, NaechsteAufnahmeSchliesstDenDiff) {
    Umgebung u;
    u.spreche(u.taste1, sprachton(1.0));
    u.stream().liefereFinal(QStringLiteral("eins zwei drei vier"));
    ASSERT_TRUE(u.leerlauf());
    ASSERT_EQ(u.anzeigen.diffs.size(), 1u);
    ASSERT_TRUE(u.anzeigen.diffSichtbar);
    u.c->starteAufnahme(Aufnahmemodus::diktat, &u.taste1);
    EXPECT_FALSE(u.anzeigen.diffSichtbar);
    EXPECT_TRUE(u.anzeigen.hudSichtbar);
}

// A recording started while the last result's achievement shows ends the toast at once;
// the toast's own end later leaves the new recording's HUD alone.
TEST(AufnahmeCoordinator, NaechsteAufnahmeBeendetDenErfolg) {
    Umgebung u;
    u.spreche(u.taste1, sprachton(1.0));
    u.stream().liefereFinal(QStringLiteral("eins zwei drei vier"));
    ASSERT_TRUE(u.leerlauf());
    ASSERT_TRUE(u.anzeigen.model.erfolg().has_value()); // the first dictation's
    u.planer.vorspulen(AufnahmeCoordinator::erfolgMs / 2);
    u.c->starteAufnahme(Aufnahmemodus::diktat, &u.taste1);
    EXPECT_FALSE(u.anzeigen.model.erfolg().has_value());
    EXPECT_EQ(u.anzeigen.model.zustand(), AppZustand::aufnehmend);
    u.planer.vorspulen(AufnahmeCoordinator::erfolgMs);
    EXPECT_TRUE(u.anzeigen.hudSichtbar);
    EXPECT_EQ(u.anzeigen.model.zustand(), AppZustand::aufnehmend);
}

TEST(AufnahmeCoordinator, KurzesDiktatOhneCleanupUndOhneDiff) {
    Umgebung u;
    u.spreche(u.taste1, sprachton(1.0));
    u.stream().liefereFinal(QStringLiteral("Hallo Welt"));
    ASSERT_TRUE(u.leerlauf());
    EXPECT_TRUE(u.chat.anfragen.empty());
    EXPECT_EQ(u.einfueger.ereignisse, QStringList({QStringLiteral("paste:Hallo Welt")}));
    EXPECT_TRUE(u.anzeigen.diffs.empty());
    u.c->revertZuRohtext(); // equal texts leave nothing to revert
    EXPECT_EQ(u.einfueger.ereignisse.size(), 1);
}

// Counts in the log are characters as the user sees them, not UTF-16 units: the family
// emoji is one character of eight units.
TEST(AufnahmeCoordinator, LogZaehltZeichen) {
    Umgebung u;
    Einstellungen(u.speicher).setze(Einst::zwischenablageModus, true);
    const qint64 ab = loggroesse();
    u.spreche(u.taste1, sprachton(1.0));
    u.stream().liefereFinal(u"Grüße 👨‍👩‍👧"_qs);
    ASSERT_TRUE(u.leerlauf());
    const QString log = neueLogzeilen(ab).join('\n');
    for (const char* zeile : {"EU-Stream-Transkript: 7 Zeichen",
                              "Mini-Diktat ohne Cleanup: 7 Zeichen", "für 7 Zeichen"})
        EXPECT_TRUE(log.contains(QString::fromUtf8(zeile))) << zeile << "\n" << log.toStdString();
}

TEST(AufnahmeCoordinator, FehlgeschlagenesEinfuegenBehaeltDenText) {
    Umgebung u;
    u.einfueger.pasteGelingt = false;
    u.einfueger.istVertraut = true;
    u.chat.stuecke.clear();
    Einstellungen(u.speicher).setze(Einst::zwischenablageModus, true); // no typing: a paste
    u.spreche(u.taste1, sprachton(1.0));
    u.stream().liefereFinal(QStringLiteral("eins zwei drei vier"));
    ASSERT_TRUE(u.leerlauf());
    ASSERT_EQ(u.verlauf.eintraege().size(), 1);
    EXPECT_EQ(u.anzeigen.model.fehler(), Texte::text(QStringLiteral("einfuegen.fehlgeschlagen")));
    // The speaking time was read before the error emptied the buffer.
    StatistikSpeicher vergleich(Speicher::imSpeicher(), StatistikSpeicher::Rolle::erfassend);
    vergleich.erfasse(QStringLiteral("Sauber: eins zwei drei vier"), 1.0 + 0.0,
                      QStringLiteral("eins zwei drei vier"));
    EXPECT_DOUBLE_EQ(u.statistik.werte().sekundenGespart, vergleich.werte().sekundenGespart);
    // The message outlives the result's short hide; nothing can be reverted.
    u.planer.vorspulen(AufnahmeCoordinator::versteckenMs);
    EXPECT_TRUE(u.anzeigen.hudSichtbar);
    u.c->revertZuRohtext();
    EXPECT_TRUE(u.einfueger.ereignisse.isEmpty());
}

TEST(AufnahmeCoordinator, GestreamtesTippenUndReparatur) {
    struct Fall {
        const char* name;
        QStringList stuecke;
        std::optional<QString> ergebnis;
        QStringList erwartet;
    };
    const std::vector<Fall> faelle = {
        {"passt",
         {QStringLiteral("Eins zwei"), QStringLiteral(" drei.")},
         std::nullopt,
         {QStringLiteral("tippe:Eins zwei"), QStringLiteral("tippe: drei.")}},
        {"Ende weicht ab",
         {QStringLiteral("Eins zwei"), QStringLiteral(" drei")},
         QStringLiteral("Eins zwei drei."),
         {QStringLiteral("tippe:Eins zwei"), QStringLiteral("tippe: drei"),
          QStringLiteral("loesche:14"), QStringLiteral("paste:Eins zwei drei.")}},
        {"leer",
         {QStringLiteral("   ")},
         std::nullopt,
         {QStringLiteral("tippe:   "), QStringLiteral("loesche:3"),
          QStringLiteral("paste:eins zwei drei vier")}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Umgebung u;
        u.einfueger.istVertraut = true;
        u.chat.stuecke = f.stuecke;
        u.chat.streamErgebnis = f.ergebnis;
        u.spreche(u.taste1, sprachton(1.0));
        u.stream().liefereFinal(QStringLiteral("eins zwei drei vier"));
        ASSERT_TRUE(u.leerlauf());
        EXPECT_EQ(u.einfueger.ereignisse, f.erwartet);
    }
}

TEST(AufnahmeCoordinator, StreamFehlerLoeschtGetipptesUndFragtNormal) {
    Umgebung u;
    u.einfueger.istVertraut = true;
    u.chat.stuecke = {QStringLiteral("Zwölf Zeiche")};
    u.chat.streamFehler = true;
    u.spreche(u.taste1, sprachton(1.0));
    u.stream().liefereFinal(QStringLiteral("eins zwei drei vier"));
    ASSERT_TRUE(u.leerlauf());
    EXPECT_EQ(u.einfueger.ereignisse,
              QStringList({QStringLiteral("tippe:Zwölf Zeiche"), QStringLiteral("loesche:12"),
                           QStringLiteral("paste:Sauber: eins zwei drei vier")}));
}

TEST(AufnahmeCoordinator, RevertFensterUndFokusWaechter) {
    struct Fall {
        const char* name;
        qint64 nachMs;
        bool fokusGewechselt;
        QStringList erwartet;
    };
    const QString roh = QStringLiteral("eins zwei drei vier");
    const std::vector<Fall> faelle = {
        {"nach 3 s", 3000, false, {QStringLiteral("cmdz"), QStringLiteral("paste:") + roh}},
        {"genau 10 s", 10000, false, {QStringLiteral("cmdz"), QStringLiteral("paste:") + roh}},
        {"10,001 s", 10001, false, {}},
        {"Uhr zurück", -1, false, {}},
        {"Fokus gewechselt", 1000, true, {}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Umgebung u;
        u.spreche(u.taste1, sprachton(1.0));
        u.stream().liefereFinal(roh);
        ASSERT_TRUE(u.leerlauf());
        u.einfueger.ereignisse.clear();
        u.uhrVersatz = f.nachMs;
        if (f.fokusGewechselt) u.einfueger.fokus = 99;
        u.c->revertZuRohtext();
        warteBis([] { return false; }, 30);
        u.planer.vorspulen(AufnahmeCoordinator::revertPauseMs);
        ASSERT_TRUE(warteBis([&] { return u.einfueger.ereignisse.size() >= f.erwartet.size(); }));
        warteBis([] { return false; }, 30);
        EXPECT_EQ(u.einfueger.ereignisse, f.erwartet);
        // One insertion is reverted once; a refused one stays in place.
        if (f.erwartet.isEmpty()) continue;
        u.c->revertZuRohtext();
        u.planer.vorspulen(AufnahmeCoordinator::revertPauseMs);
        warteBis([] { return false; }, 30);
        EXPECT_EQ(u.einfueger.ereignisse.size(), f.erwartet.size());
    }
}

TEST(AufnahmeCoordinator, DebugKopieImPrivatenOrdner) {
    Umgebung u;
    u.speicher->setzeBool(QStringLiteral("audioDebugSpeichern"), true);
    u.spreche(u.taste1, sprachton(1.0));
    u.stream().liefereFinal(QStringLiteral("Hallo Welt"));
    ASSERT_TRUE(u.leerlauf());
    const QString ordner = u.debugOrdner.path() + QStringLiteral("/privat");
    EXPECT_EQ(QFileInfo(ordner).permissions() & 0x0077, 0);
    const QStringList dateien = QDir(ordner).entryList({QStringLiteral("vokami_test_*.wav")});
    ASSERT_EQ(dateien.size(), 1);
    const QFileInfo datei(ordner + QStringLiteral("/") + dateien[0]);
    EXPECT_EQ(datei.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                     QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    EXPECT_EQ(datei.size(), WAVKodierer::wav(sprachton(1.0), 16000, 1).size());
}

TEST(AufnahmeCoordinator, FremdeTasteStopptNichtUndSperreNurVomBesitzer) {
    Umgebung u;
    u.c->starteAufnahme(Aufnahmemodus::diktat, &u.taste1);
    u.c->stoppeAufnahme(&u.taste2);
    EXPECT_NE(u.c->aufnahme(), nullptr);
    u.c->setzeGesperrt(&u.taste2);
    EXPECT_FALSE(u.anzeigen.model.gesperrt());
    u.c->setzeGesperrt(&u.taste1);
    EXPECT_TRUE(u.anzeigen.model.gesperrt());
    EXPECT_EQ(u.anzeigen.klaenge.last(), QStringLiteral("Tink"));
    // With sounds on, the volume goes down 0.5 s after the start, and only while recording.
    EXPECT_EQ(u.absenkungen, 0);
    u.planer.vorspulen(AufnahmeCoordinator::absenkVerzoegerungMs);
    EXPECT_EQ(u.absenkungen, 1);
}

TEST(AufnahmeCoordinator, TextGleichIgnoriertSchreibungUndSatzzeichen) {
    EXPECT_TRUE(AufnahmeCoordinator::textGleich(QStringLiteral("Hallo, Welt!"),
                                                QStringLiteral("hallo welt")));
    EXPECT_FALSE(AufnahmeCoordinator::textGleich(QStringLiteral("Hallo Welt 2"),
                                                 QStringLiteral("hallo welt 3")));
    EXPECT_TRUE(AufnahmeCoordinator::textGleich(QStringLiteral("Mädchen"),
                                                QStringLiteral("ma\u0308dchen")));
}

} // namespace

// A quality sample follows a dictation and a voice edit only when donation is on and a
// token is stored; it carries the run's recording and no text.
TEST(AufnahmeCoordinator, QualitaetsprobeNurMitSpendeUndToken) {
    struct Fall {
        const char* name;
        bool spende;
        bool token;
        const char* markiert;
        const char* modus; // nullptr: no sample
    };
    constexpr Fall faelle[] = {
        {"diktat", true, true, "", "diktat"},
        {"edit", true, true, "Hallo Welt", "edit"},
        {"ohneSpende", false, true, "", nullptr},
        {"abgemeldet", true, false, "", nullptr},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Umgebung u;
        Einstellungen e(u.speicher);
        e.setze(Einst::datenSpendeAktiv, f.spende);
        e.setze(Einst::nutzerName, QStringLiteral("Ada"));
        u.tokenVorhanden = f.token;
        u.markiert = QString::fromUtf8(f.markiert);
        u.front = QStringLiteral("Gedit");
        const QByteArray pcm = sprachton(1.0);
        u.spreche(u.taste1, pcm);
        u.stream().liefereFinal(QStringLiteral("eins zwei drei vier"));
        ASSERT_TRUE(u.leerlauf());
        ASSERT_EQ(u.verlauf.eintraege().size(), 1);
        if (!f.modus) {
            EXPECT_TRUE(u.proben.empty());
            continue;
        }
        ASSERT_EQ(u.proben.size(), 1u);
        const auto& p = u.proben[0];
        EXPECT_EQ(p.record.modus, QString::fromLatin1(f.modus));
        EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$)"))
                        .match(p.record.timestamp)
                        .hasMatch())
            << p.record.timestamp.toStdString();
        EXPECT_EQ(p.record.name, QStringLiteral("Ada"));
        EXPECT_EQ(p.record.backend, QStringLiteral("mistral"));
        EXPECT_EQ(p.record.modell, QStringLiteral("modell-x"));
        EXPECT_EQ(p.record.dsgvo, e.lies(Einst::dsgvoModus));
        EXPECT_EQ(p.record.sprache, e.lies(Einst::diktatSprache));
        EXPECT_EQ(p.record.appBundle, QStringLiteral("Gedit"));
        EXPECT_EQ(p.record.appVersion, QCoreApplication::applicationVersion());
        EXPECT_TRUE(p.record.rohTranskript.isEmpty());
        EXPECT_TRUE(p.record.ergebnis.isEmpty());
        EXPECT_TRUE(p.record.markierterText.isEmpty());
        EXPECT_TRUE(p.record.hatAudio);
        EXPECT_FALSE(p.record.hatScreenshot);
        EXPECT_FALSE(p.screenshot.has_value());
        ASSERT_TRUE(p.audio.has_value());
        EXPECT_EQ(*p.audio, WAVKodierer::wav(pcm, 16000, 1));
    }
}
