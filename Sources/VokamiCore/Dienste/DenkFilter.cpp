#include "VokamiCore/Dienste/DenkFilter.h"

#include "VokamiCore/Dienste/DenkBloecke.h"

QString DenkFilter::fuettere(const QString& teil) {
    empfangen_ += teil;
    // Half a character waits for its other half: the patterns need whole characters.
    const bool halb = !empfangen_.isEmpty() && empfangen_.back().isHighSurrogate();
    const QString sauber = DenkBloecke::ohneRoh(halb ? empfangen_.chopped(1) : empfangen_);
    return liefere(sauber.left(sauber.size() - DenkBloecke::offenerTagAnfang(sauber)));
}

QString DenkFilter::beende() {
    return liefere(DenkBloecke::ohneRoh(empfangen_));
}

QString DenkFilter::liefere(const QString& sauber) {
    // Once the clean text no longer continues what was shown, nothing more is shown.
    if (sauber.size() <= geliefert_.size() || !sauber.startsWith(geliefert_)) return {};
    QString inkrement = sauber.mid(geliefert_.size());
    geliefert_ = sauber;
    return inkrement;
}
