#include <atspi/atspi.h>

#include "Plattform/Atspi/AtspiTextwahl.h"

#include "Plattform/Atspi/AtspiGriff.h"
#include "Plattform/Atspi/AtspiLeser.h"

#include <memory>

namespace AtspiTextwahl {
namespace {
using AtspiGriff::Fehler;
using AtspiGriff::hat;
using AtspiGriff::Zugang;

struct TextFrei {
    void operator()(AtspiText* t) const {
        if (t) g_object_unref(t);
    }
};
} // namespace

bool waehleGanz(qint64 pid, const QString& erwartet) {
    Zugang element(AtspiLeser::fokussiertVon(pid));
    if (!element || !hat(element.get(), ATSPI_STATE_EDITABLE)) return false;
    Fehler r;
    // A password field is never touched, as it is never read.
    if (atspi_accessible_get_role(element.get(), &r) == ATSPI_ROLE_PASSWORD_TEXT) return false;
    const std::unique_ptr<AtspiText, TextFrei> t(atspi_accessible_get_text_iface(element.get()));
    if (!t) return false;
    Fehler f;
    const int n = atspi_text_get_character_count(t.get(), &f);
    if (f || n <= 0) return false;
    // Only the text that was read: anything typed since is the user's and stays.
    Fehler g;
    gchar* roh = atspi_text_get_text(t.get(), 0, n, &g);
    const bool gleich = !g && roh && QString::fromUtf8(roh) == erwartet;
    g_free(roh);
    if (!gleich) return false;
    Fehler h;
    const int auswahlen = atspi_text_get_n_selections(t.get(), &h);
    if (h) return false;
    Fehler i;
    const gboolean ok = auswahlen > 0 ? atspi_text_set_selection(t.get(), 0, 0, n, &i)
                                      : atspi_text_add_selection(t.get(), 0, n, &i);
    return !i && ok;
}
} // namespace AtspiTextwahl
