/*
 * Keeps everything the panel shows in one picture, bild_, and hands it to GlasVerlaufMaler on each
 * paint. Store and model signals refill it through folgeStores, while mouse and wheel change its
 * hover, scroll and card states. The layout is computed anew for each hit test, scroll or field
 * placement, so a change to bild_ needs no cache cleared, but it does need ordneFelder, because
 * the word fields are real child widgets laid over painted cards. Two timers drive the motion, and
 * pruefeTakt decides which of them runs.
 */
#include "Vokami/Panels/GlasVerlaufView.h"

#include "Vokami/Malen/Kurven.h"
#include "Vokami/Malen/Schrift.h"
#include "Vokami/Malen/Takt.h"
#include "Vokami/Malen/Zeit.h"
#include "Vokami/Panels/GlasVerlaufMaler.h"
#include "Vokami/Panels/GlasVerlaufModel.h"
#include "Vokami/Panels/RenderModus.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Statistik/StatistikSpeicher.h"
#include "VokamiCore/Texte/Texte.h"
#include "VokamiCore/Verarbeitung/Vokabular.h"
#include "VokamiCore/Verlauf/VerlaufStore.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace {

// aktualisiereZeit takes the entrance's value from this spring and pruefeTakt its duration, so the
// frame timer runs as long as the curve it draws.
constexpr Kurven::Feder verlaufFeder{0.44, 0.74};
// The statistics strip breathes slowly: a few frames a second are enough, and only the
// strip is painted again.
constexpr int atemIntervallMs = 100;

// The clipboard takes ownership of the mime data, so it is not deleted here.
void kopiere(const QString& text) {
    auto* daten = new QMimeData;
    daten->setText(text);
    QGuiApplication::clipboard()->setMimeData(daten, QClipboard::Clipboard);
}

} // namespace

GlasVerlaufView::GlasVerlaufView(VerlaufStore& verlauf, GlasVerlaufModel& model,
                                 StatistikSpeicher& statistik, std::shared_ptr<Speicher> speicher,
                                 QWidget* parent)
    : QWidget(parent)
    , verlauf_(&verlauf)
    , model_(&model)
    , statistik_(&statistik)
    , speicher_(std::move(speicher))
    , still_(istRenderModus()) {
    resize(GlasVerlaufMaler::fenster);
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    bild_.knoepfe = !still_;
    bild_.solide = istRenderModus();
    // Until it is shown the view is in its final state, ready to be painted offscreen.
    statistikKarte_.starte(-1e9);
    // Neither timer starts here. Each tick requests a paint and then asks pruefeTakt whether to go
    // on, so a timer stops itself once its motion is over.
    takt_.setInterval(16);
    connect(&takt_, &QTimer::timeout, this, [this] {
        update();
        pruefeTakt();
    });
    atemTakt_.setInterval(atemIntervallMs);
    connect(&atemTakt_, &QTimer::timeout, this, [this] {
        if (const auto r = GlasVerlaufMaler::atemBereich(bild_)) update(*r);
        pruefeTakt();
    });
    connect(&verlauf, &VerlaufStore::eintraegeGeaendert, this, &GlasVerlaufView::folgeStores);
    connect(&statistik, &StatistikSpeicher::werteGeaendert, this, &GlasVerlaufView::folgeStores);
    connect(&model, &GlasVerlaufModel::hervorGeaendert, this, &GlasVerlaufView::folgeStores);
    connect(&model, &GlasVerlaufModel::animGeaendert, this, [this] {
        aufrichten();
        // Scrolls the newest entry's card to the top.
        if (!bild_.eintraege.isEmpty()) setzeScroll(0);
    });
    folgeStores();
}

GlasVerlaufView::~GlasVerlaufView() = default;

// In render mode the card stays solid whatever the caller asks for.
void GlasVerlaufView::setzeSolide(bool solide) {
    bild_.solide = solide || istRenderModus();
    update();
}

