#pragma once

class QAbstractButton;
class QObject;

// Marks a button whose press only opens a closed part of its surface: a row's details,
// another form, the other side of a segmented choice. The harness's text check presses each
// marked button in turn, on a surface built over a settings store of its own, to read what it
// opens; a button that does anything beyond its surface must stay unmarked.
namespace Aufklapper {

void markiere(QAbstractButton& knopf);
bool istMarkiert(const QObject& objekt);

} // namespace Aufklapper
