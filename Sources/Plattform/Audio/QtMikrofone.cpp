/*
 * Lists input devices and finds one by id or as the default. The default's name is asked of the
 * sound server and then looked up among Qt's inputs, so both sides must use the same id.
 */
#include "Plattform/Audio/QtMikrofone.h"

#include "Plattform/Audio/PulseVerbindung.h"

#include <QMediaDevices>

namespace {

// A monitor source records what a sink plays, not a microphone.
bool istMonitor(const QAudioDevice& d) {
    return d.id().endsWith(QByteArrayLiteral(".monitor"));
}

QString pulseStandardQuelle() {
    // A fresh connection per call, so the caller can block until its deadlines pass.
    PulseVerbindung verbindung("Vokami Mikrofone");
    const auto standard = verbindung.standard();
    return standard ? standard->quelle : QString();
}

} // namespace

std::unique_ptr<Mikrofone> erzeugeMikrofone() {
    return std::make_unique<QtMikrofone>();
}

std::vector<Mikrofon> QtMikrofone::liste() {
    std::vector<Mikrofon> ergebnis;
    for (const QAudioDevice& d : QMediaDevices::audioInputs()) {
        if (d.id().isEmpty() || istMonitor(d) || d.description().isEmpty()) continue;
        ergebnis.push_back({QString::fromUtf8(d.id()), d.description()});
    }
    return ergebnis;
}

QString QtMikrofone::standardUID() {
    const QAudioDevice d = standardGeraet();
    return d.isNull() ? QString() : QString::fromUtf8(d.id());
}

std::optional<QAudioDevice> QtMikrofone::geraet(const QString& uid) {
    if (uid.isEmpty()) return std::nullopt;
    const QByteArray id = uid.toUtf8();
    for (const QAudioDevice& d : QMediaDevices::audioInputs()) {
        if (d.id() == id && !istMonitor(d)) return d;
    }
    return std::nullopt;
}

QAudioDevice QtMikrofone::standardGeraet() {
    // An empty name, a monitor or an unknown source finds no device and leads to Qt's default.
    if (auto d = geraet(pulseStandardQuelle())) return *d;
    return QMediaDevices::defaultAudioInput();
}
