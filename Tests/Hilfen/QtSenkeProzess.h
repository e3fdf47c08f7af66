#pragma once

#include <QProcess>
#include <QString>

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
    bool warteAufText(const QString& erwartet, int maxMs = 5000);
    bool setze(const QString& text);
    bool waehle(int start, int laenge);
    bool aktiviere();

private:
    void lies();

    QProcess prozess_;
    QByteArray puffer_;
    quint64 fenster_ = 0;
    QString text_;
    int gewaehlt_ = 0;
};
