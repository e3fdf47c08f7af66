#include "Vokami/Hotkeys/HotkeyRecorder.h"

#include "Plattform/X11/X11Tastentabelle.h"
#include "VokamiCore/Tasten/Modifier.h"
#include "VokamiCore/Texte/Tastennamen.h"

#include <QCoreApplication>
#include <QKeyEvent>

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
                             std::function<void()> abgebrochen) {
    if (laeuft_) {
        auto aelter = std::move(abgebrochen_);
        beende();
        if (aelter) aelter();
    }
    fertig_ = std::move(fertig);
    abgebrochen_ = std::move(abgebrochen);
    letzteModifierTaste_.reset();
    gehalten_.clear();
    laeuft_ = true;
    QCoreApplication::instance()->installEventFilter(this);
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
    letzteModifierTaste_.reset();
    gehalten_.clear();
}

bool HotkeyRecorder::eventFilter(QObject* ziel, QEvent* ereignis) {
    if (!laeuft_) return QObject::eventFilter(ziel, ereignis);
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
    auto fertig = std::move(fertig_);
    auto abgebrochen = std::move(abgebrochen_);
    beende();
    if (code == escape) {
        if (abgebrochen) abgebrochen();
        return;
    }
    const QString name = modifier ? Tastennamen::kombiName(quint16(code), modifier)
                                  : Tastennamen::zeichen(quint16(code));
    if (fertig) fertig(Hotkey{code, modifier, false, name});
}
