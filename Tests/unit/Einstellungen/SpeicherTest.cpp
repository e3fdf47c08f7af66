/*
 * Tests the key-value store Speicher from outside, through its typed setters and readers and
 * through the JSON file that lies behind an opened suite. Tests of plain typing use imSpeicher(),
 * while those of persistence open a suite under a random name. Writes reach the disk on a separate
 * writer, so a test that looks at the file itself drops its handle and calls warteAufSchreiber()
 * first. Tests of reading do the reverse: they ask a short-lived handle for the path, write their
 * own bytes there and then open the suite. Damaged files, entries of unknown kind and values of
 * several megabytes are covered this way.
 */
#include "VokamiCore/Einstellungen/Speicher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSize>
#include <QUuid>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>

namespace {
// A random name keeps a test off the files and shared state of the others and of earlier runs.
// Id128 gives 32 hex digits without braces or hyphens.
QString neueSuite() {
    return QStringLiteral("t-") + QUuid::createUuid().toString(QUuid::Id128);
}
} // namespace

TEST(Speicher, ObjektLesenNurMitPassendemTyp) {
    auto s = Speicher::imSpeicher();
    s->setzeBool("b", true);
    s->setzeGanzzahl("i", 42);
    s->setzeKommazahl("d", 1.5);
    s->setzeText("s", "hallo");
    // The length is given because the first byte is zero; taken as a C string, the array would be
    // empty.
    s->setzeDaten("y", QByteArray("\x00\x01", 2));

    struct Fall {
        const char* schluessel;
        bool istBool, istGanz, istKomma, istText;
    };
    // An integer also reads as a floating-point number, but 1.5 does not read as an integer. Bytes
    // answer to none of the four typed readers and so look the same there as the absent key
    // "fehlt".
    const Fall faelle[] = {
        {"b", true, false, false, false},  {"i", false, true, true, false},
        {"d", false, false, true, false},  {"s", false, false, false, true},
        {"y", false, false, false, false}, {"fehlt", false, false, false, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.schluessel);
        EXPECT_EQ(s->boolObjekt(f.schluessel).has_value(), f.istBool);
        EXPECT_EQ(s->ganzzahlObjekt(f.schluessel).has_value(), f.istGanz);
        EXPECT_EQ(s->kommazahlObjekt(f.schluessel).has_value(), f.istKomma);
        EXPECT_EQ(s->textObjekt(f.schluessel).has_value(), f.istText);
    }
    EXPECT_EQ(*s->kommazahlObjekt("i"), 42.0);
    EXPECT_EQ(*s->daten("y"), QByteArray("\x00\x01", 2));
}

TEST(Speicher, UmwandelndeLesarten) {
    auto s = Speicher::imSpeicher();
    struct Fall {
        QVariant wert;
        bool alsBool;
        qint64 alsGanz;
        std::optional<QString> alsText;
    };
    // Unlike the ...Objekt readers, these convert: 2.5 is cut to 2, and text that is no number
    // gives 0. Text counts as true by its word, so "YES" is true while "12" is false although it
    // reads as 12. Numbers turn into text, but a bool and Bytes do not.
    const Fall faelle[] = {
        {QVariant(true), true, 1, std::nullopt},
        {QVariant(qint64(0)), false, 0, QString("0")},
        {QVariant(qint64(7)), true, 7, QString("7")},
        {QVariant(2.5), true, 2, QString("2.5")},
        {QVariant(QString("YES")), true, 0, QString("YES")},
        {QVariant(QString("12")), false, 12, QString("12")},
        {QVariant(QString("nein")), false, 0, QString("nein")},
        {QVariant(QByteArray("x")), false, 0, std::nullopt},
        {QVariant(), false, 0, std::nullopt},
    };
    int n = 0;
    for (const auto& f : faelle) {
        SCOPED_TRACE(n++);
        // The rows share one key, so each also replaces a value of another type. The last one
        // passes an invalid QVariant, after which the readers give false, 0 and no text.
        s->setze("k", f.wert);
        EXPECT_EQ(s->boolWert("k"), f.alsBool);
        EXPECT_EQ(s->ganzzahlWert("k"), f.alsGanz);
        EXPECT_EQ(s->text("k"), f.alsText);
    }
}

