// The language check finds a text of another language wherever a user reads it, and
// leaves alone what is this language's own, the same in every language, or no interface
// text at all.
#include "Vokami/Render/Sprachpruefung.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <array>
#include <utility>

namespace {

// key → texts in de, en, fr, es, ja, zh
Lokalisierung::Tabellen tabellen() {
    const std::pair<const char*, std::array<const char*, 6>> eintraege[] = {
        {"k.speichern", {"Speichern", "Save", "Enregistrer", "Guardar", "保存", "保存"}},
        {"k.modus", {"Modus", "Mode", "Mode", "Modo", "モード", "模式"}},
        {"nav.hud", {"HUD", "HUD", "HUD", "HUD", "HUD", "HUD"}},
        {"k.verlauf", {"Verlauf", "History", "", "Historial", "履歴", "历史"}},
        {"k.zwei",
         {"Erste Zeile\nzweite", "First line\nsecond", "Première ligne\nseconde",
          "Primera línea\nsegunda", "一行目\n二行目", "第一行\n第二行"}},
        {"k.aktion", {"Aktion", "Action", "Action", "Acción", "アクション", "操作"}},
        {"k.gruesse", {"Grüße", "Greetings", "Salutations", "Saludos", "挨拶", "问候"}},
        {"k.anzahl", {"%1 Wörter", "%1 words", "%1 mots", "%1 palabras", "%1 語", "%1 个词"}},
    };
    Lokalisierung::Tabellen t;
    const QStringList sprachen = Lokalisierung::sprachen();
    for (const auto& [schluessel, texte] : eintraege)
        for (qsizetype i = 0; i < sprachen.size(); ++i)
            t[sprachen[i]].insert(QString::fromLatin1(schluessel), QString::fromUtf8(texte[i]));
    return t;
}

TEST(Sprachpruefung, FremdeTexteUndWasKeinerIst) {
    struct Fall {
        const char* name;
        const char* sprache;
        const char* text;
        const char* schluessel; // nullptr: no finding
        const char* textSprache;
        const char* uebersetzung;
    };
    const Fall faelle[] = {
        {"deutsch im englischen", "en", "Speichern", "k.speichern", "de", "Save"},
        {"englisch im deutschen", "de", "Save", "k.speichern", "en", "Speichern"},
        {"englisch im japanischen", "ja", "Save", "k.speichern", "en", "保存"},
        {"eigene Sprache", "de", "Speichern", nullptr, nullptr, nullptr},
        // Card titles show their text in capitals.
        {"in Großbuchstaben", "en", "SPEICHERN", "k.speichern", "de", "Save"},
        {"ß in Großbuchstaben", "fr", "GRÜSSE", "k.gruesse", "de", "Salutations"},
        {"eigene in Großbuchstaben", "de", "GRÜSSE", nullptr, nullptr, nullptr},
        {"eigene klein", "en", "save", nullptr, nullptr, nullptr},
        {"zwei Sprachen gleich", "zh", "保存", nullptr, nullptr, nullptr},
        {"Wort auch dieser Sprache", "fr", "Mode", nullptr, nullptr, nullptr},
        {"Wort einer anderen", "es", "Mode", "k.modus", "en", "Modo"},
        {"überall gleich", "ja", "HUD", nullptr, nullptr, nullptr},
        {"mehrzeilig gelesen", "en", "Erste Zeile zweite", "k.zwei", "de", "First line second"},
        {"Teil eines Textes", "en", "Speichern und schließen", nullptr, nullptr, nullptr},
        {"zusammengesetzt", "en", "12 Wörter", nullptr, nullptr, nullptr},
        {"Nutzerdaten", "en", "Hauptbahnhof", nullptr, nullptr, nullptr},
        {"Zahl", "de", "2", nullptr, nullptr, nullptr},
        // The lookup falls back to English; nothing of its own to hold against.
        {"leere Übersetzung", "fr", "Verlauf", nullptr, nullptr, nullptr},
    };
    const auto t = tabellen();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QList<Sprachpruefung::SichtbarerText> texte{
            {QString::fromUtf8(f.text), QStringLiteral("QLabel#probe")}};
        const auto befunde = Sprachpruefung::pruefe(texte, QString::fromLatin1(f.sprache), t);
        if (!f.schluessel) {
            EXPECT_TRUE(befunde.isEmpty()) << befunde.value(0).beschreibung().toStdString();
            continue;
        }
        ASSERT_EQ(befunde.size(), 1);
        EXPECT_EQ(befunde[0].text, QString::fromUtf8(f.text));
        EXPECT_EQ(befunde[0].wo, QStringLiteral("QLabel#probe"));
        EXPECT_EQ(befunde[0].schluessel, QString::fromLatin1(f.schluessel));
        EXPECT_EQ(befunde[0].textSprache, QString::fromLatin1(f.textSprache));
        EXPECT_EQ(befunde[0].uebersetzung, QString::fromUtf8(f.uebersetzung));
        EXPECT_TRUE(befunde[0].beschreibung().contains(QString::fromUtf8(f.text)));
    }
}

