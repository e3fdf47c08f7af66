#pragma once

#include <QProcess>
#include <QString>

#include <chrono>

// The Qt sink program (Tests/Gegenstellen/QtSenke.cpp) as a child process: a Qt window
// with a line edit, a text edit or a document, reporting its text on every change.
class QtSenkeProzess {
public:
    enum class Art { zeile, text, dokument };

    explicit QtSenkeProzess(
        Art art, const QString& klasse = {},
        const QProcessEnvironment& umgebung = QProcessEnvironment::systemEnvironment());
    ~QtSenkeProzess();

    bool laeuft() const { return fenster_ != 0; }
    quint64 fenster() const { return fenster_; }
    qint64 pid() const { return prozess_.processId(); }

    QString text(); // the last text it reported
    // When the sink reported that text (the sink's own clock reading, steady clock).
    std::chrono::steady_clock::time_point textZeit() const { return textZeit_; }
    bool warteAufText(const QString& erwartet, int maxMs = 15000);
    bool setze(const QString& text);
    bool waehle(int start, int laenge);
    bool aktiviere();
    // From now on the line edit holds Ctrl+V back until einfuegen(): a busy application
    // that asks for the clipboard late, with the time of the key.
    void fuegeSpaetEin();
    bool warteAufTasteV(int maxMs = 30000); // a held-back Ctrl+V waits

    void einfuegen();

protected:
    // Another sink program speaking the same lines (GtkSenkeProzess); waits up to
    // `anlaufMs` for its window.
    QtSenkeProzess(const QString& programm, const QStringList& argumente,
                   const QProcessEnvironment& umgebung, int anlaufMs);

private:
    void starte(const QString& programm, const QStringList& argumente,
                const QProcessEnvironment& umgebung, int anlaufMs);
    void lies();

    QProcess prozess_;
    QByteArray puffer_;
    quint64 fenster_ = 0;
    QString text_;
    std::chrono::steady_clock::time_point textZeit_;
    int gewaehlt_ = 0;
    int tastenV_ = 0;
};
