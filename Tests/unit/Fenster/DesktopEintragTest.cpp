// The autostart entry: Exec quoting by the Desktop Entry rules, checked by reading the
// line back with the format's rules and by desktop-file-validate.
#include "Vokami/Fenster/DesktopEintrag.h"
#include "Vokami/Fenster/Autostart.h"
#include "Vokami/Fenster/Neustart.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Reads an Exec value back as a launcher does: string escapes first, then the quoting
// rules, then "%%" → "%". Independent of the writer.
QStringList leseExec(const QString& wert) {
    QString s;
    // The first pass undoes the string escapes. A literal backslash inside quotes is written as
    // four: this pass makes two of them, and the quoting pass below makes one.
    for (qsizetype i = 0; i < wert.size(); ++i) {
        if (wert[i] == u'\\' && i + 1 < wert.size()) {
            const QChar n = wert[++i];
            // Any other escaped character stands for itself, which is how a doubled backslash
            // becomes a single one.
            s += n == u'n' ? u'\n' : n == u't' ? u'\t' : n == u'r' ? u'\r' : n == u's' ? u' ' : n;
        } else {
            s += wert[i];
        }
    }
    QStringList args;
    QString arg;
    // inArg is kept apart from the text collected so far, so that a quoted empty string still
    // counts as an argument while repeated spaces produce none.
    bool inArg = false, zitat = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (zitat) {
            // Inside quotes a backslash takes the next character literally, so an escaped quote
            // does not end the argument. Outside quotes it is an ordinary character here.
            if (c == u'\\' && i + 1 < s.size()) {
                arg += s[++i];
            } else if (c == u'"') {
                zitat = false;
            } else {
                arg += c;
            }
        } else if (c == u'"') {
            zitat = inArg = true;
        } else if (c == u' ') {
            if (inArg) args.append(arg);
            arg.clear();
            inArg = false;
        } else {
            arg += c;
            inArg = true;
        }
    }
    if (inArg) args.append(arg);
    // Done after splitting, argument by argument: "/opt/100%%/vokami %%f" becomes
    // "/opt/100%/vokami %f".
    for (QString& a : args)
        a.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return args;
}

// Gives the value of the first Exec line, or an empty string if there is none. leseExec() then
// returns an empty list, so a missing line fails the comparison.
QString execZeile(const QString& eintrag) {
    for (const QString& z : eintrag.split(u'\n'))
        if (z.startsWith(QStringLiteral("Exec="))) return z.mid(5);
    return {};
}

// Apart from the plain first one, each path carries characters with a meaning of their own:
// spaces, quotes, a percent sign with what looks like a field code, backslash, dollar and
// backtick, shell operators, and letters outside ASCII.
const QStringList pfade = {
    QStringLiteral("/usr/bin/vokami"),
    QStringLiteral("/home/anna/Meine Programme/vokami"),
    QStringLiteral("/opt/\"zitat\"/vo'kami"),
    QStringLiteral("/opt/100%/vokami %f"),
    QStringLiteral("/opt/back\\slash/$HOME/`x`/vokami"),
    QStringLiteral("/opt/a;b&c|d/(e)/*?#~<>/vokami"),
    QStringLiteral("/opt/ümlaut ß/vokami"),
};

} // namespace

TEST(DesktopEintrag, ExecGibtDieArgumenteUnveraendertZurueck) {
    for (const QString& p : pfade) {
        SCOPED_TRACE(p.toStdString());
        const QString zeile = execZeile(DesktopEintrag::autostart(QStringLiteral("vokami"), {p}));
        // Exactly one argument is expected; an unquoted space would split the path into two.
        EXPECT_EQ(leseExec(zeile), QStringList{p}) << zeile.toStdString();
        // Looks for a single percent sign followed by another character, which a launcher would
        // take as a field code. In "%%f" neither sign matches: the first is followed by a percent
        // sign, the second preceded by one.
        EXPECT_FALSE(zeile.contains(QRegularExpression(QStringLiteral("(^|[^%])%[^%]"))));
    }
    // A path without special characters stays unquoted, and a space is enough to bring in the
    // quotes.
    EXPECT_EQ(DesktopEintrag::execArgument(QStringLiteral("/usr/bin/vokami")),
              QStringLiteral("/usr/bin/vokami"));
    EXPECT_EQ(DesktopEintrag::execArgument(QStringLiteral("/a b")), QStringLiteral("\"/a b\""));
}

