#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QPainter;

// The artwork of the application icon in three colour variants: a rounded tile with a
// diagonal gradient, a sheen over its upper half and a thin rim, carrying the logo orb
// with a two-layer glow. The render harness paints it at an edge of 1024 to a PNG file.
class AppIconView : public QWidget {
    Q_OBJECT
public:
    enum class Variante { cyan, verlauf, hell };

    AppIconView(Variante variante, double kante, QWidget* parent = nullptr);

    // The exact raw value ("cyan", "verlauf", "hell"); nothing for any other text.
    static std::optional<Variante> variante(const QString& rohwert);
    static QString rohwert(Variante v);
    // Paints the artwork into the square of edge kante at the painter's origin.
    static void male(QPainter& p, Variante variante, double kante);

protected:
    void paintEvent(QPaintEvent* ereignis) override;

private:
    Variante variante_;
    double kante_;
};
