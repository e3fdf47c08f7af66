/*
 * Maps the six languages to their stored name, two-letter code and display name through one table,
 * and picks a language from the system's preferences. system() and eigeneDesSystems() both go
 * through eigeneAus(); they differ only in that the first falls back to English.
 */
#include "VokamiCore/Einstellungen/Sprache.h"

#include "VokamiCore/Einstellungen/Rohwert.h"

#include <QLocale>

namespace {

struct SprachEintrag {
    const char16_t* rohwert;
    const char16_t* code;
    const char16_t* anzeige;
};

// Indexed by the value of Sprache::Fall, so the rows must keep the enum's order: englisch is 1 and
// finds the second row. A new language needs its row here and its entry in alle().
constexpr SprachEintrag sprachTabelle[] = {
    {u"deutsch", u"de", u"Deutsch"},       {u"englisch", u"en", u"English"},
    {u"franzoesisch", u"fr", u"Français"}, {u"spanisch", u"es", u"Español"},
    {u"japanisch", u"ja", u"日本語"},      {u"chinesisch", u"zh", u"中文"},
};

const SprachEintrag& sprachEintrag(Sprache sprache) {
    return sprachTabelle[static_cast<int>(Sprache::Fall(sprache))];
}

} // namespace

const QList<Sprache>& Sprache::alle() {
    static const QList<Sprache> liste{deutsch,  englisch,  franzoesisch,
                                      spanisch, japanisch, chinesisch};
    return liste;
}

std::optional<Sprache> Sprache::ausRohwert(const QString& rohwert) {
    return Rohwert::finde(alle(), rohwert);
}

std::optional<Sprache> Sprache::ausCode(const QString& code) {
    for (const Sprache& s : alle())
        if (s.code() == code) return s;
    return std::nullopt;
}

Sprache Sprache::system() {
    return ausBevorzugten(QLocale::system().uiLanguages());
}

Sprache Sprache::ausBevorzugten(const QStringList& bevorzugt) {
    return eigeneAus(bevorzugt).value_or(englisch);
}

std::optional<Sprache> Sprache::eigeneDesSystems() {
    return eigeneAus(QLocale::system().uiLanguages());
}

// Only the first preference counts: "pt-BR" followed by "de" gives nothing, and ausBevorzugten()
// then gives English.
std::optional<Sprache> Sprache::eigeneAus(const QStringList& bevorzugt) {
    // "de-CH" → de, "zh-Hans" → zh, "pt-BR" → pt (none of ours).
    const QString erste = bevorzugt.isEmpty() ? QStringLiteral("en") : bevorzugt.first();
    // Checked before the cut to two letters, which would leave "c" or "po" and match no code.
    if (erste == u"C" || erste == u"POSIX") return englisch;
    return ausCode(erste.left(2).toLower());
}

QString Sprache::rohwert() const {
    return QString::fromUtf16(sprachEintrag(*this).rohwert);
}

QString Sprache::code() const {
    return QString::fromUtf16(sprachEintrag(*this).code);
}

QString Sprache::anzeige() const {
    return QString::fromUtf16(sprachEintrag(*this).anzeige);
}