// A caption its widget paints itself.
class Beschriftung : public QWidget {
public:
    explicit Beschriftung(QString text = QStringLiteral("Speichern"))
        : text_(std::move(text)) {
        setMinimumSize(160, 24);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    QString text_;
};

template <class W> W* benannt(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// One widget of each kind carries the German word where a user reads it, one paints it
// itself; a text field carries it as the user's own text, and a hidden label carries it
// out of sight. Painted runs of widgets whose text is known already add nothing.
TEST(Sprachpruefung, JedeStelleEinesFensters) {
    const QString wort = QStringLiteral("Speichern");
    QWidget fenster;
    fenster.setWindowTitle(wort);
    auto* spalte = new QVBoxLayout(&fenster);
    spalte->addWidget(benannt(new QLabel(QStringLiteral("<b>Speichern</b>")), "reich"));
    spalte->addWidget(benannt(new QPushButton(QStringLiteral("&Speichern")), "knopf"));
    spalte->addWidget(benannt(new QGroupBox(wort), "gruppe"));
    auto* reiter = benannt(new QTabBar, "reiter");
    reiter->addTab(QStringLiteral("HUD"));
    reiter->addTab(wort);
    reiter->setTabToolTip(0, wort);
    spalte->addWidget(reiter);
    auto* auswahl = benannt(new QComboBox, "auswahl");
    auswahl->addItems({QStringLiteral("Save"), wort});
    spalte->addWidget(auswahl);
    auto* feld = benannt(new QLineEdit(wort), "feld");
    feld->setPlaceholderText(wort);
    spalte->addWidget(feld);
    auto* liste = benannt(new QListWidget, "liste");
    liste->addItem(wort);
    spalte->addWidget(liste);
    auto* zahl = benannt(new QSpinBox, "zahl");
    zahl->setSuffix(QStringLiteral(" Speichern"));
    spalte->addWidget(zahl);
    auto* tipp = benannt(new QLabel(QStringLiteral("Save")), "tipp");
    tipp->setToolTip(wort);
    spalte->addWidget(tipp);
    auto* versteckt = benannt(new QLabel(wort), "versteckt");
    spalte->addWidget(versteckt);
    versteckt->hide();
    spalte->addWidget(benannt(new Beschriftung, "maler"));
    fenster.setAttribute(Qt::WA_DontShowOnScreen);
    fenster.show();
    QList<Textpruefung::Lauf> gemalt;
    Textpruefung::pruefe(fenster, &gemalt);

    const auto t = tabellen();
    QStringList orte;
    for (const auto& b : Sprachpruefung::pruefe(fenster, gemalt, QStringLiteral("en"), t)) {
        EXPECT_EQ(b.text, wort) << b.beschreibung().toStdString();
        orte.append(b.wo);
    }
    QStringList erwartet{
        QStringLiteral("QComboBox#auswahl Eintrag 1"),
        QStringLiteral("QGroupBox#gruppe"),
        QStringLiteral("QLabel#reich"),
        QStringLiteral("QLabel#tipp Tooltip"),
        QStringLiteral("QListWidget#liste Eintrag 0"),
        QStringLiteral("QPushButton#knopf"),
        QStringLiteral("QSpinBox#zahl Suffix"),
        QStringLiteral("QTabBar#reiter Reiter 0 Tooltip"),
        QStringLiteral("QTabBar#reiter Reiter 1"),
        QStringLiteral("QWidget Fenstertitel"),
        QStringLiteral("QLineEdit#feld Platzhalter"),
    };
    orte.sort();
    erwartet.sort();
    EXPECT_EQ(orte, erwartet);

    // In German the same window is right, but for its two English words.
    QStringList deutsch;
    for (const auto& b : Sprachpruefung::pruefe(fenster, gemalt, QStringLiteral("de"), t))
        deutsch.append(b.wo + u' ' + b.text);
    deutsch.sort();
    EXPECT_EQ(deutsch, (QStringList{QStringLiteral("QComboBox#auswahl Eintrag 0 Save"),
                                    QStringLiteral("QLabel#tipp Save")}));
}

// A Japanese line is painted in runs of one script each; its Kanji alone are a Chinese
// word, the whole line is no text of any table.
TEST(Sprachpruefung, GemalteZeileGanz) {
    Beschriftung zeile(QStringLiteral("操作を選ぶ"));
    zeile.setAttribute(Qt::WA_DontShowOnScreen);
    zeile.show();
    QList<Textpruefung::Lauf> gemalt;
    Textpruefung::pruefe(zeile, &gemalt);
    ASSERT_EQ(gemalt.size(), 1);
    EXPECT_EQ(gemalt[0].text, QStringLiteral("操作を選ぶ"));
    EXPECT_TRUE(Sprachpruefung::pruefe(zeile, gemalt, QStringLiteral("ja"), tabellen()).isEmpty());
}

} // namespace
