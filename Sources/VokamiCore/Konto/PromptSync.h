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
// prompt. A background job: it shows nothing, never retries, sends no credential, and
// keeps the stored prompt on any failure; what matters is one log line. Main thread only.
class PromptSync : public QObject {
    Q_OBJECT
public:
    static constexpr int intervallMs = 43'200'000;

    // basis: the root address, read afresh for each request.
    PromptSync(std::shared_ptr<Speicher> speicher, std::function<QUrl()> basis,
               QNetworkAccessManager* session, QObject* parent = nullptr);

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
    QTimer timer_;
};
