/*
 * Holds the picture of the status panel, keeps it current and turns mouse events into hover moves
 * and actions. The constructor reads the settings and connects the stores; from then on
 * folgeStores() copies history, statistics and write errors into bild_ and fits the widget's
 * height. Mouse positions go through zielBei(), which asks the painter's layout, and then to
 * setzeHover() or tippe(). The timer takt_ repaints only until the running hover transitions have
 * ended.
 */
#include "Vokami/Panels/StatusPanelView.h"

#include "Vokami/Malen/Zeit.h"
#include "Vokami/Panels/StatusPanelMaler.h"
#include "VokamiCore/Dienste/GroqKonfiguration.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Einstellungen/SpeicherSchreiber.h"
#include "VokamiCore/Statistik/StatistikSpeicher.h"
#include "VokamiCore/Texte/Texte.h"
#include "VokamiCore/Verlauf/VerlaufStore.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

StatusPanelView::StatusPanelView(VerlaufStore& verlauf, StatistikSpeicher& statistik,
                                 AppZustand zustand, QString diktatKuerzel, QString aktionKuerzel,
                                 std::shared_ptr<Speicher> speicher, QWidget* parent)
    : QWidget(parent)
    , verlauf_(&verlauf)
    , statistik_(&statistik)
    , speicher_(std::move(speicher)) {
    // Reads through the member, since the parameter has been moved from. Both switches are read
    // just this once; afterwards only setzeModus() and setzeGlas() change them in the picture.
    const Einstellungen einst(speicher_);
    bild_.zustand = zustand;
    bild_.diktatKuerzel = std::move(diktatKuerzel);
    bild_.aktionKuerzel = std::move(aktionKuerzel);
    bild_.dsgvo = einst.lies(Einst::dsgvoModus);
    bild_.glas = einst.lies(Einst::glasEffektAktiv);
    if (const auto abgelehnt = GroqKonfiguration::abgelehnterProxy(einst.lies(Einst::proxyURL)))
        bild_.hinweise.append(
            Texte::text(QStringLiteral("panel.hinweis.adresseAbgelehnt")).arg(*abgelehnt));
    // A history too large to load is told where the user looks, as a damaged file would be.
    if (const auto& beiseite = verlauf.beiseitegelegt())
        bild_.hinweise.append(
            beiseite->fehler.isEmpty()
                ? Texte::text(QStringLiteral("panel.hinweis.verlaufBeiseite")).arg(beiseite->ziel)
                : Texte::text(QStringLiteral("panel.hinweis.verlaufNichtBeiseite"))
                      .arg(beiseite->fehler));
    // Without tracking Qt sends move events only while a button is held, and there would be no
    // hover.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    takt_.setInterval(16);
    connect(&takt_, &QTimer::timeout, this, [this] {
        // Requested before the check, so the tick that stops the timer still brings one more
        // paint, which shows the finished state.
        update();
        const double jetzt = Zeit::jetzt();
        const bool laeuft = std::any_of(bild_.hover.begin(), bild_.hover.end(),
                                        [&](const Uebergang& u) { return u.laeuft(jetzt); });
        if (!laeuft) takt_.stop();
    });
    connect(&verlauf, &VerlaufStore::eintraegeGeaendert, this, &StatusPanelView::folgeStores);
    connect(&statistik, &StatistikSpeicher::werteGeaendert, this, &StatusPanelView::folgeStores);
    connect(&SpeicherSchreiber::instanz(), &SpeicherSchreiber::fehlerGeaendert, this,
            &StatusPanelView::folgeStores);
    // Fills in the values the picture still lacks and gives the widget its first size, so the
    // warnings must have been added before.
    folgeStores();
}

StatusPanelView::~StatusPanelView() = default;

void StatusPanelView::folgeStores() {
    // The QPointers turn null when a store is destroyed; the panel then keeps the last values it
    // copied.
    if (verlauf_) bild_.zuletzt = verlauf_->eintraege().mid(0, 2);
    if (statistik_) bild_.werte = statistik_->werte();
    // No error becomes an empty string, which the painter takes as no warning line.
    bild_.schreibfehler = speicher_->schreibfehler().value_or(QString());
    const QSize neu = sizeHint();
    // Warnings, the statistics and the number of results change the height, so the widget resizes
    // itself; updateGeometry() tells a surrounding layout, if there is one.
    if (size() != neu) resize(neu);
    updateGeometry();
    update();
}

