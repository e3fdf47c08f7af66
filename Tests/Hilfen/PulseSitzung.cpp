/*
 * Runs a private PulseAudio server in a temporary folder and drives it through the command line
 * tools pactl and paplay. The constructor redirects PULSE_SERVER, starts the server, waits until
 * it answers and then adds the two microphones; laeuft_ becomes true only after all of that. Every
 * pactl and paplay call gets the environment from umgebung(), so it talks to this server and not
 * to the desktop's. The destructor stops the processes and puts the variable back.
 */
#include "PulseSitzung.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Returns the standard output even on failure, so callers that care must look at `ok`. It is true
// only for a normal exit with code 0 within maxMs; a program that cannot start counts as failed.
// After a time-out the process is killed and waited for, so that p is not destroyed while it runs.
QString fuehreAus(const QString& programm, const QStringList& argumente,
                  const QProcessEnvironment& umgebung, bool* ok, int maxMs = 10000) {
    QProcess p;
    p.setProcessEnvironment(umgebung);
    p.start(programm, argumente);
    const bool fertig = p.waitForFinished(maxMs);
    if (!fertig) {
        p.kill();
        p.waitForFinished();
    }
    const bool erfolg = fertig && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok) *ok = erfolg;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Asks first, so that the process can clean up, and kills it after 3 s.
void beende(QProcess& p) {
    if (p.state() == QProcess::NotRunning) return;
    p.terminate();
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(3000);
    }
}

} // namespace

PulseSitzung::PulseSitzung()
    : ordner_(QStringLiteral("/tmp/vokami-pulse-XXXXXX")) {
    // Short path: the server's socket must fit into a sockaddr_un.
    hatteAltesPulseServer_ = qEnvironmentVariableIsSet("PULSE_SERVER");
    // An unset variable and an empty one both read as empty here, so the flag above tells the
    // destructor whether to restore or to unset.
    altesPulseServer_ = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", server().toUtf8());

    server_ = std::make_unique<QProcess>();
    server_->setProcessEnvironment(umgebung());
    server_->setProcessChannelMode(QProcess::MergedChannels);
    // The log goes to a file, which the failure message further down can quote.
    server_->setStandardOutputFile(ordner() + QStringLiteral("/pulseaudio.log"));
    // With -n the default script is not loaded, so the server has just the modules named here. The
    // idle time of -1 keeps it alive while no client is connected.
    server_->start(QStringLiteral("pulseaudio"),
                   {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                    QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--realtime=no"),
                    QStringLiteral("--high-priority=no"), QStringLiteral("-L"),
                    QStringLiteral("module-native-protocol-unix auth-anonymous=1"),
                    QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=spk"),
                    QStringLiteral("-L"),
                    QStringLiteral("module-null-sink sink_name=stillsink rate=16000 channels=1"),
                    QStringLiteral("-L"),
                    QStringLiteral("module-null-sink sink_name=micsink rate=16000 channels=1"),
                    QStringLiteral("-L"), QStringLiteral("module-always-sink")});
    if (!server_->waitForStarted(5000)) {
        ADD_FAILURE() << "pulseaudio startet nicht";
        return;
    }
    QDeadlineTimer frist(15000);
    bool ok = false;
    // A started process does not listen on its socket yet, so pactl is retried. The deadline is
    // looked at between calls only, and one call may itself take up to 10 s.
    while (!ok && !frist.hasExpired() && server_->state() == QProcess::Running) {
        pactl({QStringLiteral("info")}, &ok);
        if (!ok) QThread::msleep(20);
    }
    if (!ok) {
        QFile log(ordner() + QStringLiteral("/pulseaudio.log"));
        log.open(QIODevice::ReadOnly);
        ADD_FAILURE() << "pulseaudio antwortet nicht: " << log.readAll().constData();
        return;
    }
    // "stille" first, so that a client taking the first listed input gets the wrong one.
    bool q1 = false, q2 = false, q3 = false, q4 = false;
    // Loaded by pactl after the start, since the monitors named as master exist only once their
    // sinks do.
    pactl({QStringLiteral("load-module"), QStringLiteral("module-remap-source"),
           QStringLiteral("master=stillsink.monitor"), QStringLiteral("source_name=stille")},
          &q1);
    pactl({QStringLiteral("load-module"), QStringLiteral("module-remap-source"),
           QStringLiteral("master=micsink.monitor"), QStringLiteral("source_name=mic")},
          &q2);
    pactl({QStringLiteral("set-default-source"), QStringLiteral("mic")}, &q3);
    pactl({QStringLiteral("set-default-sink"), QStringLiteral("spk")}, &q4);
    // One failed step is enough to leave the session marked as not running.
    laeuft_ = q1 && q2 && q3 && q4;
    if (!laeuft_) ADD_FAILURE() << "Quellen der PulseAudio-Sitzung fehlen";
}

