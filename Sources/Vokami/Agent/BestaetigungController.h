#pragma once

#include "Vokami/Agent/BestaetigungPanel.h"
#include "VokamiCore/Agent/Bestaetigungsfrage.h"
#include "VokamiCore/Grundlagen/Zusage.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <deque>

class Planer;

// Asks the user before the agent changes something: shows the confirmation panel and
// resumes the asking task with the answer (true for OK). No time-out, no keyboard; only
// the two buttons answer, each question exactly once, and only once the panel has armed
// them. A question asked while another is open waits its turn; one too large to show is
// answered no without a panel. A question whose run stops (Escape, quit) is withdrawn:
// answered no, its panel closed, without a line of its own in the log (the run's end has
// one). When the controller goes away, open questions are answered no. Main thread.
class BestaetigungController : public QObject {
    Q_OBJECT
public:
    // planer: the clock of the panels' arming delay; nullptr: the real one.
    explicit BestaetigungController(Planer* planer = nullptr, QObject* parent = nullptr);
    ~BestaetigungController() override;

    QCoro::Task<bool> frage(Bestaetigungsfrage frage);
    // Answers every open question no and closes the panel: at quit, so that actions
    // waiting on an answer end while the event loop still runs.
    void verneineAlle();

    // The panel on screen, if any (tests click it).
    BestaetigungPanel* panel() const { return panel_; }
    int offen() const { return static_cast<int>(schlange_.size()); }

    static constexpr int blendMs = 200;

signals:
    void panelGezeigt();

private:
    struct Offen {
        Bestaetigungsfrage frage;
        Zusage<bool> antwort;
        quint64 nummer;
    };
    void zeigeNaechste();
    void schliesse();
    void zieheZurueck(quint64 nummer);

    Planer* planer_;
    std::deque<Offen> schlange_; // front: the question on screen
    quint64 gestellt_ = 0;       // numbers the questions
    QPointer<BestaetigungPanel> panel_;
    QPointer<BestaetigungPanel> gehend_; // fading out after its answer
};
