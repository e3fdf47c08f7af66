// The settings window as the program shows it: built by the window controller, hotkeys
// recorded from key events with their X keycodes, microphones from a real sound server.
#include "Vokami/Einstellungsfenster/EinstellungsFenster.h"
#include "Fakes/FakeGeheimnisSpeicher.h"
#include "Fakes/FakeKompositor.h"
#include "Hilfen/GeschriebenesLog.h"
#include "Hilfen/PulseSitzung.h"
#include "Hilfen/Warten.h"
#include "Plattform/Mikrofone.h"
#include "Plattform/X11/X11Tastentabelle.h"
#include "Vokami/Einstellungsfenster/MikrofonSeite.h"
#include "Vokami/Einstellungsfenster/NavZeile.h"
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "Vokami/Einstellungsfenster/SettingsView.h"
#include "Vokami/Einstellungsfenster/TastenSeite.h"
#include "Vokami/Einstellungsfenster/TastenZeile.h"
#include "Vokami/Fenster/FensterController.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/SchluesselTresor.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Konto/Konto.h"
#include "VokamiCore/Konto/TokenSpeicher.h"
#include "VokamiCore/Texte/Texte.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

namespace {

using Feld = SettingsModel::Feld;

// A secret store whose every read takes as long as the test says (a locked keyring
// waiting for its prompt, a slow bus).
class LangsamerTresor final : public GeheimnisSpeicher {
public:
    // The delay is shared, not copied, because the store is moved into SchluesselTresor, where the
    // test can no longer reach it.
    explicit LangsamerTresor(std::shared_ptr<std::atomic<int>> ms)
        : ms_(std::move(ms)) {}
    Lesung lies(const QString& dienst, const QString& konto) override {
        // Blocks the calling thread and loads the delay anew for each read. Setting it to 0 helps
        // later reads only; one already sleeping keeps its old time.
        QThread::msleep(ulong(ms_->load()));
        return innen_.lies(dienst, konto);
    }
    bool schreibe(const QString& d, const QString& k, const QByteArray& b) override {
        return innen_.schreibe(d, k, b);
    }
    bool loesche(const QString& d, const QString& k) override { return innen_.loesche(d, k); }

private:
    std::shared_ptr<std::atomic<int>> ms_;
    FakeGeheimnisSpeicher innen_;
};

class Einstellungsfenster : public ::testing::Test {
protected:
    // Not done in SetUp, because a test may first have to set the delay or create the microphones
    // that the model gets.
    void baue(Mikrofone* mikrofone = nullptr) {
        Texte::setzeSprache(QStringLiteral("de"));
        // Installed before the model and the window exist, so that even their first read of a key
        // meets the delay.
        SchluesselTresor::installiere(std::make_unique<LangsamerTresor>(verzoegerung));
        model = std::make_unique<SettingsModel>(speicher, mikrofone, [] { return false; });
        controller =
            std::make_unique<FensterController>(FensterController::Hotkeys{}, nullptr, speicher,
                                                std::make_shared<FakeKompositor>(false));
        EinstellungsFenster::verdrahteHotkeyAufnahme(*controller, *model);
        controller->registriere(FensterController::Fenster::einstellungen,
                                EinstellungsFenster::bauplan(*model, konto, [] {}, {}));
    }
    // The delay drops first so that no new read holds up the teardown. The controller goes next,
    // while the model and the account its window was built with still exist.
    ~Einstellungsfenster() override {
        verzoegerung->store(0);
        controller.reset();
        // The store is installed through a static call and would otherwise outlast this fixture
        // into the next test.
        SchluesselTresor::installiere(nullptr);
    }