// Brings bild_ in line with the stores and the model. The order matters: the hover and the scroll
// limit are checked against a layout that needs the new entries and card states. A store that no
// longer exists leaves its last values in place.
void GlasVerlaufView::folgeStores() {
    if (verlauf_) bild_.eintraege = verlauf_->eintraege();
    if (statistik_) bild_.werte = statistik_->werte();
    if (model_) bild_.hervorID = model_->hervorID();
    // View state lives as long as its entry is listed.
    QHash<QUuid, VerlaufKarte::Zustand> behalten;
    for (const auto& e : bild_.eintraege)
        if (bild_.karten.contains(e.id)) behalten.insert(e.id, bild_.karten.value(e.id));
    bild_.karten = behalten;
    // The hovered button may have vanished with its entry, and male would otherwise keep a stale
    // target.
    if (bild_.hover && !rechteck(*bild_.hover).isValid()) bild_.hover.reset();
    // Setting the same value again clamps it to the new list height. It returns early when nothing
    // changes, so ordneFelder and update are still called below.
    setzeScroll(bild_.scroll);
    ordneFelder();
    update();
    pruefeTakt();
}

// Restarts the entrance and the strip's animation, on each show and on each raise of the model's
// counter. In render mode the entrance start stays far in the past.
void GlasVerlaufView::aufrichten() {
    const double jetzt = Zeit::jetzt();
    if (!still_) eingangStart_ = jetzt;
    statistikKarte_.starte(jetzt);
    pruefeTakt();
    update();
}

// Samples all animations at one moment, right before a paint, so the values depend on the clock
// and not on how many ticks arrived.
void GlasVerlaufView::aktualisiereZeit() {
    const double jetzt = Zeit::jetzt();
    bild_.eingang = still_ ? 1.0 : verlaufFeder.wert(jetzt - eingangStart_);
    bild_.statistikAn = statistikKarte_.an(jetzt);
    bild_.statistikAtem = statistikKarte_.atem(jetzt);
}

// Switches both timers to match what is moving now. It has to run after each change that can start
// or end a motion: store updates, a raise, and the ticks themselves.
void GlasVerlaufView::pruefeTakt() {
    const double jetzt = Zeit::jetzt();
    const bool sichtbar = isVisible() && !still_;
    // The entrance moves the whole card; afterwards only the strip's breath moves.
    const bool eingang = sichtbar && jetzt - eingangStart_ < verlaufFeder.dauer();
    // During the entrance the full frames already renew the strip, so the slow timer waits. When
    // the entrance ends, the last tick of takt_ gets here and hands over to it.
    const bool atmet = sichtbar && !eingang && statistikKarte_.bewegtSich(jetzt) &&
                       bild_.werte.diktate >= 1 && GlasVerlaufMaler::statistik(bild_);
    Takt::schalte(takt_, eingang);
    // The last frame shows the rest state.
    if (!atmet && atemTakt_.isActive()) update();
    Takt::schalte(atemTakt_, atmet);
}

// Clamps to the range the layout allows: with a list 509 high and a content of 800 the limit is
// 291, so a request for 320 ends at 291. In render mode the list stays at 0.
void GlasVerlaufView::setzeScroll(double wert) {
    const auto l = GlasVerlaufMaler::layout(bild_);
    const double neu = still_ ? 0.0 : std::clamp(wert, 0.0, l.maxScroll);
    if (neu == bild_.scroll) return;
    bild_.scroll = neu;
    // The fields do not move with the painted cards by themselves.
    ordneFelder();
    update();
}

QRectF GlasVerlaufView::rechteck(const GlasVerlaufBild::Ziel& ziel) const {
    return GlasVerlaufMaler::rechteck(GlasVerlaufMaler::layout(bild_), ziel);
}

std::optional<GlasVerlaufBild::Ziel> GlasVerlaufView::zielBei(QPointF punkt) const {
    return GlasVerlaufMaler::ziel(GlasVerlaufMaler::layout(bild_), punkt);
}

QLineEdit* GlasVerlaufView::wortFeld(const QUuid& id) const {
    const auto it = felder_.find(id);
    return it == felder_.end() ? nullptr : it->second;
}