TEST(DesktopEintrag, DesktopFileValidateNimmtJedenPfadAn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString& p : pfade) {
        SCOPED_TRACE(p.toStdString());
        const QString datei = dir.filePath(QStringLiteral("com.orvane.vokami.desktop"));
        // Goes through the real writer, so the validator sees the whole entry and not just its
        // Exec line. Each round replaces the file of the one before.
        ASSERT_TRUE(Autostart::aktiviere(p, datei));
        QProcess v;
        v.start(QStringLiteral("desktop-file-validate"), {datei});
        // This is also false when the program could not be started at all, which is why the
        // message points to the installation.
        ASSERT_TRUE(v.waitForFinished(10000))
            << "desktop-file-validate fehlt (scripts/install-deps --tests)";
        EXPECT_EQ(v.exitCode(), 0)
            << v.readAllStandardOutput().toStdString() << v.readAllStandardError().toStdString();
        // The validator can print warnings and still exit with 0, so its output has to be empty
        // too.
        EXPECT_TRUE(v.readAllStandardOutput().trimmed().isEmpty());
    }
}

TEST(Autostart, AktivierenZweimalUndDeaktivieren) {
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("autostart/com.orvane.vokami.desktop"));
    // The autostart folder does not exist yet in the temporary directory, so activating has to
    // create it.
    ASSERT_TRUE(Autostart::aktiviere(QStringLiteral("/opt/a b/vokami"), datei));
    ASSERT_TRUE(Autostart::aktiviere(QStringLiteral("/opt/a b/vokami"), datei));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // The second activation must replace the entry, not append to it, and must leave no second
    // file in the folder.
    EXPECT_EQ(text.count(QStringLiteral("[Desktop Entry]")), 1);
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("autostart"))).entryList(QDir::Files).size(), 1);
    Autostart::deaktiviere(datei);
    EXPECT_FALSE(QFile::exists(datei));
    Autostart::deaktiviere(datei); // no file: no failure

    // Unknown executable, or a folder that cannot be made: false, nothing written.
    EXPECT_FALSE(Autostart::aktiviere(QString(), datei));
    // A regular file stands where a folder would be needed, so creating the path below it fails
    // whatever the permissions are.
    QFile blocker(dir.filePath(QStringLiteral("datei")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    EXPECT_FALSE(Autostart::aktiviere(QStringLiteral("/x"),
                                      dir.filePath(QStringLiteral("datei/sub/e.desktop"))));
    EXPECT_FALSE(QFile::exists(datei));
}

TEST(Autostart, LiegtImXdgAutostartOrdner) {
    // The location depends on the environment, so it is asked for instead of being written out.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    EXPECT_EQ(Autostart::pfad(), config + QStringLiteral("/autostart/com.orvane.vokami.desktop"));
    // Compares with the actual state of the account running the tests and changes nothing, so it
    // holds with autostart on or off.
    EXPECT_EQ(Autostart::istAktiv(), QFile::exists(Autostart::pfad()));
}

// The relaunch hands the path to the shell as an argument of its own; running the real
// command starts a program at an awkward path.
TEST(Neustart, PfadIstEigenesArgumentUndStartetWirklich) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString& name : {QStringLiteral("a b"), QStringLiteral("q\"uo'te $(touch x)"),
                                QStringLiteral("100% ;&|")}) {
        SCOPED_TRACE(name.toStdString());
        const QString ordner = dir.filePath(name);
        ASSERT_TRUE(QDir().mkpath(ordner));
        const QString programm = ordner + QStringLiteral("/vokami");
        const QString marke = dir.filePath(QStringLiteral("gestartet"));
        // Removes the mark of the previous round, so that each round has to prove its own start.
        QFile::remove(marke);
        QFile s(programm);
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        // The program is a small script that writes the path it was started by into the mark, so
        // the comparison below covers the whole path and not merely the fact that something ran.
        s.write(QStringLiteral("#!/bin/sh\necho \"$0\" > '%1'\n").arg(marke).toUtf8());
        // Closing writes out the buffered script and gives up the write handle; Linux can refuse
        // to execute a file that is still open for writing.
        s.close();
        s.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        const Neustart::Befehl b = Neustart::befehl(programm);
        EXPECT_EQ(b.argumente.last(), programm);
        // The path may appear as the last argument alone. Inside the command text the shell would
        // interpret its quotes, "$(...)" and ";".
        for (qsizetype i = 0; i + 1 < b.argumente.size(); ++i)
            EXPECT_FALSE(b.argumente[i].contains(name));
        QProcess p;
        p.start(b.programm, b.argumente);
        // The mark is read right after this, so the command must not end before the started
        // program has written it.
        ASSERT_TRUE(p.waitForFinished(5000));
        QFile m(marke);
        ASSERT_TRUE(m.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(m.readAll()).trimmed(), programm);
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x"))));
    }
}
