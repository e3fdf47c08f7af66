/*
 * Reads the JSON tables of all six languages on first use, keeps them for the run and answers key
 * lookups from them. A table that cannot be read is logged and stays empty, so its language falls
 * back to English key by key instead of stopping the program.
 */
#include "VokamiCore/Texte/Lokalisierung.h"

#include "VokamiCore/Grundlagen/DateiLog.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace Lokalisierung {

namespace {

const QStringList& codes() {
    static const QStringList c{QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("fr"),
                               QStringLiteral("es"), QStringLiteral("ja"), QStringLiteral("zh")};
    return c;
}

QHash<QString, QString> ladeTabelle(const QString& code) {
    QHash<QString, QString> tabelle;
    QFile datei(QStringLiteral(":/texte/%1.json").arg(code));
    if (!datei.open(QIODevice::ReadOnly)) {
        log().schreibe(QStringLiteral("FEHLER: Übersetzungstabelle %1 fehlt").arg(code));
        return tabelle;
    }
    QJsonParseError fehler{};
    const QJsonDocument doc = QJsonDocument::fromJson(datei.readAll(), &fehler);
    if (fehler.error != QJsonParseError::NoError || !doc.isObject()) {
        log().schreibe(QStringLiteral("FEHLER: Übersetzungstabelle %1 unlesbar: %2")
                           .arg(code, fehler.errorString()));
        return tabelle;
    }
    const QJsonObject o = doc.object();
    // Values that are not strings are skipped, so such a key counts as missing and takes the
    // fallback, not an empty text.
    for (auto it = o.begin(); it != o.end(); ++it)
        if (it.value().isString()) tabelle.insert(it.key(), it.value().toString());
    return tabelle;
}

} // namespace

const Tabellen& tabellen() {
    static const Tabellen t = [] {
        Tabellen alle;
        // A failed load still gets its entry, an empty table.
        for (const QString& code : codes())
            alle.insert(code, ladeTabelle(code));
        return alle;
    }();
    return t;
}

QStringList sprachen() {
    return codes();
}

QString text(const QString& schluessel, const QString& sprache) {
    return waehle(schluessel, sprache, tabellen());
}

QString waehle(const QString& schluessel, const QString& sprache, const Tabellen& tabellen) {
    // With "fr" and a key found only in English, the first pass finds nothing and the second
    // returns the English text; with "en" both passes search the same table, which is harmless.
    for (const QString& code : {sprache, fallbackCode.toString()}) {
        if (code.isEmpty()) continue;
        const auto tabelle = tabellen.constFind(code);
        if (tabelle == tabellen.constEnd()) continue;
        const auto eintrag = tabelle->constFind(schluessel);
        if (eintrag != tabelle->constEnd()) return *eintrag;
    }
    return schluessel;
}

} // namespace Lokalisierung
