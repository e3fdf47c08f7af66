#include "Gegenstellen/DnsGegenstelle.h"

#include <QNetworkDatagram>

namespace {

quint16 dnsWort(const QByteArray& d, qsizetype i) {
    return quint16((quint8(d[i]) << 8) | quint8(d[i + 1]));
}

// The question's name and where the question ends; an empty name for what is no query.
QString dnsFrage(const QByteArray& d, qsizetype& ende) {
    QStringList teile;
    qsizetype i = 12;
    while (i < d.size()) {
        const int laenge = quint8(d[i]);
        if (laenge == 0) {
            ende = i + 1;
            return teile.join(QLatin1Char('.')).toLower();
        }
        // A compressed name cannot start a question.
        if (laenge > 63 || i + 1 + laenge > d.size()) return {};
        teile << QString::fromLatin1(d.mid(i + 1, laenge));
        i += 1 + laenge;
    }
    return {};
}

} // namespace

DnsGegenstelle::DnsGegenstelle(const QHostAddress& adresse, quint16 port) {
    socket_.bind(adresse, port);
    QObject::connect(&socket_, &QUdpSocket::readyRead, &socket_, [this] { beantworte(); });
}

void DnsGegenstelle::beantworte() {
    while (socket_.hasPendingDatagrams()) {
        const QNetworkDatagram datagramm = socket_.receiveDatagram();
        const QByteArray d = datagramm.data();
        // A header, one question: QR clear, and a question count of one.
        if (d.size() < 12 || (quint8(d[2]) & 0x80) || dnsWort(d, 4) != 1) continue;
        qsizetype ende = 0;
        const QString name = dnsFrage(d, ende);
        if (name.isEmpty() || ende + 4 > d.size()) continue;
        ++zahlen_[name + QLatin1Char(' ') + QString::number(dnsWort(d, ende))];
        // The question back, with NXDOMAIN and no records (an OPT record dropped).
        QByteArray antwort = d.left(ende + 4);
        antwort[2] = char(0x80 | (quint8(d[2]) & 0x79)); // QR, the opcode and RD kept
        antwort[3] = char(0x80 | 3);                     // RA, NXDOMAIN
        for (int i = 6; i < 12; ++i)
            antwort[i] = 0;
        socket_.writeDatagram(datagramm.makeReply(antwort));
    }
}