// Matches the line edits to the cards whose layout has a word field: closes the surplus ones,
// creates missing ones and moves all of them to their cards.
void GlasVerlaufView::ordneFelder() {
    const auto l = GlasVerlaufMaler::layout(bild_);
    std::map<QUuid, QRectF> offen;
    for (const auto& k : l.karten)
        if (k.l.feld) offen[k.id] = k.l.feld->translated(k.ort);
    for (auto it = felder_.begin(); it != felder_.end();) {
        if (offen.count(it->first)) {
            ++it;
            continue;
        }
        // This can run inside the field's own returnPressed signal, by way of lerne, so the field
        // must outlive the current call.
        it->second->deleteLater();
        it = felder_.erase(it);
    }
    for (const auto& [id, r] : offen) {
        QLineEdit*& feld = felder_[id];
        if (!feld) {
            feld = new QLineEdit(this);
            feld->setFrame(false);
            feld->setFont(Schrift::system(12));
            feld->setPlaceholderText(Texte::text(QStringLiteral("verlauf.wortLernen")));
            feld->setStyleSheet(QStringLiteral(
                "QLineEdit { background: transparent; border: none; color: white; "
                "padding: 0px 9px; selection-background-color: rgba(125, 214, 255, 90); }"));
            QPalette palette = feld->palette();
            palette.setColor(QPalette::PlaceholderText, QColor(255, 255, 255, 90));
            feld->setPalette(palette);
            // The typed text lives in the card's state, so a field that was closed and opened
            // again gets it back.
            feld->setText(bild_.karte(id).vokText);
            feld->installEventFilter(this);
            // A copy, because the lambdas outlive the loop and the map behind id.
            const QUuid kartenId = id;
            connect(feld, &QLineEdit::textEdited, this, [this, kartenId](const QString& text) {
                if (!bild_.karten.contains(kartenId)) return;
                bild_.karten[kartenId].vokText = text;
                update();
            });
            connect(feld, &QLineEdit::returnPressed, this, [this, kartenId] { lerne(kartenId); });
        }
        const QRect ganz = r.toAlignedRect();
        feld->setGeometry(ganz);
        const QRect sichtbar = ganz.intersected(l.liste.toAlignedRect());
        feld->setVisible(!sichtbar.isEmpty());
        // Child widgets ignore the painter's clip, so the mask cuts off what lies outside the
        // list. It is in the field's own coordinates: a field at y 95 under a list that starts at
        // 101 shows from its row 6 on.
        if (!sichtbar.isEmpty()) feld->setMask(QRegion(sichtbar.translated(-ganz.topLeft())));
    }
}

// Does nothing for a card without state or for a blank word. If the vocabulary comes back
// unchanged, nothing is written and onWortGelernt is not called, but the field is still emptied
// and the card marked.
void GlasVerlaufView::lerne(const QUuid& id) {
    if (!bild_.karten.contains(id)) return;
    VerlaufKarte::Zustand& z = bild_.karten[id];
    const QString wort = z.vokText.trimmed();
    if (wort.isEmpty()) return;
    Einstellungen einst(speicher_);
    const QString alt = einst.lies(Einst::vokabular);
    const QString neu = Vokabular::hinzufuegen(wort, alt);
    const bool geaendert = neu != alt;
    if (geaendert) einst.setze(Einst::vokabular, neu);
    z.vokText.clear();
    z.gelernt = true;
    // textEdited fires only for the user's edits, so the state and the field are cleared
    // separately.
    if (QLineEdit* feld = wortFeld(id)) feld->clear();
    ordneFelder();
    update();
    // Only a word that went into the vocabulary counts as learned.
    if (geaendert) onWortGelernt();
}

void GlasVerlaufView::tippe(const GlasVerlaufBild::Ziel& ziel) {
    using Art = GlasVerlaufBild::Ziel::Art;
    switch (ziel.art) {
    case Art::schliessen:
        onSchliessen();
        return;
    case Art::leeren:
        if (verlauf_) verlauf_->leeren();
        return;
    case Art::kopf:
        return;
    case Art::karte:
        break;
    }
    const VerlaufEintrag* e = nullptr;
    for (const auto& x : bild_.eintraege)
        if (x.id == ziel.id) e = &x;
    if (!e) return;
    // A copy, because the callbacks below can change the history, upon which folgeStores replaces
    // the list that e points into.
    const VerlaufEintrag eintrag = *e;
    switch (ziel.knopf) {
    case VerlaufKarte::Knopf::lernen: {
        // Creates the state on the first click; lerne and the field's text handler rely on it
        // being there.
        VerlaufKarte::Zustand& z = bild_.karten[eintrag.id];
        z.vokOffen = !z.vokOffen;
        z.gelernt = false;
        ordneFelder();
        update();
        // After a click that closed the field wortFeld gives null, and an offscreen view takes no
        // focus.
        if (QLineEdit* feld = wortFeld(eintrag.id); feld && isVisible()) {
            window()->activateWindow();
            feld->setFocus(Qt::MouseFocusReason);
        }
        return;
    }
    case VerlaufKarte::Knopf::rohtext:
        // gesagt is optional and is read only when the entry has the button for it.
        if (VerlaufKarte::hatRohtextKnopf(eintrag)) onEinfuegen(*eintrag.gesagt);
        return;
    case VerlaufKarte::Knopf::kopieren:
        kopiere(eintrag.text);
        return;
    case VerlaufKarte::Knopf::einfuegen:
        onEinfuegen(eintrag.text);
        return;
    case VerlaufKarte::Knopf::hinzufuegen:
        lerne(eintrag.id);
        return;
    }
}