    // Can be called again after a close: the controller then shows the same view, so pointers to
    // its pages and rows stay usable.
    SettingsView& zeige() {
        controller->zeigeEinstellungen();
        auto* view = qobject_cast<SettingsView*>(
            controller->fenster(FensterController::Fenster::einstellungen));
        EXPECT_NE(view, nullptr);
        return *view;
    }
    // Selects before asking for the page, since seite() returns null for a page that was never
    // selected.
    TastenSeite& tasten(SettingsView& view) {
        view.waehle(Kategorie::tasten);
        return *qobject_cast<TastenSeite*>(view.seite(Kategorie::tasten));
    }
    // A key press and release as the window receives them from the X server (the native
    // scan code is the X keycode the recorder reads).
    static void taste(SettingsView& view, qint64 code) {
        for (auto typ : {QEvent::KeyPress, QEvent::KeyRelease}) {
            // Qt's key is unknown and the text empty, so the native scan code alone tells which
            // key it is.
            QKeyEvent e(typ, Qt::Key_unknown, Qt::NoModifier,
                        quint32(X11Tastentabelle::x11Keycode(code)), 0, 0);
            // sendEvent delivers before it returns and does not take ownership, so the event may
            // live on the stack.
            QCoreApplication::sendEvent(view.window(), &e);
        }
    }
    static QString t(const char* key) { return Texte::text(QString::fromLatin1(key)); }

