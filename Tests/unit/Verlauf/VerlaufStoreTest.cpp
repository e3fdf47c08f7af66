#include "VokamiCore/Verlauf/VerlaufStore.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Grundlagen/JsonFelder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

QJsonArray gespeichert(const Speicher& s) {
    return QJsonDocument::fromJson(s.daten("verlauf").value_or(QByteArray())).array();
}

QJsonObject eintragJson(int n, bool mitDatum = true) {
    QJsonObject o{{"id", JsonFelder::uuidText(QUuid::createUuid())},
                  {"art", "Diktat"},
                  {"text", QStringLiteral("Eintrag %1").arg(n)}};
    if (mitDatum) o.insert("datum", 700000000.25 + n);
    return o;
}

void speichere(Speicher& s, const QJsonArray& a) {
    s.setzeDaten("verlauf", QJsonDocument(a).toJson(QJsonDocument::Compact));
}

} // namespace

TEST(VerlaufStore, HinzufuegenTrimmtUndLeereTexteAendernNichts) {
    auto s = Speicher::imSpeicher();
    VerlaufStore store(s);
    QSignalSpy geaendert(&store, &VerlaufStore::eintraegeGeaendert);

    store.hinzufuegen("Diktat", " \n\t \n", QStringLiteral("egal"));
    EXPECT_TRUE(store.eintraege().isEmpty());
    EXPECT_FALSE(s->enthaelt("verlauf"));
    EXPECT_EQ(geaendert.count(), 0);

    const QDateTime vorher = QDateTime::currentDateTime();
    store.hinzufuegen("Diktat", "  Wort\n", QStringLiteral("  gesagt "));
    store.hinzufuegen("Aktion", "Zweites");
    ASSERT_EQ(store.eintraege().size(), 2);
    EXPECT_EQ(geaendert.count(), 2);
    const VerlaufEintrag& neuester = store.eintraege()[0];
    const VerlaufEintrag& erster = store.eintraege()[1];
    EXPECT_EQ(neuester.art, "Aktion");
    EXPECT_EQ(neuester.gesagt, std::nullopt);
    EXPECT_EQ(erster.text, "Wort");
    EXPECT_EQ(erster.gesagt, QStringLiteral("  gesagt "));
    EXPECT_GE(erster.datum, vorher.addMSecs(-1));
    EXPECT_NE(erster.id, neuester.id);
}

TEST(VerlaufStore, GespeicherteFormUndRundreise) {
    auto s = Speicher::imSpeicher();
    VerlaufStore store(s);
    store.hinzufuegen("Diktat", "eins", QStringLiteral("eins gesagt"));
    store.hinzufuegen("Aktion", "zwei");

    const QJsonArray a = gespeichert(*s);
    ASSERT_EQ(a.size(), 2);
    const QJsonObject zwei = a[0].toObject();
    EXPECT_EQ(zwei.keys(), (QStringList{"art", "datum", "id", "text"})); // no "gesagt"
    EXPECT_EQ(zwei["id"].toString(), JsonFelder::uuidText(store.eintraege()[0].id));
    EXPECT_EQ(zwei["id"].toString(), zwei["id"].toString().toUpper());
    EXPECT_TRUE(zwei["datum"].isDouble());
    EXPECT_NEAR(zwei["datum"].toDouble(),
                JsonFelder::sekundenSeit2001(QDateTime::currentDateTime()), 60.0);
    EXPECT_EQ(a[1].toObject()["gesagt"].toString(), "eins gesagt");

    VerlaufStore wieder(s);
    EXPECT_EQ(wieder.eintraege(), store.eintraege());
}

TEST(VerlaufStore, FehlendesOderNullGesagtIstKeins) {
    auto s = Speicher::imSpeicher();
    QJsonObject mitNull = eintragJson(1);
    mitNull.insert("gesagt", QJsonValue::Null);
    QJsonObject mitExtra = eintragJson(2);
    mitExtra.insert("unbekannt", 5);
    speichere(*s, {mitNull, mitExtra});
    VerlaufStore store(s);
    ASSERT_EQ(store.eintraege().size(), 2);
    EXPECT_EQ(store.eintraege()[0].gesagt, std::nullopt);
    EXPECT_EQ(store.eintraege()[1].text, "Eintrag 2");
    EXPECT_EQ(store.eintraege()[0].datum, JsonFelder::datumAusSekundenSeit2001(700000001.25));
}

