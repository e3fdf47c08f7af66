#pragma once

#include <QString>

#include <QtGlobal>

#include <optional>

// The focused element of an application as the accessibility layer reports it.
struct FokusElement {
    QString rolle; // e.g. "entry", "text", "push button"
    // The selected text ("" without one); nullopt: the element has no text, or the
    // application did not answer when asked for its selection.
    std::optional<QString> auswahl;
    std::optional<QString> wert; // its whole text; nullopt: the element has no text
    qint64 pid = 0;
};