TEST(Speicher, ListenUndKartenNurAusTexten) {
    auto s = Speicher::imSpeicher();
    s->setzeTextListe("l", {"a", "b"});
    EXPECT_EQ(*s->textListe("l"), (QStringList{"a", "b"}));
    // One element that is no text makes the whole list unreadable as a text list; the reader does
    // not hand back just the "a".
    s->setze("gemischt", QVariantList{QString("a"), qint64(1)});
    EXPECT_FALSE(s->textListe("gemischt"));
    s->setzeTextMap("m", {{"x", "1"}});
    EXPECT_EQ(s->textMap("m")->value("x"), "1");
    s->setze("m2", QVariantMap{{"x", true}});
    EXPECT_FALSE(s->textMap("m2"));
    // The key exists and holds texts, but in a map, and a map is not turned into a list.
    EXPECT_FALSE(s->textListe("m"));
}

TEST(Speicher, DateiUeberlebtNeuesOeffnenMitAllenTypen) {
    const QString suite = neueSuite();
    // Declared outside the block because the path is still needed after the handle is gone.
    QString pfad;
    {
        auto s = Speicher::oeffne(suite);
        s->setzeBool("b", false);
        // 2^63 - 1 has no exact double, since doubles hold whole numbers without gaps only up to
        // 2^53. The value survives only if the file does not carry it as a floating-point number.
        s->setzeGanzzahl("i", std::numeric_limits<qint64>::max());
        s->setzeKommazahl("d", 0.1);
        s->setzeText("s", QString::fromUtf8("Grüße ✓"));
        // Four bytes that are awkward in a JSON file: 0xff is not valid UTF-8, then come a zero
        // and two braces. The length 4 keeps what follows the zero.
        s->setzeDaten("y", QByteArray("\xff\x00{}", 4));
        s->setze("a", QVariantList{qint64(1), QString("zwei"), QVariantMap{{"k", 3.0}}});
        s->setzeText("weg", "x");
        s->entferne("weg");
        pfad = s->dateipfad();
    }
    // Written off the caller's thread: on disk once the writer is through.
    ASSERT_TRUE(Speicher::warteAufSchreiber(60000));
    ASSERT_TRUE(QFile::exists(pfad));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(pfad).constData(), &st), 0);
    // The mask leaves the permission bits and drops the file type. 0600 means that the owner may
    // read and write, and group and others have no access.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    auto s = Speicher::oeffne(suite);
    EXPECT_EQ(s->boolObjekt("b"), false);
    EXPECT_EQ(s->ganzzahlObjekt("i"), std::numeric_limits<qint64>::max());
    EXPECT_EQ(s->kommazahlObjekt("d"), 0.1);
    EXPECT_EQ(s->textObjekt("s"), QString::fromUtf8("Grüße ✓"));
    EXPECT_EQ(s->daten("y"), QByteArray("\xff\x00{}", 4));
    const QVariantList a = s->objekt("a").toList();
    ASSERT_EQ(a.size(), 3);
    // The type is checked, not just the value: a 3.0 written as plain 3 could come back as an
    // integer, also when nested in a map inside a list.
    EXPECT_EQ(a[2].toMap().value("k").typeId(), QMetaType::Double);
    EXPECT_FALSE(s->enthaelt("weg"));
}

// Several values at once: stored and removed as one by one, unstorable ones left out,
// and the file holds them all afterwards.
TEST(Speicher, SetzeAlleWieEinzeln) {
    const QString suite = neueSuite();
    {
        auto s = Speicher::oeffne(suite);
        s->setzeText("weg", "x");
        s->setzeText("bleibt", "y");
        // One call mixes the cases: the invalid QVariant removes "weg", QSize is a type the store
        // cannot hold, and "bleibt" is not named and so must stay.
        s->setzeAlle({{"i", qint64(7)},
                      {"d", 2.5},
                      {"weg", QVariant()},
                      {"kaputt", QVariant::fromValue(QSize(1, 2))},
                      {"l", QStringList{"a", "b"}}});
    }
    // Opened again without waiting for the writer, so the values have to be there whether or not
    // the file has been written yet.
    auto s = Speicher::oeffne(suite);
    EXPECT_EQ(s->ganzzahlObjekt("i"), 7);
    EXPECT_EQ(s->kommazahlObjekt("d"), 2.5);
    EXPECT_EQ(s->textListe("l"), QStringList({"a", "b"}));
    EXPECT_EQ(s->textObjekt("bleibt"), QString("y"));
    EXPECT_FALSE(s->enthaelt("weg"));
    EXPECT_FALSE(s->enthaelt("kaputt"));
}

