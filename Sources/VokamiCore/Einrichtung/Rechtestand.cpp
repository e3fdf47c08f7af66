/*
 * Turns the raw probe findings into one row per feature, each with a flag and, where something can
 * be done or said, a button or a hint. Wayland overrides an answering X server in the three rows
 * that need X11. The microphone and reading rows ignore the session type.
 */
#include "VokamiCore/Einrichtung/Rechtestand.h"

Rechtestand Rechtestand::aus(const Systembefund& b, bool lesenSoebenEingeschaltet,
                             bool lesenGescheitert) {
    Rechtestand s;
    s.wayland = b.wayland;

    const bool stumm = b.quelle && b.quelle->stumm;
    s.mikro.ok = b.tonServer && b.quelle && !stumm && !b.quelle->lautlos && b.mikrofon;
    if (b.mikrofon)
        s.mikro.detail = *b.mikrofon;
    else if (b.quelle)
        s.mikro.detail = b.quelle->beschreibung;
    // Order matters: a source both muted and at zero volume offers stummAus first, since unmuting
    // alone leaves the volume at zero, which only the later branches handle.
    if (!s.mikro.ok) {
        // Without a sound server a settings program has nothing to show: say what is missing.
        if (!b.tonServer)
            s.mikro.hinweis = Hinweis::keinTonServer;
        else if (stumm)
            s.mikro.aktion = Aktion::stummAus;
        else if (b.toneinstellungen)
            s.mikro.aktion = Aktion::toneinstellungen;
        else
            s.mikro.hinweis = Hinweis::keinTonPanel;
    }

    // Synthetic keys and global grabs reach only X11 clients: under Wayland they cannot
    // work, whatever XWayland offers.
    const bool x11 = b.x11 && !b.wayland;
    s.bedienung.ok = x11 && b.xinput21 && b.xtest && b.injektorLaeuft;
    if (b.wayland) s.bedienung.hinweis = Hinweis::x11Sitzung;

    s.bildschirm.ok = x11 && b.bildschirmGreifbar;
    if (b.wayland) s.bildschirm.hinweis = Hinweis::nichtUnterWayland;

    s.vollzugriff.ok = b.lesenAn.value_or(false);
    if (!s.vollzugriff.ok) s.vollzugriff.aktion = Aktion::lesenEinschalten;
    if (!s.vollzugriff.ok || lesenSoebenEingeschaltet)
        s.vollzugriff.hinweis = Hinweis::neustartNoetig;
    // An empty lesenAn outranks lesenGescheitert; that hint needs a bus that answered false.
    if (!s.vollzugriff.ok && !b.lesenAn)
        s.vollzugriff.hinweis = Hinweis::keinLesebus;
    else if (!s.vollzugriff.ok && lesenGescheitert)
        s.vollzugriff.hinweis = Hinweis::lesenGescheitert;

    s.automation.ok = x11 && b.aktivesFenster;
    return s;
}
