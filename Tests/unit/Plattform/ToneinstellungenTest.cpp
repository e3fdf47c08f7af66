// Which sound settings program is started: the first installed one, with fixed arguments.
#include "Plattform/Unix/Toneinstellungen.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The executable bit matters: the file stands in for an installed program, and its content is
// never run here.
void legeAn(const QString& ordner, const QString& name) {
    QFile f(ordner + QLatin1Char('/') + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

TEST(Toneinstellungen, ErstesInstalliertesProgramm) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const QByteArray alterPfad = qgetenv("PATH");
    // With the temporary folder as the whole search path, programs installed on the test machine
    // cannot be found.
    qputenv("PATH", ordner.path().toUtf8());

    EXPECT_FALSE(Toneinstellungen::finde());
    legeAn(ordner.path(), "pavucontrol");
    auto a = Toneinstellungen::finde();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->programm, ordner.path() + "/pavucontrol");
    EXPECT_TRUE(a->argumente.isEmpty());
    // The programs are added from least to most preferred, and earlier ones stay in place. Each
    // new find therefore proves a rank, not just that the program is known.
    legeAn(ordner.path(), "systemsettings");
    a = Toneinstellungen::finde();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->argumente, QStringList{"kcm_pulseaudio"});
    legeAn(ordner.path(), "gnome-control-center");
    a = Toneinstellungen::finde();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->programm, ordner.path() + "/gnome-control-center");
    EXPECT_EQ(a->argumente, QStringList{"sound"});

    qputenv("PATH", alterPfad);
}
