#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class Einfueger;
class Planer;

// Puts back what was said in place of the corrected text that went in last: within
// fensterMs of the insertion one call takes the corrected text out of the window it went
// into (the typed characters, else one undo) and, pauseMs later, pastes the raw text. An
// insertion is reverted at most once; a window that lost the focus refuses it.
//
// Main thread only.
class RohtextRevert : public QObject {
    Q_OBJECT
public:
    static constexpr int fensterMs = 10000;
    static constexpr int pauseMs = 80;

    // uhr gives monotonic milliseconds; gelungen runs after a revert went through.
    RohtextRevert(Einfueger* einfueger, Planer* planer, std::function<qint64()> uhr,
                  std::function<void()> gelungen, QObject* parent = nullptr);

    // A corrected result went in: getippt characters typed (0: pasted) into fenster.
    void merke(QString roh, int getippt, quint64 fenster);
    // Starts the revert of the last insertion when it is inside the window; false when
    // there is none to revert.
    bool revertiere();

private:
    struct Einfuegung {
        QString roh;
        qint64 zeitMs = 0;
        int getippt = 0;
        quint64 fenster = 0;
    };

    QCoro::Task<> fuehreAus(Einfuegung e);

    Einfueger* einfueger_;
    Planer* planer_;
    std::function<qint64()> uhr_;
    std::function<void()> gelungen_;
    std::optional<Einfuegung> letzte_;
};
