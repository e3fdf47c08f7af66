/*
 * Maps the HUD styles to their stored names and back; the lookup goes through the list of all
 * styles, the other direction through an array index.
 */
#include "VokamiCore/Einstellungen/HUDStil.h"

#include "VokamiCore/Einstellungen/Rohwert.h"

namespace {
// Indexed by the numeric value of Fall, so the order must match the enum: galaxie is 5 and picks
// the sixth entry.
constexpr const char16_t* rohwerte[] = {u"energie", u"perlen",  u"ekg",    u"strahlen",
                                        u"kaskade", u"galaxie", u"flamme", u"prisma",
                                        u"nebel",   u"orbit",   u"iris"};
} // namespace

const QList<HUDStil>& HUDStil::alle() {
    static const QList<HUDStil> liste{energie, perlen, ekg,   strahlen, kaskade, galaxie,
                                      flamme,  prisma, nebel, orbit,    iris};
    return liste;
}

std::optional<HUDStil> HUDStil::ausRohwert(const QString& rohwert) {
    return Rohwert::finde(alle(), rohwert);
}

QString HUDStil::rohwert() const {
    return QString::fromUtf16(rohwerte[static_cast<int>(fall_)]);
}

QString HUDStil::titelKey() const {
    return QStringLiteral("hud.stil.") + rohwert();
}
