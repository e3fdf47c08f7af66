#pragma once

#include <QStackedWidget>
#include <QWidget>

#include <functional>

class AnmeldeFormular;
class GlasFlaeche;
class Konto;
class KontoBereich;
class ResetFormular;

// The content of the login window: the logo, the title and one of three areas, chosen in
// this order: signed in when the account is, else the password reset when it was asked
// for, else the sign-in form. A sign-in or sign-out made elsewhere switches the area at
// once. Its state lives as long as the view. Main thread only.
class LoginView : public QWidget {
    Q_OBJECT
public:
    enum class Bereich { anmeldung, reset, eingeloggt };

    // glas: the window surface is translucent (the setting "glasEffektAktiv").
    LoginView(Konto& konto, bool glas, QWidget* parent = nullptr);

    // After a sign-in through the form and from the carry-on button.
    std::function<void()> fertig = [] {};

    Bereich bereich() const;
    AnmeldeFormular* formular() const { return formular_; }
    ResetFormular* reset() const { return reset_; }
    KontoBereich* kontoBereich() const { return kontoBereich_; }

    static constexpr int breite = 360;

protected:
    void resizeEvent(QResizeEvent* ereignis) override;

private:
    void zeigeReset(bool zeigen);
    void aktualisiere();

    Konto& konto_;
    bool zeigtReset_ = false;
    GlasFlaeche* flaeche_;
    QStackedWidget* bereiche_;
    AnmeldeFormular* formular_;
    ResetFormular* reset_;
    KontoBereich* kontoBereich_;
};