void GlasVerlaufView::paintEvent(QPaintEvent* ereignis) {
    aktualisiereZeit();
    // An empty area means a full paint. For a partial one male may leave out the cards, whose
    // pixels the paint event's clip keeps. Reset afterwards, so that bild() does not hand out the
    // area of a past paint.
    bild_.bereich = ereignis->rect() == rect() ? QRectF() : QRectF(ereignis->rect());
    QPainter p(this);
    GlasVerlaufMaler::male(p, bild_);
    bild_.bereich = QRectF();
}

void GlasVerlaufView::mousePressEvent(QMouseEvent* ereignis) {
    if (ereignis->button() != Qt::LeftButton) return;
    const auto z = zielBei(ereignis->position());
    if (bild_.knoepfe && z && z->art == GlasVerlaufBild::Ziel::Art::kopf)
        zieher_.beginne(*this, ereignis->globalPosition());
}

void GlasVerlaufView::mouseMoveEvent(QMouseEvent* ereignis) {
    // While a drag runs, the move belongs to the window and the hover stays as it is.
    if (zieher_.bewege(*this, ereignis->globalPosition())) return;
    auto z = zielBei(ereignis->position());
    if (z && z->art == GlasVerlaufBild::Ziel::Art::kopf) z.reset();
    if (z == bild_.hover) return;
    bild_.hover = z;
    update();
}

void GlasVerlaufView::mouseReleaseEvent(QMouseEvent* ereignis) {
    if (ereignis->button() != Qt::LeftButton) return;
    if (zieher_.beende()) return;
    if (const auto z = zielBei(ereignis->position())) {
        // The callbacks in tippe may delete this view, so its members must not be touched
        // afterwards unless self is still set.
        QPointer<GlasVerlaufView> self(this);
        tippe(*z);
        if (!self) return;
    }
}

void GlasVerlaufView::wheelEvent(QWheelEvent* ereignis) {
    if (still_) return;
    // One wheel notch is 120 units and scrolls 48 points; touchpads report pixels, which are used
    // as they are. Turning down gives a negative step, and subtracting it raises the scroll.
    const double schritt = ereignis->pixelDelta().isNull() ? ereignis->angleDelta().y() / 120.0 * 48
                                                           : ereignis->pixelDelta().y();
    setzeScroll(bild_.scroll - schritt);
    ereignis->accept();
}

void GlasVerlaufView::leaveEvent(QEvent*) {
    if (!bild_.hover) return;
    bild_.hover.reset();
    update();
}

void GlasVerlaufView::showEvent(QShowEvent* ereignis) {
    QWidget::showEvent(ereignis);
    aufrichten();
}

void GlasVerlaufView::hideEvent(QHideEvent* ereignis) {
    QWidget::hideEvent(ereignis);
    // Stops at once instead of waiting for the next pruefeTakt; showEvent starts the motion again
    // through aufrichten.
    takt_.stop();
    atemTakt_.stop();
}

bool GlasVerlaufView::eventFilter(QObject* objekt, QEvent* ereignis) {
    // A panel outside the window manager gets the keyboard only when it asks for it.
    if (ereignis->type() == QEvent::MouseButtonPress && qobject_cast<QLineEdit*>(objekt)) {
        window()->activateWindow();
        static_cast<QWidget*>(objekt)->setFocus(Qt::MouseFocusReason);
    }
    // The press is passed on, so the line edit still handles it itself.
    return QWidget::eventFilter(objekt, ereignis);
}
