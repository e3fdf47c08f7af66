/*
 * Runs PrivaterOrdner::pruefe against real folders, files and symbolic links whose owners and
 * modes a table sets up. Each case gets a fresh temporary parent, prepares the path in it, notes
 * its state, and then compares the finding, the place named, the owner and the mode left behind.
 * The helpers call the system directly and return false on failure, so a preparation that went
 * wrong ends the test instead of passing for a finding. Giving files away needs root, so the
 * user's own uid is 0 here and the foreign one is niemand.
 */
#include "VokamiCore/Grundlagen/PrivaterOrdner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Has to differ from the test's own uid 0. The same number is looked for as text in grund() below,
// so the two must change together.
constexpr uid_t niemand = 65534;

struct Stand {
    uid_t besitzer = 0;
    mode_t modus = 0;
};

// lstat reads a link itself and not its target, so a refused link is compared by its own owner. A
// path that cannot be read gives owner uid_t(-1), which cannot be mistaken for root's 0.
Stand stand(const QString& pfad) {
    struct stat st {};
    if (::lstat(QFile::encodeName(pfad).constData(), &st) != 0) return {uid_t(-1), 0};
    // The mask drops the file type bits and keeps the permissions with setuid, setgid and sticky:
    // 040755 becomes 0755.
    return {st.st_uid, mode_t(st.st_mode & 07777)};
}

bool legeOrdnerAn(const QString& pfad, mode_t modus, uid_t besitzer) {
    const QByteArray p = QFile::encodeName(pfad);
    // mkdir filters its mode through the umask and chmod does not. With umask 022, a mkdir asking
    // for 0777 would leave 0755 and the open folder would not be fully open.
    return ::mkdir(p.constData(), 0700) == 0 && ::chmod(p.constData(), modus) == 0 &&
           ::chown(p.constData(), besitzer, besitzer) == 0;
}

bool legeDateiAn(const QString& pfad, uid_t besitzer) {
    QFile f(pfad);
    // A write into QFile's buffer can succeed before the system has seen the bytes; flush brings a
    // failure to light here.
    return f.open(QIODevice::WriteOnly) && f.write("{}") == 2 && f.flush() &&
           ::chown(QFile::encodeName(pfad).constData(), besitzer, besitzer) == 0;
}

bool legeVerweisAn(const QString& ziel, const QString& pfad, uid_t besitzer) {
    const QByteArray p = QFile::encodeName(pfad);
    // lchown changes the link itself. chown would follow it and give the target away, and link and
    // target could no longer have different owners.
    return ::symlink(QFile::encodeName(ziel).constData(), p.constData()) == 0 &&
           ::lchown(p.constData(), besitzer, besitzer) == 0;
}

} // namespace

