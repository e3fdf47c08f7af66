#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class HotkeyManager;
class HotkeyRecorder;
class HotkeyTap;
class Kompositor;
class Speicher;

// Owns the ordinary windows: first-run wizard, settings, permission window, login and
// manual. Each is built once, on its first showing, by the builder registered for it,
// then kept (closing only hides it); every showing refreshes it, centres it on the screen
// and raises and activates it. It also records hotkeys for the settings window: the
// global hotkeys are off while a key is recorded, and the new one is stored and works
// from the next press.
//
//   controller.registriere(FensterController::Fenster::handbuch,
//                          {.baue = [] { return std::make_unique<HandbuchFenster>(); }});
//   controller.zeigeHandbuch();
//
// The window owners (settings window, account, wizard) are not here yet: a showing of an
// unregistered window logs and does nothing. Main thread.
class FensterController : public QObject {
    Q_OBJECT
public:
    enum class Fenster { setup, einstellungen, onboarding, login, handbuch, anzahl };
    enum class HotkeyZiel { diktat, aktion, lock, rohtext };

    struct Bauplan {
        // Makes the window (a top-level widget); called once.
        std::function<std::unique_ptr<QWidget>()> baue;
        // Before every showing, e.g. reloading the settings model.
        std::function<void(QWidget&)> auffrischen;
    };

    struct Hotkeys {
        HotkeyManager* diktat = nullptr;
        HotkeyManager* aktion = nullptr;
        HotkeyManager* lock = nullptr;
        HotkeyManager* rohtext = nullptr;
    };

    FensterController(Hotkeys hotkeys, HotkeyTap* tap, std::shared_ptr<Speicher> speicher,
                      std::shared_ptr<const Kompositor> kompositor, QObject* parent = nullptr);
    ~FensterController() override;

    void registriere(Fenster fenster, Bauplan plan);
    // Builds (once), refreshes, centres and raises the window. False when none is
    // registered for it.
    bool zeige(Fenster fenster);
    void zeigeSetup() { zeige(Fenster::setup); }
    void zeigeEinstellungen() { zeige(Fenster::einstellungen); }
    void zeigeOnboarding() { zeige(Fenster::onboarding); }
    void zeigeHandbuch() { zeige(Fenster::handbuch); }
    void zeigeLogin() { zeige(Fenster::login); }
    // The built window, or null before its first showing.
    QWidget* fenster(Fenster fenster) const;

    // What the finish callbacks of the windows call: set their flags, then hide them.
    void setupFertig();
    void onboardingFertig();
    void loginFertig();

    // Records the next key for one hotkey: the global hotkeys are off meanwhile. A result
    // is stored, shown with anzeigen (its name), loaded into its manager and logged;
    // Escape, hiding or closing the settings window, or a newer request cancel it and keep
    // the old hotkey. fertig runs once either way, then the hotkeys are on again.
    // abgelehnt hears each text key refused meanwhile (see HotkeyRecorder).
    void nimmHotkeyAuf(HotkeyZiel ziel, std::function<void(const QString&)> anzeigen,
                       std::function<void()> fertig,
                       std::function<void(const QString&)> abgelehnt = {});
    // Removes the raw-text hotkey: its manager ignores every key at once.
    void loescheRohtextHotkey();
    bool nimmtAuf() const;

    // Window title and fixed size as the windows are built (for the builders and tests).
    static QString titel(Fenster fenster);

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    HotkeyManager* manager(HotkeyZiel ziel) const;
    void tapAn();
    void tapAus();

    Hotkeys hotkeys_;
    QPointer<HotkeyTap> tap_;
    std::shared_ptr<Speicher> speicher_;
    std::shared_ptr<const Kompositor> kompositor_;
    std::unique_ptr<HotkeyRecorder> recorder_;
    std::array<Bauplan, std::size_t(Fenster::anzahl)> plaene_;
    std::array<std::unique_ptr<QWidget>, std::size_t(Fenster::anzahl)> fenster_;
};