TEST(Speicher, ZweimalGeoeffnetTeiltEinenStand) {
    const QString suite = neueSuite();
    auto a = Speicher::oeffne(suite);
    auto b = Speicher::oeffne(suite);
    a->setzeText("k", "v");
    // Read through the other handle at once, with no wait for the file: both handles work on the
    // same state in memory.
    EXPECT_EQ(b->textObjekt("k"), QString("v"));
}

TEST(Speicher, KaputteDateiWirdBeiseitegelegtNichtUeberschrieben) {
    const QString suite = neueSuite();
    const QString pfad = Speicher::oeffne(suite)->dateipfad();
    // The first handle is gone, so the next open reads the file again.
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The text stops inside a string, as a file would that was cut off while being written.
        f.write("{\"halb\": {\"s\": \"abgeschnit");
    }
    auto s = Speicher::oeffne(suite);
    EXPECT_TRUE(s->schluessel().isEmpty());
    const QStringList beiseite =
        QDir(QFileInfo(pfad).absolutePath()).entryList({QFileInfo(pfad).fileName() + ".kaputt-*"});
    // Exactly one copy is set aside, under the old name plus ".kaputt-" and a suffix. The store
    // itself starts empty, and the copy must hold the damaged bytes unchanged.
    ASSERT_EQ(beiseite.size(), 1);
    QFile alt(QFileInfo(pfad).absolutePath() + "/" + beiseite.first());
    ASSERT_TRUE(alt.open(QIODevice::ReadOnly));
    EXPECT_EQ(alt.readAll(), QByteArray("{\"halb\": {\"s\": \"abgeschnit"));
    s->setzeText("neu", "x");
    EXPECT_EQ(Speicher::oeffne(suite)->textObjekt("neu"), QString("x"));
}

TEST(Speicher, UnbekannteEintraegeBleibenErhalten) {
    const QString suite = neueSuite();
    const QString pfad = Speicher::oeffne(suite)->dateipfad();
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // "s" marks a text, while "q" is a kind the store does not know. Such an entry is not
        // reported as a key but has to outlive the next write.
        f.write(R"({"gut": {"s": "ja"}, "fremd": {"q": 1}})");
    }
    {
        auto s = Speicher::oeffne(suite);
        EXPECT_EQ(s->textObjekt("gut"), QString("ja"));
        EXPECT_FALSE(s->enthaelt("fremd"));
        // A change is needed here, since it makes the store write the file anew; without it the
        // test would only find its own bytes again.
        s->setzeText("neu", "x");
    }
    ASSERT_TRUE(Speicher::warteAufSchreiber(60000));
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("\"fremd\""));
}

TEST(Speicher, GleichzeitigeSchreiberVerlierenNichts) {
    auto s = Speicher::oeffne(neueSuite());
    std::vector<std::thread> faeden;
    // Four threads write 50 keys each under names that do not overlap, "f0-0" to "f3-49", so 200
    // keys must be there at the end. The lambda copies t because the loop goes on counting while
    // the threads run.
    for (int t = 0; t < 4; ++t)
        faeden.emplace_back([s, t] {
            for (int i = 0; i < 50; ++i)
                s->setzeGanzzahl(QStringLiteral("f%1-%2").arg(t).arg(i), i);
        });
    for (auto& f : faeden)
        f.join();
    EXPECT_EQ(s->schluessel().size(), 200);
}

