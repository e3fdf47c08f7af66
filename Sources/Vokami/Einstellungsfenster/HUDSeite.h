#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class HUDVorschau;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class Schalter;
class SeitenKontext;

// The HUD appearance page: a live preview over the style, colour and size controls, then
// the live transcript display and its options. The colour comes from waehleFarbe (a colour
// dialog without alpha by default); nothing changes when it returns nothing.
class HUDSeite : public QWidget {
    Q_OBJECT
public:
    explicit HUDSeite(SeitenKontext& kontext, QWidget* parent = nullptr);

    // The size caption: the factor in percent, rounded (1.15 → "115 %").
    static QString groesseLabel(double groesse);

    std::function<std::optional<QColor>(const QColor& aktuell, QWidget* eltern)> waehleFarbe;

    HUDVorschau* vorschau() const { return vorschau_; }
    QComboBox* stil() const { return stil_; }
    QPushButton* farbe() const { return farbe_; }
    QSlider* groesse() const { return groesse_; }
    QLabel* groesseText() const { return groesseText_; }
    Schalter* pille() const { return pille_; }
    QComboBox* anzeigeStil() const { return anzeigeStil_; }
    Schalter* ai() const { return ai_; }
    Schalter* aurora() const { return aurora_; }

private:
    HUDVorschau* vorschau_;
    QComboBox* stil_;
    QPushButton* farbe_;
    QSlider* groesse_;
    QLabel* groesseText_;
    Schalter* pille_;
    QComboBox* anzeigeStil_;
    Schalter* ai_;
    Schalter* aurora_;
};
