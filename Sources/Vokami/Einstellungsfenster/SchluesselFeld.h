#pragma once

#include <QLineEdit>

#include <functional>

// A one-line masked field for an API key, without frame or background (the caller puts
// one around it), white text, the placeholder shown while empty. Every edit the user makes
// goes to beiEingabe at once; zeige() shows a value from outside only when it differs, so
// the caret stays where the user left it. Its text is never logged.
class SchluesselFeld : public QLineEdit {
    Q_OBJECT
public:
    explicit SchluesselFeld(const QString& platzhalter, QWidget* parent = nullptr);

    void zeige(const QString& wert);
    void setzePlatzhalter(const QString& platzhalter) { setPlaceholderText(platzhalter); }

    std::function<void(const QString&)> beiEingabe = [](const QString&) {};
};
