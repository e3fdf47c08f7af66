#pragma once

#include "VokamiCore/Grundlagen/Zusage.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

class ChatDienst;

// The clean-up of a dictation started while the user still speaks, so that a final
// transcript matching a snapshot finds its clean text ready or on its way. It keeps one
// finished result and the request started last; a newer start or verwirf() makes an older
// answer stale, and a stale answer is never kept.
//
// Main thread only.
class PreemptivBereinigung : public QObject {
    Q_OBJECT
public:
    // chat: none means nothing starts. prompt is read when a request starts; uhr gives
    // monotonic milliseconds.
    PreemptivBereinigung(ChatDienst* chat, std::function<QString()> prompt,
                         std::function<qint64()> uhr, QObject* parent = nullptr);

    // A snapshot of the live transcript: starts a request no sooner than
    // zwischenPauseMs after the last start and once the text has zwischenWoerter more
    // words than the snapshot of that start.
    void erwaegeZwischenstand(const QString& snapshot);
    // A settled snapshot (a segment's end, the stop): starts a request of at least
    // mindestWoerter words unless one for the same text is done or running.
    void starte(const QString& snapshot);
    // A new recording or an abort: the running request is stopped and its waiters get
    // nothing; a finished result is forgotten.
    void verwirf();
    // The clean text for a final transcript equal to a snapshot word for word (case,
    // punctuation and spacing aside): a finished result at once, a running one when it
    // answers within frist. nullopt: none, failed, dropped or too late.
    QCoro::Task<std::optional<QString>> ergebnisFuer(QString roh, std::chrono::milliseconds frist);

    static constexpr int zwischenPauseMs = 1200;
    static constexpr int zwischenWoerter = 5;
    static constexpr int mindestWoerter = 3;

private:
    using Antwort = Zusage<std::optional<QString>>;
    struct Laufend {
        QString roh;
        std::shared_ptr<Antwort> antwort;
        std::shared_ptr<std::stop_source> stop;
    };
    struct Fertig {
        QString roh;
        QString sauber;
    };

    QCoro::Task<> frage(QString snapshot, quint64 generation, std::shared_ptr<Antwort> antwort,
                        std::shared_ptr<std::stop_source> stop);

    ChatDienst* chat_;
    std::function<QString()> prompt_;
    std::function<qint64()> uhr_;
    std::optional<Fertig> fertig_;
    std::optional<Laufend> laufend_;
    // Counts starts and discards: an answer counts only for the generation it was asked in.
    quint64 generation_ = 0;
    // The interim gate; a discard keeps it.
    std::optional<qint64> letzterStart_;
    int letzteWortzahl_ = 0;
};
