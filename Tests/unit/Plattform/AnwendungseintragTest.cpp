/*
 * Checks how a desktop entry turns into a command that can be started. One test hands zerlegeExec
 * single Exec lines with a fixed name, icon and path; the other writes whole entries to a
 * temporary folder and has lies read them, which gives nothing for a link or a hidden application.
 */
#include "Plattform/Unix/Anwendungseintrag.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Anwendungseintrag, ExecWirdNachDenRegelnZerlegt) {
    struct Fall {
        const char* exec;
        QStringList argv;
    };
    // A field code standing alone, such as %U, leaves no argument behind, while in --datei=%f only
    // the code goes and --datei= stays. %i becomes two arguments.
    const Fall faelle[] = {
        {"gedit %U", {"gedit"}},
        {"firefox --new-window %u", {"firefox", "--new-window"}},
        {"\"/opt/Mein Editor/bin/edit\" --datei=%f", {"/opt/Mein Editor/bin/edit", "--datei="}},
        {"sh -c \"echo \\\"\\$HOME\\\" > /tmp/x\"", {"sh", "-c", "echo \"$HOME\" > /tmp/x"}},
        {"app %i --titel %c 100%%", {"app", "--icon", "bild", "--titel", "Probe", "100%"}},
        {"app %k", {"app", "/pfad/probe.desktop"}},
        {"  app   a  ", {"app", "a"}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.exec);
        EXPECT_EQ(Anwendungseintrag::zerlegeExec(QString::fromUtf8(f.exec), "Probe", "bild",
                                                 "/pfad/probe.desktop"),
                  f.argv);
    }
}

TEST(Anwendungseintrag, NurStartbareAnwendungen) {
    QTemporaryDir ordner;
    const auto schreibe = [&](const char* name, const QByteArray& inhalt) {
        QFile f(ordner.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
        return f.fileName();
    };
    // The escape \s counts as a space before the line is split, so edit\s2 gives two arguments.
    // The action group's Name and Exec must not replace the main ones.
    const auto a = Anwendungseintrag::lies(
        schreibe("a.desktop", "[Desktop Entry]\nType=Application\nName=Texte\nName[fr]=Textes\n"
                              "Exec=edit\\s2 %F\nStartupWMClass=Edit\n[Desktop Action x]\n"
                              "Name=Falsch\nExec=falsch\n"),
        "a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name, "Texte");
    EXPECT_EQ(a->namen, (QStringList{"Texte", "Textes"}));
    EXPECT_EQ(a->befehl, (QStringList{"edit", "2"}));
    EXPECT_EQ(a->fensterklasse, "Edit");
    EXPECT_FALSE(Anwendungseintrag::lies(
        schreibe("b.desktop", "[Desktop Entry]\nType=Link\nName=L\nURL=http://x\n"), "b"));
    EXPECT_FALSE(Anwendungseintrag::lies(
        schreibe("c.desktop", "[Desktop Entry]\nType=Application\nName=C\nExec=c\nHidden=true\n"),
        "c"));
}
