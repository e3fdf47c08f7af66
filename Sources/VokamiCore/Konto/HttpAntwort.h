#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QNetworkRequest>

class QNetworkAccessManager;

// What one request of the account, prompt and sample clients got back. Qt reports 4xx
// and 5xx answers as errors too, so the HTTP status decides first: a request that has a
// status has an answer. Main thread only.
struct HttpAntwort {
    int status = 0; // 0: an answer that was not HTTP
    QByteArray koerper;

    bool istHttp() const { return status > 0; }

    // Sends and waits for the end. Throws TransportFehler when no HTTP answer arrived (a
    // transfer time-out as TimeoutError). A destroyed waiter aborts the request, and so
    // does the end of `besitzer`: a fire-and-forget sender ends its requests with itself
    // (the manager would delete them unfinished, and their coroutines never resume).
    static QCoro::Task<HttpAntwort> sende(QNetworkAccessManager* session, QNetworkRequest anfrage,
                                          QByteArray methode, QByteArray koerper = {},
                                          QObject* besitzer = nullptr);
};
