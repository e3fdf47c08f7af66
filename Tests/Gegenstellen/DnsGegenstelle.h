#pragma once

#include <QHash>
#include <QHostAddress>
#include <QString>
#include <QUdpSocket>

// A DNS server on a UDP port that knows no name: every query gets NXDOMAIN at once. It counts
// the queries by name and type, for tests that count a client's lookups (through a
// resolv.conf that names it, in a namespace of the test's own). Lives on the thread that
// creates it; it answers as that thread's event loop runs.
class DnsGegenstelle {
public:
    static constexpr quint16 typA = 1;
    static constexpr quint16 typAAAA = 28;

    explicit DnsGegenstelle(const QHostAddress& adresse = QHostAddress::LocalHost,
                            quint16 port = 53);

    bool laeuft() const { return socket_.state() == QAbstractSocket::BoundState; }
    QString fehler() const { return socket_.errorString(); }
    // Queries for the name (without a trailing dot, lower case) of the given type.
    int anfragen(const QString& name, quint16 typ = typA) const {
        return zahlen_.value(name + QLatin1Char(' ') + QString::number(typ));
    }

private:
    void beantworte();

    QUdpSocket socket_;
    QHash<QString, int> zahlen_;
};
