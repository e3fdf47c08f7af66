// The index of the protected places' entries against a real folder tree: what it holds
// when walked, and what it learns of changes made while it runs (files and links made,
// folders made and moved in, a place replaced, a file removed), in both ways of running.
#include "Vokami/Agent/Schutzindex.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using UrteilArt = Schutzindex::Urteil::Art;

class SchutzindexTest : public ::testing::Test {
protected:
    QTemporaryDir wurzel;
    QString ort = wurzel.path() + QStringLiteral("/profil");
    QString haken = wurzel.path() + QStringLiteral("/autostart");
    QList<Schutzindex::Ort> orte{Schutzindex::ort(ort, true), Schutzindex::ort(haken, false),
                                 Schutzindex::ort(wurzel.path() + "/cargo/credentials*", true)};

    void SetUp() override {
        ASSERT_TRUE(wurzel.isValid());
        datei("profil/a/logins.json");
        datei("autostart/x.desktop");
        datei("cargo/credentials.toml");
        datei("cargo/config.toml");
        datei("frei/notiz.txt");
    }
    QString p(const QString& relativ) const { return wurzel.path() + u'/' + relativ; }
    void datei(const QString& relativ) const {
        QDir().mkpath(QFileInfo(p(relativ)).absolutePath());
        QFile f(p(relativ));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    Kennung kennung(const QString& relativ) const {
        struct stat st {};
        EXPECT_EQ(::lstat(QFile::encodeName(p(relativ)).constData(), &st), 0)
            << relativ.toStdString();
        return Kennung::von(st);
    }
    void verknuepfe(const QString& quelle, const QString& ziel) const {
        ASSERT_EQ(::link(QFile::encodeName(p(quelle)).constData(),
                         QFile::encodeName(p(ziel)).constData()),
                  0)
            << std::strerror(errno);
    }

    struct Fall {
        const char* datei;
        bool haken;
        UrteilArt art;
        QString ort;
    };
    void pruefe(Schutzindex& index, const QList<Fall>& faelle) {
        for (const Fall& f : faelle) {
            SCOPED_TRACE(f.datei);
            const Schutzindex::Urteil u =
                index.suche(kennung(QString::fromUtf8(f.datei)), f.haken, orte);
            EXPECT_EQ(u.art, f.art);
            EXPECT_EQ(u.ort, f.ort);
        }
    }
};

// Walked once, each way of running finds the entries of the places (hooks only when asked),
// a "…*" place only for the names that begin so, and nothing else.
TEST_F(SchutzindexTest, WasDieOrteHalten) {
    for (const auto betrieb : {Schutzindex::Betrieb::laufend, Schutzindex::Betrieb::einmalig}) {
        Schutzindex index(betrieb);
        pruefe(index, {
                          {"profil/a/logins.json", false, UrteilArt::gefunden, ort},
                          {"profil/a", false, UrteilArt::gefunden, ort},
                          {"autostart/x.desktop", false, UrteilArt::frei, {}},
                          {"autostart/x.desktop", true, UrteilArt::gefunden, haken},
                          {"cargo/credentials.toml", false, UrteilArt::gefunden,
                           p("cargo/credentials.toml")},
                          {"cargo/config.toml", true, UrteilArt::frei, {}},
                          {"frei/notiz.txt", true, UrteilArt::frei, {}},
                      });
    }
}

// What is made, linked or moved into a place while the index runs is found at the next
// question; what left a place is no longer taken for one of its entries; a place made
// anew is walked anew.
TEST_F(SchutzindexTest, AenderungenWaehrendEsLaeuft) {
    Schutzindex index;
    pruefe(index, {{"profil/a/logins.json", false, UrteilArt::gefunden, ort}});
    const Kennung alt = kennung("profil/a/logins.json");

    datei("profil/a/key4.db");
    verknuepfe("frei/notiz.txt", "profil/notiz-link");
    datei("profil/neu/tief/cookies.sqlite");
    datei("draussen/sub/geheim.txt");
    ASSERT_TRUE(QDir().rename(p("draussen"), p("profil/hinein")));
    datei("cargo/credentials-neu");
    datei("autostart/neu.desktop");
    pruefe(index,
           {
               {"profil/a/key4.db", false, UrteilArt::gefunden, ort},
               {"frei/notiz.txt", false, UrteilArt::gefunden, ort},
               {"profil/neu/tief/cookies.sqlite", false, UrteilArt::gefunden, ort},
               {"profil/hinein/sub/geheim.txt", false, UrteilArt::gefunden, ort},
               {"cargo/credentials-neu", false, UrteilArt::gefunden, p("cargo/credentials-neu")},
               {"autostart/neu.desktop", true, UrteilArt::gefunden, haken},
           });

    // Moved out of the place, a file is no longer one of its entries.
    ASSERT_TRUE(QFile::rename(p("profil/a/key4.db"), p("frei/key4.db")));
    pruefe(index, {{"frei/key4.db", false, UrteilArt::frei, {}}});

    // The place removed and made again: the old entries went with it.
    ASSERT_TRUE(QDir(ort).removeRecursively());
    EXPECT_EQ(index.suche(alt, false, orte).art, UrteilArt::frei);
    datei("profil/b/logins.json");
    pruefe(index, {{"profil/b/logins.json", false, UrteilArt::gefunden, ort}});
}

// A place the walk cannot look through whole leaves a file it does not know undecided,
// named by the place; a file it found is found still.
TEST_F(SchutzindexTest, NichtGanzDurchsehbar) {
    datei("profil/1/2/3/4/5/tief.txt");
    for (const auto betrieb : {Schutzindex::Betrieb::laufend, Schutzindex::Betrieb::einmalig}) {
        Schutzindex index(betrieb, {.eintraege = 1000, .tiefe = 3});
        pruefe(index, {
                          {"profil/a/logins.json", false, UrteilArt::gefunden, ort},
                          {"frei/notiz.txt", false, UrteilArt::ungewiss, ort},
                          {"frei/notiz.txt", true, UrteilArt::ungewiss, ort},
                      });
    }
    Schutzindex voll(Schutzindex::Betrieb::laufend, {.eintraege = 3});
    pruefe(voll, {{"frei/notiz.txt", false, UrteilArt::ungewiss, ort}});
}

} // namespace
