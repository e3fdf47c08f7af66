/*
 * Runs the program as a separate process on its own X server and drives it from outside. SetUp
 * fills the template store, starte hands its contents over as the settings file and launches the
 * process, and from then on windows are found by process id. The click helpers all end in the one
 * klicke that takes a point, which refreshes the window's place before it sends input. Results are
 * read back as screen pictures or from the settings file. Changes to the template after starte no
 * longer reach the program, only the copies and layouts built here.
 */
#include "EchtesProgramm.h"

#include "VokamiCore/Einstellungen/SpeicherSchreiber.h"

#include "Hilfen/Warten.h"
#include "Hilfen/Xdotool.h"
#include "Vokami/Panels/StatusPanelMaler.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Grundlagen/Pfade.h"
#include "VokamiCore/Statistik/StatistikSpeicher.h"
#include "VokamiCore/Texte/Texte.h"
#include "VokamiCore/Verlauf/VerlaufStore.h"

#include <QColor>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

EchtesProgramm::EchtesProgramm()
    : vorlage(Speicher::oeffne(QStringLiteral("vorlage")))
    // Room for the 1000 × 780 settings window below the tray.
    , x({.groesse = {1440, 900}, .fensterManager = true, .infobereich = true}) {}

EchtesProgramm::~EchtesProgramm() = default;

void EchtesProgramm::SetUp() {
    ASSERT_TRUE(x.laeuft());
    ASSERT_TRUE(pulse.laeuft());
    ASSERT_TRUE(xdg.isValid());
    // The language is set in this process as well as in the template, so texts looked up here and
    // copies built here match what the program shows.
    Texte::setzeSprache(QStringLiteral("de"));
    Einstellungen e(vorlage);
    e.setze(Einst::uiSprache, QStringLiteral("de"));
    vorlage->setzeText(QStringLiteral("proxyURL"), backend.proxyURL());
    // No sounds: the tests run in parallel on one machine.
    vorlage->setzeBool(QStringLiteral("soundAktiv"), false);
}

void EchtesProgramm::starte() {
    // The store writes on its own thread: the template is on disk once that is done.
    ASSERT_TRUE(SpeicherSchreiber::instanz().warteAuf(vorlage->dateipfad(), 30000));
    QFile datei(vorlage->dateipfad());
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    ASSERT_TRUE(vokami.schreibeEinstellungen(QJsonDocument::fromJson(datei.readAll()).object()));
    QProcessEnvironment umgebung = pulse.umgebung();
    // Inserted last, so a test's variable replaces one of the same name from the sound server's
    // environment.
    for (auto it = zusatzUmgebung.cbegin(); it != zusatzUmgebung.cend(); ++it)
        umgebung.insert(it.key(), it.value());
    ASSERT_TRUE(vokami.starte(umgebung, x.display())) << logText().toStdString();
    ASSERT_NE(trayIcon().id, 0u) << "kein Symbol im Infobereich\n" << logText().toStdString();
}

void EchtesProgramm::beendeSauber() {
    ASSERT_NE(vokami.pid(), 0) << "Programm läuft nicht mehr\n" << logText().toStdString();
    const std::optional<int> status = vokami.stoppe();
    ASSERT_TRUE(status.has_value()) << logText().toStdString();
    EXPECT_EQ(*status, 0) << logText().toStdString();
}

QList<EchtesProgramm::Fenster> EchtesProgramm::fenster() const {
    return X11Test::fensterVon(vokami.pid());
}

// Each look considers only the first accepted window and compares its geometry with the previous
// look's. At least two looks are needed: the first finds the empty rectangle in vorher and only
// records the place, the second can confirm it. The result is filled only then, so a timeout
// returns id 0 even if a window was moving about.
EchtesProgramm::Fenster
EchtesProgramm::warteAufFenster(const std::function<bool(const Fenster&)>& passt, int maxMs) {
    Fenster gefunden;
    QRect vorher;
    warteBis(
        [&] {
            // A condition that is never true makes this a plain 40 ms pause, so that two equal
            // geometries are readings some time apart.
            warteBis([] { return false; }, 40);
            for (const Fenster& f : fenster()) {
                if (!passt(f)) continue;
                // The same place twice in a row: the window manager is done with it.
                const bool fest = f.geometrie == vorher;
                vorher = f.geometrie;
                if (fest) gefunden = f;
                return fest;
            }
            // No match this time: a window that comes back must settle anew.
            vorher = {};
            return false;
        },
        maxMs);
    return gefunden;
}

