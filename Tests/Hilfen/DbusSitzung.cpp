/*
 * Starts a dbus-daemon from a generated configuration in a temporary folder, reads its address and
 * points this process's session bus variable at it. adresse_ is set only after that succeeded, and
 * laeuft() uses it to gate starting services, waiting for names and restoring the variable.
 * starteDienst() launches the services and keeps them in start order; the keyring and
 * accessibility starters build on it, wait for the bus name and then talk to the service. The
 * destructor needs the reverse order: connection, services, bus, variable.
 */
#include "DbusSitzung.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QUuid>

#include <iostream>

#include <csignal>
#include <sys/prctl.h>

namespace {

// No <servicedir>: nothing is activated behind the test's back.
constexpr char konfiguration[] = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// Creates the folder with mode 0700, as a runtime directory must belong to its user alone. An
// existing folder is no error for mkpath().
bool privaterOrdner(const QString& pfad) {
    return QDir().mkpath(pfad) &&
           QFile::setPermissions(pfad, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);
}

// Reading the output empties the process's buffers, so a later call prints only what came since.
void melde(const QString& was, QProcess& prozess) {
    std::cerr << "DbusSitzung: " << was.toStdString() << "\n"
              << prozess.readAllStandardOutput().toStdString()
              << prozess.readAllStandardError().toStdString() << std::endl;
}

// The modifier runs in the child between fork and exec. Linux ties this death signal to the thread
// that started the child, not to the whole process, so start services from a thread that outlives
// them.
std::unique_ptr<QProcess> neuerProzess() {
    auto p = std::make_unique<QProcess>();
    // A crashed or killed test must not leave daemons behind.
    p->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    return p;
}

} // namespace

DbusSitzung::DbusSitzung()
    : ordner_(QDir::tempPath() + QStringLiteral("/vokami-dbus-XXXXXX")) {
    if (!ordner_.isValid()) return;
    const QString wurzel = ordner_.path();
    if (!privaterOrdner(wurzel + "/bus") || !privaterOrdner(wurzel + "/laufzeit") ||
        !privaterOrdner(wurzel + "/daten"))
        return;
    QFile datei(wurzel + "/bus.conf");
    if (!datei.open(QIODevice::WriteOnly)) return;
    // Puts the bus folder in place of %1; the daemon creates its socket there under a name of its
    // own choosing, which is why the address has to be read back.
    datei.write(QString::fromLatin1(konfiguration).arg(wurzel + "/bus").toUtf8());
    datei.close();

    bus_ = neuerProzess();
    bus_->start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--config-file=") + datei.fileName(), QStringLiteral("--nofork"),
                 QStringLiteral("--print-address")});
    if (!bus_->waitForStarted(5000)) {
        melde(QStringLiteral("dbus-daemon did not start"), *bus_);
        return;
    }
    QByteArray ausgabe;
    QDeadlineTimer frist(10000);
    // The address may arrive in pieces, so output is collected until a newline, the 10 second
    // limit or the daemon's exit.
    while (!ausgabe.contains('\n') && !frist.hasExpired() && bus_->state() == QProcess::Running) {
        bus_->waitForReadyRead(static_cast<int>(frist.remainingTime()));
        ausgabe += bus_->readAllStandardOutput();
    }
    const QString adresse = QString::fromUtf8(ausgabe.left(ausgabe.indexOf('\n'))).trimmed();
    if (adresse.isEmpty()) {
        melde(QStringLiteral("dbus-daemon gave no address"), *bus_);
        return;
    }
    adresse_ = adresse;
    // qgetenv() returns an empty array both for an unset and for an empty variable, so this flag
    // is needed to restore the right one.
    hatteAlteAdresse_ = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
    alteAdresse_ = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", adresse_.toUtf8());
    // Qt keeps connections by name for the whole process; a unique name keeps two sessions from
    // sharing one.
    verbindungsName_ = QStringLiteral("dbus-sitzung-") + QUuid::createUuid().toString(QUuid::Id128);
}

DbusSitzung::~DbusSitzung() {
    // The name is empty when the constructor returned early, and then there is no connection to
    // drop.
    if (!verbindungsName_.isEmpty()) QDBusConnection::disconnectFromBus(verbindungsName_);
    for (auto it = dienste_.rbegin(); it != dienste_.rend(); ++it)
        stoppe(**it);
    if (bus_) stoppe(*bus_);
    if (laeuft()) {
        if (hatteAlteAdresse_)
            qputenv("DBUS_SESSION_BUS_ADDRESS", alteAdresse_);
        else
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
}

// A process that has already ended is left alone, so a service stopped early through
// stoppeDienst() passes through here again in the destructor without effect.
void DbusSitzung::stoppe(QProcess& prozess) {
    if (prozess.state() == QProcess::NotRunning) return;
    prozess.terminate();
    if (!prozess.waitForFinished(3000)) {
        prozess.kill();
        prozess.waitForFinished(3000);
    }
}

// The object stays in dienste_, so the caller's pointer remains valid until the session is
// destroyed.
void DbusSitzung::stoppeDienst(QProcess* dienst) {
    if (dienst) stoppe(*dienst);
}

QProcessEnvironment DbusSitzung::umgebung() const {
    QProcessEnvironment u = QProcessEnvironment::systemEnvironment();
    u.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), adresse_);
    u.insert(QStringLiteral("XDG_RUNTIME_DIR"), ordner_.path() + "/laufzeit");
    u.insert(QStringLiteral("XDG_DATA_HOME"), ordner_.path() + "/daten");
    return u;
}

