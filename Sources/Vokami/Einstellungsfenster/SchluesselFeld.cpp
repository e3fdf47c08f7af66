/*
 * Sets up a masked line edit that keeps the user's edits apart from values set by code.
 */
#include "Vokami/Einstellungsfenster/SchluesselFeld.h"

#include "Vokami/Malen/Schrift.h"

#include <QSignalBlocker>

SchluesselFeld::SchluesselFeld(const QString& platzhalter, QWidget* parent)
    : QLineEdit(parent) {
    setEchoMode(QLineEdit::Password);
    setFrame(false);
    setPlaceholderText(platzhalter);
    setFont(Schrift::system(13));
    setStyleSheet(QStringLiteral("QLineEdit { color: white; background: transparent; border: "
                                 "none; padding: 0; }"));
    setAccessibleName(platzhalter);
    // textEdited is not emitted for setText, so a value shown by zeige does not come back through
    // beiEingabe.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (beiEingabe) beiEingabe(t);
    });
}

void SchluesselFeld::zeige(const QString& wert) {
    if (text() == wert) return;
    // setText does emit textChanged; the blocker keeps that quiet too.
    const QSignalBlocker sperre(this);
    setText(wert);
}
