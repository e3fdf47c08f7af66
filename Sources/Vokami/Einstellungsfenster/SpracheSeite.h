#pragma once

#include <QWidget>

class QComboBox;
class SeitenKontext;

// The language page: the dictation language (the six, then automatic detection, stored as
// "") and the interface language, whose change is stored and offers a restart.
class SpracheSeite : public QWidget {
    Q_OBJECT
public:
    explicit SpracheSeite(SeitenKontext& kontext, QWidget* parent = nullptr);

    QComboBox* diktat() const { return diktat_; }
    QComboBox* oberflaeche() const { return oberflaeche_; }

private:
    QComboBox* diktat_;
    QComboBox* oberflaeche_;
};
