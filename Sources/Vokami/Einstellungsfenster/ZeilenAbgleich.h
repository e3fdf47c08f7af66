#pragma once

#include <QBoxLayout>
#include <QList>
#include <QUuid>
#include <QWidget>

#include <map>
#include <set>

// Keeps the rows of a list page in step with the list in the model, matched by id: rows
// whose entry went away are deleted, a new entry gets a row from `baue`, the rows stand
// in the list's order, and `zeige` puts each entry's values into its row. Rows that stay
// keep their widgets, so a field being edited keeps its focus and cursor.
namespace ZeilenAbgleich {

template <class Eintrag, class Zeile, class Baue, class Zeige>
void gleicheAb(const QList<Eintrag>& liste, std::map<QUuid, Zeile>& zeilen, QBoxLayout* layout,
               QWidget* Zeile::*widget, Baue baue, Zeige zeige) {
    std::set<QUuid> da;
    for (const Eintrag& e : liste)
        da.insert(e.id);
    for (auto it = zeilen.begin(); it != zeilen.end();) {
        if (da.count(it->first)) {
            ++it;
            continue;
        }
        delete (it->second.*widget);
        it = zeilen.erase(it);
    }
    int stelle = 0;
    for (const Eintrag& e : liste) {
        auto it = zeilen.find(e.id);
        if (it == zeilen.end()) it = zeilen.emplace(e.id, baue(e.id)).first;
        QWidget* w = (it->second.*widget);
        if (layout->indexOf(w) != stelle) {
            layout->removeWidget(w);
            layout->insertWidget(stelle, w);
        }
        ++stelle;
        zeige(it->second, e);
    }
}

} // namespace ZeilenAbgleich
