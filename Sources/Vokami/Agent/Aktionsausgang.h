#pragma once

#include <QString>

// How one action run ended, for the coordinator to finish: silently (aborted or owner
// gone), with a message on the HUD, or with a result for the history window that replaces
// the selection when `ersetzen` is set.
struct Aktionsausgang {
    enum class Art { still, fehler, fertig };
    Art art = Art::still;
    QString text; // fehler: the localised message; fertig: the result
    bool ersetzen = false;

    static Aktionsausgang still() { return {}; }
    static Aktionsausgang fehler(QString meldung) {
        return {Art::fehler, std::move(meldung), false};
    }
    static Aktionsausgang fertig(QString text, bool ersetzen) {
        return {Art::fertig, std::move(text), ersetzen};
    }
};
