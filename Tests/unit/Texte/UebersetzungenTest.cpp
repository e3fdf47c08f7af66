// Every key the code looks up must be in all six tables: an untranslated key would show
// on screen as the dotted key. Literal keys are found in the sources (the convention is
// in VokamiCore/Texte/Lokalisierung.h); keys composed at run time are listed here through the
// enumerations that compose them.
#include "Vokami/Agent/AgentStatus.h"
#include "Vokami/Einstellungsfenster/Gruppe.h"
#include "Vokami/Einstellungsfenster/Kategorie.h"
#include "VokamiCore/Dienste/VokamiFehler.h"
#include "VokamiCore/Einstellungen/DiktatProfil.h"
#include "VokamiCore/Einstellungen/HUDStil.h"
#include "VokamiCore/Einstellungen/Schreibstil.h"
#include "VokamiCore/Grundlagen/Berechtigung.h"
#include "VokamiCore/Grundlagen/SichereDatei.h"
#include "VokamiCore/Statistik/Erfolge.h"
#include "VokamiCore/Texte/Lokalisierung.h"
#include "VokamiCore/Texte/StatusPanelTexte.h"
#include "VokamiCore/Verarbeitung/AppZustand.h"
#include "VokamiCore/Verarbeitung/ThinkingProtokoll.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The macro must expand to a string literal, because QStringLiteral needs one at compile time.
// Both the search below Sources and the paths of the JSON tables start from this folder.
const QString quellordner = QStringLiteral(VOKAMI_QUELLORDNER);

// Keys passed as literals to the lookup, with "file:line" for the report.
QMap<QString, QString> schluesselIn(const QString& quelltext, const QString& datei) {
    // Group 1 is the key. The wrapper around the literal is optional: QStringLiteral(, QString( or
    // the prefix u, which is accepted just before a quote. An argument that does not start with a
    // literal gives no match, so keys held in variables have to come from berechneteSchluessel.
    // The literal must hold no backslash, and what follows its closing quote is not looked at.
    static const QRegularExpression aufruf(
        QStringLiteral(R"re((?:Texte::text|Lokalisierung::text|Lokalisierung::schluessel)\s*\()re"
                       R"re(\s*(?:QStringLiteral\s*\(\s*|u(?=")|QString\s*\(\s*)?"([^"\\]*)")re"));
    // Maps a key to one place of use; a later use of the same key replaces the earlier place.
    QMap<QString, QString> gefunden;
    const QStringList zeilen = quelltext.split(u'\n');
    // Calls may break after the parenthesis: join each line with the next one.
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        // Skips lines that are comments as a whole; a comment behind code is still searched.
        if (zeilen[i].trimmed().startsWith(QStringLiteral("//"))) continue;
        // value() gives an empty string past the end, so the last line needs no special case. One
        // line break inside a call is covered, not two.
        const QString stueck = zeilen[i] + u' ' + zeilen.value(i + 1).trimmed();
        auto treffer = aufruf.globalMatch(stueck);
        while (treffer.hasNext()) {
            const auto t = treffer.next();
            // Matches come from left to right, so the rest can be dropped: the next line is
            // searched in its own turn, under its own number. Without this, a key in a commented
            // line would be picked up through the line before it, as "kommentar" would be in the
            // test below.
            if (t.capturedStart() >= zeilen[i].size()) break; // belongs to the next line
            gefunden.insert(t.captured(1), QStringLiteral("%1:%2").arg(datei).arg(i + 1));
        }
    }
    return gefunden;
}

