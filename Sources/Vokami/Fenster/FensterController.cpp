/*
 * Creates the app's windows on demand from registered plans, keeps them for reuse and runs hotkey
 * recordings. zeige builds a window the first time and afterwards only refreshes, places and
 * raises it. During a recording the key listener is switched off; the recorder's callbacks, for a
 * new hotkey as for a cancel, switch it on again. The event filter and the destructor cancel a
 * recording that would otherwise stay open.
 */
#include "Vokami/Fenster/FensterController.h"

#include "Plattform/Anzeige/Kompositor.h"
#include "Vokami/Hotkeys/HotkeyManager.h"
#include "Vokami/Hotkeys/HotkeyRecorder.h"
#include "Vokami/Hotkeys/HotkeyTap.h"
#include "Vokami/Overlays/Glas/GlasFenster.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Texte/Tastennamen.h"
#include "VokamiCore/Texte/Texte.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

namespace {

// The enum value is the position in both plaene_ and fenster_, so a plan and its window share one
// index.
std::size_t index(FensterController::Fenster f) {
    return std::size_t(f);
}

} // namespace

FensterController::FensterController(Hotkeys hotkeys, HotkeyTap* tap,
                                     std::shared_ptr<Speicher> speicher,
                                     std::shared_ptr<const Kompositor> kompositor, QObject* parent)
    : QObject(parent)
    , hotkeys_(hotkeys)
    , tap_(tap)
    , speicher_(std::move(speicher))
    , kompositor_(std::move(kompositor))
    , recorder_(std::make_unique<HotkeyRecorder>()) {}

FensterController::~FensterController() {
    // A recording still open ends as cancelled, so the hotkeys are on again.
    if (recorder_->nimmtAuf()) recorder_->brichAb();
    // The windows are destroyed with the members, after this body. Without the removal, their last
    // hide or close events could still reach eventFilter while the controller is being taken
    // apart.
    for (auto& f : fenster_)
        if (f) f->removeEventFilter(this);
}

// A plan must be registered before the first zeige of its window. Replacing it later does not
// rebuild an existing window; only the new auffrischen takes effect.
void FensterController::registriere(Fenster fenster, Bauplan plan) {
    plaene_[index(fenster)] = std::move(plan);
}

QString FensterController::titel(Fenster fenster) {
    switch (fenster) {
    case Fenster::onboarding:
        return Texte::text(QStringLiteral("fenster.einrichtung"));
    case Fenster::handbuch:
        return Texte::text(QStringLiteral("fenster.handbuch"));
    default:
        return QStringLiteral("vokami");
    }
}

// Null until zeige has built the window; the controller keeps ownership.
QWidget* FensterController::fenster(Fenster fenster) const {
    return fenster_[index(fenster)].get();
}

bool FensterController::zeige(Fenster art) {
    auto& fenster = fenster_[index(art)];
    const Bauplan& plan = plaene_[index(art)];
    if (!fenster) {
        if (!plan.baue) {
            log().schreibe(QStringLiteral("Fenster nicht verfügbar: ") + titel(art));
            return false;
        }
        fenster = plan.baue();
        // When the plan yields no window the slot stays empty, so the next call tries to build it
        // again.
        if (!fenster) return false;
        fenster->setWindowTitle(titel(art));
        // CustomizeWindowHint switches off the default title bar buttons, leaving those named
        // here. The settings window gets no maximize button, in keeping with its fixed size.
        Qt::WindowFlags flags =
            Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        if (art == Fenster::einstellungen) {
            flags |= Qt::WindowMinimizeButtonHint;
            fenster->setFixedSize(1000, 780);
        } else if (art == Fenster::handbuch) {
            flags |= Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
            fenster->resize(820, 580);
        }
        // An ordinary window always takes input: with this attribute inherited from its
        // content class, Qt would make the whole window transparent for input.
        fenster->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        // Done at building time, before the window is shown: changing the flags of a visible
        // window hides it.
        fenster->setWindowFlags(flags);
        // Closing only hides: the window and its state stay for the next showing.
        fenster->setAttribute(Qt::WA_DeleteOnClose, false);
        if (kompositor_)
            GlasFenster::anwenden(fenster.get(), Einstellungen(speicher_), *kompositor_);
        fenster->installEventFilter(this);
    }
    // Runs at every showing, also the first, and before adjustSize, so the size is taken from the
    // refreshed content.
    if (plan.auffrischen) plan.auffrischen(*fenster);
    // The settings window and the manual have sizes of their own; the others follow
    // their content.
    if (art != Fenster::einstellungen && art != Fenster::handbuch) fenster->adjustSize();
    // Centres the window in the area left free by panels. With 1000 by 780 in a free area of 1920
    // by 1040 at the origin, the top left corner lands at 460, 130. Without a screen the position
    // is left alone.
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        QRect r(QPoint(), fenster->frameGeometry().size());
        r.moveCenter(s->availableGeometry().center());
        fenster->move(r.topLeft());
    }
    fenster->show();
    fenster->raise();
    fenster->activateWindow();
    return true;
}

