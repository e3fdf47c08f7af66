/*
 * Checks the history of results: how entries are added, capped, saved and loaded, and what happens
 * to stored data that is damaged or too large. A VerlaufStore loads the key "verlauf" from its
 * Speicher when constructed; hinzufuegen and leeren change the list in memory at once, while
 * saving may finish later. Tests therefore prepare stored data before building the store and call
 * warteAufSicherung before they read it back. Oversized data is moved to a separate file in the
 * background, with the outcome reported by a signal through the event loop.
 */
#include "VokamiCore/Verlauf/VerlaufStore.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Grundlagen/JsonFelder.h"
#include "VokamiCore/Grundlagen/Pfade.h"

#include "Hilfen/GeschriebenesLog.h"
#include "Hilfen/TestUmgebung.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// A missing key, broken JSON and a value that is no array all come back as an empty array, so
// callers check the size before they index.
QJsonArray gespeichert(const Speicher& s) {
    return QJsonDocument::fromJson(s.daten("verlauf").value_or(QByteArray())).array();
}

// Builds one valid stored entry with a fresh id. The date counts seconds since 2001 and carries a
// fraction, so n = 1 gives 700000001.25 and a loader that cut it to whole seconds would be
// noticed. Without the date the entry cannot be decoded, which one test below relies on.
QJsonObject eintragJson(int n, bool mitDatum = true) {
    QJsonObject o{{"id", JsonFelder::uuidText(QUuid::createUuid())},
                  {"art", "Diktat"},
                  {"text", QStringLiteral("Eintrag %1").arg(n)}};
    if (mitDatum) o.insert("datum", 700000000.25 + n);
    return o;
}

// Writes past the store, so it has to run before the VerlaufStore is constructed; a store that
// already exists has done its loading.
void speichere(Speicher& s, const QJsonArray& a) {
    s.setzeDaten("verlauf", QJsonDocument(a).toJson(QJsonDocument::Compact));
}

} // namespace

TEST(VerlaufStore, HinzufuegenTrimmtUndLeereTexteAendernNichts) {
    auto s = Speicher::imSpeicher();
    VerlaufStore store(s);
    // The spy is connected before the first call, so it would also catch a signal sent for the
    // blank text.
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
    // The newest entry comes first, so index 0 is the second call.
    const VerlaufEintrag& neuester = store.eintraege()[0];
    const VerlaufEintrag& erster = store.eintraege()[1];
    EXPECT_EQ(neuester.art, "Aktion");
    EXPECT_EQ(neuester.gesagt, std::nullopt);
    EXPECT_EQ(erster.text, "Wort");
    // Only the text is trimmed; the spoken words are kept exactly as given, blanks included.
    EXPECT_EQ(erster.gesagt, QStringLiteral("  gesagt "));
    // The limit lies one millisecond below the time taken before the call, so a loss of that size
    // in the recorded time still passes.
    EXPECT_GE(erster.datum, vorher.addMSecs(-1));
    EXPECT_NE(erster.id, neuester.id);
}

TEST(VerlaufStore, GespeicherteFormUndRundreise) {
    auto s = Speicher::imSpeicher();
    VerlaufStore store(s);
    store.hinzufuegen("Diktat", "eins", QStringLiteral("eins gesagt"));
    store.hinzufuegen("Aktion", "zwei");
    store.warteAufSicherung();

    const QJsonArray a = gespeichert(*s);
    ASSERT_EQ(a.size(), 2);
    const QJsonObject zwei = a[0].toObject();
    // keys() is sorted, so the order here says nothing about insertion. An entry without spoken
    // words leaves the key out and does not write null.
    EXPECT_EQ(zwei.keys(), (QStringList{"art", "datum", "id", "text"})); // no "gesagt"
    EXPECT_EQ(zwei["id"].toString(), JsonFelder::uuidText(store.eintraege()[0].id));
    // QUuid's own text form is lower case, so the upper case has to come from
    // JsonFelder::uuidText.
    EXPECT_EQ(zwei["id"].toString(), zwei["id"].toString().toUpper());
    EXPECT_TRUE(zwei["datum"].isDouble());
    EXPECT_NEAR(zwei["datum"].toDouble(),
                JsonFelder::sekundenSeit2001(QDateTime::currentDateTime()), 60.0);
    EXPECT_EQ(a[1].toObject()["gesagt"].toString(), "eins gesagt");

    // A second store on the same storage has to load equal entries, which also shows that the date
    // survives its way through a floating-point number.
    VerlaufStore wieder(s);
    EXPECT_EQ(wieder.eintraege(), store.eintraege());
}

