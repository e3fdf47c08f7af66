#pragma once

#include <QString>

// How text gets into a window of a given class (WM_CLASS name and class).
namespace Terminals {
enum class Einfuegeweg {
    strgV,         // ordinary applications
    strgUmschaltV, // terminals that paste CLIPBOARD with Ctrl+Shift+V
    tippen,        // terminals that paste only PRIMARY (xterm, rxvt, st): type the text
};
Einfuegeweg fuer(const QString& klasse, const QString& name);
} // namespace Terminals
