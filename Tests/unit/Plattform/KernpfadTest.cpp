#include "Plattform/Unix/Kernpfad.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the kernel itself reaches: the path of the opened entry, or the errno of the open.
struct Kernel {
    QString pfad;
    int fehler = 0;
};

Kernel kernel(const QString& pfad, bool letztenFolgen) {
    const int fd = ::open(QFile::encodeName(pfad).constData(),
                          O_PATH | O_CLOEXEC | (letztenFolgen ? 0 : O_NOFOLLOW));
    if (fd < 0) return {{}, errno};
    Kernel k{Kernpfad::pfadVon(fd), 0};
    ::close(fd);
    return k;
}

QString wiederholt(const QString& teil, int mal) {
    QString s;
    for (int i = 0; i < mal; ++i)
        s += teil;
    return s;
}

// A folder with a file, links that lead around in it, a chain of links and a link to the
// root, as the tools meet them in a home folder.
class KernpfadTest : public ::testing::Test {
protected:
    QTemporaryDir ort;
    QString p(const QString& r) const { return ort.path() + u'/' + r; }

    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(p("a/b/c")));
        QFile f(p("a/b/c/datei.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(QFile::link(p("a/b/c"), p("tief")));
        ASSERT_TRUE(QFile::link("b/c", p("a/relativ")));
        ASSERT_TRUE(QFile::link(p("a/b/c/fehlt.txt"), p("haengend")));
        ASSERT_TRUE(QFile::link("/", p("wurzel")));
        // kette0 -> a, kette1 -> kette0, ...: kette<n> takes n+1 links to reach a.
        ASSERT_TRUE(QFile::link(p("a"), p("kette0")));
        for (int i = 1; i <= 40; ++i)
            ASSERT_TRUE(QFile::link(QStringLiteral("kette%1").arg(i - 1),
                                    p(QStringLiteral("kette%1").arg(i))));
    }
};

} // namespace

// Both lookups agree with the kernel's own on every path: the same place, or both fail
// with the same error; 40 links pass, 41 are too many, also through /proc/self/root.
TEST_F(KernpfadTest, WieDerKernel) {
    const QString wurzelKette = wiederholt(QStringLiteral("/proc/self/root"), 20);
    const QStringList pfade{
        p("a/b/c/datei.txt"),
        p("tief/datei.txt"),
        p("tief/../c/datei.txt"),
        p("tief/.."),
        p("tief"),
        p("a/relativ/datei.txt"),
        p("a/relativ"),
        p("haengend"),
        p("a/b/c/datei.txt/x"),
        p("a/gibtsnicht/datei.txt"),
        p("wurzel/") + ort.path().mid(1) + "/a/b",
        p("kette38/b/c/datei.txt"), // 39 links
        p("kette39/b/c/datei.txt"), // 40
        p("kette40/b/c/datei.txt"), // 41
        p("kette39"),
        p("kette40"),
        wurzelKette + p("a/b/c/datei.txt"),         // 40 links
        wurzelKette + "/proc/self/root" + p("a/b"), // 42
        wurzelKette + p("kette0/b"),                // 41
        "/proc/self/cwd",
        "/",
        "/..",
    };
    for (const bool folgen : {true, false})
        for (const QString& pfad : pfade) {
            SCOPED_TRACE((pfad + (folgen ? " (folgen)" : " (eintrag)")).toStdString());
            const Kernel soll = kernel(pfad, folgen);
            const Kernort ist = folgen ? Kernpfad::ziel(pfad) : Kernpfad::eintrag(pfad);
            if (soll.fehler == ELOOP || soll.fehler == ENOTDIR) {
                EXPECT_EQ(ist.fehler, soll.fehler);
            } else if (soll.fehler == ENOENT) {
                // A missing last name is still a place to create; a missing folder is not.
                EXPECT_TRUE(ist.fehler == ENOENT || (ist.gefunden() && !ist.da)) << ist.fehler;
            } else {
                ASSERT_EQ(soll.fehler, 0) << std::strerror(soll.fehler);
                ASSERT_TRUE(ist.gefunden()) << std::strerror(ist.fehler);
                EXPECT_TRUE(ist.da);
                EXPECT_EQ(ist.pfad, soll.pfad);
            }
        }
}

// The entry is named relative to its folder, held open: a link swapped in on the way
// afterwards changes nothing about where it is.
TEST_F(KernpfadTest, OrdnerBleibtOffen) {
    const Kernort k = Kernpfad::ziel(p("tief/neu.txt"));
    ASSERT_TRUE(k.gefunden());
    EXPECT_FALSE(k.da);
    EXPECT_EQ(k.pfad, p("a/b/c/neu.txt"));
    ASSERT_TRUE(QFile::remove(p("tief")));
    ASSERT_TRUE(QFile::link(p("a"), p("tief")));
    const int fd = ::openat(k.ordnerFd(), "neu.txt", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_TRUE(QFile::exists(p("a/b/c/neu.txt")));
    EXPECT_FALSE(QFile::exists(p("a/neu.txt")));

    // Where the path ends in a link, the entry is the link; the target is what it reaches.
    const Kernort link = Kernpfad::eintrag(p("haengend"));
    EXPECT_TRUE(link.da && link.verweis);
    EXPECT_EQ(link.pfad, p("haengend"));
    const Kernort ziel = Kernpfad::ziel(p("haengend"));
    EXPECT_TRUE(ziel.gefunden() && !ziel.da);
    EXPECT_EQ(ziel.pfad, p("a/b/c/fehlt.txt"));
    // Missing folders: the text form keeps the rest as written.
    EXPECT_EQ(Kernpfad::text(p("tief/x/y/../z"), true), p("a/x/z"));
}

// The lookup says what every folder and link on its way was, and holds the entry itself
// open: a check by identity sees the link and what it led through, and the entry read is
// the one checked even when its name is given to another file meanwhile.
TEST_F(KernpfadTest, WegUndEintragNachKennung) {
    const auto kennung = [this](const QString& r) {
        struct stat st {};
        EXPECT_EQ(
            ::lstat(QFile::encodeName(r.isEmpty() ? QStringLiteral("/") : p(r)).constData(), &st),
            0);
        return Kennung::von(st);
    };
    const Kernort k = Kernpfad::ziel(p("tief/datei.txt"));
    ASSERT_TRUE(k.da);
    // The link, and the folders its absolute target leads through from "/".
    for (const QString& r :
         {QString(), QStringLiteral("tief"), QStringLiteral("a"), QStringLiteral("a/b"),
          QStringLiteral("a/b/c"), QStringLiteral("a/b/c/datei.txt")})
        EXPECT_TRUE(k.weg.contains(kennung(r))) << r.toStdString();
    EXPECT_FALSE(k.weg.contains(kennung(QStringLiteral("kette0"))));
    struct stat selbst {};
    ASSERT_EQ(::fstat(k.fd(), &selbst), 0);
    EXPECT_EQ(Kennung::von(selbst), kennung(QStringLiteral("a/b/c/datei.txt")));
    ASSERT_TRUE(QFile::rename(p("a/b/c/datei.txt"), p("a/b/c/alt.txt")));
    QFile neu(p("a/b/c/datei.txt"));
    ASSERT_TRUE(neu.open(QIODevice::WriteOnly));
    ASSERT_EQ(::fstat(k.fd(), &selbst), 0);
    EXPECT_EQ(Kennung::von(selbst), kennung(QStringLiteral("a/b/c/alt.txt")));
    EXPECT_FALSE(Kernpfad::ziel(p("fehlt/x")).gefunden());
    EXPECT_FALSE(Kernpfad::ziel(p("a/neu.txt")).da);
}
