#include "Vokami/Render/Sprachpruefung.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QSpinBox>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace Sprachpruefung {

namespace {

// As the user reads it: rich text as its plain text, white space as single spaces (a
// table's line break and a label's wrap are the same text).
QString gelesen(const QString& text) {
    const QString klar =
        Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    return klar.simplified();
}

// Case aside: a card title shows its text in capitals ("Straße" as "STRASSE").
QString ohneGross(const QString& text) {
    return text.toUpper();
}

// Buttons, group boxes and tabs show "&x" as an underlined x and "&&" as "&".
QString ohneKuerzel(const QString& text) {
    QString r;
    r.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) ++i;
        r.append(text[i]);
    }
    return r;
}

class Sammler {
public:
    QList<SichtbarerText> texte;

    // reich: the widget shows rich text as such (a label or a tooltip); elsewhere "<b>"
    // is what the user reads.
    void nimm(const QWidget& w, const QString& wo, const QString& text, bool reich = false) {
        const QString t = reich ? gelesen(text) : text.simplified();
        if (!t.isEmpty()) texte.append({t, Textpruefung::name(&w) + wo});
    }

    void eintraege(const QAbstractItemView& sicht) {
        const QAbstractItemModel* m = sicht.model();
        if (m) zeilen(sicht, *m, sicht.rootIndex());
    }

private:
    void zeilen(const QWidget& w, const QAbstractItemModel& m, const QModelIndex& eltern) {
        for (int z = 0; z < m.rowCount(eltern); ++z)
            for (int s = 0; s < m.columnCount(eltern); ++s) {
                const QModelIndex i = m.index(z, s, eltern);
                const QString wo = QStringLiteral(" Eintrag %1").arg(z);
                nimm(w, wo, m.data(i, Qt::DisplayRole).toString());
                nimm(w, wo + QStringLiteral(" Tooltip"), m.data(i, Qt::ToolTipRole).toString(),
                     true);
                if (s == 0) zeilen(w, m, i);
            }
    }
};

} // namespace

QList<SichtbarerText> sammle(QWidget& wurzel) {
    Sammler s;
    s.nimm(wurzel, QStringLiteral(" Fenstertitel"), wurzel.windowTitle());
    QList<QWidget*> alle{&wurzel};
    alle += wurzel.findChildren<QWidget*>();
    for (QWidget* w : alle) {
        if (w != &wurzel && (!w->isVisibleTo(&wurzel) || w->isWindow())) continue;
        s.nimm(*w, QStringLiteral(" Tooltip"), w->toolTip(), true);
        if (const auto* l = qobject_cast<QLabel*>(w)) {
            s.nimm(*w, {}, l->text(), l->textFormat() != Qt::PlainText);
        } else if (const auto* b = qobject_cast<QAbstractButton*>(w)) {
            s.nimm(*w, {}, ohneKuerzel(b->text()));
        } else if (const auto* g = qobject_cast<QGroupBox*>(w)) {
            s.nimm(*w, {}, ohneKuerzel(g->title()));
        } else if (const auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i) {
                s.nimm(*w, QStringLiteral(" Reiter %1").arg(i), ohneKuerzel(t->tabText(i)));
                s.nimm(*w, QStringLiteral(" Reiter %1 Tooltip").arg(i), t->tabToolTip(i), true);
            }
        } else if (const auto* c = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < c->count(); ++i)
                s.nimm(*w, QStringLiteral(" Eintrag %1").arg(i), c->itemText(i));
            s.nimm(*w, QStringLiteral(" Platzhalter"), c->placeholderText());
        } else if (const auto* e = qobject_cast<QLineEdit*>(w)) {
            s.nimm(*w, QStringLiteral(" Platzhalter"), e->placeholderText());
        } else if (const auto* te = qobject_cast<QTextEdit*>(w)) {
            s.nimm(*w, QStringLiteral(" Platzhalter"), te->placeholderText());
        } else if (const auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
            s.nimm(*w, QStringLiteral(" Platzhalter"), pe->placeholderText());
        } else if (const auto* v = qobject_cast<QAbstractItemView*>(w)) {
            s.eintraege(*v);
        }
        if (const auto* sb = qobject_cast<QAbstractSpinBox*>(w))
            s.nimm(*w, QStringLiteral(" Sonderwert"), sb->specialValueText());
        if (const auto* sb = qobject_cast<QSpinBox*>(w)) {
            s.nimm(*w, QStringLiteral(" Präfix"), sb->prefix());
            s.nimm(*w, QStringLiteral(" Suffix"), sb->suffix());
        } else if (const auto* db = qobject_cast<QDoubleSpinBox*>(w)) {
            s.nimm(*w, QStringLiteral(" Präfix"), db->prefix());
            s.nimm(*w, QStringLiteral(" Suffix"), db->suffix());
        }
    }
    return s.texte;
}

