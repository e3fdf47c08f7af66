#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLayout;
class QVBoxLayout;

// The card every settings page groups its controls in: an optional small title in capitals
// above, the content in a column on the glass card, an optional footnote below that wraps
// over as many lines as it needs. Title and footnote are already localised.
class Karte : public QWidget {
    Q_OBJECT
public:
    Karte(std::optional<QString> titel, std::optional<QString> fuss, QWidget* parent = nullptr);

    // The content column (spacing 12): pages add their rows here.
    QVBoxLayout* inhalt() const { return inhalt_; }
    void fuegeHinzu(QWidget* w);
    void fuegeHinzu(QLayout* l);

    QLabel* titel() const { return titel_; } // null without a title
    QLabel* fuss() const { return fuss_; }   // null without a footnote

    // The title as shown: the locale-independent upper case ("straße" → "STRASSE").
    static QString titelText(const QString& titel);

private:
    QLabel* titel_ = nullptr;
    QLabel* fuss_ = nullptr;
    QVBoxLayout* inhalt_;
};
