#pragma once

#include <QWidget>

class QComboBox;
class SeitenKontext;

// The writing style page: the style of the cleaned-up text and the domain profile, each a
// picker storing the raw value. A stored value no entry carries selects nothing and stays.
class SchreibstilSeite : public QWidget {
    Q_OBJECT
public:
    explicit SchreibstilSeite(SeitenKontext& kontext, QWidget* parent = nullptr);

    QComboBox* stil() const { return stil_; }
    QComboBox* profil() const { return profil_; }

private:
    QComboBox* stil_;
    QComboBox* profil_;
};
