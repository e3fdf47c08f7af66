#pragma once

#include "Plattform/Bildschirmsperre.h"
#include "Plattform/Tastenlauscher.h"
#include "VokamiCore/Tasten/HotkeyAktion.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class HotkeyManager;
class Speicher;

// The global hotkeys: the key listener, fed with the managers' rules, and the managers
// that its actions drive on the main thread, in manager order (dictation, action, lock,
// raw text). The coordinator wires:
//
//   tap.starte();                                   // once, at start-up
//   gameMode.onChange = [&](bool an) { tap.setzeGameMode(an); };
//   connect(&tap, &HotkeyTap::escapeGedrueckt, ...); // Escape, observed only
//   tap.schalteAus() / tap.schalteEin()             // around recording a hotkey
//   tap.aktualisiere()                              // after lockPerTaste changed
//
// A manager's ladeKonfig() reaches the listener by itself. Main thread only.
class HotkeyTap : public QObject {
    Q_OBJECT
public:
    // sperre: the screen-lock watch; none means never locked.
    HotkeyTap(std::vector<HotkeyManager*> manager, std::unique_ptr<Tastenlauscher> lauscher,
              std::shared_ptr<Speicher> speicher, std::unique_ptr<Bildschirmsperre> sperre = {},
              QObject* parent = nullptr);
    ~HotkeyTap() override;

    // Loads every manager's hotkey, then starts listening. False when the session has no
    // global hotkeys (logged); the program goes on without them.
    bool starte();

    // Off while the settings window records a hotkey. Both may be called any number of
    // times: on is on, however often it was switched off.
    void schalteAus();
    void schalteEin();
    bool istAn() const { return an_; }

    void setzeGameMode(bool an);
    bool gameModeAktiv() const { return gameModeAktiv_; }

    // Sends the managers' current hotkeys and lockPerTaste to the listener again.
    void aktualisiere();

signals:
    void escapeGedrueckt();

private:
    void verteile(const QList<HotkeyAktion>& aktionen);

    std::vector<QPointer<HotkeyManager>> manager_;
    std::unique_ptr<Tastenlauscher> lauscher_;
    std::shared_ptr<Speicher> speicher_;
    std::unique_ptr<Bildschirmsperre> sperre_;
    bool an_ = true;
    bool gameModeAktiv_ = false;
};
