#pragma once

#include "Vokami/Agent/Aktionsausgang.h"
#include "VokamiCore/Agent/Bestaetigungsfrage.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

class Anzeigen;
class AssistentSession;
class AudioRecorder;
class ChatDienst;
class Diktatsitzung;
class Einfueger;
class Planer;
class Speicher;
struct QARecord;
class StatistikSpeicher;
class StreamDienst;
class VerlaufStore;

// Everything the recording coordinator works with, handed in by the program (or a test).
// The pointed-to services outlive the coordinator.
struct AufnahmeDienste {
    std::shared_ptr<Speicher> speicher; // the settings suite
    Planer* planer = nullptr;
    VerlaufStore* verlauf = nullptr;
    StatistikSpeicher* statistik = nullptr; // optional
    Anzeigen* anzeigen = nullptr;
    Einfueger* einfueger = nullptr;
    ChatDienst* chat = nullptr;

    std::function<std::unique_ptr<AudioRecorder>()> recorder;
    std::function<std::unique_ptr<StreamDienst>()> stream;
    // Batch speech-to-text of a whole WAV.
    std::function<QCoro::Task<QString>(QByteArray wav, QString sprache, QString vokabular,
                                       std::stop_token stop)>
        transkribiere;
    // The selected text of the focused element ("" when none or unreadable). nochGewollt,
    // when set, says whether a keyboard copy may still be sent for it.
    std::function<QCoro::Task<QString>(std::function<bool()> nochGewollt)> auswahl;
    // The front application's class name, nothing when there is none.
    std::function<std::optional<QString>()> frontAnwendung;
    std::function<bool()> online;
    // Output ducking.
    std::function<void(int prozent)> absenken;
    std::function<void()> wiederherstellen;
    // The assistant's action road (AktionsPipeline); none: actions are not available.
    // waechter is the coordinator: the road ends quietly once it is gone.
    std::function<QCoro::Task<Aktionsausgang>(QString befehl, std::shared_ptr<Diktatsitzung>,
                                              AssistentSession* assistent, Bestaetiger frage,
                                              QPointer<QObject> waechter)>
        aktion;
    // Asks the user before the agent changes something (the confirmation panel).
    Bestaetiger bestaetigung;
    // A compact JPEG of the front window, taken when an action recording starts.
    std::function<QCoro::Task<std::optional<QByteArray>>()> fensterShot;
    // Hands a result to the floating history window; none: the result is only logged.
    std::function<void(const QString& text)> zeigeNeuesErgebnis;

    // Quality samples after a dictation or an edit: whether an account token is stored,
    // and the upload (returns at once). Either empty: no samples.
    std::function<bool()> tokenVorhanden;
    std::function<void(const QARecord& record, std::optional<QByteArray> audio,
                       std::optional<QByteArray> screenshot)>
        probeSenden;

    std::function<qint64()> monotonMs; // revert window, gates
    std::function<QDateTime()> jetzt;  // timing lines
    QString debugOrdner;               // private folder for the debug WAV copy
    QString latenzPfad;                // empty: no latency file
};