QString Befund::beschreibung() const {
    return QStringLiteral("%1: \"%2\" ist %3 (%4), hier \"%5\"")
        .arg(wo, text, textSprache, schluessel, uebersetzung);
}

QList<Befund> pruefe(const QList<SichtbarerText>& texte, const QString& sprache,
                     const Lokalisierung::Tabellen& tabellen) {
    const auto hier = tabellen.value(sprache);
    QSet<QString> eigene;
    for (auto it = hier.begin(); it != hier.end(); ++it)
        eigene.insert(ohneGross(gelesen(it.value())));
    // The other languages in their fixed order, so a text that is German and English
    // alike is named as the German one, every run the same.
    QHash<QString, std::pair<QString, QString>> fremde; // text in capitals → language, key
    for (const QString& andere : Lokalisierung::sprachen()) {
        if (andere == sprache) continue;
        const auto tabelle = tabellen.value(andere);
        QStringList schluessel = tabelle.keys();
        schluessel.sort();
        for (const QString& k : schluessel) {
            const QString t = ohneGross(gelesen(tabelle.value(k)));
            const bool wort = std::any_of(t.begin(), t.end(), [](QChar c) { return c.isLetter(); });
            if (wort && !eigene.contains(t) && !fremde.contains(t)) fremde.insert(t, {andere, k});
        }
    }
    QList<Befund> befunde;
    QSet<QString> gemeldet;
    for (const SichtbarerText& s : texte) {
        const auto it = fremde.constFind(ohneGross(s.text));
        if (it == fremde.constEnd()) continue;
        const QString schluessel = it->second;
        const QString uebersetzung = gelesen(hier.value(schluessel));
        // A key this language leaves empty shows nothing of its own to compare with.
        if (uebersetzung.isEmpty()) continue;
        if (gemeldet.contains(s.wo + u'\n' + s.text)) continue;
        gemeldet.insert(s.wo + u'\n' + s.text);
        befunde.append({s.text, s.wo, schluessel, it->first, uebersetzung});
    }
    return befunde;
}

QList<Befund> pruefe(QWidget& wurzel, const QList<Textpruefung::Lauf>& gemalt,
                     const QString& sprache, const Lokalisierung::Tabellen& tabellen) {
    QList<SichtbarerText> texte = sammle(wurzel);
    const qsizetype bekannt = texte.size();
    // A label's or a list's own painting shows what sammle already has, maybe wrapped
    // into lines.
    const auto schonDa = [&](const QString& t) {
        for (qsizetype i = 0; i < bekannt; ++i)
            if (texte[i].text.contains(t)) return true;
        return false;
    };
    for (const Textpruefung::Lauf& l : gemalt) {
        const QString t = l.text.simplified();
        if (!t.isEmpty() && !schonDa(t)) texte.append({t, l.wo + QStringLiteral(" gemalt")});
    }
    return pruefe(texte, sprache, tabellen);
}

} // namespace Sprachpruefung
