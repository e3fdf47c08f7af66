#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

// A typed key-value suite: the settings' persistent store.
//
// Values are Bool, Int64, Double, String, Bytes, Array (QVariantList) and Map
// (QVariantMap) of those. A file-backed suite lives in
// $XDG_CONFIG_HOME/vokami/<suite>.json (mode 0600). Reads come from memory; every change
// hands a snapshot of the whole suite to the writer thread (SpeicherSchreiber), which
// replaces the file atomically, so a caller never waits on the disk. A write that fails
// leaves the old file whole and the change in memory; the next successful write holds
// everything. Opening the same suite twice in one process gives the same backend. Every
// member is thread-safe.
class Speicher {
public:
    class Backend;

    // The suite's file; a corrupt file is moved aside (and logged), never overwritten, and
    // one that cannot be read, or that its owner made read-only, is left alone: the suite
    // then keeps changes in memory only, and says so in the log and in schreibfehler().
    // Temporary copies a killed writer left beside the file are removed on opening. In a
    // large file a huge text or Bytes value is not decoded at opening: it is kept as the
    // file has it, decoded on each read, and written back unchanged.
    static std::shared_ptr<Speicher> oeffne(const QString& suite);
    // The application's own suite.
    static std::shared_ptr<Speicher> standard();
    // A fresh suite that lives only in memory (tests, render harness).
    static std::shared_ptr<Speicher> imSpeicher();

    explicit Speicher(std::shared_ptr<Backend> backend);

    // Raw value; invalid when absent.
    QVariant objekt(const QString& schluessel) const;
    bool enthaelt(const QString& schluessel) const;
    QStringList schluessel() const;

    // Object reads: a value only when it is stored with exactly that type
    // (a Double read also accepts an Int64).
    std::optional<bool> boolObjekt(const QString& schluessel) const;
    std::optional<qint64> ganzzahlObjekt(const QString& schluessel) const;
    std::optional<double> kommazahlObjekt(const QString& schluessel) const;
    std::optional<QString> textObjekt(const QString& schluessel) const;

    // Converting reads, as a user-defaults suite does them: absent or unconvertible
    // gives false / 0 / nullopt. Numbers are true when non-zero; texts "true", "yes",
    // "1" (any case) are true.
    bool boolWert(const QString& schluessel) const;
    qint64 ganzzahlWert(const QString& schluessel) const;
    double kommazahlWert(const QString& schluessel) const;
    // Text, or a number in its text form.
    std::optional<QString> text(const QString& schluessel) const;
    // Bytes only (JSON records are stored as bytes).
    std::optional<QByteArray> daten(const QString& schluessel) const;
    // How many bytes daten() would give, without decoding them; nullopt unless the value is
    // Bytes (or, for one too large to decode at load, is stored as Bytes).
    std::optional<qsizetype> datengroesse(const QString& schluessel) const;
    // An array whose elements are all texts.
    std::optional<QStringList> textListe(const QString& schluessel) const;
    // A map whose values are all texts.
    std::optional<QMap<QString, QString>> textMap(const QString& schluessel) const;

    void setze(const QString& schluessel, const QVariant& wert);
    void setzeBool(const QString& schluessel, bool wert);
    void setzeGanzzahl(const QString& schluessel, qint64 wert);
    void setzeKommazahl(const QString& schluessel, double wert);
    void setzeText(const QString& schluessel, const QString& wert);
    void setzeDaten(const QString& schluessel, const QByteArray& wert);
    void setzeTextListe(const QString& schluessel, const QStringList& wert);
    void setzeTextMap(const QString& schluessel, const QMap<QString, QString>& wert);
    void entferne(const QString& schluessel);
    // Several values as setze() would take them one by one, in one snapshot: no write
    // ever holds some of them without the others.
    void setzeAlle(const QVariantMap& werte);

    // The file behind the suite; empty for an in-memory suite.
    QString dateipfad() const;
    // Why the newest write of the file failed (its changes are only in memory), or why
    // changes are not written at all (a file its owner made read-only, one that could not be
    // read); nullopt when it succeeded or none failed. SpeicherSchreiber::fehlerGeaendert
    // tells when a write's outcome changes.
    std::optional<QString> schreibfehler() const;
    // Blocks until every change handed over so far is on disk or failed: at quit, and in
    // tests that read the file. False when `ms` passed first; -1 waits as long as it takes.
    static bool warteAufSchreiber(int ms = -1);
    // At quit: writes every suite's pending changes, failed ones included, once more; what
    // still cannot be written is logged. False when `ms` passed first.
    static bool sichereZumEnde(int ms = -1);

private:
    std::shared_ptr<Backend> backend_;
};
