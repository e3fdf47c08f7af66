// The real program with a fresh configuration shows the first-run wizard once the account
// is restored; once the wizard was finished before, it starts without it.
#include "Gegenstellen/BackendGegenstelle.h"
#include "Hilfen/PulseSitzung.h"
#include "Hilfen/VokamiProzess.h"
#include "Hilfen/Warten.h"
#include "Hilfen/XvfbSitzung.h"

#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Visible windows named exactly "vokami" on that X server.
QStringList fensterNamensVokami(const QString& display) {
    QProcess p;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(umgebung);
    p.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                        QStringLiteral("--name"), QStringLiteral("^vokami$")});
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

class ProgrammStart : public ::testing::Test {
protected:
    XvfbSitzung x{{.fensterManager = true}};
    PulseSitzung pulse;
    BackendGegenstelle backend;
    QTemporaryDir xdg;
    VokamiProzess vokami{xdg.path()};

    void SetUp() override {
        ASSERT_TRUE(x.laeuft());
        ASSERT_TRUE(pulse.laeuft());
        ASSERT_TRUE(xdg.isValid());
        vokami.mitErstlauf();
    }

    void starte(QJsonObject werte) {
        werte.insert("proxyURL", QJsonObject{{"s", backend.proxyURL()}});
        ASSERT_TRUE(vokami.schreibeEinstellungen(werte));
        ASSERT_TRUE(vokami.starte(pulse.umgebung(), x.display())) << vokami.logText().toStdString();
    }
};

} // namespace

TEST_F(ProgrammStart, FrischeKonfigurationZeigtDenAssistenten) {
    starte({});
    ASSERT_TRUE(warteBis([&] { return !fensterNamensVokami(x.display()).isEmpty(); }, 10000))
        << vokami.logText().toStdString();
    EXPECT_TRUE(vokami.logText().contains(QStringLiteral("Erstlauf: Einrichtung wird gezeigt")));
    ASSERT_TRUE(vokami.stoppe().has_value());
}

TEST_F(ProgrammStart, EingerichtetOhneAssistent) {
    starte({{"setupErledigt", QJsonObject{{"b", true}}}});
    ASSERT_TRUE(warteBis(
        [&] { return vokami.logText().contains(QStringLiteral("Erstlauf: bereits eingerichtet")); },
        10000));
    EXPECT_TRUE(fensterNamensVokami(x.display()).isEmpty());
    ASSERT_TRUE(vokami.stoppe().has_value());
}