// A null "gesagt" means the same as a missing one, and an unknown key does no harm to its entry. A
// value of the wrong type is another matter: it costs the whole entry, as a later test shows.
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
    // One entry more than the maximum of 50, so exactly the oldest has to go.
    for (int i = 1; i <= 51; ++i)
        store.hinzufuegen("Diktat", QString::number(i));
    ASSERT_EQ(store.eintraege().size(), VerlaufStore::maximum);
    EXPECT_EQ(store.eintraege().front().text, "51");
    EXPECT_EQ(store.eintraege().back().text, "2"); // "1" fell off
    store.warteAufSicherung();
    EXPECT_EQ(gespeichert(*s).size(), 50);
}

TEST(VerlaufStore, LaengereGespeicherteListeBisZurNaechstenAufnahme) {
    auto s = Speicher::imSpeicher();
    QJsonArray a;
    // Loading does not cut a list that is longer than the maximum; the next added entry does. Of
    // then 61 entries 50 stay: "neu" and "Eintrag 0" to "Eintrag 48".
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
    // Created after the first entry, so it counts only the signal from leeren.
    QSignalSpy geaendert(&store, &VerlaufStore::eintraegeGeaendert);
    store.leeren();
    EXPECT_EQ(geaendert.count(), 1);
    EXPECT_TRUE(store.eintraege().isEmpty());
    store.warteAufSicherung();
    // Clearing stores an empty array and does not remove the key.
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
    // Two of the six entries are valid. The others lack a date, have an id that is no UUID, have a
    // number as "gesagt", or are no object at all.
    const QJsonArray roh{eintragJson(1), eintragJson(2, false), eintragJson(3),
                         falscheId,      falschesGesagt,        QJsonValue("kein Objekt")};
    speichere(*s, roh);
    // Taken before the store exists, as the copy has to match these bytes exactly.
    const QByteArray original = *s->daten("verlauf");

    VerlaufStore store(s);
    ASSERT_EQ(store.eintraege().size(), 2);
    EXPECT_EQ(store.eintraege()[0].text, "Eintrag 1");
    EXPECT_EQ(store.eintraege()[1].text, "Eintrag 3");
    // The copy is there right after loading, before the first save replaces "verlauf" with the
    // readable entries alone.
    EXPECT_EQ(s->daten("verlauf.unlesbar"), original);

    store.hinzufuegen("Diktat", "neu");
    store.warteAufSicherung();
    const QJsonArray danach = gespeichert(*s);
    ASSERT_EQ(danach.size(), 3);
    EXPECT_EQ(danach[1].toObject()["text"].toString(), "Eintrag 1");
    EXPECT_EQ(danach[2].toObject()["text"].toString(), "Eintrag 3");
    // The later save must leave the copy alone, since it is now the only place that still holds
    // the four dropped entries.
    EXPECT_EQ(s->daten("verlauf.unlesbar"), original);
}

TEST(VerlaufStore, UnlesbareDatenWerdenGesichertStattUeberschrieben) {
    // Covers text that is no JSON and valid JSON whose top level is an object, not an array.
    // Neither yields an entry, and both are kept byte for byte.
    for (const QByteArray& roh : {QByteArray("kein json"), QByteArray(R"({"text":"objekt"})")}) {
        SCOPED_TRACE(roh.toStdString());
        auto s = Speicher::imSpeicher();
        s->setzeDaten("verlauf", roh);
        VerlaufStore store(s);
        EXPECT_TRUE(store.eintraege().isEmpty());
        store.hinzufuegen("Diktat", "neu");
        store.warteAufSicherung();
        EXPECT_EQ(gespeichert(*s).size(), 1);
        EXPECT_EQ(s->daten("verlauf.unlesbar"), roh);
    }
}

