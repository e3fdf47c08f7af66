#pragma once

#include "VokamiCore/Dienste/StreamTranskript.h"
#include "VokamiCore/Grundlagen/Zusage.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <atomic>
#include <functional>
#include <optional>

class Planer;
class StreamSocket;

// Streams the microphone audio of a dictation over a WebSocket to a recogniser while the
// user speaks, hands the growing transcript to the live display and the final transcript
// to the finalisation. Backend mode talks to "/eu/stream"; direct mode (fast recognition
// with the user's own Deepgram key) talks to Deepgram. One client serves many runs; its
// socket stays open between them and serves the next run when that run's address (mode,
// host, and in direct mode the language, key terms and model of the query) is the one it
// was opened with; otherwise the run gets a socket of its own and the old one is closed.
//
// Main thread, except sende(), which the audio thread calls.
class EUStreamClient : public QObject {
    Q_OBJECT
public:
    // Where the client gets its settings and credentials, read at every start.
    struct Quellen {
        std::function<QString()> proxyURL;
        std::function<std::optional<QString>()> token;
        std::function<std::optional<QString>()> geraeteID;
        std::function<std::optional<QString>()> deepgramKey;
        QUrl deepgramBasis;
        // The settings store, the start-up providers and the keychain store.
        static Quellen standard();
    };

    // planer: nullptr for the shared one.
    explicit EUStreamClient(Quellen quellen, Planer* planer = nullptr, QObject* parent = nullptr);
    ~EUStreamClient() override;

    // Called with the whole transcript so far, never a fragment; once per turn of the event
    // loop however many frames arrived in it, and before the run's final or error. Frames
    // that arrive while no dictation runs are dropped. A transcript past
    // StreamTranskript::maxBytes ends the run like a lost connection: without a final.
    std::function<void(const QString&)> onDelta;
    std::function<void(const QString&)> onSegment;

    const QString& voll() const { return transkript_.voll(); }
    bool diktatAktiv() const { return diktatAktiv_; }
    bool verbunden() const { return verbunden_; }
    bool direktModus() const { return direktModus_; }
    qint64 lauf() const { return lauf_; }

    // Begins a run; false only when no address can be formed (the session then records
    // without a stream).
    bool starte(const QString& vokabular, const QString& sprache, bool schnell);
    // Opens the socket a run with these settings would use, ahead of any dictation; starts
    // no run, so the next starte() with the same settings takes it warm. Changes nothing
    // while a run is active. False when no address can be formed.
    bool vorverbinde(const QString& vokabular, const QString& sprache, bool schnell);
    // One PCM chunk as a binary frame; any thread. Chunks keep their order, and a chunk
    // posted for an earlier run never reaches a later one.
    void sende(const QByteArray& chunk);
    // The end marker of the current run, at most once.
    void endeSignalisieren();
    // Signals the end and waits up to 6 s for the run's final transcript.
    QCoro::Task<std::optional<QString>> beende();
    // Ends the run without waiting; a pending beende() gets nothing.
    void brichAb();

    // "/eu/stream" on the host of proxyURL (or of the backend's base when empty).
    static std::optional<QUrl> streamURL(const QString& proxyURL);

private:
    // Where a run with given settings streams to, and with which key.
    struct Ziel {
        bool direkt = false;
        QString key;
        std::optional<QUrl> adresse;
    };
    Ziel ziel(const QString& vokabular, const QString& sprache, bool schnell) const;
    // True: the open socket was opened for exactly this address and stays. Else it is let
    // go and one for the address is opened.
    bool verbindeMit(const Ziel& z);
    void logge(bool warm, const QString& vokabular, const QString& sprache, bool schnell);
    void sendeAudio(const QByteArray& chunk, qint64 lauf);
    void oeffne(const QUrl& url, const QString& deepgramKey);
    void empfange(StreamSocket* socket, const QByteArray& utf8);
    // Hands the transcript to the callbacks at the next turn of the event loop.
    void meldeSpaeter(bool delta, bool segment);
    void liefereAusstehend();
    void aufloesen(std::optional<QString> text);
    void verbindungVerloren(const QString& grund);
    // Lets the current socket go: pending frames first, then close.
    void verwerfeSocket();
    void startePing(QPointer<StreamSocket> socket);
    void pingTakt(quint64 generation, QPointer<StreamSocket> socket);

    Quellen quellen_;
    Planer* planer_;
    QPointer<StreamSocket> task_;
    QUrl adresse_; // what task_ was opened with
    StreamTranskript transkript_;
    Zusage<std::optional<QString>> ergebnis_;
    bool beendet_ = false;
    bool finalErhalten_ = false;
    bool diktatAktiv_ = false;
    bool verbunden_ = false;
    qint64 lauf_ = 0;
    std::atomic<qint64> laufFuerAudio_{0};
    bool endeGesendet_ = false;
    std::optional<QString> letztesFinal_;
    quint64 pingGeneration_ = 0;
    bool direktModus_ = false;
    bool sendeFehlerGeloggt_ = false;
    bool deltaAusstehend_ = false;
    bool segmentAusstehend_ = false;
    qint64 ungefragtBytes_ = 0; // text frames of this socket that arrived outside a dictation
};
