#include <atspi/atspi.h>

#include "Plattform/Atspi/AtspiGriff.h"
#include "Plattform/Atspi/AtspiLeser.h"
#include "Plattform/Atspi/AtspiVerbindung.h"

#include <QList>
#include <QString>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace AtspiLeser {
namespace {
constexpr int hoechstensKnoten = 20000;
constexpr qsizetype hoechstensZeichen = 2'000'000;
constexpr char32_t eingebettet = 0xFFFC; // an object inside a text

using AtspiGriff::Fehler;
using AtspiGriff::hat;
using AtspiGriff::Zugang;

std::vector<Zugang> kinder(AtspiAccessible* a) {
    std::vector<Zugang> liste;
    Fehler f;
    const int n = atspi_accessible_get_child_count(a, &f);
    for (int i = 0; !f && i < n; ++i) {
        Fehler g;
        if (AtspiAccessible* k = atspi_accessible_get_child_at_index(a, i, &g))
            liste.emplace_back(k);
    }
    return liste;
}

Zugang anwendung(qint64 pid) {
    Zugang desktop(atspi_get_desktop(0));
    if (!desktop) return nullptr;
    AtspiVerbindung::belebe(desktop.get());
    atspi_accessible_clear_cache(desktop.get());
    for (auto& app : kinder(desktop.get())) {
        // After a new connection libatspi may take an application whose bus name the old
        // desktop had for the desktop itself: it cannot be read.
        if (ATSPI_OBJECT(app.get())->app == ATSPI_OBJECT(desktop.get())->app) continue;
        AtspiVerbindung::belebe(app.get());
        Fehler f;
        const qint64 p = atspi_accessible_get_process_id(app.get(), &f);
        if (f) continue;
        atspi_accessible_clear_cache(app.get()); // states change without us listening
        if (pid > 0 && p == pid) return std::move(app);
        if (pid <= 0) {
            for (auto& w : kinder(app.get()))
                if (hat(w.get(), ATSPI_STATE_ACTIVE)) return std::move(app);
        }
    }
    return nullptr;
}

Zugang aktivesFenster(AtspiAccessible* app) {
    auto fenster = kinder(app);
    for (auto& w : fenster)
        if (hat(w.get(), ATSPI_STATE_ACTIVE)) return std::move(w);
    for (auto& w : fenster)
        if (hat(w.get(), ATSPI_STATE_SHOWING)) return std::move(w);
    return fenster.empty() ? nullptr : std::move(fenster.front());
}

// Breadth first, into the parts in this state only, with a bound for huge trees.
template <typename Passt>
Zugang suche(AtspiAccessible* wurzel, AtspiStateType hinein, Passt passt) {
    std::deque<Zugang> offen;
    offen.emplace_back(static_cast<AtspiAccessible*>(g_object_ref(wurzel)));
    for (int besucht = 0; !offen.empty() && besucht < hoechstensKnoten; ++besucht) {
        Zugang a = std::move(offen.front());
        offen.pop_front();
        if (passt(a.get())) return a;
        for (auto& k : kinder(a.get()))
            if (hat(k.get(), hinein)) offen.push_back(std::move(k));
    }
    return nullptr;
}

AtspiStateSet* zustandsmenge(AtspiStateType zustand) {
    GArray* zustaende = g_array_new(FALSE, FALSE, sizeof(AtspiStateType));
    g_array_append_vals(zustaende, &zustand, 1);
    AtspiStateSet* menge = atspi_state_set_new(zustaende);
    g_array_free(zustaende, TRUE);
    return menge;
}

// The first object below wurzel in the given state and, when roles are given, of one of
// them, in one call for toolkits with the Collection interface (GTK, browsers): walking a
// browser's tree call by call takes seconds. nullopt when the toolkit cannot answer.
std::optional<Zugang> ersterTreffer(AtspiAccessible* wurzel, AtspiStateType zustand,
                                    std::initializer_list<AtspiRole> rollen = {}) {
    AtspiCollection* sammlung = atspi_accessible_get_collection_iface(wurzel);
    if (!sammlung) return std::nullopt;
    AtspiStateSet* menge = zustandsmenge(zustand);
    GArray* rollenListe = nullptr;
    if (rollen.size() > 0) {
        rollenListe = g_array_new(FALSE, FALSE, sizeof(AtspiRole));
        for (AtspiRole r : rollen)
            g_array_append_val(rollenListe, r);
    }
    AtspiMatchRule* regel = atspi_match_rule_new(
        menge, ATSPI_Collection_MATCH_ALL, nullptr, ATSPI_Collection_MATCH_NONE, rollenListe,
        rollenListe ? ATSPI_Collection_MATCH_ANY : ATSPI_Collection_MATCH_NONE, nullptr,
        ATSPI_Collection_MATCH_NONE, FALSE);
    Fehler f;
    GArray* treffer = atspi_collection_get_matches(
        sammlung, regel, ATSPI_Collection_SORT_ORDER_CANONICAL, 1, TRUE, &f);
    Zugang gefunden;
    if (treffer && treffer->len > 0)
        gefunden.reset(static_cast<AtspiAccessible*>(
            g_object_ref(g_array_index(treffer, AtspiAccessible*, 0))));
    if (treffer) {
        for (guint i = 0; i < treffer->len; ++i)
            g_object_unref(g_array_index(treffer, AtspiAccessible*, i));
        g_array_free(treffer, TRUE);
    }
    g_object_unref(regel);
    if (rollenListe) g_array_free(rollenListe, TRUE);
    g_object_unref(menge);
    g_object_unref(sammlung);
    if (f && !gefunden) return std::nullopt;
    return gefunden;
}

Zugang fokussiertIn(AtspiAccessible* wurzel) {
    if (auto treffer = ersterTreffer(wurzel, ATSPI_STATE_FOCUSED)) return std::move(*treffer);
    // Visible rather than showing: GTK 4 never reports its widgets as showing.
    return suche(wurzel, ATSPI_STATE_VISIBLE,
                 [](AtspiAccessible* a) { return hat(a, ATSPI_STATE_FOCUSED); });
}

// Objects that flow inside a line; everything else (headings, paragraphs, lists, ...)
// stands on lines of its own, as a page's rendered text shows it.
bool istImFliesstext(AtspiAccessible* a) {
    Fehler f;
    switch (atspi_accessible_get_role(a, &f)) {
    case ATSPI_ROLE_LINK:
    case ATSPI_ROLE_STATIC:
    case ATSPI_ROLE_IMAGE:
    case ATSPI_ROLE_MARK:
    case ATSPI_ROLE_SUBSCRIPT:
    case ATSPI_ROLE_SUPERSCRIPT:
    case ATSPI_ROLE_CONTENT_DELETION:
    case ATSPI_ROLE_CONTENT_INSERTION:
    case ATSPI_ROLE_TEXT:
        return true;
    default:
        return false;
    }
}

void zeilenende(QString& s) {
    if (!s.isEmpty() && !s.endsWith(u'\n')) s += u'\n';
}

QString text(AtspiText* t, int von, int bis) {
    Fehler f;
    gchar* roh = atspi_text_get_text(t, von, bis, &f);
    QString s = roh ? QString::fromUtf8(roh) : QString();
    g_free(roh);
    return s;
}

// The selected text ("" without a selection), read in characters; nullopt when the
// application did not answer (a slow one times out), which is not the same as none.
std::optional<QString> auswahl(AtspiText* t) {
    Fehler f;
    const int anzahl = atspi_text_get_n_selections(t, &f);
    if (f || anzahl < 0) return std::nullopt;
    if (anzahl == 0) return QString();
    Fehler g;
    AtspiRange* bereich = atspi_text_get_selection(t, 0, &g);
    if (g || !bereich) {
        g_free(bereich);
        return std::nullopt;
    }
    const int von = bereich->start_offset;
    const int bis = bereich->end_offset;
    g_free(bereich);
    if (bis <= von) return QString();
    Fehler h;
    gchar* roh = atspi_text_get_text(t, von, bis, &h);
    std::optional<QString> s;
    if (!h && roh) s = QString::fromUtf8(roh);
    g_free(roh);
    return s;
}

// The whole text, with embedded objects (links, paragraphs of a web page) replaced by
// their own text, as a page's rendered text reads.
QString flach(AtspiAccessible* a, int tiefe, qsizetype& budget) {
    if (tiefe > 64 || budget <= 0) return {};
    AtspiText* t = atspi_accessible_get_text_iface(a);
    if (!t) {
        QStringList teile;
        for (auto& k : kinder(a))
            if (const QString s = flach(k.get(), tiefe + 1, budget); !s.isEmpty()) teile << s;
        return teile.join(u'\n');
    }
    Fehler f;
    const int n = atspi_text_get_character_count(t, &f);
    const QString ganz = f ? QString() : text(t, 0, n);
    g_object_unref(t);
    budget -= ganz.size();
    if (!ganz.contains(QChar(eingebettet))) return ganz;
    AtspiHypertext* hyper = atspi_accessible_get_hypertext_iface(a);
    const auto kinderListe = hyper ? std::vector<Zugang>{} : kinder(a);
    QString ergebnis;
    int offset = 0, eingebettete = 0;
    for (char32_t z : ganz.toUcs4()) {
        if (z != eingebettet) {
            ergebnis += QString::fromUcs4(&z, 1);
        } else {
            Zugang objekt;
            if (hyper) {
                Fehler g;
                const int index = atspi_hypertext_get_link_index(hyper, offset, &g);
                if (AtspiHyperlink* link =
                        g ? nullptr : atspi_hypertext_get_link(hyper, index, &g)) {
                    objekt.reset(atspi_hyperlink_get_object(link, 0, &g));
                    g_object_unref(link);
                }
            } else if (eingebettete < static_cast<int>(kinderListe.size())) {
                objekt.reset(
                    static_cast<AtspiAccessible*>(g_object_ref(kinderListe[eingebettete].get())));
            }
            ++eingebettete;
            if (objekt) {
                const bool block = !istImFliesstext(objekt.get());
                if (block) zeilenende(ergebnis);
                ergebnis += flach(objekt.get(), tiefe + 1, budget);
                if (block) zeilenende(ergebnis);
            }
        }
        ++offset;
    }
    if (hyper) g_object_unref(hyper);
    return ergebnis;
}
} // namespace

