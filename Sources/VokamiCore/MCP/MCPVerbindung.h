#pragma once

#include "VokamiCore/Einstellungen/MCPServerKonfig.h"
#include "VokamiCore/Grundlagen/Zusage.h"
#include "VokamiCore/MCP/MCPProzess.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>

#include <chrono>
#include <map>
#include <memory>
#include <optional>

// One tool server spoken to over JSON-RPC 2.0, one JSON object per line on its standard
// input and output. Launched at most once: the first starte() runs the handshake, later
// ones only list the tools again. Requests carry integer ids from 1 and are told apart
// by them, so several may wait at once. A call never throws: time-outs, error answers
// and a server that has gone come back as text beginning "Fehler: "; a result longer than
// 64 KiB reaches the model cut, with a note saying so. Main thread only.
class MCPVerbindung final : public QObject {
    Q_OBJECT
public:
    struct Fristen {
        std::chrono::milliseconds handshake{20000}; // "initialize" and "tools/list" each
        std::chrono::milliseconds aufruf{120000};   // one tool call
    };
    // A line longer than this ends the server: it would otherwise grow without bound.
    static constexpr qsizetype zeilenGrenze = 4 * 1024 * 1024;
    // What of a tool's result (UTF-8) reaches the model.
    static constexpr qsizetype ergebnisGrenze = 64 * 1024;

    MCPVerbindung(MCPServerKonfig konfig, std::unique_ptr<MCPProzess> prozess, Fristen fristen,
                  QObject* parent = nullptr);
    ~MCPVerbindung() override;

    const MCPServerKonfig& konfig() const { return konfig_; }
    // Launched, not ended, and the process is still there.
    bool laeuft() const;
    // The process was launched and is still running (also while it is being ended).
    bool prozessLebt() const;
    // The process was started in a way that no longer fits (MCPProzess::veraltet).
    bool veraltet() const;
    // The last "tools/list" got no answer before its deadline.
    bool stumm() const { return stumm_; }

    // The tool descriptions of the server's "tools/list" answer, or an empty list.
    // Throws MCPStartFehler only when the process cannot be launched.
    QCoro::Task<QList<QJsonObject>> starte();
    // The text for the model: the result's texts, or "Fehler: " and why.
    QCoro::Task<QString> rufeWerkzeug(QString name, QJsonObject argumente);
    // Ends the server; waiting requests fail at once. Returns at once.
    void beende();

signals:
    // The server's process has exited (on its own or after beende()).
    void beendet();

private:
    QCoro::Task<QJsonObject> rufe(QString methode, QJsonObject parameter,
                                  std::chrono::milliseconds frist);
    // The answer, the failure object of an ended server, or nothing at the deadline.
    QCoro::Task<std::optional<QJsonObject>> frage(QString methode, QJsonObject parameter,
                                                  std::chrono::milliseconds frist);
    void sende(const QJsonObject& objekt);
    void empfange(const QByteArray& daten);
    void verarbeiteZeile(QByteArrayView zeile);
    void beantworteAnfrage(const QJsonObject& anfrage);
    void zeileUeberGrenze();
    void prozessEndet();
    void scheitereAlle(const QString& meldung);

    MCPServerKonfig konfig_;
    std::unique_ptr<MCPProzess> prozess_;
    Fristen fristen_;
    QByteArray puffer_;
    qsizetype geprueft_ = 0; // bytes of puffer_ already searched for a line feed
    qint64 naechsteID_ = 0;
    std::map<qint64, Zusage<QJsonObject>> wartende_;
    bool gestartet_ = false;
    bool beendet_ = false;
    bool prozessWeg_ = false;
    bool stumm_ = false;
};