    std::shared_ptr<std::atomic<int>> verzoegerung = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<Speicher> speicher = Speicher::imSpeicher();
    Konto konto{{std::make_shared<TokenSpeicher>(std::make_unique<FakeGeheimnisSpeicher>()),
                 [] { return QUrl(QStringLiteral("http://127.0.0.1:9")); },
                 nullptr,
                 {}}};
    // Declared before the controller, so that member destruction in reverse order also removes the
    // controller first.
    std::unique_ptr<SettingsModel> model;
    std::unique_ptr<FensterController> controller;
};

TEST_F(Einstellungsfenster, OeffnetAufTastenUndBehaeltDieSeite) {
    verzoegerung->store(2000);
    baue();
    SettingsView& view = zeige();
    // The secret store still answers its first read; window and clicks do not wait.
    EXPECT_TRUE(view.isVisible());
    // Shows that the window came up without waiting for the read. The same check follows the
    // sidebar click below, so everything up to there has to run within the 2000 ms.
    EXPECT_FALSE(view.kontext().schluesselBekannt());
    EXPECT_EQ(view.window()->windowTitle(), QStringLiteral("vokami"));
    // The program tests find the settings window by this size and lay out their copies with it, so
    // a new size has to be changed there too.
    EXPECT_EQ(view.window()->size(), QSize(1000, 780));
    EXPECT_EQ(view.auswahl(), Kategorie::tasten);
    EXPECT_TRUE(view.navZeile(Kategorie::tasten)->aktiv());
    EXPECT_EQ(view.seitenTitel(Kategorie::tasten)->text(), t("nav.tasten"));

    // Rows under each heading, counted by position in the sidebar.
    const QList<QLabel*> koepfe = view.gruppenTitel();
    // Stops the test on a mismatch, because the loop below indexes the headings up to 4.
    ASSERT_EQ(koepfe.size(), 5);
    std::vector<int> proGruppe(5, 0);
    for (Kategorie k : Kategorie::alle()) {
        // Rows and headings may have different parents, so both are mapped into the view before
        // their heights are compared.
        const int y = view.navZeile(k)->mapTo(&view, QPoint()).y();
        int g = 0;
        // Ends at the last heading above the row: for a row between headings 1 and 2, g goes from
        // 0 to 1 and stops, as heading 2 is not above it. This needs the headings in order from
        // top to bottom.
        while (g + 1 < 5 && koepfe[g + 1]->mapTo(&view, QPoint()).y() < y)
            ++g;
        ++proGruppe[std::size_t(g)];
    }
    // The 13 categories by group; a new category changes one of these numbers.
    EXPECT_EQ(proGruppe, (std::vector<int>{3, 3, 3, 1, 3}));

    NavZeile* mikrofon = view.navZeile(Kategorie::mikrofon);
    // Clicks 3 pixels from the right edge to show that the row reacts across its width, not just
    // on its label.
    QTest::mouseClick(mikrofon, Qt::LeftButton, {}, QPoint(mikrofon->width() - 3, 10));
    EXPECT_EQ(view.auswahl(), Kategorie::mikrofon);
    EXPECT_FALSE(view.kontext().schluesselBekannt());
    // A page is built on its first selection, under its title.
    EXPECT_EQ(view.seite(Kategorie::hud), nullptr);
    view.waehle(Kategorie::hud);
    EXPECT_NE(view.seite(Kategorie::hud), nullptr);
    EXPECT_EQ(view.seitenTitel(Kategorie::hud)->text(), t("nav.hud"));
    // Leaves a page other than the initial one selected; otherwise a reset on reopening would go
    // unnoticed.
    view.waehle(Kategorie::mikrofon);

    verzoegerung->store(0);
    view.window()->close();
    SettingsView& wieder = zeige();
    EXPECT_EQ(&wieder, &view);
    EXPECT_EQ(wieder.auswahl(), Kategorie::mikrofon);
    EXPECT_TRUE(wieder.navZeile(Kategorie::mikrofon)->aktiv());
    EXPECT_FALSE(wieder.navZeile(Kategorie::tasten)->aktiv());
}

TEST_F(Einstellungsfenster, HotkeysAufnehmenUndEntfernen) {
    baue();
    SettingsView& view = zeige();
    // A recording ends when the window loses the keyboard, so the test waits until the window has
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.window()));
    TastenSeite& seite = tasten(view);
    // Holds the lock row too, although it is hidden for now: its change button must follow the
    // others. The pointers are used again after the window is closed and reopened.
    const QList<TastenZeile*> alle = {seite.diktat(), seite.aktion(), seite.rohtext(),
                                      seite.lock()};
    EXPECT_EQ(seite.rohtext()->status()->text(), t("tasten.aus"));
    EXPECT_FALSE(seite.rohtext()->entfernenKnopf()->isVisible());

    // Change → recording look, every change button off.
    QTest::mouseClick(seite.diktat()->aendernKnopf(), Qt::LeftButton);
    EXPECT_TRUE(model->flag(Feld::nimmtAuf));
    EXPECT_EQ(seite.diktat()->status()->text(), t("tasten.druecke"));
    EXPECT_EQ(seite.diktat()->aendernKnopf()->text(), QStringLiteral("…"));
    for (TastenZeile* z : alle)
        EXPECT_FALSE(z->aendernKnopf()->isEnabled());
    // A letter alone is refused: the row says why and goes on recording.
    taste(view, 0);
    EXPECT_TRUE(model->flag(Feld::nimmtAuf));
    EXPECT_EQ(seite.diktat()->status()->text(), t("tasten.tipptText").arg(QStringLiteral("A")));
    taste(view, 100);
    // The refused letter was checked at once, but the end of a recording may come after the event
    // returns, so it is waited for.
    ASSERT_TRUE(warteBis([&] { return !model->flag(Feld::nimmtAuf); }));
    EXPECT_EQ(seite.diktat()->status()->text(), QStringLiteral("F8"));
    // Reads through a fresh Einstellungen on the same store, so the stored value is checked and
    // not just what the row shows.
    EXPECT_EQ(Einstellungen(speicher).lies(Einst::diktatHotkey).keyCode, 100);
    for (TastenZeile* z : alle)
        EXPECT_TRUE(z->aendernKnopf()->isEnabled());
    QFile datei(geschriebenesLog());
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    EXPECT_TRUE(datei.readAll().contains("Neuer Hotkey: F8"));

    // Escape keeps the old key.
    const QString alt = model->text(Feld::aktionName);
    QTest::mouseClick(seite.aktion()->aendernKnopf(), Qt::LeftButton);
    taste(view, 53);
    ASSERT_TRUE(warteBis([&] { return !model->flag(Feld::nimmtAktionAuf); }));
    EXPECT_EQ(seite.aktion()->status()->text(), alt);
    EXPECT_EQ(Einstellungen(speicher).lies(Einst::aktionHotkey), Hotkey::aktionStandard());

    // A raw-text key, then its removal.
    QTest::mouseClick(seite.rohtext()->aendernKnopf(), Qt::LeftButton);
    EXPECT_FALSE(seite.rohtext()->entfernenKnopf()->isVisible());
    taste(view, 101);
    ASSERT_TRUE(warteBis([&] { return !model->flag(Feld::nimmtRohtextAuf); }));
    EXPECT_EQ(seite.rohtext()->status()->text(), QStringLiteral("F9"));
    ASSERT_TRUE(seite.rohtext()->entfernenKnopf()->isVisible());
    QTest::mouseClick(seite.rohtext()->entfernenKnopf(), Qt::LeftButton);
    EXPECT_EQ(seite.rohtext()->status()->text(), t("tasten.aus"));
    EXPECT_FALSE(seite.rohtext()->entfernenKnopf()->isVisible());
    // The raw-text key is optional: removing it leaves no value at all, not a default key.
    EXPECT_FALSE(Einstellungen(speicher).lies(Einst::rohtextHotkey).has_value());

    // The lock picker shows and hides the lock row and stores the choice.
    EXPECT_FALSE(seite.lock()->isVisible());
    QTest::mouseClick(seite.eigeneTaste(), Qt::LeftButton);
    EXPECT_TRUE(seite.lock()->isVisible());
    EXPECT_TRUE(Einstellungen(speicher).lies(Einst::lockPerTaste));
    QTest::mouseClick(seite.doppeltipp(), Qt::LeftButton);
    EXPECT_FALSE(seite.lock()->isVisible());
    EXPECT_FALSE(Einstellungen(speicher).lies(Einst::lockPerTaste));

    // Closing mid-recording leaves every row idle.
    QTest::mouseClick(seite.aktion()->aendernKnopf(), Qt::LeftButton);
    // Makes sure a recording really runs; without this the check after closing could pass for
    // nothing.
    EXPECT_TRUE(model->nimmtIrgendeinenAuf());
    view.window()->close();
    EXPECT_FALSE(model->nimmtIrgendeinenAuf());
    zeige();
    for (TastenZeile* z : alle)
        EXPECT_TRUE(z->aendernKnopf()->isEnabled());
    EXPECT_EQ(seite.aktion()->status()->text(), alt);
}

