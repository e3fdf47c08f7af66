#include "VokamiCore/Einstellungen/SchluesselTresor.h"

#include <QList>
#include <QStringDecoder>

#include <map>
#include <mutex>

namespace {

struct Tresor {
    std::mutex sperre;
    std::unique_ptr<GeheimnisSpeicher> speicher;
    // Accounts read or written in this run: the key, or nothing when the store has none.
    // An account whose state is uncertain (a failed read or delete) is not in here.
    std::map<QString, std::optional<QString>> bekannt;
};

Tresor& tresor() {
    static Tresor t;
    return t;
}

const QString& dienstName() {
    static const QString name = QString::fromLatin1(SchluesselTresor::dienst);
    return name;
}

// Strict UTF-8, a leading byte-order mark kept: the key comes back exactly as stored.
std::optional<QString> alsText(const QByteArray& daten) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder(daten);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

} // namespace

namespace SchluesselTresor {

void installiere(std::unique_ptr<GeheimnisSpeicher> speicher) {
    Tresor& t = tresor();
    std::lock_guard lock(t.sperre);
    t.bekannt.clear();
    t.speicher = std::move(speicher);
}

bool installiert() {
    Tresor& t = tresor();
    std::lock_guard lock(t.sperre);
    return t.speicher != nullptr;
}

bool speichere(const QString& key, const QString& konto) {
    Tresor& t = tresor();
    std::lock_guard lock(t.sperre);
    if (!t.speicher) return false;
    if (key.isEmpty()) {
        if (!t.speicher->loesche(dienstName(), konto)) {
            t.bekannt.erase(konto);
            return false;
        }
        t.bekannt[konto] = std::nullopt;
        return true;
    }
    // Written over the old secret, never deleted first: a refused write loses nothing.
    if (!t.speicher->schreibe(dienstName(), konto, key.toUtf8())) return false;
    t.bekannt[konto] = key;
    return true;
}

std::optional<QString> lade(const QString& konto) {
    Tresor& t = tresor();
    std::lock_guard lock(t.sperre);
    if (const auto it = t.bekannt.find(konto); it != t.bekannt.end()) return it->second;
    if (!t.speicher) return std::nullopt;
    const GeheimnisSpeicher::Lesung lesung = t.speicher->lies(dienstName(), konto);
    switch (lesung.status) {
    case GeheimnisSpeicher::Lesung::Status::gefunden:
        return t.bekannt[konto] = alsText(lesung.daten);
    case GeheimnisSpeicher::Lesung::Status::fehlt:
        return t.bekannt[konto] = std::nullopt;
    case GeheimnisSpeicher::Lesung::Status::fehler:
        break; // a locked or absent store may answer later
    }
    return std::nullopt;
}

void loesche(const QString& konto) {
    Tresor& t = tresor();
    std::lock_guard lock(t.sperre);
    if (!t.speicher) return;
    if (t.speicher->loesche(dienstName(), konto))
        t.bekannt[konto] = std::nullopt;
    else
        t.bekannt.erase(konto);
}

QString maskiere(const QString& key) {
    const QList<uint> zeichen = key.trimmed().toUcs4();
    if (zeichen.isEmpty()) return QString();
    if (zeichen.size() < 16) return QStringLiteral("\u2022\u2022\u2022\u2022");
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(zeichen.constData()), 4) +
           QChar(0x2026) +
           QString::fromUcs4(
               reinterpret_cast<const char32_t*>(zeichen.constData() + zeichen.size() - 4), 4);
}

} // namespace SchluesselTresor
