/*
 * Creates the text fields for list rows and writes model text into them quietly. The multi-line
 * field stores its row limit as a property on itself, and passe reads it whenever the height has
 * to be fitted.
 */
#include "Vokami/Einstellungsfenster/ListenFeld.h"

#include "Vokami/Einstellungsfenster/Bausteine.h"
#include "Vokami/Einstellungsfenster/Stil.h"
#include "Vokami/Malen/Schrift.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>

#include <algorithm>

namespace {

// Height for the text's lines, between one and the field's maximum.
void passe(QPlainTextEdit* f) {
    // An empty document still counts as one line. With a limit of 4, two lines give a height of
    // two, while six give four and the rest scrolls.
    const int zeilen = std::clamp(f->document()->lineCount(), 1, f->property("maxZeilen").toInt());
    f->setFixedHeight(zeilen * f->fontMetrics().lineSpacing() +
                      2 * int(f->document()->documentMargin()) + 10);
}

} // namespace

namespace ListenFeld {

QLineEdit* zeile(const QString& platzhalter) {
    return Bausteine::feld(platzhalter);
}

QPlainTextEdit* mehrzeilig(const QString& platzhalter, int maxZeilen) {
    auto* f = new QPlainTextEdit;
    f->setPlaceholderText(platzhalter);
    f->setFont(Schrift::system(13));
    f->setStyleSheet(QStringLiteral("QPlainTextEdit { color: white; background: %1; border: none; "
                                    "border-radius: 8px; padding: 4px 6px; }")
                         .arg(Stil::css(Stil::feld())));
    f->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    f->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Must be set before the first passe, which reads it. The minimum of 1 keeps the upper bound
    // of std::clamp from falling below its lower one, which would be undefined.
    f->setProperty("maxZeilen", std::max(maxZeilen, 1));
    passe(f);
    QObject::connect(f, &QPlainTextEdit::blockCountChanged, f, [f] { passe(f); });
    return f;
}

void zeige(QLineEdit* feld, const QString& text) {
    // Setting even the same text would move the caret, so an unchanged field is left alone.
    if (feld->text() == text) return;
    const QSignalBlocker sperre(feld);
    feld->setText(text);
}

void zeige(QPlainTextEdit* feld, const QString& text) {
    if (feld->toPlainText() == text) return;
    // Signals come back when the blocker leaves scope, so the user's next edit is reported as
    // usual.
    const QSignalBlocker sperre(feld);
    feld->setPlainText(text);
    // blockCountChanged was blocked: fit the height by hand.
    passe(feld);
}

} // namespace ListenFeld
