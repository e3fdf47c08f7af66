#include "Vokami/Koordinator/PreemptivBereinigung.h"
#include "Hilfen/Aufgaben.h"
#include "Hilfen/Warten.h"
#include "Vokami/Koordinator/ChatDienst.h"
#include "VokamiCore/Netz/DienstFehler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

// A clean-up model whose answers the test gives, one request at a time; nothing: it fails.
class HaltenderChat final : public ChatDienst {
public:
    struct Anfrage {
        QString nutzer;
        Zusage<std::optional<QString>> antwort;
        std::stop_token stop;
    };
    std::vector<Anfrage> anfragen;
    std::size_t beantwortet = 0;

    Auskunft auskunft() const override { return {}; }
    QCoro::Task<QString> fuehreAus(QString, QString nutzer, bool, std::stop_token stop) override {
        const Zusage<std::optional<QString>> antwort;
        anfragen.push_back({nutzer, antwort, stop});
        const auto wert = co_await antwort.warte(std::chrono::hours(1));
        ++beantwortet;
        if (!wert || !*wert) throw DienstFehler::http(503, QStringLiteral("busy"));
        co_return **wert;
    }
    QCoro::Task<QString> fuehreAusGestreamt(QString, QString, std::function<void(const QString&)>,
                                            std::stop_token) override {
        co_return QString();
    }

    void antworte(std::size_t i, std::optional<QString> text) {
        anfragen.at(i).antwort.erfuelle(std::move(text));
        warteBis([&] { return beantwortet == zahlErfuellt(); });
    }
    // Every request still waiting ends, so no coroutine outlives the test.
    void schliesse() {
        for (auto& a : anfragen)
            a.antwort.erfuelle(std::nullopt);
        warteBis([&] { return beantwortet == anfragen.size(); });
    }

private:
    std::size_t zahlErfuellt() const {
        std::size_t n = 0;
        for (const auto& a : anfragen)
            n += a.antwort.erfuellt() ? 1 : 0;
        return n;
    }
};

struct PreemptivStand {
    HaltenderChat chat;
    qint64 uhr = 0;
    PreemptivBereinigung p{&chat, [] { return QStringLiteral("Bereinige"); },
                           [this] { return uhr; }};

    PreemptivStand() = default;
    PreemptivStand(const PreemptivStand&) = delete;
    PreemptivStand& operator=(const PreemptivStand&) = delete;
    ~PreemptivStand() { chat.schliesse(); }

    std::optional<QString> fuer(const QString& roh) {
        return ergebnis(p.ergebnisFuer(roh, std::chrono::seconds(30)));
    }
    QStringList gefragt() const {
        QStringList texte;
        for (const auto& a : chat.anfragen)
            texte << a.nutzer;
        return texte;
    }
};

} // namespace

// Interim snapshots start a request only with enough new words and not too soon after the
// last start; settled snapshots skip that gate but not the minimum or a duplicate, and
// they move the gate themselves. A discard keeps the gate: it carries over to the next
// recording.
TEST(PreemptivBereinigung, WannEineAnfrageStartet) {
    enum class Art { zwischenstand, fest, verwerfen };
    struct Schritt {
        qint64 uhr;
        Art art;
        QString text;
        bool startet;
    };
    const QString fuenf = QStringLiteral("Hallo, liebe Welt! Wie geht's");
    const QString neun = fuenf + QStringLiteral(" dir heute so früh");
    const QString zehn = neun + QStringLiteral(" morgens");
    const QString zwoelf = zehn + QStringLiteral(" eins zwei");
    const QString drei = QStringLiteral("drei Wörter hier");
    const std::vector<Schritt> schritte = {
        {0, Art::zwischenstand, QStringLiteral("eins zwei drei vier"), false},
        {0, Art::zwischenstand, fuenf, true},
        {1000, Art::zwischenstand, zehn, false}, // too soon
        {1199, Art::zwischenstand, zehn, false},
        {1200, Art::zwischenstand, neun, false}, // four words more only
        {1200, Art::zwischenstand, zehn, true},
        {1300, Art::fest, QStringLiteral("zwei Wörter"), false},
        {1300, Art::fest, drei, true},                                      // no pause
        {1300, Art::fest, drei, false},                                     // running
        {1300, Art::fest, QStringLiteral("drei Wo\u0308rter hier"), false}, // decomposed
        {2000, Art::zwischenstand, zwoelf, false}, // the settled start counts
        {2500, Art::zwischenstand, zwoelf, true},
        {4000, Art::verwerfen, {}, false},
        {4000, Art::zwischenstand, zwoelf + QStringLiteral(" drei vier fünf sechs"), false},
        {4000, Art::zwischenstand, zwoelf + QStringLiteral(" drei vier fünf sechs sieben"), true},
    };
    PreemptivStand u;
    QStringList erwartet;
    for (const auto& s : schritte) {
        SCOPED_TRACE(s.text.toStdString() + " @" + std::to_string(s.uhr));
        u.uhr = s.uhr;
        switch (s.art) {
        case Art::zwischenstand:
            u.p.erwaegeZwischenstand(s.text);
            break;
        case Art::fest:
            u.p.starte(s.text);
            break;
        case Art::verwerfen:
            u.p.verwirf();
            break;
        }
        if (s.startet) erwartet << s.text;
        EXPECT_EQ(u.gefragt(), erwartet);
    }
}

