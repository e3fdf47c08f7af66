#include "Vokami/Overlays/LiveAnzeigeFabrik.h"

#include "Plattform/Anzeige/Kompositor.h"
#include "Vokami/Overlays/LiveBoxController.h"
#include "VokamiCore/Einstellungen.h"

namespace LiveAnzeigeFabrik {

std::shared_ptr<LiveAnzeige> baue(const QString& stil) {
    return baue(stil, Einstellungen::standard(), erzeugeKompositor());
}

std::shared_ptr<LiveAnzeige> baue(const QString& stil, const Einstellungen& einstellungen,
                                  std::shared_ptr<const Kompositor> kompositor) {
    const QString wert = stil.normalized(QString::NormalizationForm_C);
    // The island ("insel") and the orb pill ("orb") get their own displays here; until
    // they exist, those values show the pill like every other value.
    Q_UNUSED(wert);
    return std::make_shared<LiveBoxController>(einstellungen, std::move(kompositor));
}

} // namespace LiveAnzeigeFabrik