PulseSitzung::~PulseSitzung() {
    // Playback stops before the server it plays to; the temporary folder goes last, after this
    // body.
    if (wiedergabe_) beende(*wiedergabe_);
    if (server_) beende(*server_);
    if (hatteAltesPulseServer_)
        qputenv("PULSE_SERVER", altesPulseServer_);
    else
        qunsetenv("PULSE_SERVER");
}

QString PulseSitzung::server() const {
    return QStringLiteral("unix:") + ordner() + QStringLiteral("/pulse/native");
}

// The server creates its socket as pulse/native below XDG_RUNTIME_DIR, which is the path server()
// names, so the two must change together. PULSE_SINK and PULSE_SOURCE are removed because they
// would override the default devices set in the constructor.
QProcessEnvironment PulseSitzung::umgebung() const {
    QProcessEnvironment u = QProcessEnvironment::systemEnvironment();
    u.insert(QStringLiteral("XDG_RUNTIME_DIR"), ordner());
    u.insert(QStringLiteral("HOME"), ordner());
    u.insert(QStringLiteral("PULSE_SERVER"), server());
    u.remove(QStringLiteral("PULSE_SINK"));
    u.remove(QStringLiteral("PULSE_SOURCE"));
    return u;
}

QString PulseSitzung::pactl(const QStringList& argumente, bool* ok) const {
    return fuehreAus(QStringLiteral("pactl"), argumente, umgebung(), ok);
}

std::vector<quint32> PulseSitzung::senkenLautstaerke(const QString& senke) const {
    bool ok = false;
    const QString aus = pactl({QStringLiteral("get-sink-volume"), senke}, &ok);
    std::vector<quint32> werte;
    if (!ok) return werte;
    // "Volume: front-left: 52000 /  79% / -6.00 dB,   front-right: …"
    const QString ersteZeile = aus.section(QLatin1Char('\n'), 0, 0);
    // Takes a number that follows a colon and stands before a slash. The line above gives 52000
    // for front-left; the percentage follows a slash and does not match.
    static const QRegularExpression kanal(QStringLiteral(":\\s+(\\d+) /"));
    for (const auto& m : kanal.globalMatch(ersteZeile))
        werte.push_back(m.captured(1).toUInt());
    return werte;
}

bool PulseSitzung::senkeStumm(const QString& senke) const {
    // A failed call that prints no "yes" reads as not muted.
    return pactl({QStringLiteral("get-sink-mute"), senke}).contains(QLatin1String("yes"));
}

void PulseSitzung::spieleAb(const QString& wav) {
    // One playback at a time: a new one cuts off the one before.
    if (wiedergabe_) beende(*wiedergabe_);
    wiedergabe_ = std::make_unique<QProcess>();
    wiedergabe_->setProcessEnvironment(umgebung());
    wiedergabe_->start(QStringLiteral("paplay"), {QStringLiteral("--latency-msec=30"),
                                                  QStringLiteral("--device=micsink"), wav});
    wiedergabe_->waitForStarted(5000);
}

bool PulseSitzung::warteAufWiedergabe(int maxMs) {
    if (!wiedergabe_) return false;
    // A time-out does not stop paplay; the next spieleAb() or the destructor does.
    if (!wiedergabe_->waitForFinished(maxMs)) return false;
    return wiedergabe_->exitStatus() == QProcess::NormalExit && wiedergabe_->exitCode() == 0;
}

// Needs no session, as both tools only write files. The raw file has whatever format espeak-ng
// chooses, and sox converts it. If espeak-ng fails, sox still runs, and the one check below covers
// both; the caller then gets an empty path and a test failure.
QString PulseSitzung::sprachWAV(const QString& text, const QString& ordner, const QString& name) {
    const QString roh = ordner + QLatin1Char('/') + name + QStringLiteral("-roh.wav");
    const QString ziel = ordner + QLatin1Char('/') + name + QStringLiteral(".wav");
    const auto u = QProcessEnvironment::systemEnvironment();
    bool ok1 = false, ok2 = false;
    fuehreAus(QStringLiteral("espeak-ng"), {QStringLiteral("-w"), roh, text}, u, &ok1);
    fuehreAus(QStringLiteral("sox"),
              {roh, QStringLiteral("-r"), QStringLiteral("16000"), QStringLiteral("-c"),
               QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"),
               QStringLiteral("-e"), QStringLiteral("signed-integer"), ziel},
              u, &ok2);
    if (!ok1 || !ok2) {
        ADD_FAILURE() << "Sprach-WAV konnte nicht erzeugt werden";
        return {};
    }
    return ziel;
}
