#pragma once

#include <QString>

// The text of the document shown in a browser window, or why it could not be read.
struct Seitenlesung {
    QString text;
    QString fehler; // non-empty: reading failed
};