QProcess* DbusSitzung::starteDienst(const QString& programm, const QStringList& argumente,
                                    const QByteArray& eingabe, const QProcessEnvironment& zusatz) {
    if (!laeuft()) return nullptr;
    auto p = neuerProzess();
    QProcessEnvironment u = umgebung();
    // Inserted last, so a variable in zusatz replaces one of the same name from umgebung().
    u.insert(zusatz);
    p->setProcessEnvironment(u);
    p->start(programm, argumente);
    if (!p->waitForStarted(5000)) {
        melde(programm + QStringLiteral(" did not start"), *p);
        return nullptr;
    }
    // Without an event loop QProcess only writes when asked to wait for it.
    if (!eingabe.isEmpty()) {
        p->write(eingabe);
        p->waitForBytesWritten(5000);
    }
    // Gives the child end of file on its stdin, also when there was no input, so a program that
    // reads to the end does not hang.
    p->closeWriteChannel();
    // Only started processes are kept. The returned pointer survives later additions, since a
    // growing vector moves the unique_ptr and not the QProcess.
    dienste_.push_back(std::move(p));
    return dienste_.back().get();
}

// The first call connects; later calls get the same connection back by its name.
QDBusConnection DbusSitzung::verbindung() const {
    return QDBusConnection::connectToBus(adresse_, verbindungsName_);
}

bool DbusSitzung::warteAufName(const QString& name, int maxMs) {
    if (!laeuft()) return false;
    const QDBusConnection bus = verbindung();
    QDeadlineTimer frist(maxMs);
    // interface() is null while there is no connection, which counts as not there yet. The name is
    // checked before the deadline, so even maxMs = 0 makes one attempt.
    while (!bus.interface() || !bus.interface()->isServiceRegistered(name).value()) {
        if (frist.hasExpired()) return false;
        QThread::msleep(10);
    }
    return true;
}

QProcess* DbusSitzung::starteSchluesselbund() {
    // The newline is the (empty) login password: without it no default collection is
    // created and every write fails.
    QProcess* p = starteDienst(QStringLiteral("gnome-keyring-daemon"),
                               {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                                QStringLiteral("--components=secrets")},
                               "\n");
    if (!p) return nullptr;
    // On this and the later failures the daemon keeps running in dienste_ until the destructor
    // stops it.
    if (!warteAufName(QStringLiteral("org.freedesktop.secrets"))) {
        melde(QStringLiteral("gnome-keyring did not appear on the bus"), *p);
        return nullptr;
    }
    const QDBusConnection bus = verbindung();
    QDeadlineTimer frist(10000);
    // The bus name can appear before the default collection does, so the alias is asked for until
    // it resolves.
    for (;;) {
        QDBusMessage frage = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
            QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("ReadAlias"));
        frage << QStringLiteral("default");
        const QDBusMessage antwort = bus.call(frage, QDBus::Block, 5000);
        // The Secret Service answers "/" for an alias without a collection. That answer, like an
        // error reply, leads to another attempt after 10 ms, until the 10 seconds are over; any
        // other path ends the wait.
        if (antwort.type() == QDBusMessage::ReplyMessage && !antwort.arguments().isEmpty() &&
            antwort.arguments().first().value<QDBusObjectPath>().path() != QStringLiteral("/"))
            return p;
        if (frist.hasExpired()) {
            melde(QStringLiteral("gnome-keyring has no default collection"), *p);
            return nullptr;
        }
        QThread::msleep(10);
    }
}

QProcess* DbusSitzung::starteAtspi() {
    // The launcher keeps IsEnabled in GSettings; without dconf on this bus only the
    // in-memory backend remembers it.
    QProcessEnvironment speicher;
    speicher.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    QProcess* p = starteDienst(QStringLiteral("/usr/libexec/at-spi-bus-launcher"),
                               {QStringLiteral("--launch-immediately")}, {}, speicher);
    if (!p) return nullptr;
    if (!warteAufName(QStringLiteral("org.a11y.Bus"))) {
        melde(QStringLiteral("at-spi-bus-launcher did not appear on the bus"), *p);
        return nullptr;
    }
    QDBusMessage setze = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    // Set takes the interface, the property and a variant. QDBusVariant makes the value travel as
    // a variant; a bare bool would not match the method's signature.
    setze << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled")
          << QVariant::fromValue(QDBusVariant(true));
    const QDBusMessage antwort = verbindung().call(setze, QDBus::Block, 5000);
    // An error reply and a timeout of the call both arrive as another message type, so one check
    // covers them.
    if (antwort.type() != QDBusMessage::ReplyMessage) {
        melde(QStringLiteral("IsEnabled could not be set: ") + antwort.errorMessage(), *p);
        return nullptr;
    }
    return p;
}
