#pragma once

#include "VokamiCore/Agent/Bestaetigungsfrage.h"

#include <QWidget>

#include <functional>
#include <memory>

class Kompositor;
class Planer;
class QLabel;
class QPushButton;
class QScrollArea;

// The card that asks before the agent changes something: title, the question as one
// running plain text (line breaks and control characters in it shown as marks, so a name
// cannot pose as a line of the question), an optional command block in a monospaced font,
// Cancel and OK. It floats above everything and never takes the focus; a click on it lends
// it the keyboard until the pointer leaves, for the keys that scroll (End, Home, Page
// Up/Down, arrows, space; Return and Escape answer nothing). It grows with its question up
// to a cap and scrolls beyond it (a word wider than a line breaks inside, so nothing runs
// out of view sideways); a question up to the size cap shows at once. OK is enabled once
// the end of the question and command has been in view, however it got there (wheel,
// scroll-bar drag, keys, or nothing to scroll), and the hint shows exactly while OK waits
// for that. Neither button answers
// before `scharfMs` after the panel became visible (they show faded until then), so a
// click meant for what was there before cannot approve it; clicks before that are logged
// and dropped. A rounded card: translucent corners with a compositor, the window clipped
// to the card without one. Reports the first click only.
class BestaetigungPanel : public QWidget {
    Q_OBJECT
public:
    // planer: the clock of the arming delay; nullptr: the real one.
    explicit BestaetigungPanel(const Bestaetigungsfrage& frage,
                               std::shared_ptr<const Kompositor> kompositor = nullptr,
                               Planer* planer = nullptr);
    ~BestaetigungPanel() override;

    static constexpr int breite = 420;
    static constexpr int maxHoehe = 480;
    static constexpr int eckenRadius = 20;
    static constexpr int scharfMs = 500;

    // Called once, with true for OK and false for Cancel.
    std::function<void(bool)> beiAntwort = [](bool) {};

    QPushButton* okKnopf() const { return ok_; }
    QPushButton* abbrechenKnopf() const { return abbrechen_; }
    QScrollArea* bereich() const { return bereich_; }
    bool beantwortet() const { return beantwortet_; }
    // The end has been in view: OK may be pressed (once armed).
    bool ganzGesehen() const { return ganzGesehen_; }
    // The buttons answer: `scharfMs` have passed since the panel became visible.
    bool scharf() const { return scharf_; }
    // No compositor at the last show: the window is clipped to the card and drawn solid.
    bool solide() const { return solide_; }

    // Centred on the primary screen's available area.
    void platziere();
    // The question is moot (its run ended): the buttons answer nothing from now on.
    void zieheZurueck();

protected:
    void paintEvent(QPaintEvent* ereignis) override;
    void mousePressEvent(QMouseEvent* ereignis) override;
    void leaveEvent(QEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;
    void showEvent(QShowEvent* ereignis) override;
    void hideEvent(QHideEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void antworte(bool ja);
    // Enables OK once the end of the content is in view.
    void merkeSichtbares();
    void aktualisiereKnoepfe();
    void nimmTasten();
    void gibTastenFrei();

    std::shared_ptr<const Kompositor> kompositor_;
    Planer* planer_;
    QPushButton* ok_ = nullptr;
    QPushButton* abbrechen_ = nullptr;
    QLabel* hinweis_ = nullptr;
    QScrollArea* bereich_ = nullptr;
    bool ganzGesehen_ = false;
    bool beantwortet_ = false;
    bool scharf_ = false;
    quint64 zeigung_ = 0; // counts shows: a delay planned for an earlier one arms nothing
    bool solide_ = false;
};
