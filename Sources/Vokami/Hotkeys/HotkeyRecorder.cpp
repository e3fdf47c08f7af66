#include "Vokami/Hotkeys/HotkeyRecorder.h"

#include "Plattform/X11/X11Tastentabelle.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Tasten/Modifier.h"
#include "VokamiCore/Tasten/Texttaste.h"
#include "VokamiCore/Texte/Tastennamen.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace {

constexpr qint64 escape = 53;

quint64 qtModifier(Qt::KeyboardModifiers m) {
    quint64 bits = 0;
    if (m & Qt::ShiftModifier) bits |= Tastennamen::flagShift;
    if (m & Qt::ControlModifier) bits |= Tastennamen::flagControl;
    if (m & Qt::AltModifier) bits |= Tastennamen::flagOption;
    if (m & Qt::MetaModifier) bits |= Tastennamen::flagCommand;
    return bits;
}

} // namespace

HotkeyRecorder::HotkeyRecorder(QObject* parent)
    : QObject(parent) {}

HotkeyRecorder::~HotkeyRecorder() {
    beende();
}

void HotkeyRecorder::nimmAuf(std::function<void(const Hotkey&)> fertig,
                             std::function<void()> abgebrochen,
                             std::function<void(const QString&)> abgelehnt) {
    if (laeuft_) {
        auto aelter = std::move(abgebrochen_);
        beende();
        if (aelter) aelter();
    }
    fertig_ = std::move(fertig);
    abgebrochen_ = std::move(abgebrochen);
    abgelehnt_ = std::move(abgelehnt);
    letzteModifierTaste_.reset();
    gehalten_.clear();
    laeuft_ = true;
    fenster_ = QGuiApplication::focusWindow();
    gebunden_ = fenster_ != nullptr;
    // Keys typed into another window (a sign-in field) are that window's: the recording
    // ends as soon as its window loses the keyboard.
    fokus_ = connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
                     &HotkeyRecorder::fokusGewechselt);
    QCoreApplication::instance()->installEventFilter(this);
}

void HotkeyRecorder::fokusGewechselt(QWindow* neu) {
    if (!laeuft_) return;
    if (!gebunden_) {
        // Started before the click that began it gave its window the keyboard: the next
        // window of the program that takes it is the recording's. When the keyboard leaves
        // the program instead, keys now go to another application.
        if (!neu) {
            brichAbOhneTastatur();
            return;
        }
        fenster_ = neu;
        gebunden_ = true;
        return;
    }
    if (neu != fenster_) brichAbOhneTastatur();
}

void HotkeyRecorder::brichAbOhneTastatur() {
    log().schreibe(
        QStringLiteral("Hotkey-Aufnahme beendet: das Fenster hat die Tastatur verloren"));
    brichAb();
}

bool HotkeyRecorder::gehoertZumFenster(QObject* ziel) const {
    if (!gebunden_) return true;
    if (!fenster_) return false;
    if (auto* w = qobject_cast<QWindow*>(ziel)) return w == fenster_;
    if (auto* w = qobject_cast<QWidget*>(ziel)) return w->window()->windowHandle() == fenster_;
    return false;
}

void HotkeyRecorder::brichAb() {
    if (!laeuft_) return;
    auto abgebrochen = std::move(abgebrochen_);
    beende();
    if (abgebrochen) abgebrochen();
}

void HotkeyRecorder::beende() {
    if (laeuft_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    laeuft_ = false;
    if (fokus_) disconnect(fokus_);
    fokus_ = {};
    fenster_ = nullptr;
    gebunden_ = false;
    abgelehnt_ = nullptr;
    letzteModifierTaste_.reset();
    gehalten_.clear();
}

bool HotkeyRecorder::eventFilter(QObject* ziel, QEvent* ereignis) {
    if (!laeuft_ || !gehoertZumFenster(ziel)) return QObject::eventFilter(ziel, ereignis);
    switch (ereignis->type()) {
    case QEvent::ShortcutOverride:
        // Accepted: no shortcut of the settings window fires while a key is recorded.
        ereignis->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto& e = static_cast<QKeyEvent&>(*ereignis);
        e.accept();
        if (!e.isAutoRepeat()) taste(e, e.type() == QEvent::KeyPress);
        return true; // the key never reaches the window's controls
    }
    default:
        return QObject::eventFilter(ziel, ereignis);
    }
}

void HotkeyRecorder::taste(QKeyEvent& e, bool runter) {
    const qint64 code = X11Tastentabelle::virtuellerCode(int(e.nativeScanCode()));
    if (code < 0) return; // no native key behind it
    const quint64 bit = Modifier::bitFuer(code);

    if (Modifier::istModifierTaste(code)) {
        if (bit == 0) return; // Caps Lock and fn take no part
        if (runter) {
            gehalten_.insert(code);
            letzteModifierTaste_ = code;
            return;
        }
        gehalten_.erase(code);
        if (!gehalten_.empty()) {
            letzteModifierTaste_ = code;
            return;
        }
        if (!letzteModifierTaste_) return;
        const qint64 taste = *letzteModifierTaste_;
        auto fertig = std::move(fertig_);
        beende();
        if (fertig) fertig(Hotkey{taste, 0, true, Tastennamen::name(quint16(taste), true)});
        return;
    }
    if (!runter) return;

    quint64 modifier = qtModifier(e.modifiers());
    for (qint64 m : gehalten_)
        modifier |= Modifier::bitFuer(m);
    if (code == escape) {
        brichAb();
        return;
    }
    const QString name = modifier ? Tastennamen::kombiName(quint16(code), modifier)
                                  : Tastennamen::zeichen(quint16(code));
    if (!Texttaste::alsHotkeyErlaubt(code, modifier)) {
        // Taken alone it would be swallowed in every application: the recording goes on.
        // Letting go of Shift afterwards records nothing either.
        letzteModifierTaste_.reset();
        log().schreibe(QStringLiteral("Hotkey abgelehnt, tippt oder bearbeitet Text: ") + name);
        if (abgelehnt_) abgelehnt_(Tastennamen::anzeige(code, modifier, false));
        return;
    }
    auto fertig = std::move(fertig_);
    beende();
    if (fertig) fertig(Hotkey{code, modifier, false, name});
}