// A large file: a huge text or Bytes value is kept as the file has it, read and written back
// unchanged, beside values that are parsed as usual: small ones (a key with an escape,
// brackets and quotes inside a text), an unknown entry, and a large value of another kind.
// A change writes them all; removing the huge value takes it out of the file.
TEST(Speicher, GrosseDateiBehaeltRiesigeWerteAlsText) {
    const QString suite = neueSuite();
    const QString pfad = Speicher::oeffne(suite)->dateipfad();
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    // 12 MiB are 12582912 bytes, which divide by 3 and so give 16777216 base64 characters without
    // padding.
    QByteArray bytes(12 << 20, Qt::Uninitialized);
    // The pattern repeats after 251 bytes and runs through the values 0 to 250, so a shifted or
    // missing block shows up in the comparison.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 % 251);
    QString text;
    // Quotes, backslashes and line breaks force escapes into the JSON, and the loose brackets must
    // not be taken for structure.
    while (text.size() < (6 << 20))
        text += QString::fromUtf8("Grüße \"zitiert\" \\ } ] { [ ✓\n");
    // A large array, as the store writes one: {"a":[{"s":"…"},…]}.
    QByteArray liste = R"({"a":[)";
    // An element takes 108 characters and a comma, so 45000 of them make about 4.9 million
    // characters.
    for (int i = 0; i < 45000; ++i)
        liste += (i ? R"(,{"s":")" : R"({"s":")") + QByteArray(100, 'l') + "\"}";
    liste += "]}";
    // QJsonDocument takes only an array or an object at the top. The text is therefore wrapped in
    // a one-element array, and sliced() cuts off the two brackets to leave the escaped string.
    const QByteArray textJson = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    QByteArray datei = R"({"klein": {"i": "5"}, "a\"b": {"b": true}, "fremd": {"q": 1},)";
    datei += R"( "klammern": {"s": "}{][\"\\"}, "liste": )";
    datei += liste;
    datei += R"(, "gross": {"y": ")" + bytes.toBase64() + R"("},)";
    // JSON allows white space around keys, colons and braces, so finding the huge value must not
    // depend on a compact layout.
    datei += "\n  \"text\" : { \"s\" :" + textJson.sliced(1, textJson.size() - 2) + " }\n}\n";
    {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(datei), datei.size());
    }
    // Run before and after the rewrite and once more after the removal. mitGross says whether the
    // huge Bytes value should still be there; the other expectations stay the same.
    const auto pruefe = [&](Speicher& s, bool mitGross) {
        EXPECT_EQ(s.ganzzahlObjekt("klein"), 5);
        EXPECT_EQ(s.boolObjekt("a\"b"), true);
        EXPECT_EQ(s.textObjekt("klammern"), QString("}{][\"\\"));
        EXPECT_FALSE(s.enthaelt("fremd"));
        EXPECT_EQ(s.textObjekt("text"), text);
        EXPECT_EQ(s.objekt("liste").toList().size(), 45000);
        EXPECT_EQ(s.enthaelt("gross"), mitGross);
        EXPECT_EQ(s.datengroesse("gross"), mitGross ? std::optional(bytes.size()) : std::nullopt);
        if (mitGross) {
            EXPECT_TRUE(s.daten("gross") == bytes);
        }
    };
    {
        auto s = Speicher::oeffne(suite);
        pruefe(*s, true);
        // Only Bytes have a data size; a text gives none, however large it is.
        EXPECT_EQ(s->datengroesse("text"), std::nullopt);
        s->setzeGanzzahl("klein", 5);
        s->setzeText("neu", "x");
    }
    ASSERT_TRUE(Speicher::warteAufSchreiber(60000));
    const qint64 mitGross = QFileInfo(pfad).size();
    {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QJsonParseError fehler{};
        // Parsed with Qt's own parser rather than the store, so that an error made alike in
        // writing and reading cannot hide.
        const QJsonObject o = QJsonDocument::fromJson(f.readAll(), &fehler).object();
        ASSERT_EQ(fehler.error, QJsonParseError::NoError) << fehler.errorString().toStdString();
        EXPECT_EQ(o.value("fremd"), QJsonObject({{"q", 1}}));
        EXPECT_EQ(o.value("gross").toObject().value("y").toString().toLatin1(), bytes.toBase64());
    }
    auto s = Speicher::oeffne(suite);
    pruefe(*s, true);
    EXPECT_EQ(s->textObjekt("neu"), QString("x"));
    s->entferne("gross");
    // The handle has to go before the wait, so that the last open reads the file and not the state
    // still held in memory.
    s.reset();
    ASSERT_TRUE(Speicher::warteAufSchreiber(60000));
    pruefe(*Speicher::oeffne(suite), false);
    // The file must shrink by at least the 16777216 base64 characters; the key and its braces go
    // too, hence "at most".
    EXPECT_LE(QFileInfo(pfad).size(), mitGross - bytes.toBase64().size());
}

