#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QUrl>

// A request as the connection builds it and its callers complete it: address and headers,
// method and body.
struct HttpAnfrage {
    QNetworkRequest netz;
    QByteArray methode = "GET";
    QByteArray koerper;

    QUrl url() const { return netz.url(); }
    QByteArray header(const QByteArray& name) const { return netz.rawHeader(name); }
    bool hatHeader(const QByteArray& name) const { return netz.hasRawHeader(name); }
    void setzeHeader(const QByteArray& name, const QByteArray& wert) {
        netz.setRawHeader(name, wert);
    }
    int zeitlimitMs() const { return netz.transferTimeout(); }
};