// Finishing the setup also marks the onboarding as done, whereas onboardingFertig sets its own
// flag alone. The flags are stored before the window closes.
void FensterController::setupFertig() {
    speicher_->setzeBool(QStringLiteral("setupErledigt"), true);
    speicher_->setzeBool(QStringLiteral("onboardingErledigt"), true);
    if (auto* f = fenster(Fenster::setup)) f->close();
}

void FensterController::onboardingFertig() {
    speicher_->setzeBool(QStringLiteral("onboardingErledigt"), true);
    if (auto* f = fenster(Fenster::onboarding)) f->close();
}

void FensterController::loginFertig() {
    if (auto* f = fenster(Fenster::login)) f->close();
}

// The filter only watches: the event is always passed on to the base class. Closing can bring both
// a Close and a Hide event, and nimmtAuf keeps the second from cancelling again.
bool FensterController::eventFilter(QObject* objekt, QEvent* ereignis) {
    // A recording left open would keep every global hotkey off for the rest of the run:
    // hiding or closing the settings window cancels it.
    if ((ereignis->type() == QEvent::Hide || ereignis->type() == QEvent::Close) &&
        objekt == fenster(Fenster::einstellungen) && recorder_->nimmtAuf())
        recorder_->brichAb();
    return QObject::eventFilter(objekt, ereignis);
}

// Can return null when no manager was given for the target, so callers have to check.
HotkeyManager* FensterController::manager(HotkeyZiel ziel) const {
    switch (ziel) {
    case HotkeyZiel::diktat:
        return hotkeys_.diktat;
    case HotkeyZiel::aktion:
        return hotkeys_.aktion;
    case HotkeyZiel::lock:
        return hotkeys_.lock;
    case HotkeyZiel::rohtext:
        return hotkeys_.rohtext;
    }
    return nullptr;
}

void FensterController::tapAn() {
    if (tap_) tap_->schalteEin();
}

void FensterController::tapAus() {
    if (tap_) tap_->schalteAus();
}

bool FensterController::nimmtAuf() const {
    return recorder_->nimmtAuf();
}

// On a new hotkey the order is: store it, reload the manager, switch the listener on, then show
// the name and call fertig. A cancel stores nothing and calls fertig as well. A rejected key goes
// to abgelehnt, which is handed straight to the recorder.
void FensterController::nimmHotkeyAuf(HotkeyZiel ziel, std::function<void(const QString&)> anzeigen,
                                      std::function<void()> fertig,
                                      std::function<void(const QString&)> abgelehnt) {
    // The callbacks may run after the controller is gone; the QPointer then reads null and they
    // leave its members alone.
    QPointer<FensterController> self(this);
    // Both endings need fertig, but it can be moved only once, so the two callbacks share it
    // through one pointer.
    auto erledigt = std::make_shared<std::function<void()>>(std::move(fertig));
    recorder_->nimmAuf(
        [self, ziel, anzeigen = std::move(anzeigen), erledigt](const Hotkey& h) {
            if (!self) return;
            Einstellungen e(self->speicher_);
            switch (ziel) {
            case HotkeyZiel::diktat:
                e.setze(Einst::diktatHotkey, h);
                break;
            case HotkeyZiel::aktion:
                e.setze(Einst::aktionHotkey, h);
                break;
            case HotkeyZiel::lock:
                e.setze(Einst::lockHotkey, h);
                break;
            case HotkeyZiel::rohtext:
                e.setze(Einst::rohtextHotkey, h);
                break;
            }
            // Shown and reported once the key listener works by it: its first press counts.
            if (HotkeyManager* m = self->manager(ziel)) m->ladeKonfig();
            // Switched on before the callbacks run, so that the hotkey already works when the page
            // reports it.
            self->tapAn();
            if (anzeigen)
                anzeigen(Tastennamen::anzeige(h.keyCode, h.modifiers, h.istModifierTaste));
            if (*erledigt) (*erledigt)();
            log().schreibe(QStringLiteral("Neuer Hotkey: ") + h.name);
        },
        [self, erledigt] {
            if (*erledigt) (*erledigt)();
            if (self) self->tapAn();
        },
        std::move(abgelehnt));
    // After nimmAuf: a recording it cancelled has switched the hotkeys on again.
    tapAus();
}

// Raw text is the one target that can be cleared here: nullopt is stored in place of a hotkey, and
// the manager then reloads, as it does after a recording.
void FensterController::loescheRohtextHotkey() {
    Einstellungen(speicher_).setze(Einst::rohtextHotkey, std::nullopt);
    if (hotkeys_.rohtext) hotkeys_.rohtext->ladeKonfig();
}
