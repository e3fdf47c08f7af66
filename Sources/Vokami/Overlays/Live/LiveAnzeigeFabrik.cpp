/*
 * Turns a style text into one of three display controllers. The short form supplies the standard
 * settings and a compositor, then forwards to the long form, which does the choosing.
 */
#include "Vokami/Overlays/Live/LiveAnzeigeFabrik.h"

#include "Plattform/Anzeige/Kompositor.h"
#include "Vokami/Overlays/Live/LiveBoxController.h"
#include "Vokami/Overlays/Live/NotchInselController.h"
#include "Vokami/Overlays/Live/OrbPilleController.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"

namespace LiveAnzeigeFabrik {

std::shared_ptr<LiveAnzeige> baue(const QString& stil) {
    return baue(stil, Einstellungen::standard(), erzeugeKompositor());
}

std::shared_ptr<LiveAnzeige> baue(const QString& stil, const Einstellungen& einstellungen,
                                  std::shared_ptr<const Kompositor> kompositor) {
    // QString's == compares code units, so a decomposed spelling has to be composed first; the
    // ASCII literals are in this form already.
    const QString wert = stil.normalized(QString::NormalizationForm_C);
    if (wert == QStringLiteral("insel"))
        return std::make_shared<NotchInselController>(einstellungen, std::move(kompositor));
    if (wert == QStringLiteral("orb"))
        return std::make_shared<OrbPilleController>(einstellungen, std::move(kompositor));
    return std::make_shared<LiveBoxController>(einstellungen, std::move(kompositor));
}

} // namespace LiveAnzeigeFabrik