// Merges the finds from all headers and sources that can be opened; for a key used in several
// files, the file visited last gives the place.
QMap<QString, QString> schluesselDerQuellen() {
    QMap<QString, QString> alle;
    QDirIterator it(quellordner + QStringLiteral("/Sources"), {"*.h", "*.cpp"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        QFile f(pfad);
        if (!f.open(QIODevice::ReadOnly)) continue;
        alle.insert(schluesselIn(QString::fromUtf8(f.readAll()), pfad.mid(quellordner.size() + 1)));
    }
    return alle;
}

// Keys composed at run time, from the lists of the enumerations and catalogues.
QMap<QString, QString> berechneteSchluessel() {
    // The value names the origin of the key instead of a file and line. The lists written out by
    // hand, those of AppZustand and ThinkingProtokoll, must grow together with their types, or the
    // new keys go unchecked.
    QMap<QString, QString> alle;
    for (const Schreibstil& s : Schreibstil::alle())
        alle.insert(s.titelKey(), QStringLiteral("Schreibstil::titelKey"));
    for (const DiktatProfil& p : DiktatProfil::alle())
        alle.insert(p.titelKey(), QStringLiteral("DiktatProfil::titelKey"));
    for (const Kategorie& k : Kategorie::alle())
        alle.insert(k.titelKey(), QStringLiteral("Kategorie::titelKey"));
    for (const Gruppe& g : Gruppe::alle())
        alle.insert(g.titelKey(), QStringLiteral("Gruppe::titelKey"));
    for (const HUDStil& h : HUDStil::alle())
        alle.insert(h.titelKey(), QStringLiteral("HUDStil::titelKey"));
    for (const Berechtigung& b : Berechtigung::alle())
        alle.insert(b.meldungsSchluessel(), QStringLiteral("Berechtigung::meldungsSchluessel"));
    for (const auto& s : SichereDatei::schritte)
        alle.insert(QStringLiteral("datei.schritt.") + QLatin1String(s.id),
                    QStringLiteral("SichereDatei::schritte"));
    for (AppZustand z : {AppZustand::idle, AppZustand::aufnehmend, AppZustand::transkribierend,
                         AppZustand::einfuegend})
        alle.insert(StatusPanelTexte::statusLabel(z), QStringLiteral("StatusPanelTexte"));
    // Counts through the numeric values, so the cases have to be consecutive. A case placed after
    // unbekannt would not be reached.
    for (int f = VokamiFehler::offline; f <= VokamiFehler::unbekannt; ++f)
        alle.insert(VokamiFehler(static_cast<VokamiFehler::Fall>(f)).meldungKey(),
                    QStringLiteral("VokamiFehler::meldungKey"));
    for (const Erfolg& e : Erfolge::katalog()) {
        alle.insert(e.nameKey, QStringLiteral("Erfolge::katalog"));
        // Entries with this metric need a second text, under the key of the name plus ".hint".
        if (e.metrik == Erfolg::Metrik::spezial)
            alle.insert(e.nameKey + QStringLiteral(".hint"), QStringLiteral("Erfolge::katalog"));
    }
    for (const ThinkingProtokoll p : {ThinkingProtokoll::keins, ThinkingProtokoll::deepseekZai,
                                      ThinkingProtokoll::openAIReasoning,
                                      ThinkingProtokoll::anthropic, ThinkingProtokoll::kimiCoding})
        for (const ThinkingStufe& s : p.stufen())
            alle.insert(s.labelKey, QStringLiteral("ThinkingStufe"));
    for (const QString& k : AgentStatus::alleSchluessel())
        alle.insert(k, QStringLiteral("AgentStatus"));
    return alle;
}

} // namespace

