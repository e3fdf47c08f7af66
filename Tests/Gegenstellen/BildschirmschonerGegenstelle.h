#pragma once

#include <QDBusConnection>
#include <QObject>

// A screen saver on a test bus: org.freedesktop.ScreenSaver at /org/freedesktop/ScreenSaver
// answering GetActive and emitting ActiveChanged, as desktop lockers do.
class BildschirmschonerGegenstelle : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    // Registers the service on the bus at adresse; aktiv is the first answer.
    BildschirmschonerGegenstelle(const QString& adresse, bool aktiv);
    ~BildschirmschonerGegenstelle() override;

    bool registriert() const { return registriert_; }
    // Changes the state and emits ActiveChanged.
    void setzeAktiv(bool aktiv);
    int anfragen() const { return anfragen_; }

public slots:
    bool GetActive();

signals:
    void ActiveChanged(bool aktiv);

private:
    QDBusConnection bus_;
    bool aktiv_;
    bool registriert_ = false;
    int anfragen_ = 0;
};