QSize StatusPanelView::sizeHint() const {
    // Rounded up, so that a height of 412.3 gives 413 and the footer is not cut.
    return QSize(int(StatusPanelMaler::breite),
                 int(std::ceil(StatusPanelMaler::layout(bild_).hoehe)));
}

void StatusPanelView::setzeSolide(bool solide) {
    bild_.solide = solide;
    update();
}

QRectF StatusPanelView::rechteck(StatusPanelZiel ziel) const {
    return StatusPanelMaler::layout(bild_).ziel(ziel);
}

void StatusPanelView::tippe(StatusPanelZiel ziel) {
    switch (ziel) {
    case StatusPanelZiel::dsgvo:
        setzeModus(true);
        break;
    case StatusPanelZiel::fast:
        setzeModus(false);
        break;
    case StatusPanelZiel::transparent:
        setzeGlas(true);
        break;
    case StatusPanelZiel::solide:
        setzeGlas(false);
        break;
    case StatusPanelZiel::kopieren0:
    case StatusPanelZiel::kopieren1: {
        // The index is checked because tippe() can be called for a copy button whose result does
        // not exist.
        const qsizetype i = ziel == StatusPanelZiel::kopieren0 ? 0 : 1;
        // The full text as stored, not the shortened quote.
        if (i < bild_.zuletzt.size()) aufKopieren(bild_.zuletzt[i].text);
        break;
    }
    case StatusPanelZiel::verlauf:
        aufVerlauf();
        break;
    case StatusPanelZiel::erfolge:
        aufErfolge();
        break;
    case StatusPanelZiel::cheat:
        aufCheat();
        break;
    case StatusPanelZiel::einstellungen:
        aufEinstellungen();
        break;
    case StatusPanelZiel::handbuch:
        aufHandbuch();
        break;
    case StatusPanelZiel::einrichtung:
        aufEinrichtung();
        break;
    case StatusPanelZiel::beenden:
        aufBeenden();
        break;
    case StatusPanelZiel::zeileDiktat:
    case StatusPanelZiel::zeileAktion:
    case StatusPanelZiel::anzahl:
        break;
    }
}

void StatusPanelView::setzeModus(bool neu) {
    // A click on the active pill ends here, with neither a write nor a call to the host.
    if (neu == bild_.dsgvo) return;
    bild_.dsgvo = neu;
    Einstellungen(speicher_).setze(Einst::dsgvoModus, neu);
    update();
    // After the write: the host redraws the tray icon from the stored mode.
    aufModus(neu);
}

void StatusPanelView::setzeGlas(bool neu) {
    // Works like setzeModus() but without a callback: a repaint is all that follows the write.
    if (neu == bild_.glas) return;
    bild_.glas = neu;
    Einstellungen(speicher_).setze(Einst::glasEffektAktiv, neu);
    update();
}

std::optional<StatusPanelZiel> StatusPanelView::zielBei(QPointF punkt) const {
    const StatusPanelLayout l = StatusPanelMaler::layout(bild_);
    // The index in ziele is the enum value. Absent targets have empty rectangles, which contain no
    // point.
    for (std::size_t i = 0; i < l.ziele.size(); ++i)
        if (l.ziele[i].contains(punkt)) return StatusPanelZiel(i);
    return std::nullopt;
}

void StatusPanelView::setzeHover(std::optional<StatusPanelZiel> ziel) {
    // Move events arrive for each small step; without this return a transition would be set again
    // at each one.
    if (ziel == hover_) return;
    const double jetzt = Zeit::jetzt();
    // The old target fades out and the new one comes in from the same moment, so two transitions
    // can run at once and the timer has to watch them all.
    if (hover_) bild_.hoverVon(*hover_).setze(false, jetzt);
    hover_ = ziel;
    if (hover_) bild_.hoverVon(*hover_).setze(true, jetzt);
    if (!takt_.isActive()) takt_.start();
    update();
}

void StatusPanelView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    StatusPanelMaler::male(p, bild_, Zeit::jetzt());
}

void StatusPanelView::mouseMoveEvent(QMouseEvent* ereignis) {
    setzeHover(zielBei(ereignis->position()));
}

void StatusPanelView::mouseReleaseEvent(QMouseEvent* ereignis) {
    if (ereignis->button() != Qt::LeftButton) return;
    if (const auto ziel = zielBei(ereignis->position())) {
        QPointer<StatusPanelView> self(this);
        tippe(*ziel);
        // Members may be touched after tippe() only behind this check.
        if (!self) return; // an action may have closed the panel
    }
}

void StatusPanelView::leaveEvent(QEvent*) {
    setzeHover(std::nullopt);
}
