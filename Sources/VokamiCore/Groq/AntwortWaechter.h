#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>

class QNetworkReply;

// Guards one reply against a peer that never stops. A deadline bounds the whole request
// from its start (Qt's transfer time-out only measures idle gaps, which a trickle keeps
// resetting), and the body is taken from the reply as it arrives, so Qt never buffers
// more than a little of it: kept up to a cap, or dropped. Past the deadline or the cap
// the reply is aborted and the guard says which. A child of the reply; main thread only.
class AntwortWaechter : public QObject {
public:
    enum class Koerper {
        sammeln,   // keep the body, up to the cap
        verwerfen, // drop it as it arrives, abort past the cap
        lassen,    // leave it to the reader; only the deadline applies
    };

    // fristMs <= 0: no deadline; grenzeBytes < 0: no cap.
    AntwortWaechter(QNetworkReply* reply, int fristMs, qint64 grenzeBytes, Koerper umgang);

    bool fristAbgelaufen() const { return fristAbgelaufen_; }
    bool zuGross() const { return zuGross_; }
    // sammeln: the body so far, including what the reply still holds.
    QByteArray nimmKoerper();
    qint64 empfangen() const { return empfangen_; }

private:
    void lies();

    QPointer<QNetworkReply> reply_;
    qint64 grenze_;
    Koerper umgang_;
    QByteArray koerper_;
    qint64 empfangen_ = 0;
    bool fristAbgelaufen_ = false;
    bool zuGross_ = false;
};