TEST_F(Einstellungsfenster, MikrofoneDesTonservers) {
    // Declared before the microphones, so the sound server is up when they are created and is torn
    // down after them.
    PulseSitzung pulse;
    ASSERT_TRUE(pulse.laeuft());
    const auto mikrofone = erzeugeMikrofone();
    baue(mikrofone.get());
    SettingsView& view = zeige();
    view.waehle(Kategorie::mikrofon);
    QComboBox* box = qobject_cast<MikrofonSeite*>(view.seite(Kategorie::mikrofon))->auswahl();
    QStringList ids;
    for (int i = 0; i < box->count(); ++i)
        ids.append(box->itemData(i).toString());
    EXPECT_EQ(box->itemText(0), t("mic.system"));
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_EQ(ids.value(0), QString());
    EXPECT_TRUE(ids.contains(QStringLiteral("mic"))) << ids.join(u',').toStdString();
    EXPECT_TRUE(ids.contains(QStringLiteral("stille")));
    // The system entry plus the two devices; any further source in the list would fail here.
    EXPECT_EQ(ids.size(), 3);

    const int stille = box->findData(QStringLiteral("stille"));
    box->setCurrentIndex(stille);
    // QComboBox emits activated only when a user picks an entry, not on setCurrentIndex, so the
    // test emits it to stand in for the user's choice.
    emit box->activated(stille);
    EXPECT_EQ(Einstellungen(speicher).lies(Einst::mikrofonUID), QStringLiteral("stille"));

    // A device that is gone selects nothing and stays stored across a showing.
    Einstellungen(speicher).setze(Einst::mikrofonUID, QStringLiteral("weg"));
    view.window()->close();
    zeige();
    // The box stood on "stille" before closing, so -1 also proves that showing the window reads
    // the setting again.
    EXPECT_EQ(box->currentIndex(), -1);
    // Showing must not write a fallback over the choice, or the user's device would be forgotten
    // while it is unplugged.
    EXPECT_EQ(Einstellungen(speicher).lies(Einst::mikrofonUID), QStringLiteral("weg"));
}

} // namespace
