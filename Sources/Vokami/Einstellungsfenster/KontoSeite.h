#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class ProfilFeld;
class SeitenKontext;

// The account page: the user's name, the signature (a profile field) and the account card,
// which follows the account at once: signed in it shows the e-mail, a note when the
// keyring refused the token (signed in for this run only) and a sign-out button, signed
// out a note and the sign-in button.
class KontoSeite : public QWidget {
    Q_OBJECT
public:
    explicit KontoSeite(SeitenKontext& kontext, QWidget* parent = nullptr);

    QLineEdit* name() const { return name_; }
    ProfilFeld* signatur() const { return signatur_; }
    QWidget* angemeldet() const { return angemeldet_; }
    QWidget* abgemeldet() const { return abgemeldet_; }
    QLabel* email() const { return email_; }
    QLabel* nurDieserLauf() const { return nurDieserLauf_; }
    QPushButton* abmelden() const { return abmelden_; }
    QPushButton* anmelden() const { return anmelden_; }

private:
    QLineEdit* name_;
    ProfilFeld* signatur_;
    QWidget* angemeldet_;
    QWidget* abgemeldet_;
    QLabel* email_;
    QLabel* nurDieserLauf_;
    QPushButton* abmelden_;
    QPushButton* anmelden_;
};
