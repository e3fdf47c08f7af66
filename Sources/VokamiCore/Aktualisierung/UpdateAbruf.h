#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <exception>

class QIODevice;
class QNetworkAccessManager;

// The two GETs of the updater, through the HTTP door: a hard cap on the bytes taken (a
// body, or a declared Content-Length, over the cap aborts the transfer), read in steps as
// it arrives, and a deadline for the whole transfer. Main thread.
namespace UpdateAbruf {

struct Grenzen {
    int fristMs = 0; // the whole transfer, from its start
    int ruheMs = 0;  // the longest silence; <= 0: fristMs
    qint64 bytes = 0;
};

// Transport failure, time-out, cap exceeded, a body that broke off or a status other than
// 200.
struct Fehler : std::exception {
    QString text; // for the log
    explicit Fehler(QString t)
        : text(std::move(t)) {}
    const char* what() const noexcept override { return "UpdateAbruf::Fehler"; }
};

// The body of a 200 answer. Any other status is a failure: a server that answers with an
// error has not said the program is up to date. session: nullptr for the shared one.
QCoro::Task<QByteArray> lade(QNetworkAccessManager* session, QUrl url, Grenzen grenzen);

// The archive: a 200 body written into `ziel` (open for writing) as it arrives, never held
// whole; the cap counts the bytes written and a failed write is a failure. Returns the bytes
// written. After a failure `ziel` may hold a part: the caller removes it.
QCoro::Task<qint64> speichere(QNetworkAccessManager* session, QUrl url, Grenzen grenzen,
                              QIODevice& ziel);

} // namespace UpdateAbruf
