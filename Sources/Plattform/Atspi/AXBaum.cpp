/*
 * Reads, searches and presses the controls of another application's window through AT-SPI.
 * sammle() and finde() walk the tree recursively, and finde() returns role, label and the child
 * indexes leading to the hit rather than a held object. druecke() follows these indexes again
 * later and acts only if role and label still agree.
 */
#include <atspi/atspi.h>

#include "Plattform/Atspi/AXBaum.h"

#include "Plattform/Atspi/AtspiGriff.h"
#include "Plattform/Atspi/AtspiLeser.h"

#include <memory>
#include <optional>

namespace AXBaum {
namespace {
constexpr int tiefeLesen = 12;
constexpr int tiefeSuchen = 14;

using AtspiGriff::Fehler;
using AtspiGriff::hat;
using AtspiGriff::Zugang;

// The short role names the agent reads; empty for roles it does not operate.
QString rolle(AtspiAccessible* a) {
    Fehler f;
    switch (atspi_accessible_get_role(a, &f)) {
    case ATSPI_ROLE_PUSH_BUTTON:
        return QStringLiteral("Button");
    case ATSPI_ROLE_ENTRY:
    case ATSPI_ROLE_PASSWORD_TEXT:
    case ATSPI_ROLE_SPIN_BUTTON:
        return QStringLiteral("TextField");
    case ATSPI_ROLE_TEXT:
        // The same role covers one-line and multi-line text; the state tells them apart.
        return hat(a, ATSPI_STATE_MULTI_LINE) ? QStringLiteral("TextArea")
                                              : QStringLiteral("TextField");
    case ATSPI_ROLE_CHECK_BOX:
    case ATSPI_ROLE_TOGGLE_BUTTON:
        return QStringLiteral("CheckBox");
    case ATSPI_ROLE_MENU_ITEM:
    case ATSPI_ROLE_CHECK_MENU_ITEM:
    case ATSPI_ROLE_RADIO_MENU_ITEM:
    case ATSPI_ROLE_MENU:
        return QStringLiteral("MenuItem");
    case ATSPI_ROLE_RADIO_BUTTON:
        return QStringLiteral("RadioButton");
    case ATSPI_ROLE_COMBO_BOX:
        return QStringLiteral("PopUpButton");
    case ATSPI_ROLE_LINK:
        return QStringLiteral("Link");
    case ATSPI_ROLE_TABLE_CELL:
    case ATSPI_ROLE_LIST_ITEM:
    case ATSPI_ROLE_TREE_ITEM:
        return QStringLiteral("Cell");
    default:
        return {};
    }
}

bool klickbar(const QString& r) {
    // Each operable role but the two text ones counts as something to click.
    return !r.isEmpty() && r != QLatin1String("TextField") && r != QLatin1String("TextArea");
}

QString alsText(gchar* roh) {
    QString s = roh ? QString::fromUtf8(roh) : QString();
    // The string is allocated by libatspi for the caller, so it is freed here; g_free() accepts
    // null.
    g_free(roh);
    return s;
}

// Name, then description, then the text it holds; a password field's content never.
QString beschriftung(AtspiAccessible* a) {
    Fehler f;
    if (QString s = alsText(atspi_accessible_get_name(a, &f)); !s.isEmpty()) return s;
    Fehler g;
    if (QString s = alsText(atspi_accessible_get_description(a, &g)); !s.isEmpty()) return s;
    Fehler h;
    // Checked before the text is fetched, so the typed password is not read; the field's name or
    // description may already have been returned above.
    if (atspi_accessible_get_role(a, &h) == ATSPI_ROLE_PASSWORD_TEXT) return {};
    if (AtspiText* t = atspi_accessible_get_text_iface(a)) {
        Fehler i;
        const int n = atspi_text_get_character_count(t, &i);
        Fehler j;
        QString s = i ? QString() : alsText(atspi_text_get_text(t, 0, n, &j));
        g_object_unref(t);
        return s;
    }
    return {};
}

int kinderzahl(AtspiAccessible* a) {
    Fehler f;
    const int n = atspi_accessible_get_child_count(a, &f);
    // A failed query counts as no children, which ends that branch and lets the walk go on.
    return f ? 0 : n;
}

Zugang kind(AtspiAccessible* a, int i) {
    Fehler f;
    return Zugang(atspi_accessible_get_child_at_index(a, i, &f));
}

void sammleIn(AtspiAccessible* a, int tiefe, QStringList& zeilen, int hoechstens) {
    // The limit counts lines, not visited elements; tested on entry, it also cuts short the
    // siblings still to come in the callers' loops.
    if (zeilen.size() >= hoechstens || tiefe > tiefeLesen) return;
    const QString r = rolle(a);
    // Elements without a role or label give no line, but their children are still visited, since
    // containers hold the controls.
    if (!r.isEmpty()) {
        if (const QString b = beschriftung(a); !b.isEmpty()) zeilen << r + QStringLiteral(": ") + b;
    }
    const int n = kinderzahl(a);
    for (int i = 0; i < n; ++i)
        if (Zugang k = kind(a, i)) sammleIn(k.get(), tiefe + 1, zeilen, hoechstens);
}

// genau: the label equals the text; else it contains it (both lower case).
std::optional<UiElement> findeIn(AtspiAccessible* a, const QString& text, bool genau, int tiefe,
                                 QList<int>& pfad) {
    if (tiefe > tiefeSuchen) return std::nullopt;
    const QString r = rolle(a);
    if (klickbar(r)) {
        const QString b = beschriftung(a);
        const QString klein = b.toLower();
        if (!b.isEmpty() && (genau ? klein == text : klein.contains(text)))
            return UiElement{r, b, pfad};
    }
    const int n = kinderzahl(a);
    for (int i = 0; i < n; ++i) {
        Zugang k = kind(a, i);
        if (!k) continue;
        // pfad holds the child indexes from the window down: {2, 0} is the first child of the
        // window's third child. A hit copies it, so the index can be taken off again either way.
        pfad.append(i);
        auto e = findeIn(k.get(), text, genau, tiefe + 1, pfad);
        pfad.removeLast();
        if (e) return e;
    }
    return std::nullopt;
}

Zugang fenster(qint64 pid) {
    return Zugang(AtspiLeser::fensterVon(pid));
}

// The action a click means: "click", "press", "activate" or "toggle", else the first.
bool loese(AtspiAccessible* a) {
    AtspiAction* aktion = atspi_accessible_get_action_iface(a);
    if (!aktion) return false;
    Fehler f;
    const int n = atspi_action_get_n_actions(aktion, &f);
    // -1 means there is no action at all. With "focus" and "press" on offer the loop moves the
    // choice from 0 to 1.
    int wahl = n > 0 ? 0 : -1;
    for (int i = 0; i < n; ++i) {
        Fehler g;
        const QString name = alsText(atspi_action_get_action_name(aktion, i, &g)).toLower();
        if (name == QLatin1String("click") || name == QLatin1String("press") ||
            name == QLatin1String("activate") || name == QLatin1String("toggle")) {
            wahl = i;
            break;
        }
    }
    bool ok = false;
    if (wahl >= 0) {
        Fehler h;
        ok = atspi_action_do_action(aktion, wahl, &h) && !h;
    }
    g_object_unref(aktion);
    return ok;
}

} // namespace

UiLesung sammle(qint64 pid, int hoechstens) {
    Zugang w = fenster(pid);
    if (!w) return {UiLesung::Art::keinFenster, {}};
    UiLesung l{UiLesung::Art::ok, {}};
    sammleIn(w.get(), 0, l.zeilen, hoechstens);
    return l;
}

UiSuche finde(qint64 pid, const QString& text) {
    Zugang w = fenster(pid);
    if (!w) return {UiSuche::Art::keinFenster, {}};
    const QString klein = text.toLower();
    // The exact pass covers the whole tree first: a search for "OK" finds the button "OK" even if
    // "Book" comes earlier, which only the second pass would accept.
    for (bool genau : {true, false}) {
        QList<int> pfad;
        if (auto e = findeIn(w.get(), klein, genau, 0, pfad))
            return {UiSuche::Art::gefunden, std::move(*e)};
    }
    return {UiSuche::Art::nichtGefunden, {}};
}

UiDruck druecke(qint64 pid, const UiElement& element) {
    Zugang a = fenster(pid);
    for (int i : element.pfad) {
        // A vanished window or child ends up as veraendert below.
        if (!a) break;
        a = kind(a.get(), i);
    }
    // The indexes may lead to a different element by now; comparing role and label keeps the click
    // from landing on it.
    if (!a || rolle(a.get()) != element.rolle || beschriftung(a.get()) != element.beschriftung)
        return UiDruck::veraendert;
    return loese(a.get()) ? UiDruck::gedrueckt : UiDruck::fehlgeschlagen;
}

} // namespace AXBaum