// An empty window list also counts as gone, so the result does not show that the window was ever
// there.
bool EchtesProgramm::warteBisWeg(const std::function<bool(const Fenster&)>& passt, int maxMs) {
    return warteBis(
        [&] {
            const QList<Fenster> alle = fenster();
            return std::none_of(alle.begin(), alle.end(), passt);
        },
        maxMs);
}

bool EchtesProgramm::istTrayIcon(const Fenster& f) {
    // The icon is embedded in the tray host: small, and never a frame of its own.
    return f.geometrie.width() <= 64 && f.geometrie.height() <= 64 && f.geometrie.y() < 64;
}

bool EchtesProgramm::istStatusPanel(const Fenster& f) {
    return f.ohneFensterManager && f.geometrie.width() == 300;
}

bool EchtesProgramm::istEinstellungen(const Fenster& f) {
    return !f.ohneFensterManager && f.geometrie.size() == QSize(1000, 780);
}

EchtesProgramm::Fenster EchtesProgramm::trayIcon() {
    return warteAufFenster(&istTrayIcon);
}

EchtesProgramm::Fenster EchtesProgramm::oeffneStatusPanel() {
    const Fenster icon = trayIcon();
    EXPECT_NE(icon.id, 0u);
    // ASSERT macros need a void function, so a failed expectation is followed by an explicit
    // return of an empty window.
    if (!icon.id) return {};
    klicke(icon, QRectF(QPointF(), QSizeF(icon.geometrie.size())).center());
    // An ASSERT inside klicke leaves only klicke; without this check the wait for the panel would
    // run its full time after a failed click.
    if (HasFatalFailure()) return {};
    const Fenster panel = warteAufFenster(&istStatusPanel);
    EXPECT_NE(panel.id, 0u) << "kein Statusfenster\n" << logText().toStdString();
    return panel;
}

// Repeats the panel's layout from the first two history entries and the statistics in the
// template; entries the program adds itself are not seen here.
QRectF EchtesProgramm::imStatusPanel(StatusPanelZiel ziel) const {
    StatusPanelBild b;
    b.zuletzt = VerlaufStore(vorlage).eintraege().mid(0, 2);
    b.werte = StatistikSpeicher(vorlage, StatistikSpeicher::Rolle::anzeige).werte();
    return StatusPanelMaler::layout(b).ziel(ziel);
}

void EchtesProgramm::klickeImStatusPanel(const Fenster& panel, StatusPanelZiel ziel) {
    const QRectF r = imStatusPanel(ziel);
    ASSERT_FALSE(r.isEmpty());
    klicke(panel, r.center());
}

void EchtesProgramm::pruefeEingabe(const Fenster& f) {
    const QRegion nimmt = X11Test::eingabeFlaeche(f.id);
    const QRect ganz(QPoint(), f.geometrie.size());
    // Subtracting the input region leaves the parts that take no input: a 300 × 400 window whose
    // lowest 10 rows are left out keeps a 300 × 10 rest and fails.
    EXPECT_TRUE((QRegion(ganz) - nimmt).isEmpty())
        << f.titel.toStdString() << ": nimmt Eingaben nur in " << nimmt.rectCount()
        << " Rechteck(en) an";
}

EchtesProgramm::Fenster EchtesProgramm::heute(const Fenster& f) {
    Fenster jetzt = f;
    const QRect ort = X11Test::geometrie(f.id);
    // An empty answer keeps the last known place; id and title are carried over in either case.
    if (!ort.isEmpty()) jetzt.geometrie = ort;
    return jetzt;
}

// The point is rounded, checked against the window's bounds and input shape, then moved to screen
// coordinates. For a window at (100, 50), (10.4, 20.6) becomes (10, 21) and the click lands at
// (110, 71).
void EchtesProgramm::klicke(const Fenster& gefunden, QPointF ort, int knopf) {
    const Fenster f = heute(gefunden);
    const QPoint punkt = ort.toPoint();
    ASSERT_TRUE(QRect(QPoint(), f.geometrie.size()).contains(punkt))
        << "(" << punkt.x() << ", " << punkt.y() << ") liegt nicht im Fenster "
        << f.titel.toStdString();
    ASSERT_TRUE(X11Test::eingabeFlaeche(f.id).contains(punkt))
        << f.titel.toStdString() << " nimmt bei (" << punkt.x() << ", " << punkt.y()
        << ") keine Eingaben an";
    ASSERT_TRUE(Xdotool::klicke(f.geometrie.topLeft() + punkt, knopf));
}