TEST(PreemptivBereinigung, OhneModellStartetNichts) {
    PreemptivBereinigung p(
        nullptr, [] { return QString(); }, [] { return qint64(0); });
    p.starte(QStringLiteral("eins zwei drei vier fünf"));
    EXPECT_EQ(ergebnis(p.ergebnisFuer(QStringLiteral("eins zwei drei vier fünf"),
                                      std::chrono::seconds(1))),
              std::nullopt);
}

// A final transcript reuses a result whose words match, whether the answer is in or still
// on its way; a finished one is not asked for again.
TEST(PreemptivBereinigung, GleicherWortlautNimmtDasErgebnis) {
    PreemptivStand u;
    u.p.starte(QStringLiteral("Hallo, liebe Welt! Wie geht's"));
    const auto wartend = starte(
        u.p.ergebnisFuer(QStringLiteral("hallo liebe welt wie gehts"), std::chrono::seconds(30)));
    EXPECT_FALSE(wartend->fertig);
    u.chat.antworte(0, QStringLiteral("Hallo liebe Welt, wie geht's?"));
    EXPECT_EQ(ergebnisVon(wartend), QStringLiteral("Hallo liebe Welt, wie geht's?"));

    EXPECT_EQ(u.fuer(QStringLiteral("HALLO liebe Welt — wie geht’s")),
              QStringLiteral("Hallo liebe Welt, wie geht's?"));
    EXPECT_EQ(u.fuer(QStringLiteral("hallo liebe welt")), std::nullopt);
    u.p.starte(QStringLiteral("Hallo, liebe Welt! Wie geht's"));
    EXPECT_EQ(u.chat.anfragen.size(), 1u);
}

TEST(PreemptivBereinigung, FehlgeschlageneAnfrageGibtNichts) {
    PreemptivStand u;
    u.p.starte(QStringLiteral("eins zwei drei vier"));
    const auto wartend =
        starte(u.p.ergebnisFuer(QStringLiteral("eins zwei drei vier"), std::chrono::seconds(30)));
    u.chat.antworte(0, std::nullopt);
    EXPECT_EQ(ergebnisVon(wartend), std::nullopt);
}

// A new recording or Escape: the request is stopped, whoever waits for it gets nothing at
// once, and an answer that still comes is not kept.
TEST(PreemptivBereinigung, VerwerfenStopptUndVergisst) {
    PreemptivStand u;
    const QString text = QStringLiteral("eins zwei drei vier");
    u.p.starte(text);
    const auto wartend = starte(u.p.ergebnisFuer(text, std::chrono::hours(1)));
    u.p.verwirf();
    EXPECT_TRUE(u.chat.anfragen.at(0).stop.stop_requested());
    EXPECT_EQ(ergebnisVon(wartend), std::nullopt);
    u.chat.antworte(0, QStringLiteral("Eins, zwei, drei, vier."));
    EXPECT_EQ(u.fuer(text), std::nullopt);

    // A finished result goes as well, and the same text is asked again.
    u.p.starte(text);
    u.chat.antworte(1, QStringLiteral("Eins, zwei, drei, vier."));
    ASSERT_EQ(u.fuer(text), QStringLiteral("Eins, zwei, drei, vier."));
    u.p.verwirf();
    EXPECT_EQ(u.fuer(text), std::nullopt);
    u.p.starte(text);
    EXPECT_EQ(u.chat.anfragen.size(), 3u);
}

// A newer snapshot supersedes the running request: its late answer is stale, whatever
// order the answers come in.
TEST(PreemptivBereinigung, AelteresErgebnisIstVeraltet) {
    for (const bool alteZuerst : {true, false}) {
        SCOPED_TRACE(alteZuerst ? "alte Antwort zuerst" : "neue Antwort zuerst");
        PreemptivStand u;
        const QString alt = QStringLiteral("eins zwei drei");
        const QString neu = QStringLiteral("eins zwei drei vier fünf");
        u.p.starte(alt);
        u.p.starte(neu);
        ASSERT_EQ(u.chat.anfragen.size(), 2u);
        EXPECT_FALSE(u.chat.anfragen.at(0).stop.stop_requested()); // runs out, unused
        for (const std::size_t i :
             alteZuerst ? std::vector<std::size_t>{0, 1} : std::vector<std::size_t>{1, 0})
            u.chat.antworte(i, i == 0 ? QStringLiteral("Alt.") : QStringLiteral("Neu."));
        EXPECT_EQ(u.fuer(alt), std::nullopt);
        EXPECT_EQ(u.fuer(neu), QStringLiteral("Neu."));
    }
}
