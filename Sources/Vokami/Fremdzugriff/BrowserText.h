#pragma once

#include "Plattform/FrontFenster.h"

#include <QCoro/QCoroTask>
#include <QString>

struct Fremdzugriff;

// The visible text of the page in the front browser window, read from the browser's
// accessibility tree (never fetched again over the network). Main thread.
namespace BrowserText {

// Firefox and the Chromium family (Chromium, Chrome, Brave, Edge, Vivaldi, Opera) by
// their WM_CLASS.
bool istBrowser(const FrontFenster& fenster);

// The trimmed page text, or "" for any other front application or on failure (logged).
QCoro::Task<QString> seitentext(Fremdzugriff& z);

} // namespace BrowserText
