/*
 * Renders windows and icon sheets to an image, each chosen by its mode from one table. An entry
 * holds either a builder, which makes a real view, mostly over demo data, or a painter, which
 * draws straight onto the canvas; rendere runs the one that is set and passes the picture to the
 * writer. Builders hand their stores and models to the context's halter, since the views get them
 * by reference and need them to live as long as they do. The demo histories and statistics use
 * store names of their own and a fixed clock.
 */
#include "Vokami/Render/FensterModi.h"

#include "Vokami/Einrichtung/SetupView.h"
#include "Vokami/Konto/LoginView.h"
#include "Vokami/Malen/Farben.h"
#include "Vokami/Panels/AppIconView.h"
#include "Vokami/Panels/CheatSheetView.h"
#include "Vokami/Panels/ErfolgeView.h"
#include "Vokami/Panels/GlasVerlaufModel.h"
#include "Vokami/Panels/GlasVerlaufView.h"
#include "Vokami/Panels/IconUebersicht.h"
#include "Vokami/Panels/StatusPanelView.h"
#include "Vokami/Render/ErfolgIconBogen.h"
#include "Vokami/Render/LeereRechtepruefung.h"
#include "Vokami/Render/RenderSchreiber.h"
#include "Vokami/Render/RenderUmgebung.h"
#include "Vokami/Render/RenderWahl.h"
#include "VokamiCore/Einrichtung/SetupModel.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/GeheimnisSpeicher.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Konto/Konto.h"
#include "VokamiCore/Konto/TokenSpeicher.h"
#include "VokamiCore/Statistik/StatistikSpeicher.h"
#include "VokamiCore/Verlauf/VerlaufStore.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace FensterModi {

