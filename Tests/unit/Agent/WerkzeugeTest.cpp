/*
 * Checks the tool descriptions sent to the model, the calculator and the lookup in the tool box.
 * The descriptions are compared one by one with an approved JSON fixture, then searched for words
 * from another desktop and checked for their structure. Changing a description therefore means
 * changing the fixture as well. The remaining tests run the calculator and look up tools by name.
 */
#include "VokamiCore/Agent/Werkzeuge.h"
#include "Hilfen/AufgabeWarten.h"
#include "VokamiCore/Agent/Werkzeugkasten.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// The approved specifications of every built-in tool: what the model reads.
QJsonArray werkzeugGolden() {
    // The source folder is a string macro joined to the path at compile time, so the test does not
    // depend on the working directory. An unreadable file yields an empty array, which then fails
    // the size check.
    QFile f(QStringLiteral(VOKAMI_QUELLORDNER "/Tests/Fixtures/agent/werkzeuge.json"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(f.readAll()).array();
}

// The order must match the fixture, because the two are compared by index. A new tool has to be
// added here and at the same position there. The pointers stay valid because each specification is
// one lasting object.
QList<const QJsonObject*> alleSpecs() {
    using namespace Werkzeuge;
    return {
        &rechneSpec(),          &bildschirmSpec(), &webOeffnenSpec(),       &sucheSpec(),
        &seiteSpec(),           &ersetzeSpec(),    &dateiSuchenSpec(),      &ordnerListenSpec(),
        &finderOeffnenSpec(),   &dateiLesenSpec(), &dateiSchreibenSpec(),   &termineSpec(),
        &terminAnlegenSpec(),   &erinnerungSpec(), &shortcutsListeSpec(),   &shortcutSpec(),
        &skriptSpec(),          &appOeffnenSpec(), &appBeendenSpec(),       &zwLesenSpec(),
        &zwSchreibenSpec(),     &uiLesenSpec(),    &uiKlickenSpec(),        &uiTippenSpec(),
        &appWoerterbuchSpec(),  &shellSpec(),      &dateiVerschiebenSpec(), &dateiUmbenennenSpec(),
        &dateiPapierkorbSpec(), &antworteSpec()};
}

Werkzeugausgabe rufe(const Werkzeug& w, const QJsonObject& args) {
    return warteAufAufgabe(w.ausfuehren(args)).value_or(Werkzeugausgabe::fehler("hängt"));
}

QCoro::Task<Werkzeugausgabe> werkzeugLeer() {
    co_return Werkzeugausgabe::ok({});
}

} // namespace

TEST(Werkzeuge, SpezifikationenWieFreigegeben) {
    const QJsonArray erwartet = werkzeugGolden();
    const auto specs = alleSpecs();
    // Stops the test on a mismatch, since the loop uses the same index for both lists.
    ASSERT_EQ(erwartet.size(), specs.size());
    for (int i = 0; i < specs.size(); ++i) {
        const QString name = specs[i]->value("function").toObject().value("name").toString();
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(*specs[i], erwartet[i].toObject())
            << QJsonDocument(*specs[i]).toJson().toStdString();
    }
}

// Nothing in a description tells the model about another desktop.
TEST(Werkzeuge, BeschreibungenSagenDieWahrheitUeberLinux) {
    for (const QJsonObject* schema : alleSpecs()) {
        const QString text = QString::fromUtf8(QJsonDocument(*schema).toJson());
        // The search is case-sensitive and covers the whole JSON, so names and parameter texts
        // count as well as descriptions.
        for (const char* fremd :
             {"Finder'", "EventKit", "Apple", "AppleScript-", "zsh", "Safari", "/Users/", "Mac-"})
            EXPECT_FALSE(text.contains(QLatin1String(fremd)))
                << fremd << " in " << text.toStdString();
    }
}

TEST(Werkzeuge, FormDerSpezifikation) {
    // With an empty list of required parameters the builder leaves out both "strict" and
    // "required"; keys() returns the remaining names sorted.
    const QJsonObject ohne = Werkzeuge::fn("x", "d", {{"a", QJsonObject{{"type", "string"}}}}, {});
    const QJsonObject f = ohne.value("function").toObject();
    EXPECT_FALSE(f.contains("strict"));
    EXPECT_EQ(f.value("parameters").toObject().keys(), QStringList({"properties", "type"}));

    const QJsonObject seite = Werkzeuge::seiteSpec().value("function").toObject();
    EXPECT_EQ(seite.value("parameters").toObject(),
              QJsonObject({{"type", "object"}, {"properties", QJsonObject()}}));
    // The counterpart with required parameters: they are listed in order and strict is on. A
    // parameter without a text has no "description" key at all rather than an empty one.
    const QJsonObject termin = Werkzeuge::terminAnlegenSpec().value("function").toObject();
    EXPECT_EQ(termin.value("parameters").toObject().value("required").toArray(),
              QJsonArray({"titel", "start", "dauer_minuten"}));
    EXPECT_TRUE(termin.value("strict").toBool());
    EXPECT_FALSE(termin.value("parameters")
                     .toObject()
                     .value("properties")
                     .toObject()
                     .value("titel")
                     .toObject()
                     .contains("description"));
    // Built once: the same object on every read.
    EXPECT_EQ(&Werkzeuge::rechneSpec(), &Werkzeuge::rechneSpec());
    EXPECT_EQ(Werkzeuge::rechne().schema, Werkzeuge::rechneSpec());
}

TEST(Werkzeuge, Rechnen) {
    const Werkzeug r = Werkzeuge::rechne();
    EXPECT_EQ(rufe(r, {{"ausdruck", "950+720+1180"}}), Werkzeugausgabe::ok("2850"));
    // A bad expression is a successful call whose text names the error. A number instead of a
    // string, a missing argument and the unsupported "^" all end in this same text.
    const auto ungueltig = Werkzeugausgabe::ok("Fehler: ungültiger Ausdruck");
    EXPECT_EQ(rufe(r, {{"ausdruck", 5}}), ungueltig);
    EXPECT_EQ(rufe(r, {}), ungueltig);
    EXPECT_EQ(rufe(r, {{"ausdruck", "2^3"}}), ungueltig);
    // Terminal tools are the closing ones, antworte and ersetze_auswahl; the calculator is an
    // ordinary tool that is run.
    EXPECT_TRUE(Werkzeuge::antworte().istTerminal());
    EXPECT_TRUE(Werkzeuge::ersetzeAuswahl().istTerminal());
    EXPECT_EQ(Werkzeuge::ersetzeAuswahl().name, "ersetze_auswahl");
}

TEST(Werkzeugkasten, FindetDenErstenExakt) {
    // Both tools share a name but differ in schema, and only the first has a function. Since the
    // found tool is not terminal, it must be the first one.
    const Werkzeug a{"rechne", {{"n", 1}}, [](QJsonObject) { return werkzeugLeer(); }};
    const Werkzeug b{"rechne", {{"n", 2}}, {}};
    const Werkzeugkasten k({a, b});
    // A duplicate name is not dropped: both schemas are listed, in the order given.
    EXPECT_EQ(k.specs(), QJsonArray({QJsonObject{{"n", 1}}, QJsonObject{{"n", 2}}}));
    ASSERT_NE(k.finde("rechne"), nullptr);
    EXPECT_FALSE(k.finde("rechne")->istTerminal());
    // Names are neither trimmed nor compared without case, so a slightly wrong name from the model
    // finds nothing.
    EXPECT_EQ(k.finde("Rechne"), nullptr);
    EXPECT_EQ(k.finde(" rechne"), nullptr);
    EXPECT_TRUE(Werkzeugkasten().specs().isEmpty());
    EXPECT_EQ(Werkzeugkasten().finde("rechne"), nullptr);
    // Equal texts are not enough; success and error differ even when both are empty.
    EXPECT_NE(Werkzeugausgabe::ok(""), Werkzeugausgabe::fehler(""));
    EXPECT_EQ(Werkzeugausgabe::ok("x"), Werkzeugausgabe::ok("x"));
}
