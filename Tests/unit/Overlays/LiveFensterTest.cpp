// A live display dropped during its fade-out (its recording session ends soon after the
// release) leaves its window to fade out to the end; only then does the window go.
#include "Fakes/FakeKompositor.h"
#include "Hilfen/Warten.h"
#include "Vokami/Overlays/Live/LiveAnzeige.h"
#include "Vokami/Overlays/Live/LiveAnzeigeFabrik.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/Speicher.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The window's opacity when it was hidden.
struct Versteckbeobachter : QObject {
    double deckkraft = -1;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Hide) deckkraft = static_cast<QWidget*>(o)->windowOpacity();
        return false;
    }
};

QWidget* liveFenster() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == QStringLiteral("Vokami Live") && w->isVisible()) return w;
    return nullptr;
}

} // namespace

TEST(LiveFenster, AnzeigeWegMittenImAusblendenBlendetZuEnde) {
    for (const char* stil : {"pille", "orb", "insel"}) {
        SCOPED_TRACE(stil);
        std::shared_ptr<LiveAnzeige> anzeige = LiveAnzeigeFabrik::baue(
            QString::fromLatin1(stil), Einstellungen(Speicher::imSpeicher()),
            std::make_shared<FakeKompositor>(true));
        anzeige->zeige();
        anzeige->aktualisiere(QStringLiteral("ein paar Worte"));
        QPointer<QWidget> fenster = liveFenster();
        ASSERT_NE(fenster, nullptr);
        ASSERT_TRUE(warteBis([&] { return fenster->windowOpacity() == 1.0; }));
        Versteckbeobachter beobachter;
        fenster->installEventFilter(&beobachter);

        anzeige->verstecke();
        ASSERT_TRUE(warteBis([&] { return fenster->windowOpacity() < 0.95; }));
        anzeige.reset();
        ASSERT_NE(fenster, nullptr);
        EXPECT_TRUE(fenster->isVisible());
        EXPECT_GT(fenster->windowOpacity(), 0.0);

        ASSERT_TRUE(warteBis([&] { return fenster.isNull(); }));
        EXPECT_EQ(beobachter.deckkraft, 0.0);
    }
}

// Dropped while shown, not fading: the window goes with the display at once.
TEST(LiveFenster, AnzeigeWegOhneAusblendenNimmtDasFensterMit) {
    auto anzeige =
        LiveAnzeigeFabrik::baue(QStringLiteral("pille"), Einstellungen(Speicher::imSpeicher()),
                                std::make_shared<FakeKompositor>(true));
    anzeige->zeige();
    QPointer<QWidget> fenster = liveFenster();
    ASSERT_NE(fenster, nullptr);
    anzeige.reset();
    EXPECT_TRUE(fenster.isNull());
}