namespace {

// A stored history of `anzahl` entries whose texts have `zeichen` characters each.
QByteArray grosserVerlauf(int anzahl, qsizetype zeichen) {
    QJsonArray a;
    for (int i = 0; i < anzahl; ++i) {
        QJsonObject o = eintragJson(i);
        // 'w' takes one byte in UTF-8, so the number of characters is also the number of bytes the
        // text adds.
        o["text"] = QString(zeichen, QLatin1Char('w'));
        a.append(o);
    }
    return QJsonDocument(a).toJson(QJsonDocument::Compact);
}

// A file that cannot be opened reads as empty, so a comparison with non-empty content fails as it
// should.
QByteArray dateiInhalt(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Other tests write to the same log. Callers note its size beforehand, and only what was added
// after that is searched.
QByteArray verlaufLogSeit(qint64 ab) {
    return dateiInhalt(geschriebenesLog()).mid(ab);
}

} // namespace

// A history above a bound is not loaded: it goes whole into a file of its own beside the
// settings and leaves them, and the log says where. Just under the bounds it loads.
TEST(VerlaufStore, UeberDenGrenzenBeiseitegelegt) {
    constexpr qsizetype mib = qsizetype(1) << 20;
    struct Fall {
        const char* name;
        int anzahl;
        qsizetype zeichen;
        bool beiseite;
    };
    // Subtracting 200 leaves room for the other fields of an entry. Seventeen such texts hold
    // 17,822,392 bytes, above the 16,777,216 of 16 MiB, although no single entry is too large;
    // fifteen hold 15,725,640 and fit.
    const Fall faelle[] = {
        {"ein Eintrag über 1 MiB", 3, mib + 1, true},
        {"17 Einträge knapp unter 1 MiB: über 16 MiB", 17, mib - 200, true},
        {"ein Eintrag knapp unter 1 MiB", 2, mib - 200, false},
        {"15 Einträge knapp unter 1 MiB", 15, mib - 200, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Uses a real settings file, because the test checks that the file set aside lies beside
        // it. The cases share one name, so each overwrites "verlauf" before its store loads.
        auto s = Speicher::oeffne(QStringLiteral("verlauf-grenzen"));
        const QByteArray roh = grosserVerlauf(f.anzahl, f.zeichen);
        s->setzeDaten("verlauf", roh);
        const qint64 ab = QFileInfo(geschriebenesLog()).size();

        VerlaufStore store(s);
        if (!f.beiseite) {
            EXPECT_EQ(store.eintraege().size(), f.anzahl);
            EXPECT_FALSE(store.beiseitegelegt());
            // Loading alone must not rewrite the stored data.
            EXPECT_EQ(s->daten("verlauf"), roh);
            continue;
        }
        EXPECT_TRUE(store.eintraege().isEmpty());
        // Set aside off the main thread: known once the event loop has the outcome.
        EXPECT_FALSE(store.beiseitegelegt());
        // The signal needs the event loop, which has not run since the constructor, so a spy
        // created only now cannot miss it.
        QSignalSpy fertig(&store, &VerlaufStore::beiseitegelegtFertig);
        // The minute is an upper limit; wait returns as soon as the signal arrives.
        ASSERT_TRUE(fertig.wait(60000));
        ASSERT_TRUE(store.beiseitegelegt());
        const QString ziel = store.beiseitegelegt()->ziel;
        EXPECT_EQ(QFileInfo(ziel).absolutePath(), QFileInfo(s->dateipfad()).absolutePath());
        EXPECT_EQ(dateiInhalt(ziel), roh);
        // The mask covers Qt's permission bits for group and others, all of which have to be
        // clear.
        EXPECT_EQ(QFileInfo(ziel).permissions() & 0x0077, 0) << "only the owner reads it";
        EXPECT_FALSE(s->enthaelt("verlauf"));
        // The data was too large, not undecodable, so no second copy may stay in the settings.
        EXPECT_FALSE(s->enthaelt("verlauf.unlesbar"));
        EXPECT_TRUE(verlaufLogSeit(ab).contains("FEHLER: Verlauf zu groß zum Laden"));
        EXPECT_TRUE(verlaufLogSeit(ab).contains(("beiseitegelegt als " + ziel).toUtf8()));

        // The next result starts a new history.
        store.hinzufuegen("Diktat", "neu");
        store.warteAufSicherung();
        ASSERT_EQ(gespeichert(*s).size(), 1);
        // Removes the file so that it does not lie around for the next case.
        QFile::remove(ziel);
    }
}

// Where the history cannot be set aside, it stays where it is, and this run writes no
// history over it.
TEST(VerlaufStore, NichtBeiseitezulegenBleibtUnberuehrt) {
    const QByteArray eigenes = qgetenv("XDG_CONFIG_HOME");
    // A plain file stands where a folder is needed, so nothing can be created below it, whatever
    // rights the user running the test has.
    const QString datei = TestUmgebung::wurzel() + QStringLiteral("/keinOrdner");
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // An in-memory suite sets aside into the settings folder, here below a plain file.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(datei));
    auto s = Speicher::imSpeicher();
    // A single entry is enough here, as its text alone is already over the bound for one entry.
    const QByteArray roh = grosserVerlauf(1, VerlaufStore::eintragGrenze + 1);
    s->setzeDaten("verlauf", roh);
    const qint64 ab = QFileInfo(geschriebenesLog()).size();
    {
        VerlaufStore store(s);
        // Restored right after construction so that later code sees the usual folder. The failure
        // expected below thus depends on the constructor having settled the target folder already.
        qputenv("XDG_CONFIG_HOME", eigenes);
        // A result that comes while the set-aside runs is kept in memory only.
        store.hinzufuegen("Diktat", "neu");
        // No spy waits here: this call also has to bring in the outcome of the set-aside, since
        // beiseitegelegt is read directly after it.
        store.warteAufSicherung();
        ASSERT_TRUE(store.beiseitegelegt());
        // An outcome with an empty target and an error text means failure; on success the target
        // names the file.
        EXPECT_TRUE(store.beiseitegelegt()->ziel.isEmpty());
        EXPECT_FALSE(store.beiseitegelegt()->fehler.isEmpty());
        store.hinzufuegen("Diktat", "neu");
        EXPECT_EQ(store.eintraege().size(), 2);
    }
    // Checked after the store is gone, so a write during its destruction would show up as well.
    EXPECT_EQ(s->daten("verlauf"), roh);
    EXPECT_TRUE(verlaufLogSeit(ab).contains("konnte nicht beiseitegelegt werden"));
}

// A huge history as a large settings file holds it (kept as text at opening) is set aside
// off the main thread; results that come meanwhile are saved only once it is out, so
// neither the old history nor the new results are lost, also across a reopening.
TEST(VerlaufStore, GrosserVerlaufImHintergrundBeiseiteOhneVerlust) {
    const QString suite = QStringLiteral("verlauf-hintergrund");
    const QString pfad =
        Pfade::konfiguration() + QStringLiteral("/") + suite + QStringLiteral(".json");
    // Each entry stays below its own bound, so it is the total of the 24 that sends them to a
    // file.
    const QByteArray roh = grosserVerlauf(24, VerlaufStore::eintragGrenze - 200);
    {
        // The folder has to exist first, because QFile does not create missing folders.
        Pfade::erzeugePrivatenOrdner(Pfade::konfiguration());
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Written by hand in the form Speicher reads: a string under "s", bytes as Base64 under
        // "y". The extra setting shows later that moving the history out leaves its neighbours
        // intact.
        f.write(QByteArray(R"({"uiSprache": {"s": "en"}, "verlauf": {"y": ")") + roh.toBase64() +
                QByteArray("\"}}\n"));
    }
    QString ziel;
    {
        auto s = Speicher::oeffne(suite);
        VerlaufStore store(s);
        EXPECT_FALSE(store.beiseitegelegt());
        QSignalSpy fertig(&store, &VerlaufStore::beiseitegelegtFertig);
        // The event loop does not run between these calls, so all three entries arrive before the
        // outcome is reported.
        for (int i = 0; i < 3; ++i)
            store.hinzufuegen("Diktat", QStringLiteral("während %1").arg(i));
        ASSERT_TRUE(fertig.wait(60000));
        ASSERT_TRUE(store.beiseitegelegt());
        ziel = store.beiseitegelegt()->ziel;
        // The file holds the decoded bytes, not their Base64 form.
        EXPECT_EQ(dateiInhalt(ziel), roh);
        store.warteAufSicherung();
        EXPECT_EQ(s->text("uiSprache"), "en");
    }
    // Without this wait the suite could be opened again before the last write has reached the
    // file.
    ASSERT_TRUE(Speicher::warteAufSchreiber(60000));
    VerlaufStore wieder(Speicher::oeffne(suite));
    EXPECT_FALSE(wieder.beiseitegelegt());
    ASSERT_EQ(wieder.eintraege().size(), 3);
    EXPECT_EQ(wieder.eintraege().front().text, "während 2");
    QFile::remove(ziel);
}

// What this program stores it loads again: an entry over the bound is shown but not
// stored, and where the whole would pass its bound the oldest stay out.
TEST(VerlaufStore, GespeichertBleibtInDenGrenzen) {
    auto s = Speicher::imSpeicher();
    VerlaufStore store(s);
    // The 200 characters left free are for the number in front and the other fields, which keeps
    // each entry just under the bound.
    const QString knapp(VerlaufStore::eintragGrenze - 200, QLatin1Char('w'));
    for (int i = 0; i < 18; ++i)
        store.hinzufuegen("Diktat", QString::number(i) + knapp);
    store.hinzufuegen("Diktat", QString(VerlaufStore::eintragGrenze + 1, QLatin1Char('x')));
    // In memory all 19 are kept, including the one too large to store; the bounds apply to what is
    // saved.
    EXPECT_EQ(store.eintraege().size(), 19);
    store.warteAufSicherung();

    ASSERT_TRUE(s->daten("verlauf"));
    EXPECT_LE(s->daten("verlauf")->size(), VerlaufStore::gesamtGrenze);
    VerlaufStore wieder(s);
    EXPECT_FALSE(wieder.beiseitegelegt());
    // The newest that fit, in order; the one over the bound left out.
    const auto& geladen = wieder.eintraege();
    // A range is checked because the exact count depends on how much the other fields add. Fewer
    // than 18 proves that the total bound left some out.
    ASSERT_GE(geladen.size(), 15);
    ASSERT_LT(geladen.size(), 18);
    // The newest storable entry is number 17, so index i has to hold 17 - i. The 'w' after the
    // number keeps "1" from also matching "17".
    for (qsizetype i = 0; i < geladen.size(); ++i)
        EXPECT_TRUE(geladen[i].text.startsWith(QString::number(17 - i) + u'w')) << i;
}
