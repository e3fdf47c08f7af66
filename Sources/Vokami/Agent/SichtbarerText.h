#pragma once

#include <QString>

// Text from the model made safe to show for a decision: control characters, invisible
// format characters such as bidi overrides or zero-width spaces, letters that draw nothing,
// tabs and runs of blanks are shown as visible marks instead of acting on the layout, so
// what the user reads is what runs. Every mark is a glyph the panel's fonts have.
namespace SichtbarerText {

// For a block of several lines (a command, text to type): each line feed is marked and
// still breaks the line, so an empty or trailing line shows too.
QString aus(const QString& text);
// For one running text (a question with names and arguments in it): line feeds are marked
// and break nothing, so nothing inside can pose as a line of its own.
QString zeile(const QString& text);

} // namespace SichtbarerText