namespace {

using Bauer = std::unique_ptr<QWidget> (*)(const Kontext&);
using Maler = void (*)(QPainter&, const Kontext&);

// A surface of the table: a widget builder (laid out and centred in the canvas; empty
// canvas: its own size, less the margin on every side) or a painter of the whole canvas,
// the background painted behind it, and the log text of a success.
struct Flaeche {
    RenderArt art;
    // One of baue and male must be set; baue wins if both are.
    Bauer baue;
    QSizeF leinwand;
    QColor hintergrund; // invalid: none
    const char* erfolg = "Gerendert nach ";
    Maler male = nullptr; // used when baue is null
    double rand = 0;
};

Konto* neuesKonto(const Kontext& k) {
    return demoKonto(k.halter, k.token);
}

std::unique_ptr<QWidget> panel(const Kontext& k) {
    auto* verlauf = new VerlaufStore(panelVerlauf(k.sprache), k.halter);
    // release gives up the unique_ptr's claim, so the object outlives this function and is left to
    // the halter to delete.
    auto* statistik = demoStat(k.halter).release();
    statistik->setParent(k.halter);
    // Any language other than en gets the German key names.
    const bool en = k.sprache == QStringLiteral("en");
    return std::make_unique<StatusPanelView>(
        *verlauf, *statistik, AppZustand::idle,
        en ? QStringLiteral("L-Ctrl") : QStringLiteral("L-Strg"),
        en ? QStringLiteral("R-Ctrl") : QStringLiteral("R-Strg"), k.nutzer);
}

std::unique_ptr<QWidget> login(const Kontext& k) {
    Konto* konto = neuesKonto(k);
    return std::make_unique<LoginView>(*konto,
                                       Einstellungen(k.nutzer).lies(Einst::glasEffektAktiv));
}

// The wizard at the step VOKAMI_RENDER_STEP names (default 0), unchecked: the wizard
// draws any step (below 0 the language page, 2 and above the account). Only a number
// beyond the range of a step is held at its end, so it keeps its side.
std::unique_ptr<QWidget> setup(const Kontext& k) {
    auto* model = new SetupModel(std::make_shared<LeereRechtepruefung>(), k.halter);
    const qint64 schritt = k.umgebung.ganzzahl(QStringLiteral("VOKAMI_RENDER_STEP"), 0);
    // The setting is 64 bits wide: 3000000000 is held at 2147483647, where a plain cast to int
    // would turn it into a negative step.
    model->setzeSchritt(int(std::clamp<qint64>(schritt, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max())));
    return std::make_unique<SetupView>(*model, *neuesKonto(k), k.nutzer);
}

std::unique_ptr<QWidget> glasverlauf(const Kontext& k) {
    // The view's history is a second VerlaufStore over the storage that glasverlaufVerlauf has
    // just filled.
    auto* verlauf = new VerlaufStore(glasverlaufVerlauf(k.sprache), k.halter);
    auto* model = new GlasVerlaufModel(k.halter);
    auto* statistik = demoStat(k.halter).release();
    statistik->setParent(k.halter);
    return std::make_unique<GlasVerlaufView>(*verlauf, *model, *statistik, k.nutzer);
}

std::unique_ptr<QWidget> erfolge(const Kontext& k) {
    auto* statistik = demoStat(k.halter).release();
    statistik->setParent(k.halter);
    return std::make_unique<ErfolgeView>(*statistik);
}

std::unique_ptr<QWidget> cheat(const Kontext&) {
    return std::make_unique<CheatSheetView>();
}

std::unique_ptr<QWidget> appicon(const Kontext& k) {
    // A missing setting is looked up as an empty name; where the lookup gives no variant, the cyan
    // icon is drawn.
    const auto variante = AppIconView::variante(
        k.umgebung.wert(QStringLiteral("VOKAMI_RENDER_ICONVAR")).value_or(QString()));
    return std::make_unique<AppIconView>(variante.value_or(AppIconView::Variante::cyan), 1024);
}

void icons(QPainter& p, const Kontext& k) {
    // Half the 360 × 200 canvas of the table entry, so a new canvas size needs a new point here.
    IconUebersicht::male(p, QPointF(180, 100), k.akzent);
}

void erfolgIcons(QPainter& p, const Kontext& k) {
    ErfolgIconBogen::male(p, k.akzent);
}

// A mode without an entry reports that this build cannot draw it.
const Flaeche flaechen[] = {
    {RenderArt::panel, &panel, {}, {}},
    {RenderArt::login, &login, {}, {}, "Login gerendert nach "},
    {RenderArt::setup, &setup, {}, {}},
    {RenderArt::glasverlauf, &glasverlauf, {540, 640}, {}},
    {RenderArt::erfolgeFenster, &erfolge, {540, 1000}, {}},
    // As tall as its content: the still card grows with the list it holds.
    {RenderArt::cheat, &cheat, {}, {}, "Gerendert nach ", nullptr, 10},
    {RenderArt::appicon, &appicon, {}, {}},
    {RenderArt::icons,
     nullptr,
     {360, 200},
     Farben::srgb(0.05, 0.05, 0.05),
     "Gerendert nach ",
     &icons},
    {RenderArt::erfolgIcons, nullptr, ErfolgIconBogen::groesse, ErfolgIconBogen::hintergrund(),
     "Gerendert nach ", &erfolgIcons},
};

// Takes the first entry for the mode, so a second one for the same mode would never be reached.
const Flaeche* finde(RenderArt art) {
    for (const auto& f : flaechen)
        if (f.art == art) return &f;
    return nullptr;
}

} // namespace

QDateTime demoUhr() {
    // UTC keeps the moment independent of the machine's time zone.
    return QDateTime(QDate(2025, 1, 1), QTime(12, 0), Qt::UTC);
}