// The copy must already be laid out at the window's size, see richteKopieEin, or the mapped middle
// belongs to another place.
void EchtesProgramm::klicke(const Fenster& f, const QWidget* kopie, const QWidget* teil) {
    ASSERT_NE(teil, nullptr);
    ASSERT_TRUE(teil->isVisibleTo(kopie)) << teil->metaObject()->className();
    const QPoint mitte = teil->mapTo(kopie, teil->rect().center());
    klicke(f, QPointF(mitte));
}

void EchtesProgramm::klickeUnten(const Fenster& f, const QWidget* kopie, const QWidget* teil) {
    ASSERT_NE(teil, nullptr);
    ASSERT_TRUE(teil->isVisibleTo(kopie)) << teil->metaObject()->className();
    // The window grows once the probe has answered: its size counts when it holds still.
    warteAufRuhe(f, {}, frist, 500);
    const Fenster jetzt = heute(f);
    const QPoint mitte = teil->mapTo(kopie, teil->rect().center());
    // Keeps the distance from the bottom edge: a middle at y 570 in a copy 600 high becomes 650 in
    // a window 680 high, 30 above the edge in both.
    klicke(jetzt, QPointF(mitte.x(), mitte.y() - kopie->height() + jetzt.geometrie.height()));
}

QImage EchtesProgramm::bild(const Fenster& gefunden, const QRect& teil) {
    const Fenster f = heute(gefunden);
    const QRect bereich = teil.isEmpty() ? QRect(QPoint(), f.geometrie.size()) : teil;
    return X11Test::bildschirm(bereich.translated(f.geometrie.topLeft()));
}

int EchtesProgramm::textZeilen(const QImage& bild, int hell) {
    int zeilen = 0;
    bool inZeile = false;
    for (int y = 0; y < bild.height(); ++y) {
        bool licht = false;
        for (int x = 0; x < bild.width() && !licht; ++x)
            licht = QColor(bild.pixel(x, y)).lightness() > hell;
        // Only the step from dark to light counts: rows dark, light, light, dark, light give 2.
        // Text lines without a dark row between them count as one.
        if (licht && !inZeile) ++zeilen;
        inZeile = licht;
    }
    return zeilen;
}

bool EchtesProgramm::warteAufAnderesBild(const Fenster& f, const QRect& teil, const QImage& vorher,
                                         int maxMs) {
    if (!warteBis([&] { return bild(f, teil) != vorher; }, maxMs)) return false;
    // The second wait has its own maxMs, so the call can take twice that. A picture that settles
    // back to the old one gives false.
    return warteAufRuhe(f, teil, maxMs) != vorher;
}

// Compares pictures taken ruheMs apart. A timeout is not reported: the caller then gets the latest
// picture, which may still be changing.
QImage EchtesProgramm::warteAufRuhe(const Fenster& f, const QRect& teil, int maxMs, int ruheMs) {
    QImage letztes = bild(f, teil);
    warteBis(
        [&] {
            warteBis([] { return false; }, ruheMs);
            QImage neu = bild(f, teil);
            const bool still = neu == letztes;
            letztes = std::move(neu);
            return still;
        },
        maxMs);
    return letztes;
}

QJsonValue EchtesProgramm::einstellung(const QString& schluessel) const {
    const QJsonObject eintrag = vokami.einstellungen().value(schluessel).toObject();
    // A missing key and a value that is no object both arrive here as an empty object, which has
    // no first entry to read.
    if (eintrag.isEmpty()) return QJsonValue(QJsonValue::Undefined);
    return eintrag.begin().value();
}

bool EchtesProgramm::warteAufEinstellung(const QString& schluessel, const QJsonValue& wert,
                                         int maxMs) const {
    // The comparison includes the JSON type: the string "1" never equals the number 1.
    return warteBis([&] { return einstellung(schluessel) == wert; }, maxMs);
}

// Returns a snapshot under a new store name for each call, gelesen-1, then gelesen-2; what the
// program writes later needs another call.
std::shared_ptr<Speicher> EchtesProgramm::gespeichert() const {
    static int nummer = 0;
    const QString suite = QStringLiteral("gelesen-%1").arg(++nummer);
    const QString ziel =
        Pfade::konfiguration() + QLatin1Char('/') + suite + QStringLiteral(".json");
    // QFile::copy does not overwrite, so a file left under this name would otherwise be read
    // instead.
    QFile::remove(ziel);
    QFile::copy(vokami.pfad(QStringLiteral("config/vokami/vokami.json")), ziel);
    return Speicher::oeffne(suite);
}

// Positions in the copy are valid only once its layout has run, so pending layout requests are
// delivered explicitly, and the last pass handles the events they cause.
void EchtesProgramm::richteKopieEin(QWidget& kopie, const Fenster& f) {
    kopie.resize(f.geometrie.size());
    kopie.show();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
}
