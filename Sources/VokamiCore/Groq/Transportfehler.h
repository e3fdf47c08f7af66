#pragma once

#include <QNetworkReply>
#include <QString>

#include <exception>

// A request that got no complete HTTP answer: the transport failed.
struct Transportfehler : std::exception {
    enum class Art {
        zeitueberschreitung, // no data within the request's time-out
        verbindungVerloren,  // the connection broke during the exchange
        keineVerbindung,     // the host refused or could not be connected to
        hostUnbekannt,       // the name did not resolve
        nichtVerbunden,      // the machine has no network
        abgebrochen,         // the request was cancelled
        sonstiges,
    };

    Art art = Art::sonstiges;
    QNetworkReply::NetworkError qtFehler = QNetworkReply::UnknownNetworkError;
    QString beschreibung;

    static Transportfehler aus(QNetworkReply::NetworkError fehler, const QString& beschreibung);
    static Transportfehler zeitueberschreitung();

    // Worth another attempt: time-out, lost connection, refused connection.
    bool wiederholbar() const;
    const char* what() const noexcept override { return "Transportfehler"; }
};
