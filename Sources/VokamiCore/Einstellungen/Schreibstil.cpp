/*
 * Keeps the raw value, title key and prompt hint of each writing style in one table, indexed by
 * the enum value. The text getters all go through stilEintrag, and ausRohwert searches alle() for
 * a style whose rohwert matches, so storing and reading back rest on the same table.
 */
#include "VokamiCore/Einstellungen/Schreibstil.h"

#include "VokamiCore/Einstellungen/Rohwert.h"

namespace {

struct StilEintrag {
    const char16_t* rohwert;
    const char16_t* titelKey;
    const char16_t* hinweis;
};

// In the order of Schreibstil::Fall. The hints go verbatim into the clean-up prompt.
constexpr StilEintrag stilTabelle[] = {
    {u"Normal", u"stil.normal", u""},
    {u"Kurz & knapp", u"stil.kurz",
     u"Stil: verdichte auf das Wesentliche, kurze klare Sätze, keine Wiederholungen — aber "
     u"verliere keine Information."},
    {u"Locker / Jung", u"stil.locker",
     u"Stil: locker, jung und entspannt, ruhig umgangssprachlich, aber verständlich."},
    {u"Gehoben", u"stil.gehoben",
     u"Stil: formell, professionell und höflich, in vollständigen Sätzen, mit gewähltem, "
     u"anspruchsvollem Wortschatz — aber klar verständlich."},
    {u"Business / E-Mail", u"stil.business",
     u"Stil: prägnant und professionell wie eine E-Mail — klare Struktur, sachlicher Ton, ein "
     u"klarer Schluss-/Handlungssatz."},
    {u"Wörtlich / Roh", u"stil.woertlich",
     u"Stil: minimal eingreifen — nur Füllwörter und Versprecher raus, Satzzeichen setzen; "
     u"Wortwahl, Reihenfolge und Stimme sonst UNANGETASTET, NICHT umformulieren, kürzen oder "
     u"zusammenfassen."},
};

// Fall counts from 0 and serves as the index, so gehoben (3) reads the fourth row. A new or moved
// case needs its row at the same position, or styles swap their texts.
const StilEintrag& stilEintrag(Schreibstil stil) {
    return stilTabelle[static_cast<int>(Schreibstil::Fall(stil))];
}

} // namespace

const QList<Schreibstil>& Schreibstil::alle() {
    static const QList<Schreibstil> liste{normal, kurz, locker, gehoben, business, woertlich};
    return liste;
}

// A style left out of alle() would not be found here, even with a table row.
std::optional<Schreibstil> Schreibstil::ausRohwert(const QString& rohwert) {
    return Rohwert::finde(alle(), rohwert);
}

QString Schreibstil::rohwert() const {
    return QString::fromUtf16(stilEintrag(*this).rohwert);
}

QString Schreibstil::titelKey() const {
    return QString::fromUtf16(stilEintrag(*this).titelKey);
}

QString Schreibstil::hinweis() const {
    return QString::fromUtf16(stilEintrag(*this).hinweis);
}
