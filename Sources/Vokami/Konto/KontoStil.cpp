/*
 * Sets fonts, sizes, colours and style sheets on widgets that the account views create and own.
 * Each styling function changes the widget it is given and keeps nothing, so the order of calls
 * between widgets does not matter.
 */
#include "Vokami/Konto/KontoStil.h"

#include "Vokami/Malen/Farben.h"
#include "Vokami/Malen/Schrift.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace KontoStil {

// The style sheets below repeat this colour as numbers: 0.49 and 0.84 times 255 give about 125 and
// 214, hence rgb(125,214,255). Change them together.
QColor cyan() {
    return Farben::srgb(0.49, 0.84, 1.0);
}
QColor rot() {
    return Farben::srgb(1.0, 0.35, 0.32);
}
QColor gruen() {
    return Farben::srgb(0.3, 0.82, 0.45);
}
// link() writes the same grey as rgb(153,158,168), for example 0.6 * 255 = 153.
QColor grau() {
    return Farben::srgb(0.6, 0.62, 0.66);
}

void feld(QLineEdit* feld, const QString& platzhalter, bool passwort) {
    feld->setPlaceholderText(platzhalter);
    feld->setEchoMode(passwort ? QLineEdit::Password : QLineEdit::Normal);
    feld->setFont(Schrift::system(13));
    feld->setMinimumHeight(28);
    feld->setStyleSheet(QStringLiteral(
        "QLineEdit { background: rgba(255,255,255,18); color: white; border: 1px solid "
        "rgba(255,255,255,46); border-radius: 6px; padding: 3px 8px; }"
        "QLineEdit:focus { border: 1px solid rgba(125,214,255,200); }"));
}

void hauptKnopf(QPushButton* knopf) {
    knopf->setFont(Schrift::system(13, Schrift::Gewicht::mittel));
    knopf->setMinimumHeight(30);
    knopf->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    knopf->setStyleSheet(QStringLiteral(
        "QPushButton { background: rgb(125,214,255); color: rgb(10,24,36); border: none; "
        "border-radius: 6px; padding: 4px 10px; }"
        "QPushButton:disabled { background: rgba(125,214,255,90); color: rgba(10,24,36,150); }"
        "QPushButton:pressed { background: rgb(100,190,235); }"));
}

void link(QPushButton* knopf, const QString& text) {
    knopf->setText(text);
    knopf->setFont(Schrift::system(11));
    knopf->setFlat(true);
    knopf->setCursor(Qt::PointingHandCursor);
    knopf->setStyleSheet(QStringLiteral(
        "QPushButton { background: transparent; color: rgb(153,158,168); border: none; "
        "padding: 2px; } QPushButton:hover { color: rgb(200,204,212); }"));
}

void zeile(QLabel* label, const QColor& farbe, double pixel, bool mittig) {
    // Markup in the text is shown literally: "<b>" appears as these three characters.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(Schrift::system(pixel));
    // With mittig false the label keeps the alignment it already has.
    if (mittig) label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // Works on a copy of the palette, so only the text colour changes and the other roles stay.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, farbe);
    label->setPalette(palette);
}

} // namespace KontoStil
