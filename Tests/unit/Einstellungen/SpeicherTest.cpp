#include "VokamiCore/Einstellungen/Speicher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSize>
#include <QUuid>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>

namespace {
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
    s->setzeDaten("y", QByteArray("\x00\x01", 2));

    struct Fall {
        const char* schluessel;
        bool istBool, istGanz, istKomma, istText;
    };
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
    s->setze("gemischt", QVariantList{QString("a"), qint64(1)});
    EXPECT_FALSE(s->textListe("gemischt"));
    s->setzeTextMap("m", {{"x", "1"}});
    EXPECT_EQ(s->textMap("m")->value("x"), "1");
    s->setze("m2", QVariantMap{{"x", true}});
    EXPECT_FALSE(s->textMap("m2"));
    EXPECT_FALSE(s->textListe("m"));
}

TEST(Speicher, DateiUeberlebtNeuesOeffnenMitAllenTypen) {
    const QString suite = neueSuite();
    QString pfad;
    {
        auto s = Speicher::oeffne(suite);
        s->setzeBool("b", false);
        s->setzeGanzzahl("i", std::numeric_limits<qint64>::max());
        s->setzeKommazahl("d", 0.1);
        s->setzeText("s", QString::fromUtf8("Grüße ✓"));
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
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    auto s = Speicher::oeffne(suite);
    EXPECT_EQ(s->boolObjekt("b"), false);
    EXPECT_EQ(s->ganzzahlObjekt("i"), std::numeric_limits<qint64>::max());
    EXPECT_EQ(s->kommazahlObjekt("d"), 0.1);
    EXPECT_EQ(s->textObjekt("s"), QString::fromUtf8("Grüße ✓"));
    EXPECT_EQ(s->daten("y"), QByteArray("\xff\x00{}", 4));
    const QVariantList a = s->objekt("a").toList();
    ASSERT_EQ(a.size(), 3);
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
        s->setzeAlle({{"i", qint64(7)},
                      {"d", 2.5},
                      {"weg", QVariant()},
                      {"kaputt", QVariant::fromValue(QSize(1, 2))},
                      {"l", QStringList{"a", "b"}}});
    }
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
        f.write("{\"halb\": {\"s\": \"abgeschnit");
    }
    auto s = Speicher::oeffne(suite);
    EXPECT_TRUE(s->schluessel().isEmpty());
    const QStringList beiseite =
        QDir(QFileInfo(pfad).absolutePath()).entryList({QFileInfo(pfad).fileName() + ".kaputt-*"});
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
        f.write(R"({"gut": {"s": "ja"}, "fremd": {"q": 1}})");
    }
    {
        auto s = Speicher::oeffne(suite);
        EXPECT_EQ(s->textObjekt("gut"), QString("ja"));
        EXPECT_FALSE(s->enthaelt("fremd"));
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
    for (int t = 0; t < 4; ++t)
        faeden.emplace_back([s, t] {
            for (int i = 0; i < 50; ++i)
                s->setzeGanzzahl(QStringLiteral("f%1-%2").arg(t).arg(i), i);
        });
    for (auto& f : faeden)
        f.join();
    EXPECT_EQ(s->schluessel().size(), 200);
}
