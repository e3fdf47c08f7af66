/*
 * Finds a process on the accessibility bus by its pid and flattens the elements of its showing
 * windows into a plain list. The matching windows seed a queue; each element taken from it is
 * turned into a value record and its children go to the back. References from AT-SPI are released
 * along the way, so the returned list holds no live accessibility objects.
 */
#include "Hilfen/Zugangsbaum.h"

#include <atspi/atspi.h>

#include <deque>
#include <memory>

namespace Zugangsbaum {

namespace {

using Zugang = std::unique_ptr<AtspiAccessible, decltype(&g_object_unref)>;

QString zugangsName(AtspiAccessible* a) {
    gchar* roh = atspi_accessible_get_name(a, nullptr);
    const QString s = roh ? QString::fromUtf8(roh) : QString();
    g_free(roh);
    return s;
}

// The state set belongs to the caller and is released here; no set at all counts as not having the
// state.
bool hatZustand(AtspiAccessible* a, AtspiStateType zustand) {
    AtspiStateSet* menge = atspi_accessible_get_state_set(a);
    const bool ja = menge && atspi_state_set_contains(menge, zustand);
    if (menge) g_object_unref(menge);
    return ja;
}

} // namespace

QList<Zugaengliches> baum(qint64 pid, const QString& fenster) {
    QList<Zugaengliches> elemente;
    Zugang desktop(atspi_get_desktop(0), &g_object_unref);
    const int apps = atspi_accessible_get_child_count(desktop.get(), nullptr);
    for (int i = 0; i < apps; ++i) {
        Zugang app(atspi_accessible_get_child_at_index(desktop.get(), i, nullptr), &g_object_unref);
        if (!app || atspi_accessible_get_process_id(app.get(), nullptr) != pid) continue;
        atspi_accessible_clear_cache(app.get());
        std::deque<Zugang> offen;
        const int n = atspi_accessible_get_child_count(app.get(), nullptr);
        for (int j = 0; j < n; ++j) {
            Zugang w(atspi_accessible_get_child_at_index(app.get(), j, nullptr), &g_object_unref);
            // The title must match exactly; a window that fails the test is released when w goes
            // out of scope.
            if (w && (fenster.isEmpty() || zugangsName(w.get()) == fenster) &&
                hatZustand(w.get(), ATSPI_STATE_SHOWING))
                offen.push_back(std::move(w));
        }
        // The limit holds per matching application and counts hidden elements too: a window with
        // 600 showing children yields itself and the first 499.
        for (int besucht = 0; !offen.empty() && besucht < 500; ++besucht) {
            Zugang a = std::move(offen.front());
            offen.pop_front();
            // Skipping here, before the children are queued, drops everything beneath a hidden
            // element as well.
            if (!hatZustand(a.get(), ATSPI_STATE_SHOWING)) continue;
            Zugaengliches e{atspi_accessible_get_role(a.get(), nullptr),
                            zugangsName(a.get()),
                            hatZustand(a.get(), ATSPI_STATE_ENABLED),
                            {},
                            {}};
            if (AtspiComponent* k = atspi_accessible_get_component_iface(a.get())) {
                if (AtspiRect* r =
                        atspi_component_get_extents(k, ATSPI_COORD_TYPE_SCREEN, nullptr)) {
                    e.ort = QRect(r->x, r->y, r->width, r->height);
                    g_free(r);
                }
                g_object_unref(k);
            }
            // Only the presence of this interface matters, so it is released at once; elements
            // without it keep an empty text, even when they expose readable text.
            if (AtspiEditableText* feld = atspi_accessible_get_editable_text_iface(a.get())) {
                g_object_unref(feld);
                if (AtspiText* t = atspi_accessible_get_text_iface(a.get())) {
                    if (gchar* roh = atspi_text_get_text(t, 0, -1, nullptr)) {
                        e.text = QString::fromUtf8(roh);
                        g_free(roh);
                    }
                    g_object_unref(t);
                }
            }
            elemente << e;
            const int kinder = atspi_accessible_get_child_count(a.get(), nullptr);
            for (int j = 0; j < kinder; ++j)
                if (AtspiAccessible* kind =
                        atspi_accessible_get_child_at_index(a.get(), j, nullptr))
                    offen.push_back(Zugang(kind, &g_object_unref));
        }
    }
    return elemente;
}

} // namespace Zugangsbaum