_AtspiAccessible* fokussiertVon(qint64 pid) {
    Zugang app = anwendung(pid);
    if (!app) return nullptr;
    Zugang fenster = aktivesFenster(app.get());
    if (!fenster) return nullptr;
    return fokussiertIn(fenster.get()).release();
}

std::optional<FokusElement> fokus(qint64 pid) {
    Zugang element(fokussiertVon(pid));
    if (!element) return std::nullopt;
    FokusElement e;
    Fehler f;
    e.pid = atspi_accessible_get_process_id(element.get(), &f);
    Fehler g;
    gchar* rolle = atspi_accessible_get_role_name(element.get(), &g);
    e.rolle = rolle ? QString::fromUtf8(rolle) : QString();
    g_free(rolle);
    Fehler h;
    // A password field's content is never read.
    if (atspi_accessible_get_role(element.get(), &h) == ATSPI_ROLE_PASSWORD_TEXT) return e;
    if (AtspiText* t = atspi_accessible_get_text_iface(element.get())) {
        Fehler i;
        const int n = atspi_text_get_character_count(t, &i);
        e.wert = i ? QString() : text(t, 0, n);
        e.auswahl = auswahl(t);
        g_object_unref(t);
    }
    return e;
}

_AtspiAccessible* fensterVon(qint64 pid) {
    Zugang app = anwendung(pid);
    if (!app) return nullptr;
    return aktivesFenster(app.get()).release();
}

