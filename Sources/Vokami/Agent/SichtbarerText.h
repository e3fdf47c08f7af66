#pragma once

#include <QString>

// Text from the model made safe to show for a decision: control characters and invisible
// format characters such as bidi overrides are shown as visible marks instead of acting on
// the layout, so what the user reads is what runs.
namespace SichtbarerText {

// For a block of several lines (a command): line feeds and tabs stay, everything else
// that would not show is marked.
QString aus(const QString& text);
// For one running text (a question with names and arguments in it): line feeds and tabs
// are marked too, so nothing inside can pose as a line of its own.
QString zeile(const QString& text);

} // namespace SichtbarerText
