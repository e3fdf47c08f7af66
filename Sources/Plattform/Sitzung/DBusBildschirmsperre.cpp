/*
 * Tracks whether the screen is locked from two independent sources: the desktop's screen saver on
 * the session bus and logind's LockedHint on the system bus. For each one starte() sets off a
 * subscription to changes and an asynchronous question for the present state. All answers and
 * signals end in setze(), which updates one of two flags and emits geaendert() only when the
 * combined state flips. A bus that is not connected is passed over, and the other still works.
 */
#include "Plattform/Sitzung/DBusBildschirmsperre.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

#include <unistd.h>

namespace {

struct Schoner {
    const char* dienst;
    const char* pfad;
    const char* schnittstelle;
};

// Both names are subscribed to and asked, as which one exists depends on the desktop.
constexpr Schoner schoner[] = {
    {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver"},
    {"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver"},
};

const QString logindDienst = QStringLiteral("org.freedesktop.login1");
const QString eigenschaften = QStringLiteral("org.freedesktop.DBus.Properties");
const QString logindSitzung = QStringLiteral("org.freedesktop.login1.Session");

} // namespace

std::unique_ptr<Bildschirmsperre> erzeugeBildschirmsperre(QObject* parent) {
    return std::make_unique<DBusBildschirmsperre>(QDBusConnection::sessionBus(),
                                                  QDBusConnection::systemBus(), parent);
}

// Only keeps the connections; nothing is asked or reported before starte().
DBusBildschirmsperre::DBusBildschirmsperre(QDBusConnection sitzungsbus, QDBusConnection systembus,
                                           QObject* parent)
    : Bildschirmsperre(parent)
    , sitzungsbus_(std::move(sitzungsbus))
    , systembus_(std::move(systembus)) {}

void DBusBildschirmsperre::starte() {
    if (sitzungsbus_.isConnected()) {
        waechter_ = new QDBusServiceWatcher(this);
        waechter_->setConnection(sitzungsbus_);
        waechter_->setWatchMode(QDBusServiceWatcher::WatchForRegistration);
        for (const auto& s : schoner) {
            const QString dienst = QString::fromLatin1(s.dienst);
            // Subscribed before asking: a lock that falls between the two steps then still arrives
            // as a signal. The slot is named by string, so renaming it or changing its parameters
            // breaks this only at run time.
            sitzungsbus_.connect(
                dienst, QString::fromLatin1(s.pfad), QString::fromLatin1(s.schnittstelle),
                QStringLiteral("ActiveChanged"), this, SLOT(schonerGeaendert(bool)));
            waechter_->addWatchedService(dienst);
            frageSchoner(dienst, QString::fromLatin1(s.pfad), QString::fromLatin1(s.schnittstelle));
        }
        // A screen saver that starts after us is asked at once.
        connect(waechter_, &QDBusServiceWatcher::serviceRegistered, this,
                [this](const QString& dienst) {
                    for (const auto& s : schoner)
                        if (dienst == QLatin1String(s.dienst))
                            frageSchoner(dienst, QString::fromLatin1(s.pfad),
                                         QString::fromLatin1(s.schnittstelle));
                });
    }
    if (systembus_.isConnected()) frageLogind();
}

void DBusBildschirmsperre::frageSchoner(const QString& dienst, const QString& pfad,
                                        const QString& schnittstelle) {
    auto anfrage =
        QDBusMessage::createMethodCall(dienst, pfad, schnittstelle, QStringLiteral("GetActive"));
    // As a child of this object the watcher dies with it, so no answer can reach a destroyed
    // object.
    auto* w = new QDBusPendingCallWatcher(sitzungsbus_.asyncCall(anfrage), this);
    connect(w, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        QDBusPendingReply<bool> antwort = *w;
        // No screen saver, or one without GetActive: it cannot report a lock.
        if (antwort.isValid()) schonerGeaendert(antwort.value());
    });
}

// Runs as a chain, each step started by the answer to the one before: our process ID gives the
// session's object path, then its property changes are subscribed to, then LockedHint is read.
void DBusBildschirmsperre::frageLogind() {
    auto anfrage = QDBusMessage::createMethodCall(
        logindDienst, QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("GetSessionByPID"));
    // The method takes an unsigned 32-bit number; a plain int would be sent under another D-Bus
    // type and not match.
    anfrage << quint32(::getpid());
    auto* w = new QDBusPendingCallWatcher(systembus_.asyncCall(anfrage), this);
    connect(w, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        QDBusPendingReply<QDBusObjectPath> antwort = *w;
        if (!antwort.isValid()) return; // not in a logind session
        // Kept because leseLockedHint() needs the path again whenever the property is invalidated
        // later.
        sitzungsPfad_ = antwort.value().path();
        systembus_.connect(logindDienst, sitzungsPfad_, eigenschaften,
                           QStringLiteral("PropertiesChanged"), this,
                           SLOT(logindEigenschaften(QString, QVariantMap, QStringList)));
        leseLockedHint();
    });
}

// Needs the session path, so it may run only after frageLogind() has its answer. When the read
// fails, the flag keeps its last value.
void DBusBildschirmsperre::leseLockedHint() {
    auto anfrage = QDBusMessage::createMethodCall(logindDienst, sitzungsPfad_, eigenschaften,
                                                  QStringLiteral("Get"));
    anfrage << logindSitzung << QStringLiteral("LockedHint");
    auto* w = new QDBusPendingCallWatcher(systembus_.asyncCall(anfrage), this);
    connect(w, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        QDBusPendingReply<QDBusVariant> antwort = *w;
        // Properties.Get wraps its result in a variant, hence the two steps to reach the bool.
        if (antwort.isValid()) setze(logindGesperrt_, antwort.value().variant().toBool());
    });
}

void DBusBildschirmsperre::schonerGeaendert(bool aktiv) {
    setze(schonerAktiv_, aktiv);
}

void DBusBildschirmsperre::logindEigenschaften(const QString& schnittstelle,
                                               const QVariantMap& geaendert,
                                               const QStringList& ungueltig) {
    // The signal covers every interface of the session object, so others are filtered out first.
    if (schnittstelle != logindSitzung) return;
    // A changed property comes either with its new value or merely named as invalidated; in the
    // second case it has to be fetched.
    if (geaendert.contains(QStringLiteral("LockedHint")))
        setze(logindGesperrt_, geaendert.value(QStringLiteral("LockedHint")).toBool());
    else if (ungueltig.contains(QStringLiteral("LockedHint")))
        leseLockedHint();
}

void DBusBildschirmsperre::setze(bool& quelle, bool wert) {
    // Must be read before the assignment, since quelle refers to one of the flags behind
    // gesperrt(). If ActiveChanged(true) came first and the GetActive answer then says true again,
    // both readings agree and no second signal goes out.
    const bool vorher = gesperrt();
    quelle = wert;
    if (gesperrt() != vorher) emit geaendert(gesperrt());
}
