/*
 * Plays named sounds through one libcanberra context. spiele() turns a resource path into a real
 * file with echteDatei(), gives the name a fixed playback id, cancels what still runs under that
 * id and starts again. Without a file the name itself is played as a desktop theme event.
 */
#include "Plattform/Audio/CanberraKlangspieler.h"

#include "VokamiCore/Grundlagen/Pfade.h"

#include <QDir>
#include <QFile>

#include <canberra.h>

std::unique_ptr<Klangspieler> erzeugeKlangspieler() {
    return std::make_unique<CanberraKlangspieler>(Pfade::laufzeit());
}

CanberraKlangspieler::CanberraKlangspieler(const QString& ordner)
    : ordner_(ordner) {
    if (ca_context_create(&kontext_) != CA_SUCCESS) {
        // A null context turns spiele() into a silent no-op.
        kontext_ = nullptr;
        return;
    }
    // The connection to the sound server is made with the first sound, not at start-up.
    ca_context_change_props(kontext_, CA_PROP_APPLICATION_NAME, "Vokami", CA_PROP_APPLICATION_ID,
                            "com.orvane.vokami", nullptr);
}

CanberraKlangspieler::~CanberraKlangspieler() {
    // Runs before the members are destroyed, so the copied files outlast the context.
    if (kontext_) ca_context_destroy(kontext_);
}

// A file the sound server can read: resources are copied once.
QString CanberraKlangspieler::echteDatei(const QString& name, const QString& datei) {
    if (!datei.startsWith(QLatin1Char(':'))) return datei;
    if (const auto it = dateien_.constFind(name); it != dateien_.constEnd()) return *it;
    if (!kopien_) {
        QDir().mkpath(ordner_);
        kopien_ = std::make_unique<QTemporaryDir>(ordner_ + QStringLiteral("/klaenge-XXXXXX"));
        if (!kopien_->isValid()) {
            kopien_.reset();
            return {};
        }
    }
    // Files are numbered by the entries so far: 0.wav, then 1.wav. A failed copy adds no entry, so
    // the next call tries the same number again.
    const QString ziel =
        kopien_->filePath(QString::number(dateien_.size()) + QStringLiteral(".wav"));
    if (!QFile::copy(datei, ziel)) return {};
    dateien_.insert(name, ziel);
    return ziel;
}

void CanberraKlangspieler::spiele(const QString& name, const QString& datei) {
    if (!kontext_) return;
    const QString pfad = datei.isEmpty() ? QString() : echteDatei(name, datei);
    // A file was asked for but could not be copied: stay silent instead of playing a theme event.
    if (!datei.isEmpty() && pfad.isEmpty()) return;
    auto id = ids_.constFind(name);
    if (id == ids_.constEnd()) id = ids_.insert(name, quint32(ids_.size() + 1));
    ca_context_cancel(kontext_, *id); // restart instead of overlapping
    if (pfad.isEmpty()) {
        ca_context_play(kontext_, *id, CA_PROP_EVENT_ID, name.toUtf8().constData(), nullptr);
        return;
    }
    // The prefix keeps a sound "start" apart from a theme event of that name, as "vokami-start".
    const QByteArray ereignis = QByteArrayLiteral("vokami-") + name.toUtf8();
    ca_context_play(kontext_, *id, CA_PROP_EVENT_ID, ereignis.constData(), CA_PROP_MEDIA_FILENAME,
                    QFile::encodeName(pfad).constData(), CA_PROP_CANBERRA_CACHE_CONTROL,
                    "permanent", nullptr);
}
