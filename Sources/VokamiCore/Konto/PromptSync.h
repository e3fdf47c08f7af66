#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class Speicher;

// Fetches the backend's clean-up and edit prompts at start-up and every 12 hours and
// stores every non-blank answer in the settings, which then prefer it over the built-in
// prompt. Only a whole answer of at most maxPromptBytes counts; a larger or broken-off one
// is refused with a log line. A prompt already in force is not written again. A background
// job: it shows nothing, never retries, sends no credential, and keeps the stored prompt on
// any failure; what matters is one log line. Main thread only.
class PromptSync : public QObject {
    Q_OBJECT
public:
    static constexpr int intervallMs = 43'200'000;
    static constexpr int zeitlimitMs = 60000;
    static constexpr qint64 maxPromptBytes = 64 * 1024;

    // basis: the root address, read afresh for each request. session: nullptr for the
    // shared one. fristMs bounds each request from its start.
    PromptSync(std::shared_ptr<Speicher> speicher, std::function<QUrl()> basis,
               QNetworkAccessManager* session, QObject* parent = nullptr,
               int fristMs = zeitlimitMs);

    // One refresh now, then one every intervallMs until the program ends.
    void starteAutomatik();
    // The clean-up prompt, then the edit prompt; never throws.
    QCoro::Task<> aktualisiere();

    const QTimer& timer() const { return timer_; }

private:
    QCoro::Task<std::optional<QString>> hole(QString pfad);
    QCoro::Task<> aktualisiereLosgeloest();

    std::shared_ptr<Speicher> speicher_;
    std::function<QUrl()> basis_;
    QNetworkAccessManager* session_;
    int fristMs_;
    QTimer timer_;
};
