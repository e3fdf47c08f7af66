/*
 * Holds the HUD's state: setters store a value and then emit geaendert(), while the morph is
 * computed on demand from its start, end and start time, so no timer runs here.
 */
#include "Vokami/Overlays/HUD/HUDModel.h"

#include "Vokami/Malen/Zeit.h"
#include "Vokami/Overlays/Gemeinsam/HexFarbe.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"

HUDModel::HUDModel(QObject* parent)
    : QObject(parent) {}

void HUDModel::setzeZustand(AppZustand zustand) {
    zustand_ = zustand;
    emit geaendert();
}

void HUDModel::setzeText(const QString& text) {
    text_ = text;
    emit geaendert();
}

void HUDModel::setzeGesperrt(bool gesperrt) {
    gesperrt_ = gesperrt;
    emit geaendert();
}

void HUDModel::setzeFehler(std::optional<QString> fehler) {
    fehler_ = std::move(fehler);
    emit geaendert();
}

void HUDModel::setzeErfolg(std::optional<QString> erfolg) {
    erfolg_ = std::move(erfolg);
    emit geaendert();
}

void HUDModel::setzeStil(HUDStil stil) {
    stil_ = stil;
    emit geaendert();
}

void HUDModel::setzePalette(const HUDPalette& palette) {
    palette_ = palette;
    emit geaendert();
}

void HUDModel::setzeGroesse(double groesse) {
    groesse_ = groesse;
    emit geaendert();
}

void HUDModel::ladeDarstellung(const Einstellungen& e) {
    // A stored style that is not known falls back to energie.
    setzeStil(HUDStil::ausRohwert(e.lies(Einst::hudStil)).value_or(HUDStil::energie));
    setzePalette(HUDPalette(HexFarbe::farbe(e.lies(Einst::hudFarbe))));
    setzeGroesse(e.lies(Einst::hudGroesse));
}

double HUDModel::morphWert(double zeit) const {
    const double q = (zeit - morphStart) / morphDauer;
    // Held at 0 before the start and at 1 after the end. For 0 to 1, 0.15 s in: p = 0.25, s =
    // 0.0625 × 2.5 ≈ 0.156.
    const double p = q >= 0 ? std::min(q, 1.0) : 0.0; // NaN compares false: 0
    const double s = p * p * (3 - 2 * p);
    return morphVon + s * (morphZiel - morphVon);
}

void HUDModel::morphZu(double ziel) {
    const double jetzt = Zeit::jetzt();
    morphVon = morphWert(jetzt);
    morphZiel = ziel;
    morphStart = Zeit::jetzt();
}

void HUDModel::morphZu(double ziel, double jetzt) {
    // Must come first, since morphWert() reads the fields overwritten below. Turning back halfway
    // from 0 to 1 thus starts at 0.5, without a jump.
    morphVon = morphWert(jetzt);
    morphZiel = ziel;
    morphStart = jetzt;
}