// What another user left, or what the user's own carelessness left open: the folder is used
// only when it is the user's alone; one of the user's is closed, one of another user is
// refused and left exactly as it was, naming what is foreign and whose it is.
TEST(PrivaterOrdner, NurDerOrdnerDesBenutzersGilt) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make files of another user";
    using B = PrivaterOrdner::Befund;
    struct Fall {
        const char* name;
        // Prepares the folder `o` (its parent `basis` exists); false when it could not.
        std::function<bool(const QString& basis, const QString& o)> bereite;
        B befund;
        const char* stelle; // relative to `o`; "" the folder itself
        mode_t modusDanach; // of the folder (0: not checked)
    };
    const Fall faelle[] = {
        {"fehlt", [](auto&, auto&) { return true; }, B::privat, "", 0700},
        {"eigener privat", [](auto&, auto& o) { return legeOrdnerAn(o, 0700, 0); }, B::privat, "",
         0700},
        {"eigener offen wird geschlossen", [](auto&, auto& o) { return legeOrdnerAn(o, 0777, 0); },
         B::privat, "", 0700},
        {"eigener ohne eigene Rechte", [](auto&, auto& o) { return legeOrdnerAn(o, 0500, 0); },
         B::privat, "", 0700},
        {"fremder offen", [](auto&, auto& o) { return legeOrdnerAn(o, 0777, niemand); }, B::fremd,
         "", 0777},
        {"fremder privat", [](auto&, auto& o) { return legeOrdnerAn(o, 0700, niemand); }, B::fremd,
         "", 0700},
        {"eigener mit fremdem Eintrag",
         [](auto&, auto& o) {
             // The folder alone would pass, as the next case with an entry of the user's own
             // shows, so the finding has to come from the entry.
             return legeOrdnerAn(o, 0700, 0) &&
                    legeDateiAn(o + QStringLiteral("/vokami.json"), niemand);
         },
         B::fremd, "/vokami.json", 0700},
        {"eigener mit eigenem Eintrag",
         [](auto&, auto& o) {
             return legeOrdnerAn(o, 0700, 0) && legeDateiAn(o + QStringLiteral("/vokami.json"), 0);
         },
         B::privat, "", 0700},
        {"fremder Verweis auf einen eigenen Ordner",
         [](auto& basis, auto& o) {
             const QString ziel = basis + QStringLiteral("/ziel");
             // The target is the user's and private, so the refusal can only rest on who owns the
             // link.
             return legeOrdnerAn(ziel, 0700, 0) && legeVerweisAn(ziel, o, niemand);
         },
         B::fremd, "", 0},
        {"eigener Verweis auf einen eigenen Ordner",
         [](auto& basis, auto& o) {
             const QString ziel = basis + QStringLiteral("/ziel");
             // modusDanach is 0 because stand(o) would read the mode of the link, not that of the
             // folder behind it.
             return legeOrdnerAn(ziel, 0700, 0) && legeVerweisAn(ziel, o, 0);
         },
         B::privat, "", 0},
        {"eigener Verweis auf einen fremden Ordner",
         [](auto& basis, auto& o) {
             const QString ziel = basis + QStringLiteral("/ziel");
             // The link is the user's own, so the finding has to come from its target. The place
             // named is still the path of the link.
             return legeOrdnerAn(ziel, 0777, niemand) && legeVerweisAn(ziel, o, 0);
         },
         B::fremd, "", 0},
        {"Datei statt Ordner", [](auto&, auto& o) { return legeDateiAn(o, 0); }, B::unbrauchbar, "",
         0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QTemporaryDir basis;
        ASSERT_TRUE(basis.isValid());
        const QString o = basis.path() + QStringLiteral("/vokami");
        ASSERT_TRUE(f.bereite(basis.path(), o));
        const Stand vorher = stand(o);
        // Hidden takes in dot files and System takes in broken links, so that an added entry of
        // either kind would show in the comparison after the call.
        const QStringList eintraegeVorher = QDir(o).entryList(QDir::AllEntries | QDir::Hidden |
                                                              QDir::System | QDir::NoDotAndDotDot);

        const PrivaterOrdner p = PrivaterOrdner::pruefe(o);
        EXPECT_EQ(p.befund, f.befund) << p.grund().toStdString();
        // Only a finding other than privat has its place checked.
        if (f.befund != B::privat) {
            EXPECT_EQ(p.stelle, o + QString::fromUtf8(f.stelle));
        }
        if (f.befund == B::fremd) {
            EXPECT_EQ(p.besitzer, niemand);
            EXPECT_TRUE(p.grund().contains(QStringLiteral("65534"))) << p.grund().toStdString();
            // Refused as it stands: not closed, not taken, nothing added.
            EXPECT_EQ(stand(o).besitzer, vorher.besitzer);
            EXPECT_EQ(stand(o).modus, vorher.modus);
            EXPECT_EQ(QDir(o).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                        QDir::NoDotAndDotDot),
                      eintraegeVorher);
        }
        if (f.modusDanach) {
            EXPECT_EQ(stand(o).modus, f.modusDanach);
        }
        if (f.befund == B::unbrauchbar) {
            EXPECT_FALSE(p.grund().isEmpty());
        }
    }
}