TEST(VerlaufStore, HoechstensFuenfzigNeuesteZuerst) {
    auto s = Speicher::imSpeicher();
    VerlaufStore store(s);
    for (int i = 1; i <= 51; ++i)
        store.hinzufuegen("Diktat", QString::number(i));
    ASSERT_EQ(store.eintraege().size(), VerlaufStore::maximum);
    EXPECT_EQ(store.eintraege().front().text, "51");
    EXPECT_EQ(store.eintraege().back().text, "2"); // "1" fell off
    EXPECT_EQ(gespeichert(*s).size(), 50);
}

TEST(VerlaufStore, LaengereGespeicherteListeBisZurNaechstenAufnahme) {
    auto s = Speicher::imSpeicher();
    QJsonArray a;
    for (int i = 0; i < 60; ++i)
        a.append(eintragJson(i));
    speichere(*s, a);
    VerlaufStore store(s);
    EXPECT_EQ(store.eintraege().size(), 60);
    store.hinzufuegen("Diktat", "neu");
    EXPECT_EQ(store.eintraege().size(), 50);
    EXPECT_EQ(store.eintraege()[1].text, "Eintrag 0");
}

TEST(VerlaufStore, LeerenSchreibtLeeresArray) {
    auto s = Speicher::imSpeicher();
    VerlaufStore store(s);
    store.hinzufuegen("Diktat", "weg");
    QSignalSpy geaendert(&store, &VerlaufStore::eintraegeGeaendert);
    store.leeren();
    EXPECT_EQ(geaendert.count(), 1);
    EXPECT_TRUE(store.eintraege().isEmpty());
    EXPECT_EQ(s->daten("verlauf"), QByteArray("[]"));
    EXPECT_TRUE(VerlaufStore(s).eintraege().isEmpty());
}

// One undecodable entry must not empty the history and let the next dictation overwrite
// all the others.
TEST(VerlaufStore, EinKaputterEintragKostetNurSichSelbst) {
    auto s = Speicher::imSpeicher();
    QJsonObject falscheId = eintragJson(4);
    falscheId["id"] = "keine-uuid";
    QJsonObject falschesGesagt = eintragJson(5);
    falschesGesagt["gesagt"] = 7;
    const QJsonArray roh{eintragJson(1), eintragJson(2, false), eintragJson(3),
                         falscheId,      falschesGesagt,        QJsonValue("kein Objekt")};
    speichere(*s, roh);
    const QByteArray original = *s->daten("verlauf");

    VerlaufStore store(s);
    ASSERT_EQ(store.eintraege().size(), 2);
    EXPECT_EQ(store.eintraege()[0].text, "Eintrag 1");
    EXPECT_EQ(store.eintraege()[1].text, "Eintrag 3");
    EXPECT_EQ(s->daten("verlauf.unlesbar"), original);

    store.hinzufuegen("Diktat", "neu");
    const QJsonArray danach = gespeichert(*s);
    ASSERT_EQ(danach.size(), 3);
    EXPECT_EQ(danach[1].toObject()["text"].toString(), "Eintrag 1");
    EXPECT_EQ(danach[2].toObject()["text"].toString(), "Eintrag 3");
    EXPECT_EQ(s->daten("verlauf.unlesbar"), original);
}

TEST(VerlaufStore, UnlesbareDatenWerdenGesichertStattUeberschrieben) {
    for (const QByteArray& roh : {QByteArray("kein json"), QByteArray(R"({"text":"objekt"})")}) {
        SCOPED_TRACE(roh.toStdString());
        auto s = Speicher::imSpeicher();
        s->setzeDaten("verlauf", roh);
        VerlaufStore store(s);
        EXPECT_TRUE(store.eintraege().isEmpty());
        store.hinzufuegen("Diktat", "neu");
        EXPECT_EQ(gespeichert(*s).size(), 1);
        EXPECT_EQ(s->daten("verlauf.unlesbar"), roh);
    }
}
