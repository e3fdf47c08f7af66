#pragma once

#include <QString>

#include <QtGlobal>

#include <optional>

// The focused element of an application as the accessibility layer reports it.
struct FokusElement {
    QString rolle;                  // e.g. "entry", "text", "push button"
    std::optional<QString> auswahl; // selected text; nullopt: the element has no text
    std::optional<QString> wert;    // its whole text; nullopt: the element has no text
    qint64 pid = 0;
};
