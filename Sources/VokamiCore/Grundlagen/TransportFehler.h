#pragma once

#include <QNetworkReply>
#include <QString>

#include <exception>
#include <string>

// A request that got no HTTP answer at all: the connection, the name lookup or the
// transfer failed, timed out or was aborted. Thrown with the reply's error code; an
// answer with an HTTP status is a DienstFehler, never this. A time-out must arrive as
// TimeoutError, a deliberate abort as OperationCanceledError: the two are treated
// differently (VokamiFehler).
struct TransportFehler : std::exception {
    QNetworkReply::NetworkError code = QNetworkReply::UnknownNetworkError;
    QString text; // Qt's description, for the log

    TransportFehler(QNetworkReply::NetworkError c, QString t)
        : code(c)
        , text(std::move(t))
        , beschreibung_(text.toStdString()) {}

    const char* what() const noexcept override { return beschreibung_.c_str(); }

private:
    std::string beschreibung_;
};
