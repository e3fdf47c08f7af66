/*
 * Keeps the running statistics in the settings store and reports which achievements a new result
 * has earned. erfasse reads the old counters, derives the new ones, writes them back, refreshes
 * werte_ and then compares old with new. Special achievements go through markiereSpezial, which
 * remembers their ids so that each is handed out once. Only an instance with the role erfassend
 * writes; in other roles both methods return empty-handed.
 */
#include "VokamiCore/Statistik/StatistikSpeicher.h"

#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Grundlagen/JsonFelder.h"
#include "VokamiCore/Statistik/Erfolge.h"
#include "VokamiCore/Statistik/Statistik.h"

#include <algorithm>

namespace {
const QString woerterKey = QStringLiteral("statWoerter");
const QString sekundenKey = QStringLiteral("statSekundenGespart");
const QString streakKey = QStringLiteral("statStreakTage");
const QString diktateKey = QStringLiteral("statDiktate");
const QString letzterTagKey = QStringLiteral("statLetzterTag");
const QString spezialKey = QStringLiteral("statErfolgeSpezial");
} // namespace

// The store must not be null, as it is read during initialisation. speicher_ has to be declared
// before werte_, because members are initialised in declaration order.
StatistikSpeicher::StatistikSpeicher(std::shared_ptr<Speicher> speicher, Rolle rolle,
                                     QObject* parent)
    : QObject(parent)
    , speicher_(std::move(speicher))
    , rolle_(rolle)
    , werte_(lade(*speicher_))
    , uhr_([] { return QDateTime::currentDateTime(); }) {
    const QStringList ids = speicher_->textListe(spezialKey).value_or(QStringList{});
    spezialErreicht_ = QSet<QString>(ids.begin(), ids.end());
}

StatistikWerte StatistikSpeicher::lade(const Speicher& speicher) {
    return {speicher.ganzzahlWert(woerterKey), speicher.kommazahlWert(sekundenKey),
            speicher.ganzzahlWert(streakKey), speicher.ganzzahlWert(diktateKey)};
}

QList<Erfolg> StatistikSpeicher::erfasse(const QString& text, double sprechSek,
                                         const std::optional<QString>& roh) {
    if (rolle_ != Rolle::erfassend) return {};
    const qint64 woerter = Statistik::woerterZaehlen(text);
    // A text without words leaves everything untouched, including the streak and the last day.
    if (woerter < 1) return {};

    const QDateTime jetzt = uhr_();
    // The base is read from the store, not from werte_, so the sums build on what is stored at
    // this moment.
    const StatistikRoh alt{speicher_->ganzzahlWert(woerterKey),
                           speicher_->kommazahlWert(sekundenKey),
                           speicher_->ganzzahlWert(streakKey), speicher_->ganzzahlWert(diktateKey)};
    const double letzterMoment = speicher_->kommazahlWert(letzterTagKey);
    std::optional<QDateTime> letzterTag;
    // A value of zero or less means no earlier day, and streakNach then starts at 1.
    if (letzterMoment > 0) letzterTag = JsonFelder::datumAusSekundenSeit2001(letzterMoment);

    // For example, 80 words at 40 per minute take 120 seconds to type; spoken in 30 seconds, they
    // add 90.
    const StatistikRoh neu{alt.woerter + woerter,
                           alt.sekGespart +
                               Statistik::zeitGespartSek(woerter, sprechSek, Statistik::tippWpm),
                           Statistik::streakNach(letzterTag, jetzt, alt.streak), alt.diktate + 1};

    // One write: this runs between the paste and the application asking us for the text.
    speicher_->setzeAlle({{woerterKey, QVariant(qint64(neu.woerter))},
                          {sekundenKey, QVariant(double(neu.sekGespart))},
                          {diktateKey, QVariant(qint64(neu.diktate))},
                          {streakKey, QVariant(qint64(neu.streak))},
                          {letzterTagKey, QVariant(double(JsonFelder::sekundenSeit2001(jetzt)))}});
    // Refreshed before the signal, so that a directly connected listener already finds the new
    // values.
    werte_ = lade(*speicher_);
    emit werteGeaendert();

    QList<Erfolg> erreicht = Erfolge::neuErreicht(alt, neu);
    // Local time from 00:00 up to 04:59 counts; 05:00 does not.
    if (jetzt.toLocalTime().time().hour() < 5)
        if (auto e = markiereSpezial(QStringLiteral("spz_nachteule"))) erreicht.append(*e);
    if (roh && Erfolge::istUebersetzung(*roh))
        if (auto e = markiereSpezial(QStringLiteral("spz_grenzgaenger"))) erreicht.append(*e);
    return erreicht;
}

std::optional<Erfolg> StatistikSpeicher::markiereSpezial(const QString& id) {
    if (rolle_ != Rolle::erfassend) return std::nullopt;
    // An id already held yields nothing, so callers may try again after every result.
    if (spezialErreicht_.contains(id)) return std::nullopt;
    auto erfolg = Erfolge::spezial(id);
    if (!erfolg) return std::nullopt;
    spezialErreicht_.insert(id);
    QStringList ids(spezialErreicht_.begin(), spezialErreicht_.end());
    // A QSet has no dependable order; sorting makes the same ids always give the same stored list.
    ids.sort();
    speicher_->setzeTextListe(spezialKey, ids);
    emit spezialErreichtGeaendert();
    return erfolg;
}
