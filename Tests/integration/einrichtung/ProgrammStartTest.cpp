// The real program with a fresh configuration shows the first-run wizard once the account
// is restored; once the wizard was finished before, it starts without it.
#include "Hilfen/ProgrammUmgebung.h"
#include "Hilfen/Warten.h"

#include <QJsonObject>
#include <QProcess>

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

class ProgrammStart : public ProgrammUmgebung {
protected:
    void SetUp() override {
        ProgrammUmgebung::SetUp();
        vokami.mitErstlauf();
    }
};

} // namespace

TEST_F(ProgrammStart, FrischeKonfigurationZeigtDenAssistenten) {
    starte({});
    ASSERT_TRUE(warteBis([&] { return !fensterNamensVokami(x.display()).isEmpty(); }, 10000))
        << log();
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
