#include "VokamiCore/Grundlagen/Geraet.h"

#include <QFile>
#include <QMessageAuthenticationCode>

namespace {
// Fixed per application, not a secret: it only keeps our identifier apart from the
// machine id and from identifiers other programs derive from it.
constexpr char anwendungsSchluessel[] = "com.orvane.vokami/geraet/7b1f4c2e9d0a4e86";
} // namespace

namespace Geraet {

std::optional<QByteArray> leseMaschinenID(const QStringList& pfade) {
    for (const QString& pfad : pfade) {
        QFile f(pfad);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray inhalt = f.read(4096).trimmed();
        if (!inhalt.isEmpty()) return inhalt;
    }
    return std::nullopt;
}

QString berechne(const std::optional<QByteArray>& maschinenID) {
    const QByteArray text = maschinenID.value_or(QByteArrayLiteral("unbekannt"));
    const QByteArray mac = QMessageAuthenticationCode::hash(text, QByteArray(anwendungsSchluessel),
                                                            QCryptographicHash::Sha256);
    return QString::fromLatin1(mac.toHex());
}

const QString& id() {
    static const QString wert = berechne(leseMaschinenID(
        {QStringLiteral("/etc/machine-id"), QStringLiteral("/var/lib/dbus/machine-id")}));
    return wert;
}

} // namespace Geraet
