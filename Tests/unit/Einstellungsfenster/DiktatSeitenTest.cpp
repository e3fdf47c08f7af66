// The dictation pages: writing style, vocabulary and snippets.
#include "SeitenFixture.h"

#include "Vokami/Einstellungsfenster/SchreibstilSeite.h"
#include "Vokami/Einstellungsfenster/TextbausteinSeite.h"
#include "Vokami/Einstellungsfenster/VokabularSeite.h"
#include "VokamiCore/Einstellungen/Textbaustein.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

using Feld = SettingsModel::Feld;

// Chooses an entry as a user would: by its stored value, then with activated(), which
// setCurrentIndex() does not send. For a missing value findData() gives -1, and the ASSERT returns
// before the box would lose its selection.
void waehle(QComboBox* box, const QString& wert) {
    const int i = box->findData(wert);
    ASSERT_GE(i, 0) << wert.toStdString();
    box->setCurrentIndex(i);
    emit box->activated(i);
}

class DiktatSeiten : public SeitenFixture {};

TEST_F(DiktatSeiten, StilUndProfilSpeichernRohwerteUnbekannteBleiben) {
    auto* s = seite<SchreibstilSeite>(Kategorie::schreibstil);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->stil()->currentData().toString(), QStringLiteral("Normal"));
    EXPECT_EQ(s->profil()->currentData().toString(), QStringLiteral("Keins"));
    EXPECT_EQ(s->stil()->count(), 6);
    waehle(s->stil(), QStringLiteral("Wörtlich / Roh"));
    waehle(s->profil(), QStringLiteral("Entwickler"));
    // The stored text is the entry's raw value, with umlaut, blanks and slash, so renaming such a
    // value would orphan settings already saved.
    EXPECT_EQ(einst().lies(Einst::schreibstil), QStringLiteral("Wörtlich / Roh"));
    EXPECT_EQ(einst().lies(Einst::diktatProfil), QStringLiteral("Entwickler"));

    // A stored value no entry carries selects nothing and is not overwritten by a showing.
    speicher->setzeText(QStringLiteral("diktatProfil"), QStringLiteral("Astrologie"));
    model.lade();
    // Index -1 means no selection. Falling back to "Keins" would show the user a choice that is
    // not the stored one.
    EXPECT_EQ(s->profil()->currentIndex(), -1);
    EXPECT_EQ(speicher->text(QStringLiteral("diktatProfil")), QStringLiteral("Astrologie"));
}

TEST_F(DiktatSeiten, VokabularWirdMitZeilenumbruechenWoertlichGespeichert) {
    auto* s = seite<VokabularSeite>(Kategorie::vokabular);
    ASSERT_NE(s, nullptr);
    v().show();
    s->editor()->setFocus();
    QTest::keyClicks(s->editor(), QStringLiteral("Kubernetes"));
    EXPECT_EQ(einst().lies(Einst::vokabular), QStringLiteral("Kubernetes"));
    QTest::keyClick(s->editor(), Qt::Key_Return);
    QTest::keyClicks(s->editor(), QStringLiteral("  Qt, QCoro "));
    // The line break and the blanks at both ends of the second line are kept; nothing is trimmed
    // or split while typing.
    EXPECT_EQ(einst().lies(Einst::vokabular), QStringLiteral("Kubernetes\n  Qt, QCoro "));
    // Reloading shows the same text without moving the caret or storing again.
    const int caret = s->editor()->textCursor().position();
    model.lade();
    // The caret is at 10 + 1 + 12 = 23, the end of the text. A plain setPlainText() on reloading
    // would put it back to 0.
    EXPECT_EQ(s->editor()->textCursor().position(), caret);
}

// Reads the stored JSON directly, past the model. A missing or unreadable value gives an empty
// array, so a test fails on the size and does not crash.
QJsonArray gespeicherteBausteine(const std::shared_ptr<Speicher>& speicher) {
    return QJsonDocument::fromJson(speicher->daten(QStringLiteral("textbausteine")).value_or(""))
        .array();
}

