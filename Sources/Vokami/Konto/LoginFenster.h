#pragma once

#include <QWidget>

class Einstellungen;
class Kompositor;
class Konto;
class LoginView;

// The login window: built once per run and kept when closed, titled "vokami", closable
// but neither resizable nor minimisable, styled like the other glass windows. Its view
// keeps what was typed between showings. A finished sign-in and the carry-on button
// close it. Main thread only.
class LoginFenster : public QWidget {
    Q_OBJECT
public:
    LoginFenster(Konto& konto, const Einstellungen& einstellungen, const Kompositor& kompositor,
                 QWidget* parent = nullptr);

    // Shows the window centred on the screen, in front and active.
    void zeige();

    LoginView* view() const { return view_; }

private:
    LoginView* view_;
};
