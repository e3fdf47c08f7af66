#pragma once

#include "VokamiCore/Aktualisierung/UpdateAus.h"
#include "VokamiCore/Aktualisierung/Updater.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QMessageBox;
class QWidget;
class SettingsModel;

// What the settings pages do beyond binding a field: start or remove a hotkey recording,
// switch the interface language (and offer a restart), switch the privacy mode (directly or
// after a confirmation) and check for updates, showing the check's state as a text key.
// Main thread.
class SeitenAktionen : public QObject {
    Q_OBJECT
public:
    enum class Hotkeyart { diktat, aktion, lock, rohtext };

    struct Dienste {
        // One update check; absent: every check ends in "fehler".
        std::function<QCoro::Task<Updater::Ergebnis>()> pruefeUpdate;
        // The running version and why self-update is off; absent: "" and on.
        std::function<QString()> version;
        std::function<std::optional<UpdateAus>()> updateAus;
        // Asks whether to restart now and restarts (Neustart::frageUndStarteNeu).
        std::function<void()> frageNeustart;
        // Asks to leave the privacy mode; true when the user agrees.
        std::function<bool()> bestaetigeSchnellmodus;
        // The sandbox program the file server runs in (bwrap); empty: found on PATH.
        QString sandkasten;
    };

    SeitenAktionen(SettingsModel& model, Dienste dienste, QObject* parent = nullptr);

    // Sets the row's recording flag, then calls the model's callback for it.
    void starteAufnahme(Hotkeyart art);
    void entferneRohtext();
    // The interface-language picker: the same code does nothing; another is stored and
    // the restart question asked once.
    void waehleUiSprache(const QString& code);
    // The behaviour page's mode buttons: no question.
    void setzeDatenschutz(bool an);
    // The capabilities page's switch: the privacy mode ends only after a confirmation.
    void wechsleZuSchnell();
    // Starts a check; while one runs, a press starts nothing (two at once could download
    // and swap the installation twice).
    void sucheUpdates();
    bool suchtUpdates() const { return laeuft_; }
    QString version() const { return dienste_.version ? dienste_.version() : QString(); }
    const QString& sandkasten() const { return dienste_.sandkasten; }
    std::optional<UpdateAus> updateAus() const {
        return dienste_.updateAus ? dienste_.updateAus() : std::nullopt;
    }
    // Text key of the last check's state; empty before the first.
    const QString& updateStatus() const { return updateStatus_; }

    // Caption of the recording-volume slider.
    static QString lautstaerkeLabel(double wert);
    // The confirmation of wechsleZuSchnell: the question, what it means, and the choice.
    static std::unique_ptr<QMessageBox> schnellmodusFrage(QWidget* eltern);
    // Shows it modally; true when the user chose fast mode.
    static bool frageSchnellmodus(QWidget* eltern);

signals:
    void updateStatusGeaendert();

private:
    QCoro::Task<> pruefe();
    void setzeStatus(const QString& key);

    SettingsModel& model_;
    Dienste dienste_;
    QString updateStatus_;
    bool laeuft_ = false;
};
