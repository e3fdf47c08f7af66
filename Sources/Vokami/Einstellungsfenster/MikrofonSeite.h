#pragma once

#include <QWidget>

class QComboBox;
class SeitenKontext;

// The microphone page: the system's default input, then the devices of the last showing;
// the pick stores the device's id ("" for the default). A stored device that is gone
// selects nothing and stays stored until the user picks.
class MikrofonSeite : public QWidget {
    Q_OBJECT
public:
    explicit MikrofonSeite(SeitenKontext& kontext, QWidget* parent = nullptr);

    QComboBox* auswahl() const { return auswahl_; }

private:
    void fuelle();

    SeitenKontext& kontext_;
    QComboBox* auswahl_;
};
