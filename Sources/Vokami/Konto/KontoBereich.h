#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <functional>

class Konto;

// The signed-in area of the login window: the account's address, a note when the token
// lasts for this run only, the carry-on button and the sign-out link.
class KontoBereich : public QWidget {
    Q_OBJECT
public:
    explicit KontoBereich(Konto& konto, QWidget* parent = nullptr);

    std::function<void()> beiLoslegen = [] {};

    QLabel* emailZeile() const { return email_; }
    QLabel* hinweisZeile() const { return hinweis_; }
    QPushButton* loslegenKnopf() const { return loslegen_; }
    QPushButton* abmeldenLink() const { return abmelden_; }

private:
    void aktualisiere();

    Konto& konto_;
    QLabel* email_;
    QLabel* hinweis_;
    QPushButton* loslegen_;
    QPushButton* abmelden_;
};
