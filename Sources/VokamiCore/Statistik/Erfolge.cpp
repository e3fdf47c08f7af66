/*
 * Holds the achievement catalogue and judges counters against it. Each check goes through wert,
 * which picks the counter belonging to a metric and brings it to the unit of the thresholds;
 * erreicht, fortschritt and neuErreicht then compare that value with schwelle. Special
 * achievements take no part in the counting and are looked up by id. Apart from that,
 * istUebersetzung searches the start of a text for translation words.
 */
#include "VokamiCore/Statistik/Erfolge.h"

#include "VokamiCore/Texte/Lokalisierung.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace Erfolge {

const QList<Erfolg>& katalog() {
    using M = Erfolg::Metrik;
    // Built on the first call and shared afterwards, so the returned reference stays valid while
    // the program runs.
    static const QList<Erfolg> k{
        {M::woerter, 100, "woerter_100", Lokalisierung::schluessel("erf.ersteWorte"),
         "sprechblase"},
        {M::woerter, 1000, "woerter_1k", Lokalisierung::schluessel("erf.plappermaul"), "feder"},
        {M::woerter, 10000, "woerter_10k", Lokalisierung::schluessel("erf.vielschreiber"),
         "stapel"},
        {M::woerter, 50000, "woerter_50k", Lokalisierung::schluessel("erf.wortgewalt"), "buch"},
        {M::woerter, 100000, "woerter_100k", Lokalisierung::schluessel("erf.romanautor"), "pokal"},
        {M::zeit, 10, "zeit_10", Lokalisierung::schluessel("erf.vorsprung"), "stoppuhr"},
        {M::zeit, 60, "zeit_60", Lokalisierung::schluessel("erf.stundeGeschenkt"), "sanduhr"},
        {M::zeit, 600, "zeit_600", Lokalisierung::schluessel("erf.zeitreisender"), "globus"},
        {M::zeit, 3000, "zeit_3000", Lokalisierung::schluessel("erf.zeitLord"), "pokal"},
        {M::streak, 3, "streak_3", Lokalisierung::schluessel("erf.warmgelaufen"), "flamme"},
        {M::streak, 7, "streak_7", Lokalisierung::schluessel("erf.wochenHeld"), "kalender"},
        {M::streak, 30, "streak_30", Lokalisierung::schluessel("erf.monatsMeister"), "kalender"},
        {M::streak, 100, "streak_100", Lokalisierung::schluessel("erf.unaufhaltsam"), "rakete"},
        {M::diktate, 1, "diktate_1", Lokalisierung::schluessel("erf.jungfernfahrt"), "funke"},
        {M::diktate, 50, "diktate_50", Lokalisierung::schluessel("erf.eingespielt"), "welle"},
        {M::diktate, 500, "diktate_500", Lokalisierung::schluessel("erf.routinier"), "welle"},
        {M::diktate, 5000, "diktate_5000", Lokalisierung::schluessel("erf.legende"), "pokal"},
        {M::spezial, 1, "spz_nachteule", Lokalisierung::schluessel("erf.nachteule"), "mond"},
        {M::spezial, 10, "spz_wortschatz", Lokalisierung::schluessel("erf.wortschatz"), "stapel"},
        {M::spezial, 1, "spz_selbstkorrigierer", Lokalisierung::schluessel("erf.selbstkorrigierer"),
         "rueckpfeil"},
        {M::spezial, 1, "spz_grenzgaenger", Lokalisierung::schluessel("erf.grenzgaenger"),
         "globus"},
    };
    return k;
}

qint64 wert(Erfolg::Metrik metrik, const StatistikRoh& roh) {
    switch (metrik) {
    case Erfolg::Metrik::woerter:
        return roh.woerter;
    case Erfolg::Metrik::zeit:
        // Whole minutes, cut off and not rounded: 599 seconds give 9, so a threshold of 10 is
        // first met at 600 seconds.
        return static_cast<qint64>(roh.sekGespart / 60.0);
    case Erfolg::Metrik::streak:
        return roh.streak;
    case Erfolg::Metrik::diktate:
        return roh.diktate;
    // Zero lies below each special threshold in the catalogue, which keeps erreicht false for
    // them.
    case Erfolg::Metrik::spezial:
        return 0;
    }
    return 0;
}

bool erreicht(const Erfolg& erfolg, const StatistikRoh& roh) {
    return wert(erfolg.metrik, roh) >= erfolg.schwelle;
}

double fortschritt(const Erfolg& erfolg, const StatistikRoh& roh) {
    // Keeps a threshold of zero from becoming a divisor; such an achievement counts as complete.
    if (erfolg.schwelle < 1) return 1.0;
    const double anteil =
        static_cast<double>(wert(erfolg.metrik, roh)) / static_cast<double>(erfolg.schwelle);
    // 250 of 1000 words give 0.25, while 1500 of 1000 stay at 1.0.
    return std::clamp(anteil, 0.0, 1.0);
}

QList<Erfolg> neuErreicht(const StatistikRoh& alt, const StatistikRoh& neu) {
    QList<Erfolg> neue;
    for (const Erfolg& e : katalog()) {
        if (e.metrik == Erfolg::Metrik::spezial) continue;
        // Only a crossing counts: going from 90 to 1200 words yields the entries for 100 and 1000
        // together, going from 100 to 150 yields none. A streak that fell back to 1 crosses 3
        // again on its way up.
        if (wert(e.metrik, alt) < e.schwelle && wert(e.metrik, neu) >= e.schwelle) neue.append(e);
    }
    return neue;
}

std::optional<Erfolg> spezial(const QString& id) {
    for (const Erfolg& e : katalog())
        if (e.id == id && e.metrik == Erfolg::Metrik::spezial) return e;
    return std::nullopt;
}

bool istUebersetzung(const QString& text) {
    // Composes the characters first, so that a "u" followed by a combining diaeresis matches the
    // "ü" in the search words; lower case then covers "Übersetze" as well.
    const QString klein = text.normalized(QString::NormalizationForm_C).toLower();
    // The first 45 user-perceived characters.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, klein);
    qsizetype ende = klein.size();
    for (int i = 0; i < 45; ++i) {
        const qsizetype naechste = finder.toNextBoundary();
        // A text with fewer than 45 characters runs out of boundaries here and is searched whole.
        if (naechste < 0) break;
        ende = naechste;
    }
    const QString anfang = klein.left(ende);
    // These are matched as fragments, so "übersetz" also finds "übersetzung". New entries must be
    // lower case and composed, like the text they are compared with.
    static const QStringList woerter{QStringLiteral("übersetz"), QStringLiteral("translate"),
                                     QStringLiteral("traduce"),  QStringLiteral("traduis"),
                                     QStringLiteral("翻訳"),     QStringLiteral("翻译")};
    return std::any_of(woerter.begin(), woerter.end(),
                       [&](const QString& w) { return anfang.contains(w); });
}

} // namespace Erfolge
