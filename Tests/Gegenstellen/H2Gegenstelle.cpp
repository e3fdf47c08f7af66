/*
 * Starts a node child process with a mode name and the paths of the certificate files, and talks
 * to it over its pipes. The first output line gives the port; lies() later adds up the event
 * lines. Both collect raw output in rest_, so a line split over two reads is still handled whole.
 */
#include "Gegenstellen/H2Gegenstelle.h"

#include <QStandardPaths>

namespace {
QString h2ArtName(H2Gegenstelle::Art art) {
    switch (art) {
    case H2Gegenstelle::Art::goaway:
        return QStringLiteral("goaway");
    case H2Gegenstelle::Art::abgewiesen:
        return QStringLiteral("abgewiesen");
    case H2Gegenstelle::Art::goawayMitten:
        return QStringLiteral("goawayMitten");
    case H2Gegenstelle::Art::immerAbgewiesen:
        return QStringLiteral("immerAbgewiesen");
    }
    return {};
}
} // namespace

H2Gegenstelle::H2Gegenstelle(Art art) {
    if (!zertifikat_.gueltig()) {
        fehler_ = zertifikat_.fehler();
        return;
    }
    ssl_ = zertifikat_.clientSeite();

    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    // Only stderr is passed through; stdout stays readable here because it carries the port and
    // the event lines.
    prozess_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    prozess_.start(node, {QStringLiteral(VOKAMI_H2_GEGENSTELLE), h2ArtName(art),
                          zertifikat_.schluesselPfad(), zertifikat_.zertifikatPfad()});
    if (!prozess_.waitForStarted(10000)) {
        fehler_ = QStringLiteral("node startet nicht: ") + prozess_.errorString();
        return;
    }
    // Its first line names the port.
    while (!rest_.contains('\n') && prozess_.waitForReadyRead(20000))
        rest_ += prozess_.readAllStandardOutput();
    const qsizetype ende = rest_.indexOf('\n');
    const QByteArray erste = rest_.left(ende);
    rest_.remove(0, ende + 1);
    if (ende < 0 || !erste.startsWith("port ")) {
        fehler_ = QStringLiteral("kein Port: ") + QString::fromUtf8(erste);
        return;
    }
    // "port 4711" gives 4711. laeuft() depends on this value, which stays 0 on every earlier
    // return.
    port_ = erste.mid(5).toInt();
}

H2Gegenstelle::~H2Gegenstelle() {
    if (prozess_.state() == QProcess::NotRunning) return;
    // It ends with its stdin.
    prozess_.closeWriteChannel();
    // Waits for the child to end by itself first; the second wait collects the killed process.
    if (!prozess_.waitForFinished(10000)) {
        prozess_.kill();
        prozess_.waitForFinished(10000);
    }
}

QString H2Gegenstelle::basis() const {
    return QStringLiteral("https://127.0.0.1:%1").arg(port_);
}

void H2Gegenstelle::lies() {
    rest_ += prozess_.readAllStandardOutput();
    qsizetype ende;
    while ((ende = rest_.indexOf('\n')) >= 0) {
        const QList<QByteArray> teile = rest_.left(ende).split(' ');
        rest_.remove(0, ende + 1);
        // "angenommen /a 12" adds 1 to the count "angenommen /a" and 12 to the bytes of "/a".
        if (teile.size() != 3) continue;
        const QString pfad = QString::fromUtf8(teile[1]);
        ++zahlen_[QString::fromUtf8(teile[0]) + QLatin1Char(' ') + pfad];
        if (teile[0] == "angenommen") bytes_[pfad] += teile[2].toLongLong();
    }
}