Seitenlesung dokumenttext(qint64 pid) {
    Zugang app = anwendung(pid);
    if (!app) return {{}, QStringLiteral("Anwendung nicht im Barrierefreiheitsbaum")};
    Zugang fenster = aktivesFenster(app.get());
    if (!fenster) return {{}, QStringLiteral("kein Fenster")};
    // The page of the tab on screen: background tabs' documents are not showing.
    auto treffer = ersterTreffer(fenster.get(), ATSPI_STATE_SHOWING,
                                 {ATSPI_ROLE_DOCUMENT_WEB, ATSPI_ROLE_DOCUMENT_FRAME});
    Zugang dokument =
        treffer ? std::move(*treffer)
                : suche(fenster.get(), ATSPI_STATE_SHOWING, [](AtspiAccessible* a) {
                      Fehler f;
                      const AtspiRole rolle = atspi_accessible_get_role(a, &f);
                      return rolle == ATSPI_ROLE_DOCUMENT_WEB || rolle == ATSPI_ROLE_DOCUMENT_FRAME;
                  });
    if (!dokument) return {{}, QStringLiteral("kein Dokument gefunden")};
    qsizetype budget = hoechstensZeichen;
    return {flach(dokument.get(), 0, budget), {}};
}
} // namespace AtspiLeser
