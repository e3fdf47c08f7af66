/*
 * Supplies the shared colours as QColor values for code that paints or builds its own style, and
 * one fixed stylesheet text for the standard controls. css() is the bridge between the two: a page
 * passes it a colour from here and puts the result into a style of its own. The stylesheet takes
 * nothing from the colour functions, so a colour changed in one place has to be changed in the
 * other as well.
 */
#include "Vokami/Einstellungsfenster/Stil.h"

#include "Vokami/Panels/Akzentfarben.h"

namespace Stil {

QColor akzent() {
    return Akzentfarben::vokamiAkzent();
}

QColor rand() {
    return QColor::fromRgbF(1, 1, 1, 0.08f);
}

QColor feld() {
    return QColor::fromRgbF(1, 1, 1, 0.06f);
}

QColor sekundaer() {
    return QColor::fromRgbF(1, 1, 1, 0.55f);
}

QColor beschriftung() {
    return QColor::fromRgbF(0.7f, 0.7f, 0.7f);
}

// Channels are written as 0 to 255 and alpha as a fraction with three decimals: rand() gives
// rgba(255,255,255,0.080), beschriftung() gives rgba(179,179,179,1.000). QString::number writes a
// decimal point whatever the locale, which the stylesheet syntax needs.
QString css(const QColor& f) {
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(f.red())
        .arg(f.green())
        .arg(f.blue())
        .arg(QString::number(f.alphaF(), 'f', 3));
}

// Among rules of equal weight the later one wins, so the order counts: :pressed must follow
// :hover, since a pressed button is usually hovered too, and the combo box padding must follow the
// rule shared with QLineEdit. Rules with an object name outweigh the plain QPushButton states. The
// names after # must match the setObjectName calls exactly; "segment" has no constant in the
// header.
QString stylesheet() {
    // Pixel sizes, since the fonts are set in pixels too.
    return QStringLiteral(R"(
QPushButton {
    color: white; background: rgba(255,255,255,0.08);
    border: 1px solid rgba(255,255,255,0.16); border-radius: 6px;
    padding: 3px 12px; min-height: 18px;
}
QPushButton:hover { background: rgba(255,255,255,0.13); }
QPushButton:pressed { background: rgba(255,255,255,0.05); }
QPushButton:disabled { color: rgba(255,255,255,0.35); background: rgba(255,255,255,0.04);
    border-color: rgba(255,255,255,0.08); }
QPushButton#prominent { background: rgb(51,158,255); border-color: rgb(51,158,255); }
QPushButton#prominent:hover { background: rgb(80,172,255); }
QPushButton#destruktiv { color: rgb(255,105,97); }
QPushButton#segment { border-radius: 0; }
QPushButton#segment:checked { background: rgba(51,158,255,0.35); border-color: rgba(51,158,255,0.65); }
QLineEdit, QComboBox {
    color: white; background: rgba(255,255,255,0.06);
    border: 1px solid rgba(255,255,255,0.08); border-radius: 8px; padding: 7px;
    selection-background-color: rgb(51,158,255);
}
QLineEdit:focus, QComboBox:focus { border-color: rgba(51,158,255,0.7); }
QLineEdit:disabled, QComboBox:disabled {
    color: rgba(255,255,255,0.35); background: rgba(255,255,255,0.02);
    border-color: rgba(255,255,255,0.04);
}
QComboBox { padding: 4px 8px; min-width: 160px; }
QComboBox::drop-down { border: none; width: 22px; }
QComboBox::down-arrow { image: url(:/stil/pfeil-unten.svg); width: 12px; height: 12px; }
QComboBox::down-arrow:disabled { image: url(:/stil/pfeil-unten-aus.svg); }
QComboBox QAbstractItemView {
    color: white; background: rgb(40,42,48); border: 1px solid rgba(255,255,255,0.12);
    selection-background-color: rgb(51,158,255);
}
QLabel { color: white; background: transparent; }
QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; border: none; }
QScrollBar:vertical { background: transparent; width: 10px; }
QScrollBar::handle:vertical { background: rgba(255,255,255,0.2); border-radius: 4px;
    min-height: 24px; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }
QScrollBar:horizontal { background: transparent; height: 10px; }
QScrollBar::handle:horizontal { background: rgba(255,255,255,0.2); border-radius: 4px;
    min-width: 24px; }
QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; }
)");
}

} // namespace Stil
