/*
 * Sorts Qt's network error codes into the few kinds that wiederholbar decides on, keeping Qt's
 * code and text beside them. The factories fill a value; wiederholbar reads only art.
 */
#include "VokamiCore/Groq/Transportfehler.h"

Transportfehler Transportfehler::aus(QNetworkReply::NetworkError fehler,
                                     const QString& beschreibung) {
    Transportfehler f;
    f.qtFehler = fehler;
    f.beschreibung = beschreibung;
    switch (fehler) {
    case QNetworkReply::TimeoutError:
        f.art = Art::zeitueberschreitung;
        break;
    case QNetworkReply::RemoteHostClosedError:
        f.art = Art::verbindungVerloren;
        break;
    case QNetworkReply::ConnectionRefusedError:
        f.art = Art::keineVerbindung;
        break;
    case QNetworkReply::HostNotFoundError:
        f.art = Art::hostUnbekannt;
        break;
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
        f.art = Art::nichtVerbunden;
        break;
    case QNetworkReply::OperationCanceledError:
        f.art = Art::abgebrochen;
        break;
    // TLS, proxy and HTTP status errors, among others, land here and so do not count as
    // repeatable.
    default:
        f.art = Art::sonstiges;
        break;
    }
    return f;
}

Transportfehler Transportfehler::zeitueberschreitung() {
    Transportfehler f;
    f.art = Art::zeitueberschreitung;
    // The same pair of art and qtFehler that aus gives for TimeoutError, so both origins look
    // alike to a catcher.
    f.qtFehler = QNetworkReply::TimeoutError;
    f.beschreibung = QStringLiteral("Zeitüberschreitung");
    return f;
}

bool Transportfehler::wiederholbar() const {
    return art == Art::zeitueberschreitung || art == Art::verbindungVerloren ||
           art == Art::keineVerbindung;
}
