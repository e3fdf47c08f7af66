#pragma once

#include "Plattform/Bildschirmsperre.h"

#include <QDBusConnection>
#include <QString>
#include <QVariantMap>

class QDBusServiceWatcher;

// The lock state from the screen saver on the session bus (org.freedesktop.ScreenSaver
// and org.gnome.ScreenSaver: GetActive, ActiveChanged) and from logind's LockedHint of our
// session on the system bus. Locked when any of them says so. Every call is asynchronous,
// so a screen saver that answers slowly never blocks the main thread.
class DBusBildschirmsperre final : public Bildschirmsperre {
    Q_OBJECT
public:
    explicit DBusBildschirmsperre(QDBusConnection sitzungsbus = QDBusConnection::sessionBus(),
                                  QDBusConnection systembus = QDBusConnection::systemBus(),
                                  QObject* parent = nullptr);

    void starte() override;
    bool gesperrt() const override { return schonerAktiv_ || logindGesperrt_; }

private slots:
    void schonerGeaendert(bool aktiv);
    void logindEigenschaften(const QString& schnittstelle, const QVariantMap& geaendert,
                             const QStringList& ungueltig);

private:
    void frageSchoner(const QString& dienst, const QString& pfad, const QString& schnittstelle);
    void frageLogind();
    void leseLockedHint();
    void setze(bool& quelle, bool wert);

    QDBusConnection sitzungsbus_;
    QDBusConnection systembus_;
    QDBusServiceWatcher* waechter_ = nullptr;
    QString sitzungsPfad_;
    bool schonerAktiv_ = false;
    bool logindGesperrt_ = false;
};
