/*
 * Maps picture names to the functions that draw them. form() searches the table that benannte()
 * builds once and hands back a plain function pointer, so no path is built until the caller
 * invokes it with a rectangle.
 */
#include "VokamiCore/Icons/ErfolgIcons.h"

#include "VokamiCore/Icons/IconBuch.h"
#include "VokamiCore/Icons/IconFeder.h"
#include "VokamiCore/Icons/IconFlamme.h"
#include "VokamiCore/Icons/IconFunkeVier.h"
#include "VokamiCore/Icons/IconGlobus.h"
#include "VokamiCore/Icons/IconKalender.h"
#include "VokamiCore/Icons/IconMond.h"
#include "VokamiCore/Icons/IconPokal.h"
#include "VokamiCore/Icons/IconRakete.h"
#include "VokamiCore/Icons/IconRueckpfeil.h"
#include "VokamiCore/Icons/IconSanduhr.h"
#include "VokamiCore/Icons/IconSprechblase.h"
#include "VokamiCore/Icons/IconStapel.h"
#include "VokamiCore/Icons/IconStoppuhr.h"
#include "VokamiCore/Icons/IconWelle.h"

namespace ErfolgIcons {

const QList<Eintrag>& benannte() {
    // Adding a picture takes its include above and a pair here; with duplicate names the first
    // would win.
    static const QList<Eintrag> liste{
        {QStringLiteral("sprechblase"), &IconSprechblase::path},
        {QStringLiteral("sanduhr"), &IconSanduhr::path},
        {QStringLiteral("flamme"), &IconFlamme::path},
        {QStringLiteral("welle"), &IconWelle::path},
        {QStringLiteral("feder"), &IconFeder::path},
        {QStringLiteral("buch"), &IconBuch::path},
        {QStringLiteral("stapel"), &IconStapel::path},
        {QStringLiteral("stoppuhr"), &IconStoppuhr::path},
        {QStringLiteral("rakete"), &IconRakete::path},
        {QStringLiteral("kalender"), &IconKalender::path},
        {QStringLiteral("pokal"), &IconPokal::path},
        {QStringLiteral("mond"), &IconMond::path},
        {QStringLiteral("globus"), &IconGlobus::path},
        {QStringLiteral("rueckpfeil"), &IconRueckpfeil::path},
    };
    return liste;
}

Form form(const QString& name) {
    // Linear search in table order: "mond" passes eleven entries and matches the twelfth.
    for (const Eintrag& e : benannte())
        if (e.name == name) return e.form;
    // Reached when no name matched, so the result is never null and can be called unchecked.
    return &IconFunkeVier::path;
}

} // namespace ErfolgIcons
