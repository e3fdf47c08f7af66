#include "Hilfen/PulseSitzung.h"
#include "Hilfen/TestUmgebung.h"
#include "VokamiCore/Audio/AudioAnalyse.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace {

struct Aufnahme {
    bool abgestuerzt = false;
    QString fehler;
    QByteArray pcm;
    std::vector<qsizetype> chunks;
    qsizetype spaeteChunks = 0;
};

// One run of the capture helper: start, optionally speak into the microphone, keep
// capturing half a second past the end of the playback, stop.
class HelferLauf {
public:
    HelferLauf(PulseSitzung& pulse, QProcessEnvironment umgebung)
        : pulse_(pulse)
        , umgebung_(std::move(umgebung)) {}

    Aufnahme nimmAuf(const QString& uid, const QString& wav) {
        Aufnahme a;
        const QString datei = pulse_.ordner() + QStringLiteral("/aufnahme.pcm");
        QFile::remove(datei);
        QProcess p;
        p.setProcessEnvironment(umgebung_);
        p.start(QStringLiteral(AUFNAHME_HELFER), {QStringLiteral("aufnahme"), uid, datei});
        const QString erste =
            naechsteZeile(p, {QStringLiteral("bereit"), QStringLiteral("fehler")});
        if (!erste.startsWith(QLatin1String("bereit"))) {
            a.abgestuerzt = p.exitStatus() == QProcess::CrashExit;
            a.fehler = erste.isEmpty() ? QStringLiteral("keine Antwort") : erste;
            p.kill();
            p.waitForFinished();
            return a;
        }
        if (!wav.isEmpty()) {
            pulse_.spieleAb(wav);
            EXPECT_TRUE(pulse_.warteAufWiedergabe());
        }
        // Half a second more, counted in captured audio, not in wall-clock sleeps.
        leseVerfuegbare(p);
        const qint64 ziel = bytes_ + 16000;
        while (bytes_ < ziel && !naechsteZeile(p, {QStringLiteral("bytes")}).isEmpty()) {
        }
        p.write("stopp\n");
        const QString chunks = naechsteZeile(p, {QStringLiteral("chunks")});
        p.waitForFinished(10000);
        a.abgestuerzt = p.exitStatus() == QProcess::CrashExit;
        // Once stoppe() has returned, no chunk may arrive any more.
        a.spaeteChunks =
            QString::fromUtf8(p.readAllStandardOutput()).count(QLatin1String("bytes "));
        if (chunks.isEmpty()) {
            a.fehler = QStringLiteral("keine Chunk-Liste");
            return a;
        }
        for (const QString& n : chunks.mid(7).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            a.chunks.push_back(n.toLongLong());
        QFile f(datei);
        if (f.open(QIODevice::ReadOnly)) a.pcm = f.readAll();
        return a;
    }

    // The rare abort inside the sound library kills the client: one more try.
    Aufnahme nimmAufMitWiederholung(const QString& uid, const QString& wav) {
        Aufnahme a = nimmAuf(uid, wav);
        if (a.abgestuerzt) a = nimmAuf(uid, wav);
        return a;
    }

private:
    // Takes in what the helper has reported so far, without waiting for more.
    void leseVerfuegbare(QProcess& p) {
        p.waitForReadyRead(0);
        while (p.canReadLine()) {
            const QString z = QString::fromUtf8(p.readLine()).trimmed();
            if (z.startsWith(QLatin1String("bytes "))) bytes_ = z.mid(6).toLongLong();
        }
    }

    // The next line starting with one of the prefixes; "bytes" lines update the count on
    // the way. Empty when the helper ended or a deadline passed.
    QString naechsteZeile(QProcess& p, const QStringList& praefixe) {
        QDeadlineTimer frist(20000);
        while (!frist.hasExpired()) {
            while (p.canReadLine()) {
                const QString z = QString::fromUtf8(p.readLine()).trimmed();
                if (z.startsWith(QLatin1String("bytes "))) bytes_ = z.mid(6).toLongLong();
                for (const QString& praefix : praefixe)
                    if (z.startsWith(praefix)) return z;
            }
            if (p.state() == QProcess::NotRunning) return {};
            p.waitForReadyRead(static_cast<int>(std::min<qint64>(frist.remainingTime(), 1000)));
        }
        return {};
    }

    PulseSitzung& pulse_;
    QProcessEnvironment umgebung_;
    qint64 bytes_ = 0;
};

QByteArray pcmAusWAV(const QString& pfad) {
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray d = f.readAll();
    // Walk the RIFF chunks to "data"; sox may write more than the minimal header.
    qsizetype pos = 12;
    while (pos + 8 <= d.size()) {
        const auto laenge = qFromLittleEndian<quint32>(d.constData() + pos + 4);
        if (d.mid(pos, 4) == "data") return d.mid(pos + 8, laenge);
        pos += 8 + laenge + (laenge & 1);
    }
    return {};
}

// From the first to the last sample louder than the threshold.
QByteArray lauterKern(const QByteArray& pcm, int schwelle = 1000) {
    const qsizetype n = pcm.size() / 2;
    auto laut = [&](qsizetype i) {
        return std::abs(qFromLittleEndian<std::int16_t>(pcm.constData() + 2 * i)) > schwelle;
    };
    qsizetype a = 0, e = n - 1;
    while (a < n && !laut(a))
        ++a;
    while (e > a && !laut(e))
        --e;
    if (a >= n) return {};
    return pcm.mid(2 * a, 2 * (e - a + 1));
}

QByteArray ohneNullen(const QByteArray& pcm) {
    QByteArray d;
    d.reserve(pcm.size());
    for (qsizetype i = 0; i + 1 < pcm.size(); i += 2)
        if (pcm[i] != 0 || pcm[i + 1] != 0) d.append(pcm.constData() + i, 2);
    return d;
}

QString logInhalt(const QString& zustandsOrdner) {
    QFile f(zustandsOrdner + QStringLiteral("/vokami/vokami.log"));
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

} // namespace

// Speech played into the virtual microphone arrives whole: every sample of it, in
// order, inside 16 kHz mono chunks whose sizes add up to the captured audio.
TEST(Aufnahme, LiefertDieGespielteSpracheLueckenlos) {
    PulseSitzung pulse;
    ASSERT_TRUE(pulse.laeuft());
    const QString wav =
        PulseSitzung::sprachWAV(QStringLiteral("Hello, this is a dictation test."), pulse.ordner());
    ASSERT_FALSE(wav.isEmpty());
    const QByteArray gespielt = pcmAusWAV(wav);
    const QByteArray kern = lauterKern(gespielt);
    ASSERT_GT(kern.size(), 16000);

    HelferLauf lauf(pulse, pulse.umgebung());
    const Aufnahme a = lauf.nimmAufMitWiederholung(QString(), wav);
    ASSERT_TRUE(a.fehler.isEmpty()) << a.fehler.toStdString();

    qsizetype summe = 0;
    for (qsizetype c : a.chunks) {
        EXPECT_GT(c, 0);
        EXPECT_EQ(c % 2, 0);
        summe += c;
    }
    EXPECT_EQ(summe, a.pcm.size());
    EXPECT_EQ(a.spaeteChunks, 0);
    EXPECT_TRUE(AudioAnalyse::hatSprache(a.pcm, 16000, 0.3, 0.006));

    // Neither a gap nor a repeat nor a changed sample: the loud part of the capture is the
    // loud part of the file, sample for sample. Zero samples are left out on both sides:
    // a playback underrun on a loaded machine inserts silence on the playing side, which
    // is not the capture's doing; whatever capture drops or repeats is not all zeros.
    EXPECT_EQ(ohneNullen(lauterKern(a.pcm)), ohneNullen(kern))
        << "aufgenommen " << lauterKern(a.pcm).size() << " Bytes, gespielt " << kern.size();
    // Capture ran at least as long as the speech and its half-second tail.
    EXPECT_GE(a.pcm.size(), kern.size() + 16000);
}

// The stored identifier picks the source by its sound-server name; an unknown one is
// logged and capture goes on with the system's default input (the server's, which
// Qt 6.4 does not know by itself).
TEST(Aufnahme, GeraetewahlNachQuellname) {
    PulseSitzung pulse;
    ASSERT_TRUE(pulse.laeuft());
    const QString wav = PulseSitzung::sprachWAV(QStringLiteral("One two three."), pulse.ordner());
    ASSERT_FALSE(wav.isEmpty());
    const QString zustand = pulse.ordner() + QStringLiteral("/state");
    QProcessEnvironment umgebung = pulse.umgebung();
    umgebung.insert(QStringLiteral("XDG_STATE_HOME"), zustand);

    {
        QProcess liste;
        liste.setProcessEnvironment(umgebung);
        liste.start(QStringLiteral(AUFNAHME_HELFER), {QStringLiteral("liste")});
        ASSERT_TRUE(liste.waitForFinished(20000));
        if (liste.exitStatus() == QProcess::CrashExit) {
            liste.start(QStringLiteral(AUFNAHME_HELFER), {QStringLiteral("liste")});
            ASSERT_TRUE(liste.waitForFinished(20000));
        }
        const QString aus = QString::fromUtf8(liste.readAllStandardOutput());
        EXPECT_TRUE(aus.contains(QLatin1String("geraet mic\t"))) << aus.toStdString();
        EXPECT_TRUE(aus.contains(QLatin1String("geraet stille\t"))) << aus.toStdString();
        EXPECT_FALSE(aus.contains(QLatin1String(".monitor"))) << aus.toStdString();
        EXPECT_TRUE(aus.contains(QLatin1String("standard mic\n"))) << aus.toStdString();
    }

    HelferLauf lauf(pulse, umgebung);
    struct Fall {
        const char* name;
        const char* standardQuelle;
        const char* uid;
        bool sprache;
        bool logZeile;
    };
    const Fall faelle[] = {
        {"leer: Standardquelle des Servers", "mic", "", true, false},
        {"leer, stille Standardquelle", "stille", "", false, false},
        {"gewählt gegen den Standard", "stille", "mic", true, false},
        {"unbekannt: Log und Standard", "mic", "gibt-es-nicht", true, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        bool ok = false;
        pulse.pactl({QStringLiteral("set-default-source"), QString::fromLatin1(f.standardQuelle)},
                    &ok);
        ASSERT_TRUE(ok);
        QFile::remove(zustand + QStringLiteral("/vokami/vokami.log"));
        const Aufnahme a = lauf.nimmAufMitWiederholung(QString::fromLatin1(f.uid), wav);
        ASSERT_TRUE(a.fehler.isEmpty()) << a.fehler.toStdString();
        EXPECT_EQ(AudioAnalyse::hatSprache(a.pcm, 16000, 0.3, 0.006), f.sprache);
        const QString log = logInhalt(zustand);
        EXPECT_EQ(log.contains(QStringLiteral("FEHLER: Mikrofon-UID gibt-es-nicht nicht "
                                              "angeschlossen → System-Standard")),
                  f.logZeile)
            << log.toStdString();
    }
}

// Without any sound server there is no input: the start fails with a description the
// coordinator can log, instead of a recording that never delivers.
TEST(Aufnahme, OhneEingabegeraetScheitertDerStart) {
    QTemporaryDir leer;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("PULSE_SERVER"),
                    QStringLiteral("unix:") + leer.path() + QStringLiteral("/native"));
    QProcess p;
    p.setProcessEnvironment(umgebung);
    p.start(QStringLiteral(AUFNAHME_HELFER),
            {QStringLiteral("aufnahme"), QString(), leer.filePath(QStringLiteral("x.pcm"))});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
              QStringLiteral("fehler Kein Mikrofon angeschlossen"));
}
