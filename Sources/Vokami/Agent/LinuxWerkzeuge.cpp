/*
 * Maps tool names to factories that build each tool on demand. A factory holds the long-lived
 * services in its closure and receives the surroundings of one run as its argument, from which it
 * takes the consent callback where the tool needs one. fabriken() starts from the table of
 * dateiFabriken() and adds the other groups to it. The keys are the lookup names, so a renamed
 * tool must be renamed here too.
 */
#include "Vokami/Agent/LinuxWerkzeuge.h"

#include "Vokami/Agent/KalenderWerkzeuge.h"
#include "Vokami/Agent/KurzbefehlWerkzeuge.h"
#include "Vokami/Agent/SystemWerkzeuge.h"

namespace LinuxWerkzeuge {

// Each closure holds its own share of the index, which keeps it alive for as long as the table or
// a copy of it exists.
QHash<QString, WerkzeugFabrik> dateiFabriken(DateiWerkzeuge::Oeffner oeffne,
                                             std::shared_ptr<Schutzindex> index) {
    using U = const Werkzeugumfeld&;
    QHash<QString, WerkzeugFabrik> f;
    // Nothing is built yet: the consent callback is read from `u` when the factory is called, so
    // one table can serve many runs.
    f.insert(QStringLiteral("im_finder_oeffnen"), [oeffne, index](U u) {
        return DateiWerkzeuge::imFinderOeffnen(oeffne, u.bestaetige, index);
    });
    f.insert(QStringLiteral("datei_papierkorb"),
             [index](U u) { return DateiWerkzeuge::dateiPapierkorb(u.bestaetige, index); });
    // The search also takes the run's `speicher`, which no other factory in this table uses.
    f.insert(QStringLiteral("datei_suchen"),
             [index](U u) { return DateiWerkzeuge::dateiSuchen(u.speicher, u.bestaetige, index); });
    f.insert(QStringLiteral("ordner_listen"),
             [index](U u) { return DateiWerkzeuge::ordnerListen(u.bestaetige, index); });
    f.insert(QStringLiteral("datei_lesen"),
             [index](U u) { return DateiWerkzeuge::dateiLesen(u.bestaetige, index); });
    f.insert(QStringLiteral("datei_schreiben"),
             [index](U u) { return DateiWerkzeuge::dateiSchreiben(u.bestaetige, index); });
    f.insert(QStringLiteral("datei_verschieben"),
             [index](U u) { return DateiWerkzeuge::dateiVerschieben(u.bestaetige, index); });
    f.insert(QStringLiteral("datei_umbenennen"),
             [index](U u) { return DateiWerkzeuge::dateiUmbenennen(u.bestaetige, index); });
    return f;
}

QHash<QString, WerkzeugFabrik> fabriken(LinuxDienste d) {
    using U = const Werkzeugumfeld&;
    // `d` is a parameter and gone when this function returns, so capturing it by reference would
    // leave the factories dangling. Its first four members are references, and their addresses
    // point at the services themselves, which must outlive every factory and tool.
    auto* ax = &d.ax;
    auto* front = &d.front;
    auto* ablage = &d.ablage;
    auto* einfueger = &d.einfueger;
    // Copied as a shared pointer instead, so the calendar needs no such promise about its
    // lifetime.
    const auto kalender = d.kalender;
    // insert() replaces an entry with the same key, so a name used again below would silently
    // displace a file tool.
    QHash<QString, WerkzeugFabrik> f = dateiFabriken(d.oeffne, d.schutzindex);
    f.insert(QStringLiteral("termine_abfragen"),
             [kalender](U) { return KalenderWerkzeuge::termineAbfragen(kalender); });
    f.insert(QStringLiteral("termin_anlegen"),
             [kalender](U u) { return KalenderWerkzeuge::terminAnlegen(u.bestaetige, kalender); });
    f.insert(QStringLiteral("erinnerung_anlegen"), [kalender](U u) {
        return KalenderWerkzeuge::erinnerungAnlegen(u.bestaetige, kalender);
    });
    // Listing takes nothing from the run; starting a shortcut, just below, takes the consent
    // callback.
    f.insert(QStringLiteral("shortcuts_liste"),
             [](U) { return KurzbefehlWerkzeuge::shortcutsListe(); });
    f.insert(QStringLiteral("shortcut_ausfuehren"),
             [](U u) { return KurzbefehlWerkzeuge::shortcutAusfuehren(u.bestaetige); });
    f.insert(QStringLiteral("skript_ausfuehren"),
             [](U u) { return SystemWerkzeuge::skriptAusfuehren(u.bestaetige); });
    f.insert(QStringLiteral("app_woerterbuch"),
             [](U) { return SystemWerkzeuge::appWoerterbuch(); });
    f.insert(QStringLiteral("app_oeffnen"), [](U) { return SystemWerkzeuge::appOeffnen(); });
    // The service is dereferenced only when the factory runs, and the tool then gets a reference
    // to it, not a copy.
    f.insert(QStringLiteral("app_beenden"),
             [front](U u) { return SystemWerkzeuge::appBeenden(u.bestaetige, *front); });
    f.insert(QStringLiteral("zwischenablage_lesen"),
             [ablage](U) { return SystemWerkzeuge::zwischenablageLesen(*ablage); });
    f.insert(QStringLiteral("zwischenablage_schreiben"),
             [ablage](U) { return SystemWerkzeuge::zwischenablageSchreiben(*ablage); });
    // Reading the interface is built without the consent callback, while clicking and typing below
    // are given it.
    f.insert(QStringLiteral("ui_lesen"),
             [ax, front](U) { return SystemWerkzeuge::uiLesen(*ax, *front); });
    f.insert(QStringLiteral("ui_klicken"),
             [ax, front](U u) { return SystemWerkzeuge::uiKlicken(u.bestaetige, *ax, *front); });
    f.insert(QStringLiteral("ui_tippen"),
             [einfueger](U u) { return SystemWerkzeuge::uiTippen(u.bestaetige, *einfueger); });
    f.insert(QStringLiteral("shell_ausfuehren"),
             [](U u) { return SystemWerkzeuge::shellAusfuehren(u.bestaetige); });
    return f;
}

} // namespace LinuxWerkzeuge
