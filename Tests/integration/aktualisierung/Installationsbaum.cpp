/*
 * Lays out a small install tree on disk and turns a folder into a map that can be compared. The
 * constructor makes the folders, a stub program and the link; schnappschuss hands a folder to
 * sammle, which fills one map recursively. A test can take a map before an action and another
 * after it, and an added, removed or altered entry makes the two differ.
 */
#include "Installationsbaum.h"

#include <QDir>
#include <QFile>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Keys are relative to basis, so trees in different places can be compared. A folder that cannot
// be opened adds no entries.
void sammle(const QString& basis, const QString& rel, QMap<QString, QString>& karte) {
    const QString voll = rel.isEmpty() ? basis : basis + QLatin1Char('/') + rel;
    DIR* d = ::opendir(QFile::encodeName(voll).constData());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        const QString name = QFile::decodeName(e->d_name);
        if (name == u"." || name == u"..") continue;
        const QString r = rel.isEmpty() ? name : rel + QLatin1Char('/') + name;
        const QByteArray p = QFile::encodeName(basis + QLatin1Char('/') + r);
        struct stat st {};
        // lstat describes a link itself, so a link to a folder is recorded and not descended into.
        if (::lstat(p.constData(), &st) != 0) continue;
        // Octal with the file type bits: a regular file of mode 0755 gives 100755, a folder 40755.
        const QString modus = QString::number(st.st_mode, 8);
        if (S_ISLNK(st.st_mode)) {
            char ziel[4096];
            const ssize_t n = ::readlink(p.constData(), ziel, sizeof ziel);
            karte.insert(r, modus + QStringLiteral(" -> ") +
                                QFile::decodeName(QByteArray(ziel, static_cast<int>(n))));
        } else if (S_ISDIR(st.st_mode)) {
            karte.insert(r, modus);
            sammle(basis, r, karte);
        } else {
            QFile f(QFile::decodeName(p));
            f.open(QIODevice::ReadOnly);
            karte.insert(r, modus + QLatin1Char(' ') + QString::fromLatin1(f.readAll().toHex()));
        }
    }
    ::closedir(d);
}

} // namespace

Installationsbaum::Installationsbaum(const QString& ordner)
    : ordner_(ordner)
    , wurzel_(ordner + QStringLiteral("/home/lib/vokami"))
    , aussen_(ordner + QStringLiteral("/aussen")) {
    QDir().mkpath(wurzel_ + QStringLiteral("/versions/1.0.0/bin"));
    QDir().mkpath(aussen_);
    // mkpath is subject to the umask; chmod sets exactly 0755.
    for (const QString& p :
         {ordner + QStringLiteral("/home"), ordner + QStringLiteral("/home/lib"), wurzel_,
          wurzel_ + QStringLiteral("/versions"), wurzel_ + QStringLiteral("/versions/1.0.0"),
          wurzel_ + QStringLiteral("/versions/1.0.0/bin")})
        ::chmod(QFile::encodeName(p).constData(), 0755);
    QFile alt(programm());
    alt.open(QIODevice::WriteOnly);
    alt.write("#!/bin/sh\necho alt\n");
    alt.close();
    ::chmod(QFile::encodeName(programm()).constData(), 0755);
    // The target stays relative, and aktuellesZiel returns it in that form.
    QFile::link(QStringLiteral("versions/1.0.0"), wurzel_ + QStringLiteral("/current"));
    QFile merk(aussen_ + QStringLiteral("/merk.txt"));
    merk.open(QIODevice::WriteOnly);
    merk.write("unberuehrt");
}

QString Installationsbaum::aktuellesZiel() const {
    char ziel[4096];
    const ssize_t n = ::readlink(
        QFile::encodeName(wurzel_ + QStringLiteral("/current")).constData(), ziel, sizeof ziel);
    // readlink adds no terminating NUL, so n sets the length.
    return n < 0 ? QString() : QFile::decodeName(QByteArray(ziel, static_cast<int>(n)));
}

QMap<QString, QString> Installationsbaum::schnappschuss(const QString& pfad) {
    QMap<QString, QString> karte;
    sammle(pfad, QString(), karte);
    return karte;
}
