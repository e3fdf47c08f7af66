#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <exception>

class QNetworkAccessManager;

// The two GETs of the updater, with a hard cap on the bytes taken: a body (or a declared
// Content-Length) over the cap aborts the transfer. Main thread.
namespace UpdateAbruf {

// Transport failure, time-out, cap exceeded or (when asked for) a status other than 200.
struct Fehler : std::exception {
    QString text; // for the log
    explicit Fehler(QString t)
        : text(std::move(t)) {}
    const char* what() const noexcept override { return "UpdateAbruf::Fehler"; }
};

// `nur200` false: any HTTP answer's body is returned, whatever its status.
QCoro::Task<QByteArray> lade(QNetworkAccessManager* session, QUrl url, int zeitlimitMs,
                             qint64 grenze, bool nur200);

} // namespace UpdateAbruf
