/*
 * Passes each call on to TextInserter with the stored Fremdzugriff; a paste also gets the
 * clipboard mode from the settings.
 */
#include "Vokami/Fremdzugriff/TextEinfueger.h"

#include "Plattform/Injektor.h"
#include "Vokami/Fremdzugriff/Fremdzugriff.h"
#include "Vokami/Fremdzugriff/TextInserter.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"

TextEinfueger::TextEinfueger(Fremdzugriff& zugriff, std::shared_ptr<Speicher> speicher)
    : z_(zugriff)
    , speicher_(std::move(speicher)) {}

QCoro::Task<Tastenergebnis> TextEinfueger::fuegeEin(QString text, bool behalten) {
    // Read at each call, so a changed setting counts from the next paste. This is no coroutine
    // itself: it hands on TextInserter's task as it is.
    const bool modus = Einstellungen(speicher_).lies(Einst::zwischenablageModus);
    return TextInserter::fuegeEin(z_, std::move(text), behalten, modus);
}

Zusage<Tastenergebnis> TextEinfueger::tippe(const QString& text) {
    return TextInserter::tippe(z_, text);
}

Zusage<Tastenergebnis> TextEinfueger::loescheZeichen(int anzahl, quint64 zielFenster) {
    return TextInserter::loescheZeichen(z_, anzahl, zielFenster);
}

Zusage<Tastenergebnis> TextEinfueger::simuliereCmdZ(quint64 zielFenster) {
    return TextInserter::simuliereCmdZ(z_, zielFenster);
}

bool TextEinfueger::vertraut() const {
    return z_.injektor.bereit();
}
