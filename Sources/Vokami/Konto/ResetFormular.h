#pragma once

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QWidget>

#include <functional>
#include <optional>

class Konto;
class LadeKnopf;

// The password reset of the login window: first a code is requested for the e-mail (the
// code form follows whatever the answer was), then the code and a new password are sent.
// Main thread only.
class ResetFormular : public QWidget {
    Q_OBJECT
public:
    explicit ResetFormular(Konto& konto, QWidget* parent = nullptr);

    // "setup.zurueck" was chosen.
    std::function<void()> beiZurueck = [] {};
    // The new password was set; it is passed on so the sign-in form can use it.
    std::function<void(const QString& neuesPasswort)> beiGesetzt = [](const QString&) {};

    QString email() const { return email_->text(); }
    void setzeEmail(const QString& email) { email_->setText(email); }
    bool codeGesendet() const { return gesendet_; }
    // Back to the code request, error line empty.
    void zuruecksetzen();
    std::optional<QString> fehler() const { return fehler_; }
    bool laeuft() const { return laeuft_; }

    QLineEdit* emailFeld() const { return email_; }
    QLineEdit* codeFeld() const { return code_; }
    QLineEdit* neuesPasswortFeld() const { return neuesPasswort_; }
    LadeKnopf* sendenKnopf() const { return senden_; }
    LadeKnopf* setzenKnopf() const { return setzen_; }
    QPushButton* zurueckLink() const { return zurueck_; }

    void codeSenden();
    void passwortSetzen();

private:
    QCoro::Task<> fordereAn(QString email);
    QCoro::Task<> bestaetige(QString email, QString code, QString passwort);
    void aktualisiere();

    Konto& konto_;
    bool gesendet_ = false;
    bool laeuft_ = false;
    std::optional<QString> fehler_;
    QStackedWidget* seiten_;
    QLineEdit* email_;
    QLabel* fehlerAnfrage_;
    LadeKnopf* senden_;
    QLineEdit* code_;
    QLineEdit* neuesPasswort_;
    QLabel* fehlerCode_;
    LadeKnopf* setzen_;
    QPushButton* zurueck_;
};
