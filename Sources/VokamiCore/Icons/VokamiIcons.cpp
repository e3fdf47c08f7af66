/*
 * Pairs eleven icon names with the static path functions of their types and hands them out as one
 * shared list. A caller picks an entry and calls its form with the target rectangle.
 */
#include "VokamiCore/Icons/VokamiIcons.h"

#include "VokamiCore/Icons/IconBolt.h"
#include "VokamiCore/Icons/IconCopy.h"
#include "VokamiCore/Icons/IconEqualizer.h"
#include "VokamiCore/Icons/IconHistory.h"
#include "VokamiCore/Icons/IconMic.h"
#include "VokamiCore/Icons/IconPower.h"
#include "VokamiCore/Icons/IconSchild.h"
#include "VokamiCore/Icons/IconShield.h"
#include "VokamiCore/Icons/IconSpark.h"
#include "VokamiCore/Icons/IconTempo.h"
#include "VokamiCore/Icons/IconZahnrad.h"

namespace VokamiIcons {

const QList<Eintrag>& alle() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Icons do not register themselves: a new one needs its include and a row here, with
    // the name typed to match the type.
    static const QList<Eintrag> liste{
        {QStringLiteral("IconMic"), &IconMic::path},
        {QStringLiteral("IconBolt"), &IconBolt::path},
        {QStringLiteral("IconSpark"), &IconSpark::path},
        {QStringLiteral("IconEqualizer"), &IconEqualizer::path},
        {QStringLiteral("IconZahnrad"), &IconZahnrad::path},
        {QStringLiteral("IconShield"), &IconShield::path},
        {QStringLiteral("IconPower"), &IconPower::path},
        {QStringLiteral("IconCopy"), &IconCopy::path},
        {QStringLiteral("IconHistory"), &IconHistory::path},
        {QStringLiteral("IconSchild"), &IconSchild::path},
        {QStringLiteral("IconTempo"), &IconTempo::path},
    };
    return liste;
}

} // namespace VokamiIcons
