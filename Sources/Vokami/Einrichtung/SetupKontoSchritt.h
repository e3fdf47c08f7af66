#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <memory>

class AnmeldeFormular;
class Konto;
class Speicher;

// The wizard's account page: the user's name, written to "nutzerName" on every edit
// (so it stays even if the wizard is never finished), then the shared sign-in form, or
// the signed-in address (with a note when the keyring refused the token: signed in for
// this run only) and a sign-out link. A sign-in or sign-out made elsewhere switches the
// page at once. Finishing the wizard never needs an account.
class SetupKontoSchritt : public QWidget {
    Q_OBJECT
public:
    SetupKontoSchritt(Konto& konto, std::shared_ptr<Speicher> speicher, QWidget* parent = nullptr);

    QLineEdit* nameFeld() const { return name_; }
    AnmeldeFormular* formular() const { return formular_; }
    QLabel* emailZeile() const { return email_; }
    QLabel* nurDieserLaufZeile() const { return nurDieserLauf_; }
    QPushButton* abmeldenLink() const { return abmelden_; }
    // The form shows (not signed in).
    bool zeigtFormular() const;

private:
    void aktualisiere();

    Konto& konto_;
    std::shared_ptr<Speicher> speicher_;
    QLineEdit* name_;
    QWidget* anmeldung_;
    AnmeldeFormular* formular_;
    QWidget* eingeloggt_;
    QLabel* email_;
    QLabel* nurDieserLauf_;
    QPushButton* abmelden_;
};
