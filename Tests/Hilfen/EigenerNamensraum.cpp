/*
 * Lets a test restart itself under unshare. The outer run first probes whether unshare works, then
 * starts this same executable filtered to the current test and turns its result into expectations.
 * An environment variable tells the inner run that it has arrived, which ends the recursion.
 */
#include "Hilfen/EigenerNamensraum.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

const char* const drinnen = "VOKAMI_TEST_NAMENSRAUM";

// Runs the current test again under unshare; skipped where the system does not allow that.
void laufeNochmal(const QStringList& schalter, const QProcessEnvironment& umgebung) {
    QProcess probe;
    // Running just `true` first tells a refused namespace, which skips, from a failing test, which
    // must fail.
    probe.start(QStringLiteral("unshare"), schalter + QStringList{QStringLiteral("true")});
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0)
        GTEST_SKIP() << "unshare " << schalter.join(' ').toStdString()
                     << " ist hier nicht erlaubt: " << probe.readAllStandardError().toStdString();
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment u = QProcessEnvironment::systemEnvironment();
    // Later inserts win: umgebung overrides the inherited environment, and the marker goes in last
    // so that nothing replaces it.
    u.insert(umgebung);
    u.insert(QString::fromLatin1(drinnen), QStringLiteral("1"));
    p.setProcessEnvironment(u);
    p.start(QStringLiteral("unshare"),
            schalter + QStringList{QCoreApplication::applicationFilePath(),
                                   QStringLiteral("--gtest_filter=") +
                                       QString::fromLatin1(test->test_suite_name()) +
                                       QLatin1Char('.') + QString::fromLatin1(test->name())});
    EXPECT_TRUE(p.waitForFinished(600000));
    const std::string ausgabe = QString::fromUtf8(p.readAll()).toStdString();
    EXPECT_TRUE(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) << ausgabe;
    // A skip in there would pass here unseen.
    EXPECT_EQ(ausgabe.find("[  SKIPPED ]"), std::string::npos) << ausgabe;
}

} // namespace

namespace EigenerNamensraum {

bool hierDrin(const QStringList& schalter, const QProcessEnvironment& umgebung) {
    if (!qEnvironmentVariableIsEmpty(drinnen)) return true;
    // A skip inside this call only returns from laufeNochmal, so false is still needed to make the
    // caller leave the test body.
    laufeNochmal(schalter, umgebung);
    return false;
}

} // namespace EigenerNamensraum
