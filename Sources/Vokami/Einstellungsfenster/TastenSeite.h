#pragma once

#include <QWidget>

class QPushButton;
class SeitenKontext;
class TastenZeile;

// The hotkeys page: dictation and action keys, the raw-text key (with its remove button)
// and how the hands-free lock is triggered, with its own key while that is chosen. The
// page records nothing itself: a change button marks its hotkey as recorded in the model
// and asks the window controller. While any key is recorded every change button is off.
class TastenSeite : public QWidget {
    Q_OBJECT
public:
    explicit TastenSeite(SeitenKontext& kontext, QWidget* parent = nullptr);

    TastenZeile* diktat() const { return diktat_; }
    TastenZeile* aktion() const { return aktion_; }
    TastenZeile* rohtext() const { return rohtext_; }
    TastenZeile* lock() const { return lock_; }
    QPushButton* doppeltipp() const { return doppeltipp_; }
    QPushButton* eigeneTaste() const { return eigeneTaste_; }

private:
    void zeige();

    SeitenKontext& kontext_;
    TastenZeile* diktat_;
    TastenZeile* aktion_;
    TastenZeile* rohtext_;
    TastenZeile* lock_;
    QWidget* lockTrenner_;
    QPushButton* doppeltipp_;
    QPushButton* eigeneTaste_;
};
