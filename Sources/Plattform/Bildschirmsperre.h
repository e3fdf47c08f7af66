#pragma once

#include <QObject>

#include <memory>

// Whether the session's screen is locked. While it is, hotkeys do nothing: a locker's
// grab does not stop raw key events, and a dictation must never land on a lock screen.
class Bildschirmsperre : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Bildschirmsperre() override = default;

    // Starts following the lock state; the first answer arrives asynchronously.
    virtual void starte() = 0;
    virtual bool gesperrt() const = 0;

signals:
    void geaendert(bool gesperrt);
};

// Over D-Bus: org.freedesktop.ScreenSaver on the session bus and logind's LockedHint.
std::unique_ptr<Bildschirmsperre> erzeugeBildschirmsperre(QObject* parent = nullptr);
