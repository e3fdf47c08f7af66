#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

// One hotkey on one line: what it is for, the key set now and a bordered change button.
// While a key is recorded the row asks for one (or says why the last key was refused) and
// its button reads "…" and is disabled.
// The raw-text row adds a text for a missing key and a remove button (entfernen set).
class TastenZeile : public QWidget {
    Q_OBJECT
public:
    struct Optionen {
        QString leerText;                // shown when no key is set; empty: nothing
        std::function<void()> entfernen; // set: a remove button while a key is set
    };

    TastenZeile(const QString& titel, std::function<void()> aendern, QWidget* parent = nullptr);
    TastenZeile(const QString& titel, std::function<void()> aendern, Optionen optionen,
                QWidget* parent = nullptr);

    // name: the key's display name; aufnahme: a key is being recorded for this row;
    // gesperrt: another row records (its button is disabled too); abgelehnt: the name of a
    // text key the recording refused.
    void zeige(const QString& name, bool aufnahme, bool gesperrt = false,
               const QString& abgelehnt = {});

    QLabel* status() const { return status_; }
    QPushButton* aendernKnopf() const { return aendern_; }
    QPushButton* entfernenKnopf() const { return entfernen_; } // null without one

private:
    Optionen optionen_;
    QLabel* status_;
    QPushButton* aendern_;
    QPushButton* entfernen_ = nullptr;
};
