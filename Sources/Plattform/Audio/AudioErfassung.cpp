/*
 * Opens the microphone as 16 kHz mono Int16 and passes the bytes to a callback. starte() settles
 * the format, then gives this object to QAudioSource as its output device, so captured audio
 * arrives in writeData(), which converts it or keeps samples whole. aktiv_ gates that path:
 * starte() opens it, verstumme() shuts it from another thread, and beende() takes the source down
 * on the capture thread.
 */
#include "Plattform/Audio/AudioErfassung.h"

#include "VokamiCore/Grundlagen/DateiLog.h"

#include <QCoreApplication>

namespace {

QAudioFormat zielFormat() {
    QAudioFormat f;
    f.setSampleRate(16000);
    f.setChannelCount(1);
    f.setSampleFormat(QAudioFormat::Int16);
    return f;
}

// nullopt makes starte() refuse the device, as PCMWandler is given no format for the remaining
// cases.
std::optional<PCMWandler::Format> wandlerFormat(QAudioFormat::SampleFormat f) {
    switch (f) {
    case QAudioFormat::UInt8:
        return PCMWandler::Format::uint8;
    case QAudioFormat::Int16:
        return PCMWandler::Format::int16;
    case QAudioFormat::Int32:
        return PCMWandler::Format::int32;
    case QAudioFormat::Float:
        return PCMWandler::Format::float32;
    default:
        return std::nullopt;
    }
}

QString beschreibung(QAudio::Error fehler) {
    switch (fehler) {
    case QAudio::OpenError:
        return QStringLiteral("Das Mikrofon ließ sich nicht öffnen");
    case QAudio::IOError:
        return QStringLiteral("Das Mikrofon liefert keine Daten");
    case QAudio::UnderrunError:
        return QStringLiteral("Das Mikrofon liefert zu wenig Daten");
    case QAudio::FatalError:
        return QStringLiteral("Das Mikrofon ist nicht verfügbar");
    case QAudio::NoError:
        break;
    }
    return {};
}

} // namespace

AudioErfassung::AudioErfassung(QAudioDevice geraet, std::function<void(const QByteArray&)> ziel)
    : geraet_(std::move(geraet))
    , ziel_(std::move(ziel)) {}

AudioErfassung::~AudioErfassung() = default;

QString AudioErfassung::starte() {
    QAudioFormat format = zielFormat();
    if (!geraet_.isFormatSupported(format)) {
        // Only then convert ourselves; normally the sound server delivers our form.
        format = geraet_.preferredFormat();
        const auto art = wandlerFormat(format.sampleFormat());
        if (!art || format.sampleRate() < 1 || format.channelCount() < 1)
            return QStringLiteral("Das Mikrofon bietet kein verwendbares Format an");
        // With a converter set, writeData() skips the odd-byte handling and leaves the chunk to
        // wandle().
        wandler_.emplace(format.sampleRate(), format.channelCount(), *art);
    }
    quelle_ = std::make_unique<QAudioSource>(geraet_, format);
    connect(quelle_.get(), &QAudioSource::stateChanged, this, &AudioErfassung::zustandGeaendert);
    open(QIODevice::WriteOnly);
    // Set before start(), because writeData() drops whatever arrives while the flag is false.
    aktiv_.store(true, std::memory_order_release);
    quelle_->start(this);
    if (quelle_->error() != QAudio::NoError) {
        const QString text = beschreibung(quelle_->error());
        beende();
        return text;
    }
    return {};
}

void AudioErfassung::beende() {
    verstumme();
    if (quelle_) {
        // Disconnected first, so the stop below does not reach zustandGeaendert().
        quelle_->disconnect(this);
        quelle_->stop();
        quelle_.reset();
    }
    close();
    // Hand the object back so its owner may delete it after the thread has ended.
    if (auto* app = QCoreApplication::instance()) moveToThread(app->thread());
}

qint64 AudioErfassung::writeData(const char* daten, qint64 laenge) {
    // Returning the full length tells the source the data was consumed, although it is dropped
    // here.
    if (!aktiv_.load(std::memory_order_acquire) || laenge <= 0) return laenge;
    QByteArray chunk;
    if (wandler_) {
        chunk = wandler_->wandle(QByteArrayView(daten, laenge));
    } else {
        // An Int16 sample needs two bytes: with 1 byte kept and 320 arriving, the chunk is 321
        // long, 320 go out and the last one waits in rest_.
        chunk = rest_;
        chunk.append(daten, laenge);
        rest_ = chunk.size() % 2 ? chunk.right(1) : QByteArray();
        chunk.chop(rest_.size());
    }
    if (!chunk.isEmpty() && ziel_) ziel_(chunk);
    return laenge;
}

void AudioErfassung::zustandGeaendert(QAudio::State zustand) {
    if (zustand != QAudio::StoppedState || !quelle_ || fehlerGemeldet_) return;
    // A stop without an error is not logged, and fehlerGemeldet_ limits this object to one log
    // entry.
    if (!aktiv_.load(std::memory_order_acquire) || quelle_->error() == QAudio::NoError) return;
    fehlerGemeldet_ = true;
    log().schreibe(QStringLiteral("FEHLER: Mikrofon-Fehler: ") + beschreibung(quelle_->error()));
}
