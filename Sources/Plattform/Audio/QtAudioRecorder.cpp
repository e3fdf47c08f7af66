/*
 * Runs one AudioErfassung on a thread of its own and drives it with blocking calls from outside.
 * starte() picks the device, moves the capture to the thread and turns its error text into a
 * MikrofonFehler; stoppe() and the destructor undo this.
 */
#include "Plattform/Audio/QtAudioRecorder.h"

#include "Plattform/Audio/AudioErfassung.h"
#include "Plattform/Audio/QtMikrofone.h"
#include "Plattform/MikrofonFehler.h"
#include "VokamiCore/Grundlagen/DateiLog.h"

std::unique_ptr<AudioRecorder> erzeugeAudioRecorder() {
    return std::make_unique<QtAudioRecorder>();
}

QtAudioRecorder::QtAudioRecorder() {
    faden_.setObjectName(QStringLiteral("Vokami Aufnahme"));
}

QtAudioRecorder::~QtAudioRecorder() {
    stoppe();
}

QAudioDevice QtAudioRecorder::waehleGeraet(const QString& mikrofonUID) {
    if (mikrofonUID.isEmpty()) return QtMikrofone::standardGeraet();
    if (auto d = QtMikrofone::geraet(mikrofonUID)) return *d;
    log().schreibe(QStringLiteral("FEHLER: Mikrofon-UID ") + mikrofonUID +
                   QStringLiteral(" nicht angeschlossen → System-Standard"));
    return QtMikrofone::standardGeraet();
}

void QtAudioRecorder::starte(const QString& mikrofonUID) {
    if (benutzt_) throw MikrofonFehler("Die Aufnahme wurde schon einmal gestartet");
    // Set before the device is chosen, so a failed start uses up the recorder too.
    benutzt_ = true;
    const QAudioDevice geraet = waehleGeraet(mikrofonUID);
    if (geraet.isNull()) throw MikrofonFehler("Kein Mikrofon angeschlossen");

    erfassung_ = std::make_unique<AudioErfassung>(geraet, onChunk);
    faden_.start();
    erfassung_->moveToThread(&faden_);
    QString fehler;
    // Blocking until the capture thread is done makes it sound to write fehler by reference.
    // Called from that thread itself, this would deadlock.
    QMetaObject::invokeMethod(
        erfassung_.get(), [&] { fehler = erfassung_->starte(); }, Qt::BlockingQueuedConnection);
    if (!fehler.isEmpty()) {
        beendeFaden();
        throw MikrofonFehler(fehler.toStdString());
    }
}

void QtAudioRecorder::stoppe() {
    if (!erfassung_) return;
    // Silenced at once, before beende() gets its turn on the capture thread.
    erfassung_->verstumme();
    QMetaObject::invokeMethod(
        erfassung_.get(), [this] { erfassung_->beende(); }, Qt::BlockingQueuedConnection);
    beendeFaden();
}

void QtAudioRecorder::beendeFaden() {
    faden_.quit();
    // The capture is deleted after its thread has ended, so no event can still be running in it.
    faden_.wait();
    erfassung_.reset();
}