TEST_F(DiktatSeiten, BausteineHinzufuegenLoeschenBearbeitenBehaltenFokus) {
    // An empty list is stored on purpose, because without a readable list the page starts with the
    // default snippets.
    einst().setze(Einst::textbausteine, {});
    model.lade();
    auto* s = seite<TextbausteinSeite>(Kategorie::bausteine);
    ASSERT_NE(s, nullptr);
    v().show();
    v().activateWindow();
    // A widget has keyboard focus only in an active window, so the hasFocus() check below depends
    // on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v()));
    EXPECT_TRUE(s->karten().isEmpty());

    for (int i = 0; i < 3; ++i)
        s->hinzufuegen()->click();
    const auto liste = model.wertAls<QList<Textbaustein>>(Feld::textbausteine);
    ASSERT_EQ(liste.size(), 3);
    // All new snippets get the same name, so only the id tells them apart, and cards are looked up
    // by it.
    EXPECT_NE(liste[0].id, liste[1].id);
    QJsonArray json = gespeicherteBausteine(speicher);
    ASSERT_EQ(json.size(), 3);
    EXPECT_EQ(json[1].toObject()["name"].toString(), QStringLiteral("Neuer Baustein"));
    EXPECT_EQ(s->karten().size(), 3);

    // Typing in the last card: every keystroke stores, the field keeps focus and caret.
    auto letzte = s->karte(liste[2].id);
    letzte.ausloeser->setFocus();
    QTest::keyClicks(letzte.ausloeser, QStringLiteral("meine adresse"));
    letzte.ausloeser->setCursorPosition(5);
    // Inserted at position 5 of "meine adresse", the X gives "meineX adresse" with the caret at 6.
    // If storing rebuilt the card or set its text again, focus or caret would be lost here.
    QTest::keyClicks(letzte.ausloeser, QStringLiteral("X"));
    EXPECT_TRUE(letzte.ausloeser->hasFocus());
    EXPECT_EQ(letzte.ausloeser->cursorPosition(), 6);
    EXPECT_EQ(s->karte(liste[2].id).ausloeser, letzte.ausloeser); // the same widget
    json = gespeicherteBausteine(speicher);
    EXPECT_EQ(json[2].toObject()["ausloeser"].toString(), QStringLiteral("meineX adresse"));
    letzte.inhalt->setFocus();
    QTest::keyClicks(letzte.inhalt, QStringLiteral("Zeile"));
    EXPECT_EQ(gespeicherteBausteine(speicher)[2].toObject()["inhalt"].toString(),
              QStringLiteral("Zeile"));

    // Deleting the middle card keeps the order of the others.
    s->karte(liste[1].id).loeschen->click();
    json = gespeicherteBausteine(speicher);
    ASSERT_EQ(json.size(), 2);
    EXPECT_EQ(QUuid(json[0].toObject()["id"].toString()), liste[0].id);
    EXPECT_EQ(QUuid(json[1].toObject()["id"].toString()), liste[2].id);
    EXPECT_EQ(s->karten().size(), 2);
    // Looking up a deleted id is allowed and gives an entry whose card is null.
    EXPECT_EQ(s->karte(liste[1].id).karte, nullptr);
}

TEST_F(DiktatSeiten, UnlesbareListeZeigtVorgabenErsteAenderungSpeichertSie) {
    speicher->setzeDaten(QStringLiteral("textbausteine"), "{kaputt");
    model.lade();
    auto* s = seite<TextbausteinSeite>(Kategorie::bausteine);
    const auto vorgaben = model.wertAls<QList<Textbaustein>>(Feld::textbausteine);
    ASSERT_FALSE(vorgaben.isEmpty());
    EXPECT_EQ(s->karten().size(), vorgaben.size());
    // Building and showing the page wrote nothing.
    EXPECT_EQ(speicher->daten(QStringLiteral("textbausteine")), QByteArray("{kaputt"));
    s->hinzufuegen()->click();
    // The first real change writes the whole list shown, defaults plus the new snippet, and so
    // replaces the unreadable value.
    EXPECT_EQ(gespeicherteBausteine(speicher).size(), vorgaben.size() + 1);
}

} // namespace
