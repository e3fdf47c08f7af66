/*
 * Builds the small styled pieces that the settings pages put together: a label row, a divider and
 * a text field. Each builder returns a new widget without a parent, so the caller owns it until it
 * is placed in a layout or given a parent.
 */
#include "Vokami/Einstellungsfenster/Bausteine.h"

#include "Vokami/Einstellungsfenster/Stil.h"
#include "Vokami/Malen/Schrift.h"
#include "Vokami/Panels/Piktogramme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace Bausteine {

QWidget* zeile(const QString& label, QWidget* wert, const QString& symbol) {
    auto* w = new QWidget;
    auto* reihe = new QHBoxLayout(w);
    reihe->setContentsMargins(0, 0, 0, 0);
    if (!symbol.isEmpty()) {
        auto* bild = new QLabel(w);
        bild->setPixmap(Piktogramme::icon(symbol, Stil::beschriftung(), 16).pixmap(16, 16));
        reihe->addWidget(bild, 0, Qt::AlignVCenter);
        reihe->addSpacing(4);
    }
    auto* l = new QLabel(label, w);
    // Plain text keeps angle brackets in a label from being read as markup.
    l->setTextFormat(Qt::PlainText);
    l->setFont(Schrift::system(13));
    l->setStyleSheet(QStringLiteral("color: %1;").arg(Stil::css(Stil::beschriftung())));
    reihe->addWidget(l, 0, Qt::AlignVCenter);
    reihe->addStretch(1);
    if (wert) {
        // From here the row owns the control and deletes it with itself. With a null wert the row
        // is just the label and the stretch.
        wert->setParent(w);
        reihe->addWidget(wert, 0, Qt::AlignVCenter);
        // The buddy ties label and control together for accessibility and label shortcuts.
        l->setBuddy(wert);
    }
    return w;
}

QWidget* trenner() {
    auto* t = new QFrame;
    t->setFixedHeight(1);
    t->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    t->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(Stil::css(Stil::rand())));
    return t;
}

QLineEdit* feld(const QString& platzhalter) {
    auto* f = new QLineEdit;
    f->setPlaceholderText(platzhalter);
    f->setFont(Schrift::system(13));
    f->setStyleSheet(QStringLiteral("QLineEdit { color: white; background: %1; border: none; "
                                    "border-radius: 8px; padding: 8px; }")
                         .arg(Stil::css(Stil::feld())));
    return f;
}

} // namespace Bausteine
