#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One of the six languages of dictation and interface. The settings store the
// two-letter code ("de", ...), not the raw value (the case name).
class Sprache {
public:
    enum Fall { deutsch, englisch, franzoesisch, spanisch, japanisch, chinesisch };

    constexpr Sprache(Fall fall)
        : fall_(fall) {}
    constexpr operator Fall() const { return fall_; }

    static const QList<Sprache>& alle();
    static std::optional<Sprache> ausRohwert(const QString& rohwert);
    // Exact code only: "DE" or "de-CH" name no language.
    static std::optional<Sprache> ausCode(const QString& code);

    // The system's preferred interface language, English when it is none of the six.
    static Sprache system();
    // The same rule over an explicit list of preferred languages (BCP 47 names).
    static Sprache ausBevorzugten(const QStringList& bevorzugt);
    // The language the user prefers when it is one of the six; nothing when it is another
    // (pt-BR, sv). No preference at all (the C locale) counts as English.
    static std::optional<Sprache> eigeneDesSystems();
    static std::optional<Sprache> eigeneAus(const QStringList& bevorzugt);

    QString rohwert() const;
    QString id() const { return rohwert(); }
    QString code() const;
    // The language's own name, never translated.
    QString anzeige() const;

private:
    Fall fall_;
};
