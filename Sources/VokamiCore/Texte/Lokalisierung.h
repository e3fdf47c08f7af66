#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

// Looks up visible texts by dotted key: the given language, then English, then the key
// itself. An empty translation is returned as it is. The tables are the JSON resources
// ":/texte/<code>.json", one flat object of key to text per language.
//
// Every key the code uses must be in all six tables; the key check of the tables finds
// keys written as a literal right after one of these calls:
//   Texte::text(QStringLiteral("a.b"))   Lokalisierung::text(QStringLiteral("a.b"), ...)
//   Lokalisierung::schluessel("a.b")     (a key held as data, looked up later)
// Keys composed at run time ("hud.stil." + raw value) are checked through the
// enumeration's list of cases in the key check itself.
namespace Lokalisierung {

inline constexpr QStringView fallbackCode = u"en";

// Language code → key → text.
using Tabellen = QHash<QString, QHash<QString, QString>>;

// The compiled-in tables, read once.
const Tabellen& tabellen();
// The codes that have a table: de, en, fr, es, ja, zh.
QStringList sprachen();

QString text(const QString& schluessel, const QString& sprache);
QString waehle(const QString& schluessel, const QString& sprache, const Tabellen& tabellen);

// Marks a literal key that is kept as data and looked up later.
template <qsizetype N> QString schluessel(const char (&k)[N]) {
    return QString::fromUtf8(k, N - 1);
}

} // namespace Lokalisierung
