#pragma once

#include <QList>
#include <QObject>
#include <QString>

// The live transcript as words whose identities survive from one partial result to the
// next while a word has not really changed; the views key their word effects by them.
class LiveBoxModel : public QObject {
    Q_OBJECT
public:
    struct Wort {
        qint64 id = 0;
        QString text; // never empty, never contains U+0020
        friend bool operator==(const Wort&, const Wort&) = default;
    };

    explicit LiveBoxModel(QObject* parent = nullptr);

    // Replaces the words with those of the text (split at U+0020 only), keeping identities:
    // equal word at the same index keeps its id; the last word keeps its id when it grew or
    // shrank; any other word gets a new one. One change notification per call.
    void setze(const QString& text);

    const QList<Wort>& woerter() const { return woerter_; }
    void setzeWoerter(QList<Wort> woerter);

    // True while the pill shows (only the pill sets and reads it).
    bool aktiv() const { return aktiv_; }
    void setzeAktiv(bool aktiv);

    // The last identity handed out; only grows.
    qint64 zaehler() const { return zaehler_; }

signals:
    void woerterGeaendert();
    void aktivGeaendert();

private:
    QList<Wort> woerter_;
    bool aktiv_ = false;
    qint64 zaehler_ = 0;
};
