#pragma once

#include <QButtonGroup>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <optional>

class Konto;
class LadeKnopf;

// The sign-in form the login window and the first-run wizard share: a picker between
// signing in and creating an account, e-mail and password, a green notice and a red error
// line, and the main button, which registers when asked to and then signs in. The
// password is emptied whenever the account signs in or out; the e-mail stays.
// Main thread only.
class AnmeldeFormular : public QWidget {
    Q_OBJECT
public:
    enum class Modus { login, registrieren };
    struct Optionen {
        bool mitResetLink = false; // "reset.vergessen", shown in login mode only
        int abstand = 12;
    };

    AnmeldeFormular(Konto& konto, Optionen optionen, QWidget* parent = nullptr);

    // After a sign-in through this form succeeded.
    std::function<void()> beiAngemeldet = [] {};
    // The reset link was chosen.
    std::function<void()> beiResetGewaehlt = [] {};

    Modus modus() const { return modus_; }
    void setzeModus(Modus modus);
    QString email() const { return email_->text(); }
    void setzeEmail(const QString& email) { email_->setText(email); }
    QString passwort() const { return passwort_->text(); }
    void setzePasswort(const QString& passwort) { passwort_->setText(passwort); }
    std::optional<QString> info() const { return info_; }
    void setzeInfo(std::optional<QString> text);
    std::optional<QString> fehler() const { return fehler_; }
    void setzeFehler(std::optional<QString> text);
    bool laeuft() const { return laeuft_; }

    // For tests and the views that embed it.
    LadeKnopf* hauptKnopf() const { return knopf_; }
    QPushButton* resetLink() const { return resetLink_; }
    QPushButton* modusKnopf(Modus modus) const;
    QLineEdit* emailFeld() const { return email_; }
    QLineEdit* passwortFeld() const { return passwort_; }

    // Submits as the main button does (when it is enabled).
    void absenden();

private:
    QCoro::Task<> sendeAb(Modus modus, QString email, QString passwort);
    void aktualisiere();

    Konto& konto_;
    Optionen optionen_;
    Modus modus_ = Modus::login;
    bool laeuft_ = false;
    std::optional<QString> info_;
    std::optional<QString> fehler_;
    QButtonGroup modusGruppe_;
    QPushButton* anmelden_;
    QPushButton* registrieren_;
    QLineEdit* email_;
    QLineEdit* passwort_;
    QLabel* infoZeile_;
    QLabel* fehlerZeile_;
    LadeKnopf* knopf_;
    QPushButton* resetLink_ = nullptr;
};
