#pragma once

#include "Gegenstellen/EigenesZertifikat.h"

#include <QHash>
#include <QProcess>
#include <QSslConfiguration>
#include <QString>

// The HTTP/2 server of H2Gegenstelle.js as a child process, with a certificate of its own
// that only the requests given ssl() trust. Counts what the server reported of each path.
// Lives on the thread that creates it; the counts grow as its event loop runs.
class H2Gegenstelle {
public:
    enum class Art {
        goaway,     // a stream on a connection answered before: GOAWAY(NO_ERROR, last answered)
        abgewiesen, // such a stream: REFUSED_STREAM, the next one on the connection answered
        // The first stream of a connection held; the next one there: GOAWAY(NO_ERROR, the held
        // one). The held one is answered, and its connection closed, at gibFrei().
        goawayMitten,
        immerAbgewiesen, // every stream: REFUSED_STREAM
    };

    explicit H2Gegenstelle(Art art);
    ~H2Gegenstelle();

    bool laeuft() const { return port_ > 0; }
    QString fehler() const { return fehler_; }
    QString basis() const; // "https://127.0.0.1:<port>"
    QSslConfiguration ssl() const { return ssl_; }

    // Streams of the path the server answered, and those it left unprocessed (GOAWAY) or
    // refused.
    int angenommen(const QString& pfad) { return zahl(QStringLiteral("angenommen"), pfad); }
    int verworfen(const QString& pfad) { return zahl(QStringLiteral("verworfen"), pfad); }
    int abgewiesen(const QString& pfad) { return zahl(QStringLiteral("abgewiesen"), pfad); }
    // goawayMitten: streams of the path the server began to hold.
    int gehalten(const QString& pfad) { return zahl(QStringLiteral("gehalten"), pfad); }
    // goawayMitten: answers the stream held on the connection that sent its GOAWAY.
    void gibFrei() { prozess_.write("frei\n"); }
    // The body bytes of the answered streams of the path, added up.
    qint64 koerperBytes(const QString& pfad) {
        lies();
        return bytes_.value(pfad);
    }

private:
    void lies();
    int zahl(const QString& was, const QString& pfad) {
        lies();
        return zahlen_.value(was + QLatin1Char(' ') + pfad);
    }

    EigenesZertifikat zertifikat_;
    QProcess prozess_;
    QSslConfiguration ssl_;
    QString fehler_;
    QByteArray rest_;
    QHash<QString, int> zahlen_;
    QHash<QString, qint64> bytes_;
    int port_ = 0;
};