// Fills the storage through a short-lived VerlaufStore and returns what lies beneath, over which
// the caller builds a VerlaufStore of its own.
std::shared_ptr<Speicher> glasverlaufVerlauf(const QString& sprache) {
    auto s = Speicher::oeffne(QStringLiteral("glasverlauf.render.demo"));
    VerlaufStore verlauf(s);
    // The clock has to be in place before the first entry is added, so that no entry depends on
    // the real time.
    verlauf.setzeUhr(&demoUhr);
    // Clearing first leaves just the entries added below, whatever was stored under this name
    // before.
    verlauf.leeren();
    const bool en = sprache == QStringLiteral("en");
    struct Aktion {
        const char *ergebnisEn, *gesagtEn, *ergebnisDe, *gesagtDe;
    };
    constexpr Aktion aktionen[] = {
        {"421.20 \u2014 exact, straight from the calculator tool.", "what's 18% of 2,340?",
         "421,20 \u2014 exakt, direkt aus dem Rechner-Werkzeug.", "Was sind 18 % von 2.340?"},
        {"Hi Tom, small change \u2014 could we move our call to Thursday at 3pm? Works better on "
         "my end. Thanks!",
         "write Tom that our call moves to Thursday, 3pm",
         "Hi Tom, kleine \u00c4nderung \u2014 k\u00f6nnen wir unseren Call auf Donnerstag 15 Uhr "
         "legen? Passt mir besser. Danke!",
         "Schreib Tom, dass unser Call auf Donnerstag 15 Uhr rutscht"},
        {"Hi Tom, can we move the call to Thursday, 3pm? Thanks!", "now make it shorter",
         "Hi Tom, k\u00f6nnen wir den Call auf Donnerstag 15 Uhr legen? Danke!",
         "jetzt k\u00fcrzer"},
    };
    // Added in the order they were spoken: the third asks to shorten the message of the second.
    for (const auto& a : aktionen)
        verlauf.hinzufuegen(QStringLiteral("Aktion"),
                            QString::fromUtf8(en ? a.ergebnisEn : a.ergebnisDe),
                            QString::fromUtf8(en ? a.gesagtEn : a.gesagtDe));
    return s;
}

// Writes the figures under their keys first and only then puts a StatistikSpeicher over them, so
// that it finds them in place. A repeated call writes the same values to the same keys.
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
    // A store name apart from that of glasverlaufVerlauf keeps the two demo histories from
    // clearing each other.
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

std::function<std::shared_ptr<TokenSpeicher>()> einmaligerToken() {
    // The slot sits behind a shared pointer of its own, so copies of the returned function fill
    // and read the same slot; a slot captured by value would give each copy made before the first
    // call its own token store.
    auto speicher = std::make_shared<std::shared_ptr<TokenSpeicher>>();
    return [speicher] {
        // Nothing is created until the first call, so a mode that needs no account never creates
        // the secret store.
        if (!*speicher) *speicher = std::make_shared<TokenSpeicher>(erzeugeGeheimnisSpeicher());
        return *speicher;
    };
}

Konto* demoKonto(QObject* halter, const std::function<std::shared_ptr<TokenSpeicher>()>& token) {
    Konto::Dienste d;
    // Without a token source the account gets a TokenSpeicher with no secret store behind it.
    d.token = token ? token() : std::make_shared<TokenSpeicher>(nullptr);
    d.basis = [] { return QUrl(); };
    return new Konto(std::move(d), halter);
}

std::unique_ptr<QWidget> baue(RenderArt art, const Kontext& kontext) {
    const Flaeche* f = finde(art);
    // Modes that are painted rather than built give nullptr here too, so a null result does not
    // mean that rendere cannot draw them.
    return f && f->baue ? f->baue(kontext) : nullptr;
}

bool gibt(RenderArt art) {
    const Flaeche* f = finde(art);
    return f && (f->baue || f->male);
}

bool rendere(RenderArt art, const Kontext& k, const QString& nach) {
    const Flaeche* f = finde(art);
    if (!f) return false;
    const QColor hg = f->hintergrund;
    QSizeF leinwand = f->leinwand;
    // Captures leinwand by reference: the margin may still change it further down, and the fill
    // has to cover the final size.
    const auto hintergrund = [&](QPainter& p) {
        if (hg.isValid()) p.fillRect(QRectF(QPointF(), leinwand), hg);
    };
    QImage bild;
    if (f->baue) {
        std::unique_ptr<QWidget> w = f->baue(k);
        // A widget of 400 × 300 with a margin of 10 gets a canvas of 380 × 280, so its outer 10
        // points fall outside the picture.
        if (leinwand.isEmpty() && f->rand > 0)
            leinwand = QSizeF(w->size()).shrunkBy({f->rand, f->rand, f->rand, f->rand});
        bild = RenderSchreiber::widget(*w, leinwand, hintergrund);
    } else {
        bild = RenderSchreiber::male(f->leinwand, [&](QPainter& p) {
            hintergrund(p);
            f->male(p, k);
        });
    }
    return RenderSchreiber::schreibeUndMelde(bild, nach, QString::fromUtf8(f->erfolg));
}

} // namespace FensterModi
