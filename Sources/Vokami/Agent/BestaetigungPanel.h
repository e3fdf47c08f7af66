#pragma once

#include "VokamiCore/Agent/Bestaetigungsfrage.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;

// The card that asks before the agent changes something: title, the question as plain
// text, an optional command block in a monospaced font, Cancel and OK. It floats above
// everything, never takes the keyboard (Return and Escape answer nothing), grows with its
// question up to a cap and scrolls beyond it. Reports the first click only.
class BestaetigungPanel : public QWidget {
    Q_OBJECT
public:
    explicit BestaetigungPanel(const Bestaetigungsfrage& frage);

    static constexpr int breite = 420;
    static constexpr int maxHoehe = 480;

    // Called once, with true for OK and false for Cancel.
    std::function<void(bool)> beiAntwort = [](bool) {};

    QPushButton* okKnopf() const { return ok_; }
    QPushButton* abbrechenKnopf() const { return abbrechen_; }
    QScrollArea* bereich() const { return bereich_; }
    bool beantwortet() const { return beantwortet_; }

    // Centred on the primary screen's available area.
    void platziere();

protected:
    void paintEvent(QPaintEvent* ereignis) override;

private:
    void antworte(bool ja);

    QPushButton* ok_ = nullptr;
    QPushButton* abbrechen_ = nullptr;
    QScrollArea* bereich_ = nullptr;
    bool beantwortet_ = false;
};