// A large file that does not parse is set aside as a small one is, wherever the fault is:
// in a small value, in the huge one (cut off, say), or around them.
TEST(Speicher, GrosseKaputteDateiWirdBeiseitegelegt) {
    // 9437184 letters 'A', a multiple of four and thus valid base64, so the cases fail because of
    // the JSON around them.
    const QByteArray gross = QByteArray(9 << 20, 'A');
    // In order: a comma before a closing brace, a huge text without its closing quote, a file that
    // ends inside it, a stray character after the end, and valid JSON with an array at the top
    // where an object is needed.
    const QByteArray faelle[] = {
        R"({"klein": {"i": 5,}, "gross": {"y": ")" + gross + R"("}})",
        R"({"klein": {"i": "5"}, "gross": {"y": ")" + gross + R"(}})",
        R"({"klein": {"i": "5"}, "gross": {"y": ")" + gross,
        R"({"gross": {"y": ")" + gross + R"("}} x)",
        R"([{"y": ")" + gross + R"("}])",
    };
    int n = 0;
    for (const QByteArray& inhalt : faelle) {
        SCOPED_TRACE(n++);
        // A suite of its own for each case keeps the count of files set aside at one.
        const QString suite = neueSuite();
        const QString pfad = Speicher::oeffne(suite)->dateipfad();
        QDir().mkpath(QFileInfo(pfad).absolutePath());
        {
            QFile f(pfad);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(inhalt), inhalt.size());
        }
        auto s = Speicher::oeffne(suite);
        EXPECT_TRUE(s->schluessel().isEmpty());
        const QStringList beiseite = QDir(QFileInfo(pfad).absolutePath())
                                         .entryList({QFileInfo(pfad).fileName() + ".kaputt-*"});
        EXPECT_EQ(beiseite.size(), 1);
    }
}

// The size of a huge Bytes value, counted from its base64 without decoding it, is what
// decoding gives: with two, one or no padding characters, and with the padding left off.
TEST(Speicher, GroesseRiesigerBytesOhneDekodieren) {
    const qsizetype n = 9 << 20;
    struct Fall {
        qsizetype groesse;
        bool ohneAuffuellung;
    };
    // n is 9437184 and divides by 3, so n needs no padding, n + 1 needs two '=' and n + 2 needs
    // one. Without padding, n + 1 leaves 12582914 characters; three quarters of that, rounded
    // down, is 9437185.
    const Fall faelle[] = {
        {n, false}, {n + 1, false}, {n + 2, false}, {n + 1, true}, {n + 2, true}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.groesse - n << (f.ohneAuffuellung ? " ohne =" : ""));
        const QString suite = neueSuite();
        const QString pfad = Speicher::oeffne(suite)->dateipfad();
        QDir().mkpath(QFileInfo(pfad).absolutePath());
        const QByteArray bytes(f.groesse, 'b');
        QByteArray b64 = bytes.toBase64();
        if (f.ohneAuffuellung) {
            // Makes sure there is padding to take off; otherwise the case would merely repeat a
            // padded one.
            ASSERT_TRUE(b64.endsWith('='));
            while (b64.endsWith('='))
                b64.chop(1);
        }
        {
            QFile datei(pfad);
            ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
            const QByteArray inhalt = R"({"y": {"y": ")" + b64 + R"("}})";
            ASSERT_EQ(datei.write(inhalt), inhalt.size());
        }
        auto s = Speicher::oeffne(suite);
        // The size is asked for before daten(), so it cannot come from a value this test has
        // already had decoded.
        EXPECT_EQ(s->datengroesse("y"), f.groesse);
        EXPECT_TRUE(s->daten("y") == bytes);
    }
}
