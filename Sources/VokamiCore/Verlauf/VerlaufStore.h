#pragma once

#include "VokamiCore/Verlauf/VerlaufEintrag.h"

#include <QFutureWatcher>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class Speicher;

// The newest results, newest first, kept as one JSON array under "verlauf". Main thread.
// The array is encoded off the main thread, one save after the other, so adding a result
// never holds up typing. A stored history above the size bounds (one entry over 1 MiB, the
// whole over 16 MiB) is not loaded: it is set aside whole into a file beside the settings,
// logged, and reported by beiseitegelegt(), as a damaged settings file is. Setting it aside
// runs off the main thread; saves wait for it, so the stored original is never replaced
// before it is out.
class VerlaufStore : public QObject {
    Q_OBJECT
public:
    static constexpr int maximum = 50;
    static constexpr qsizetype eintragGrenze = qsizetype(1) << 20;
    static constexpr qsizetype gesamtGrenze = qsizetype(16) << 20;

    explicit VerlaufStore(std::shared_ptr<Speicher> speicher, QObject* parent = nullptr);
    // Waits for the save in flight and hands over the last change.
    ~VerlaufStore() override;

    const QList<VerlaufEintrag>& eintraege() const { return eintraege_; }
    static QString schluessel() { return QStringLiteral("verlauf"); }

    // Adds the trimmed text at the front and keeps the newest 50; an empty text changes
    // nothing. `gesagt` is kept as given. An entry over the bound is shown but not stored.
    void hinzufuegen(const QString& art, const QString& text,
                     const std::optional<QString>& gesagt = std::nullopt);
    void leeren();

    // The clock that dates new entries; the default is the system clock. The render
    // harness fixes it so its pictures do not change from run to run.
    void setzeUhr(std::function<QDateTime()> uhr) { uhr_ = std::move(uhr); }

    // The stored history that was too large to load.
    struct Beiseite {
        QString grund;  // for the log: which bound, by how much
        QString ziel;   // the file it went to; empty when that failed
        QString fehler; // why it could not be set aside; changes then stay in memory
    };
    // Known once the set-aside has ended (beiseitegelegtFertig), or after warteAufSicherung.
    const std::optional<Beiseite>& beiseitegelegt() const { return beiseite_; }

    // Blocks until every change so far is handed to the settings store and a set-aside in
    // flight has ended (quit, tests).
    void warteAufSicherung();

    // The stored form of the list: a compact JSON array, newest first; an entry over the
    // bound stays out, and the oldest stay out where the whole would pass its bound.
    static QByteArray kodiere(const QList<VerlaufEintrag>& eintraege);

signals:
    void eintraegeGeaendert();
    void beiseitegelegtFertig();

private:
    void lade();
    void legeBeiseite(std::optional<QByteArray> daten, const QString& grund);
    void nimmBeiseiteAn();
    bool sichertNicht() const { return beiseite_ && !beiseite_->fehler.isEmpty(); }
    void sichere();
    void starteSicherung();

    std::shared_ptr<Speicher> speicher_;
    QList<VerlaufEintrag> eintraege_;
    std::function<QDateTime()> uhr_;
    std::optional<Beiseite> beiseite_;
    // The outcome of the set-aside in flight, filled by its worker; taken on this thread.
    std::shared_ptr<std::optional<Beiseite>> beiseiteLaeuft_;
    QString beiseiteZiel_; // where it goes, for the log when it cannot
    QFuture<void> laufend_;
    QFutureWatcher<void> waechter_;
    bool laeuft_ = false;     // a save is being encoded, or the history set aside
    bool ausstehend_ = false; // a change came after that save took its copy
};
