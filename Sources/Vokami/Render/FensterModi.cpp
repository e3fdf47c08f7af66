#include "Vokami/Render/FensterModi.h"

#include "Vokami/Konto/LoginView.h"
#include "Vokami/Malen/Farben.h"
#include "Vokami/Panels/StatusPanelView.h"
#include "Vokami/Render/RenderSchreiber.h"
#include "Vokami/Render/RenderWahl.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/GeheimnisSpeicher.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Konto/Konto.h"
#include "VokamiCore/Konto/TokenSpeicher.h"
#include "VokamiCore/Statistik/StatistikSpeicher.h"
#include "VokamiCore/Verlauf/VerlaufStore.h"

#include <QPainter>
#include <QWidget>

namespace FensterModi {

namespace {

using Bauer = std::unique_ptr<QWidget> (*)(const Kontext&);

// A surface of the table: its builder, the canvas it is centred in (empty: its own size),
// the background painted behind it, and the log text of a success.
struct Flaeche {
    RenderArt art;
    Bauer baue;
    QSizeF leinwand;
    QColor hintergrund; // invalid: none
    const char* erfolg = "Gerendert nach ";
};

// A new account object as the program would make it: signed in when a token is stored.
Konto* neuesKonto(QObject* halter) {
    Konto::Dienste d;
    d.token = std::make_shared<TokenSpeicher>(erzeugeGeheimnisSpeicher());
    d.basis = [] { return QUrl(); };
    return new Konto(std::move(d), halter);
}

std::unique_ptr<QWidget> panel(const Kontext& k) {
    auto* verlauf = new VerlaufStore(panelVerlauf(k.sprache), k.halter);
    auto* statistik = demoStat(k.halter).release();
    statistik->setParent(k.halter);
    neuesKonto(k.halter);
    const bool en = k.sprache == QStringLiteral("en");
    return std::make_unique<StatusPanelView>(
        *verlauf, *statistik, AppZustand::idle,
        en ? QStringLiteral("L-Ctrl") : QStringLiteral("L-Strg"),
        en ? QStringLiteral("R-Ctrl") : QStringLiteral("R-Strg"), k.nutzer);
}

std::unique_ptr<QWidget> login(const Kontext& k) {
    Konto* konto = neuesKonto(k.halter);
    return std::make_unique<LoginView>(*konto, Einstellungen(k.nutzer).glasEffektAktiv());
}

// Modes whose surface is built elsewhere are hooked in here with one line each; a mode
// without an entry reports that this build cannot draw it.
const Flaeche flaechen[] = {
    {RenderArt::panel, &panel, {}, {}},
    {RenderArt::login, &login, {}, {}, "Login gerendert nach "},
};

const Flaeche* finde(RenderArt art) {
    for (const auto& f : flaechen)
        if (f.art == art) return &f;
    return nullptr;
}

} // namespace

QDateTime demoUhr() {
    return QDateTime(QDate(2025, 1, 1), QTime(12, 0), Qt::UTC);
}

std::unique_ptr<StatistikSpeicher> demoStat(QObject* halter) {
    auto s = Speicher::oeffne(QStringLiteral("stats.render.demo"));
    s->setzeGanzzahl(QStringLiteral("statWoerter"), 1234);
    s->setzeGanzzahl(QStringLiteral("statSekundenGespart"), 1680);
    s->setzeGanzzahl(QStringLiteral("statStreakTage"), 5);
    s->setzeGanzzahl(QStringLiteral("statDiktate"), 42);
    s->setzeTextListe(QStringLiteral("statErfolgeSpezial"), {QStringLiteral("spz_nachteule")});
    s->setzeGanzzahl(QStringLiteral("statVokGelernt"), 4);
    auto statistik =
        std::make_unique<StatistikSpeicher>(s, StatistikSpeicher::Rolle::anzeige, halter);
    statistik->setzeUhr(&demoUhr);
    return statistik;
}

std::shared_ptr<Speicher> panelVerlauf(const QString& sprache) {
    auto s = Speicher::oeffne(QStringLiteral("panel.render.demo"));
    VerlaufStore verlauf(s);
    verlauf.setzeUhr(&demoUhr);
    verlauf.leeren();
    const bool en = sprache == QStringLiteral("en");
    const QString diktat = QStringLiteral("Diktat");
    verlauf.hinzufuegen(diktat,
                        en ? QStringLiteral("Let me get a list of which models are available.")
                           : QStringLiteral("Ja, lass dir mal eine Liste geben, welche Modelle "
                                            "alle da sind."));
    verlauf.hinzufuegen(diktat,
                        en ? QStringLiteral("The question of whether the server is even still "
                                            "needed.")
                           : QStringLiteral("Die Frage, ob der Server überhaupt noch nötig ist."));
    return s;
}

bool gibt(RenderArt art) {
    return finde(art) != nullptr;
}

bool rendere(RenderArt art, const Kontext& k, const QString& nach) {
    const Flaeche* f = finde(art);
    if (!f) return false;
    std::unique_ptr<QWidget> w = f->baue(k);
    const QColor hg = f->hintergrund;
    const QImage bild = RenderSchreiber::widget(*w, f->leinwand, [&](QPainter& p) {
        if (hg.isValid()) p.fillRect(QRectF(QPointF(), f->leinwand), hg);
    });
    return RenderSchreiber::schreibeUndMelde(bild, nach, QString::fromUtf8(f->erfolg));
}

} // namespace FensterModi