// Guards the search itself: if the pattern missed one of these forms, the check of the used keys
// would pass without having seen them.
TEST(Uebersetzungen, SucheFindetDieVereinbartenFormen) {
    const QString beispiel =
        QStringLiteral("x = Texte::text(QStringLiteral(\"a.eins\"));\n"
                       "y = Lokalisierung::text(QStringLiteral(\"a.zwei\"), Texte::sprache());\n"
                       "z = Lokalisierung::schluessel(\"a.drei\");\n"
                       "w = Texte::text(\n"
                       "        QStringLiteral(\"a.vier\"));\n"
                       "// Texte::text(QStringLiteral(\"kommentar\"))\n"
                       "v = Texte::text(u\"a.fuenf\"_s) + Texte::text(QString(\"a.sechs\"));\n");
    const auto gefunden = schluesselIn(beispiel, "beispiel.cpp");
    // keys() of a QMap is sorted, hence a.drei before a.eins. Comparing the full list also proves
    // that the commented call adds nothing.
    EXPECT_EQ(gefunden.keys(),
              (QStringList{"a.drei", "a.eins", "a.fuenf", "a.sechs", "a.vier", "a.zwei"}));
    EXPECT_EQ(gefunden.value("a.vier"), "beispiel.cpp:4");
}

// English is the reference. The first loop finds keys that a language lacks, the second finds keys
// that English lacks and blank texts, so passing means equal key sets.
TEST(Uebersetzungen, TabellenSindVollstaendigUndGleich) {
    const auto& tabellen = Lokalisierung::tabellen();
    const auto& en = tabellen.value("en");
    // An empty reference would let the first loop pass without a single comparison.
    ASSERT_FALSE(en.isEmpty());
    for (const QString& code : Lokalisierung::sprachen()) {
        SCOPED_TRACE(code.toStdString());
        const auto& tabelle = tabellen.value(code);
        for (auto it = en.begin(); it != en.end(); ++it)
            EXPECT_TRUE(tabelle.contains(it.key())) << "fehlt: " << it.key().toStdString();
        for (auto it = tabelle.begin(); it != tabelle.end(); ++it) {
            EXPECT_TRUE(en.contains(it.key())) << "nur hier: " << it.key().toStdString();
            EXPECT_FALSE(it.value().trimmed().isEmpty()) << "leer: " << it.key().toStdString();
        }
    }
}

// One key per line in sorted order, so that additions from several branches merge cleanly.
TEST(Uebersetzungen, TabellendateienSindSortiert) {
    // Matches a line that begins with a quoted name and a colon, so lines holding just a brace are
    // skipped below.
    static const QRegularExpression zeile(QStringLiteral(R"re(^\s*"([^"]+)"\s*:)re"));
    for (const QString& code : Lokalisierung::sprachen()) {
        SCOPED_TRACE(code.toStdString());
        QFile f(quellordner + QStringLiteral("/Resources/Texte/%1.json").arg(code));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Starts empty, which sorts before any key, so the first key passes.
        QString vorige;
        int schluessel = 0;
        for (const QString& z : QString::fromUtf8(f.readAll()).split(u'\n')) {
            const auto t = zeile.match(z);
            if (!t.hasMatch()) continue;
            ++schluessel;
            // Strictly smaller, so a repeated key fails too. QString compares by code units: "Z"
            // comes before "a".
            EXPECT_LT(vorige, t.captured(1))
                << "nicht sortiert oder doppelt: " << t.captured(1).toStdString();
            vorige = t.captured(1);
        }
        // Two keys on one line count once here but twice in the parsed table, so the numbers would
        // differ.
        EXPECT_EQ(schluessel, Lokalisierung::tabellen().value(code).size())
            << "ein Schlüssel je Zeile";
    }
}

TEST(Uebersetzungen, JederVerwendeteSchluesselIstUebersetzt) {
    auto verwendet = schluesselDerQuellen();
    // A key found both ways keeps the origin from the computed list, because insert replaces the
    // value.
    verwendet.insert(berechneteSchluessel());
    const auto& tabellen = Lokalisierung::tabellen();
    for (const QString& code : Lokalisierung::sprachen()) {
        const auto& tabelle = tabellen.value(code);
        for (auto it = verwendet.begin(); it != verwendet.end(); ++it)
            EXPECT_TRUE(tabelle.contains(it.key()))
                << code.toStdString() << ": \"" << it.key().toStdString() << "\" ("
                << it.value().toStdString() << ")";
    }
}
