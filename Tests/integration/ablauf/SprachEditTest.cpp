#include "ProgrammSitzung.h"

#include <QJsonArray>
#include <QJsonDocument>

// Voice edit with the real program: text selected in a GTK 3 text view, the dictation key
// held, an instruction spoken; the edited text replaces the selection. In both insertion
// modes, through the view's selection on the accessibility bus, and through the keyboard
// copy while the program has no accessibility bus yet, then through the bus once it came.
namespace {

constexpr const char* alt = "hallo welt wie gehts";
constexpr const char* markiert = "welt wie";
constexpr const char* bearbeitet = "hallo WELT WIE gehts";

class SprachEdit : public ProgrammSitzung, public ::testing::WithParamInterface<bool> {
protected:
    bool zwischenablage() const { return GetParam(); }

    void SetUp() override {
        ProgrammSitzung::SetUp();
        if (HasFatalFailure()) return;
        transkript = QStringLiteral("schreib das groß");
        backend.chatAntwort = QStringLiteral("WELT WIE");
        schreibeEinstellungen({{"zwischenablageModus", QJsonObject{{"b", zwischenablage()}}}});
    }

    // One voice edit of "welt wie" in a fresh GTK 3 view; true when the view shows the
    // edited text. The request to the model must carry the selection.
    void bearbeite() {
        const auto senke = gtkSenke(GtkSenkeProzess::Version::gtk3);
        ASSERT_TRUE(senke->laeuft());
        ASSERT_TRUE(senke->setze(QString::fromLatin1(alt)));
        ASSERT_TRUE(senke->waehle(6, 8));
        ASSERT_TRUE(senke->aktiviere());
        const qsizetype anfragen = backend.chatAnfragen().size();
        XTastatur tastatur;
        sprich(tastatur, "Control_L", QStringLiteral("Schreib das groß"));
        if (HasFatalFailure()) return;
        EXPECT_TRUE(senke->warteAufText(QString::fromLatin1(bearbeitet), 30000))
            << senke->text().toStdString() << "\n"
            << logText().toStdString();
        const auto alle = backend.chatAnfragen();
        ASSERT_GT(alle.size(), anfragen);
        const QString nutzer = BackendGegenstelle::letzteNachricht(alle.last());
        EXPECT_EQ(nutzer, QStringLiteral("MARKIERTER TEXT:\n") + QString::fromLatin1(markiert) +
                              QStringLiteral("\n\nANWEISUNG (gesprochen):\n") + transkript);
    }
};

} // namespace

TEST_P(SprachEdit, UeberDieAuswahlImBarrierefreiheitsbaum) {
    ASSERT_TRUE(bus.starteAtspi());
    starteVokami();
    if (HasFatalFailure()) return;
    bearbeite();
    if (HasFatalFailure()) return;
    EXPECT_FALSE(logText().contains(QStringLiteral("AX-EDIT: keine Auswahl gefunden")))
        << logText().toStdString();
    EXPECT_FALSE(logText().contains(QStringLiteral("AX-EDIT: Auswahl kopiert")));
    beendeSauber();
}

// The program meets no accessibility bus at first (its registration failed): the
// selection is copied with the keyboard. Once the bus is there, the next edit reads it
// from the tree again.
TEST_P(SprachEdit, NachFehlgeschlagenerAnmeldung) {
    starteVokami();
    if (HasFatalFailure()) return;
    bearbeite();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(logText().contains(QStringLiteral("AX: AT-SPI nicht verfügbar")))
        << logText().toStdString();
    EXPECT_TRUE(logText().contains(QStringLiteral("AX-EDIT: Auswahl kopiert (8 Z.)")))
        << logText().toStdString();

    ASSERT_TRUE(bus.starteAtspi());
    const qsizetype kopien = logText().count(QStringLiteral("AX-EDIT: Auswahl kopiert"));
    // Right after a paste the program ignores synthetic keys for a moment (they could be
    // its own); a person's next press comes later than that.
    warteBis([] { return false; }, 1000);
    bearbeite();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(logText().contains(QStringLiteral("AX: mit dem Barrierefreiheitsbus verbunden")))
        << logText().toStdString();
    EXPECT_EQ(logText().count(QStringLiteral("AX-EDIT: Auswahl kopiert")), kopien)
        << logText().toStdString();
    beendeSauber();
}

INSTANTIATE_TEST_SUITE_P(Einfuegemodus, SprachEdit, ::testing::Bool(), [](const auto& info) {
    return info.param ? std::string("Zwischenablage") : std::string("Tippen");
});
