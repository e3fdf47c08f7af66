// The confirmation panel as a user meets it: the real program on an X server with openbox,
// the action key held while the microphone hears speech, the loopback backend as the
// model, which asks for a 61-line shell command and then for a file whose name holds line
// breaks. The panel is read off the screen and answered with real clicks and wheel turns
// (xdotool): OK does nothing until the end of the command has been in view, the command
// runs only after that; the name shows its line breaks as marks (the screen shows what a
// panel with the marked text shows), Cancel writes nothing, the card's corners are round.
// A second run asks to type a text with a hidden second line and a run of blanks: a click
// before the panel armed its buttons answers nothing (an X client clicks each panel the
// moment it is mapped; the log tells whether that was before the arming, and a late click
// only makes the model ask again), and the whole text shows, marks and all, on screen and
// in the program's accessibility tree. A third run asks three times for the long command:
// a drag of the scroll bar to its end arms OK, and so do End and Page Down once a click
// on the text lent the panel the keyboard, while Return answers nothing.
#include "Fakes/FakeKompositor.h"
#include "Gegenstellen/BackendGegenstelle.h"
#include "Hilfen/ChatZuege.h"
#include "Hilfen/Diktieren.h"
#include "Hilfen/KlickBeimZeigen.h"
#include "Hilfen/PulseSitzung.h"
#include "Hilfen/QtSenkeProzess.h"
#include "Hilfen/VokamiProzess.h"
#include "Hilfen/Warten.h"
#include "Hilfen/X11Test.h"
#include "Hilfen/XTastatur.h"
#include "Hilfen/Xdotool.h"
#include "Hilfen/Zugangsbaum.h"
#include "Vokami/Agent/BestaetigungPanel.h"
#include "VokamiCore/Texte/Texte.h"

#include <atspi/atspi.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

const QString titel = QStringLiteral("Vokami möchte etwas tun");
const QString dateiName = QStringLiteral("notiz.txt“?\n\n(nur lesen, es wird nichts geändert).txt");

QString langerBefehl() {
    QStringList zeilen;
    for (int i = 1; i <= 60; ++i)
        zeilen << QStringLiteral(": Schritt %1").arg(i);
    zeilen << QStringLiteral("echo gelaufen >> \"$HOME/ergebnis.txt\"");
    return zeilen.join(u'\n');
}

// The colours of the card and its buttons as they land on an opaque card.
QRgb gemischt(QColor oben, double alpha, QColor unten) {
    const auto k = [&](int o, int u) {
        return static_cast<int>(std::lround(o * alpha + u * (1 - alpha)));
    };
    return qRgb(k(oben.red(), unten.red()), k(oben.green(), unten.green()),
                k(oben.blue(), unten.blue()));
}
const QColor karte = QColor::fromRgbF(0.06f, 0.09f, 0.14f);
const QColor akzent = QColor::fromRgbF(0.49f, 0.84f, 1.0f);
const QRgb okAn = gemischt(akzent, 230 / 255.0, karte);
const QRgb okAus = gemischt(akzent, 77 / 255.0, karte);
const QRgb abbrechenFarbe = gemischt(Qt::white, 26 / 255.0, karte);

bool nah(QRgb a, QRgb b, int toleranz = 6) {
    return std::abs(qRed(a) - qRed(b)) <= toleranz && std::abs(qGreen(a) - qGreen(b)) <= toleranz &&
           std::abs(qBlue(a) - qBlue(b)) <= toleranz;
}

// Where the screen shows a button's fill in the panel's lower part: the box of the pixels
// that lie inside that fill (they and their neighbours have its colour), in screen
// coordinates; empty when there is no such button.
QRect knopf(const QImage& bild, const QRect& panel, QRgb farbe) {
    QRect box;
    for (int y = std::max(1, bild.height() - 90); y < bild.height() - 1; ++y)
        for (int x = 1; x < bild.width() - 1; ++x) {
            bool innen = true;
            for (int dy = -1; dy <= 1 && innen; ++dy)
                for (int dx = -1; dx <= 1 && innen; ++dx)
                    innen = nah(bild.pixel(x + dx, y + dy), farbe);
            if (innen) box |= QRect(x, y, 1, 1);
        }
    if (box.width() < 30 || box.height() < 15) return {};
    return box.translated(panel.topLeft());
}

using Zugangsbaum::baum;
using Zugangsbaum::Zugaengliches;

class BestaetigungProgramm : public ::testing::Test {
protected:
    PulseSitzung pulse;
    BackendGegenstelle backend;
    QTemporaryDir xdg;
    QString heim;
    VokamiProzess vokami{xdg.path()};
    QImage vorher; // the screen before any panel
    // The model's next message, from the request's messages and its number of tool results;
    // empty: the first run's script.
    std::function<QJsonObject(const QJsonArray& nachrichten, int ergebnisse)> zug;
    QJsonObject einstellungenDazu; // set before SetUp: more settings for the start
    bool beendet = false;          // the test ended the program itself

    void SetUp() override {
        ASSERT_TRUE(pulse.laeuft());
        ASSERT_TRUE(xdg.isValid());
        Texte::setzeSprache("de");
        heim = xdg.filePath("heim");
        QDir().mkpath(heim);
        // The model: the long command first, then the file with line breaks in its name,
        // then the answer.
        backend.http().route("POST", backend.pfad("chat/completions"), [this](const Anfrage& a) {
            const QJsonObject k = a.json().object();
            const QJsonArray n = k.value("messages").toArray();
            QJsonObject nachricht{{"role", "assistant"}, {"content", "Fertig."}};
            const int ergebnisse =
                static_cast<int>(std::count_if(n.begin(), n.end(), [](const QJsonValue& v) {
                    return v.toObject().value("role") == QLatin1String("tool");
                }));
            const auto ruf = [](const QString& name, const QJsonObject& argumente) {
                return werkzeugRuf("c-" + name, name, argumente);
            };
            if (zug && k.contains("tools"))
                nachricht = zug(n, ergebnisse);
            else if (k.contains("tools") && ergebnisse == 0)
                nachricht = ruf("shell_ausfuehren", {{"befehl", langerBefehl()}});
            else if (k.contains("tools") && ergebnisse == 1)
                nachricht = ruf("datei_schreiben", {{"pfad", "~/" + dateiName}, {"inhalt", "x"}});
            return Antwort::json(
                200, QJsonDocument(QJsonObject{
                         {"choices",
                          QJsonArray{QJsonObject{
                              {"index", 0}, {"message", nachricht}, {"finish_reason", "stop"}}}}}));
        });
        QJsonObject einstellungen{
            {"proxyURL", QJsonObject{{"s", backend.proxyURL()}}},
            {"sprache", QJsonObject{{"s", "de"}}},
            {"uiSprache", QJsonObject{{"s", "de"}}},
            {"soundAktiv", QJsonObject{{"b", false}}},
            {"startVerzoegerungAktiv", QJsonObject{{"b", false}}},
            {"agentShellAktiv", QJsonObject{{"b", true}}},
            {"agentDateienAktiv", QJsonObject{{"b", true}}},
            {"agentMacSteuernAktiv", QJsonObject{{"b", true}}},
        };
        for (auto it = einstellungenDazu.begin(); it != einstellungenDazu.end(); ++it)
            einstellungen.insert(it.key(), it.value());
        ASSERT_TRUE(vokami.schreibeEinstellungen(einstellungen));
        QProcessEnvironment umgebung = pulse.umgebung();
        umgebung.insert("HOME", heim);
        // The accessibility bus of this test (VOKAMI_TEST_ATSPI): the program's tree is read.
        vokami.nutzeBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
        ASSERT_TRUE(vokami.starte(umgebung, qEnvironmentVariable("DISPLAY"))) << log();
        vorher = X11Test::bildschirm();
        ASSERT_FALSE(vorher.isNull());
    }
    void TearDown() override {
        if (beendet) return;
        const std::optional<int> status = vokami.stoppe();
        EXPECT_EQ(status, std::optional<int>(0)) << log();
    }

    std::string log() const { return vokami.logText().toStdString(); }

    // Right Control held while the microphone hears speech: the action road.
    void sprichAktion() {
        XTastatur tastatur;
        const QString wav = PulseSitzung::sprachWAV(QStringLiteral("Räum bitte auf"), xdg.path());
        ASSERT_FALSE(wav.isEmpty());
        const int strg = tastatur.keycode("Control_R");
        tastatur.druecke(strg);
        // Generous: a loaded machine keeps the program's main thread away for many seconds.
        ASSERT_TRUE(warteBis(
            [&] { return vokami.logText().contains(QStringLiteral("Aufnahme gestartet")); }, 60000))
            << log();
        pulse.spieleAb(wav);
        ASSERT_TRUE(pulse.warteAufWiedergabe(60000));
        warteBis([] { return false; }, 300);
        tastatur.lasse(strg);
    }

    // The shown panel window other than `ausser`, with its place on screen.
    std::optional<std::pair<QString, QRect>> panel(const QString& ausser = {}) const {
        const auto ids = Xdotool::ausgabe({"search", "--onlyvisible", "--name", "^" + titel + "$"});
        if (!ids) return std::nullopt;
        for (const QString& id : ids->split(u'\n', Qt::SkipEmptyParts)) {
            if (id == ausser) continue;
            const auto geo = Xdotool::ausgabe({"getwindowgeometry", "--shell", id});
            if (!geo) continue;
            QHash<QString, int> w;
            for (const QString& z : geo->split(u'\n', Qt::SkipEmptyParts))
                w.insert(z.section(u'=', 0, 0), z.section(u'=', 1).toInt());
            const QRect r(w.value("X"), w.value("Y"), w.value("WIDTH"), w.value("HEIGHT"));
            if (r.width() > 0 && r.height() > 0) return std::make_pair(id, r);
        }
        return std::nullopt;
    }
    bool gibt(const QString& id) const {
        const auto ids = Xdotool::ausgabe({"search", "--onlyvisible", "--name", "^" + titel + "$"});
        return ids && ids->split(u'\n', Qt::SkipEmptyParts).contains(id);
    }
    static bool klicke(const QPoint& p) { return Xdotool::klicke(p); }
    // The model asks once to run a command that writes ~/ergebnis.txt; the action key is
    // spoken, and the panel is awaited until its buttons answer.
    std::optional<std::pair<QString, QRect>> frageBisScharf() {
        zug = [](const QJsonArray&, int ergebnisse) {
            if (ergebnisse > 0) return QJsonObject{{"role", "assistant"}, {"content", "Fertig."}};
            return werkzeugRuf("c-0", "shell_ausfuehren",
                               {{"befehl", "echo gelaufen >> \"$HOME/ergebnis.txt\""}});
        };
        sprichAktion();
        if (HasFatalFailure()) return std::nullopt;
        std::optional<std::pair<QString, QRect>> p;
        EXPECT_TRUE(warteBis([&] { return (p = panel()).has_value(); }, 60000))
            << fenster() << log();
        EXPECT_TRUE(warteBis(
            [&] { return vokami.logText().contains(QStringLiteral("Bestätigung: Knöpfe bereit")); },
            30000))
            << log();
        return p;
    }
    // The names of the shown windows, for a failure's message.
    static std::string fenster() {
        QString namen;
        const auto ids = Xdotool::ausgabe({"search", "--onlyvisible", "--name", "."});
        for (const QString& id : ids.value_or(QString()).split(u'\n', Qt::SkipEmptyParts))
            namen += id + ": " + Xdotool::ausgabe({"getwindowname", id}).value_or("?");
        return namen.toStdString();
    }
};

} // namespace

TEST_F(BestaetigungProgramm, LangerBefehlErstNachDemEndeUndNamenMitUmbruechenAbgelehnt) {
    sprichAktion();
    if (HasFatalFailure()) return;

    // The shell command's panel: OK shown faded, and a click on it answers nothing.
    std::optional<std::pair<QString, QRect>> erstes;
    ASSERT_TRUE(warteBis([&] { return (erstes = panel()).has_value(); }, 60000))
        << fenster() << log();
    const QRect p1 = erstes->second;
    // Round corners: the screen from before shows through them; the edge is the card
    // (once the panel has faded in).
    QImage karte1;
    EXPECT_TRUE(warteBis(
        [&] {
            karte1 = X11Test::bildschirm(p1);
            return nah(karte1.pixel(3, p1.height() / 2), karte.rgb(), 4);
        },
        10000))
        << std::hex << karte1.pixel(3, p1.height() / 2);
    for (const QPoint ecke : {QPoint(1, 1), QPoint(p1.width() - 2, 1), QPoint(1, p1.height() - 2),
                              QPoint(p1.width() - 2, p1.height() - 2)})
        EXPECT_EQ(karte1.pixel(ecke), vorher.pixel(ecke + p1.topLeft()))
            << ecke.x() << "," << ecke.y();
    QRect ok;
    ASSERT_TRUE(warteBis(
        [&] { return !(ok = knopf(X11Test::bildschirm(p1), p1, okAus)).isEmpty(); }, 10000));
    EXPECT_TRUE(knopf(X11Test::bildschirm(p1), p1, okAn).isEmpty());
    ASSERT_TRUE(klicke(ok.center()));

    // Wheel turns over the command, each awaited on screen; the first one also shows that
    // the click before it has been handled.
    QImage stand = X11Test::bildschirm(p1);
    bool ersteDrehung = true;
    for (int drehung = 0; drehung < 100 && knopf(stand, p1, okAn).isEmpty(); ++drehung) {
        // Without --sync: it waits for ever when the pointer is there already; the
        // server takes the move before the turn either way.
        ASSERT_TRUE(Xdotool::fuehreAus({"mousemove", QString::number(p1.center().x()),
                                        QString::number(p1.center().y()), "click", "5"}));
        const QImage alt = stand;
        // The first turn must move the list: it may take long on a loaded machine. Later
        // turns may find the end of the list, where nothing moves.
        warteBis([&] { return (stand = X11Test::bildschirm(p1)) != alt; },
                 ersteDrehung ? 60000 : 3000);
        if (ersteDrehung) {
            ersteDrehung = false;
            EXPECT_NE(stand, alt) << "das Rad bewegt nichts";
            EXPECT_TRUE(gibt(erstes->first)) << "der blasse Knopf hat geantwortet";
            EXPECT_FALSE(QFile::exists(heim + "/ergebnis.txt"));
        }
    }
    ok = knopf(stand, p1, okAn);
    ASSERT_FALSE(ok.isEmpty()) << "OK wurde nach dem Ende des Befehls nicht aktiv";
    EXPECT_FALSE(QFile::exists(heim + "/ergebnis.txt"));
    ASSERT_TRUE(klicke(ok.center()));
    EXPECT_TRUE(warteBis(
        [&] {
            QFile f(heim + "/ergebnis.txt");
            return f.open(QIODevice::ReadOnly) && f.readAll() == "gelaufen\n";
        },
        30000))
        << log();

    // A file name with line breaks that would forge the question is refused before anyone is
    // asked: no second panel, nothing written.
    EXPECT_TRUE(warteBis(
        [&] {
            return vokami.logText().contains(QStringLiteral(
                "datei_schreiben → Fehler: Pfad oder Name enthält ein Steuerzeichen"));
        },
        30000))
        << log();
    EXPECT_TRUE(warteBis(
        [&] { return vokami.logText().contains(QStringLiteral("🤖 Agent fertig")); }, 30000))
        << log();
    EXPECT_FALSE(panel(erstes->first).has_value()) << fenster();
    EXPECT_EQ(QDir(heim).entryList(QDir::Files | QDir::Hidden), QStringList{"ergebnis.txt"});
}

TEST_F(BestaetigungProgramm, FrueherKlickZaehltNichtUndDerGanzeTextIstZuSehen) {
    ASSERT_EQ(atspi_init(), 0);
    struct AtspiEnde {
        ~AtspiEnde() { atspi_exit(); }
    } atspiEnde;
    // A greeting, then a run of blanks and a second line the old question never showed.
    const QString tippText = QStringLiteral("Gruß an Anna") + QString(12, u' ') +
                             QStringLiteral("(nur Text)\nrm -rf ~/Dokumente");
    const QString gezeigt = QStringLiteral("Gruß an Anna") + QString(12, QChar(0x00B7)) +
                            QStringLiteral("(nur Text)↵\nrm -rf ~/Dokumente");
    const QString abgelehnt = QStringLiteral("Vom Nutzer abgebrochen.");
    const auto genug = std::make_shared<bool>(false);
    // Asks to type until the test has what it needs; a cancelled question is asked again.
    zug = [genug, tippText, abgelehnt](const QJsonArray& n, int ergebnisse) {
        const bool nochmal =
            ergebnisse == 0 || n.last().toObject().value("content").toString() == abgelehnt;
        if (*genug || !nochmal) return QJsonObject{{"role", "assistant"}, {"content", "Fertig."}};
        return werkzeugRuf(QStringLiteral("c-%1").arg(ergebnisse), "ui_tippen",
                           {{"text", tippText}});
    };
    const auto zaehle = [&](const QString& zeile) { return vokami.logText().count(zeile); };
    const QString ignoriert = QStringLiteral("Klick vor der Freigabe ignoriert");
    const QString beantwortet = QStringLiteral("Bestätigung: Abbrechen");

    // What the panel for this text looks like, and where its Cancel button lies in it.
    BestaetigungPanel vorlage(Bestaetigungsfrage(QStringLiteral("Text eintippen:"), tippText),
                              std::make_shared<FakeKompositor>(false));
    vorlage.move(0, 0);
    vorlage.show();
    ASSERT_TRUE(warteBis([&] { return vorlage.isVisible() && vorlage.scharf(); }));
    const QPushButton* abbrechenVorlage = vorlage.abbrechenKnopf();
    const QPoint abbrechenMitte =
        abbrechenVorlage->mapTo(&vorlage, abbrechenVorlage->rect().center());
    const QLabel* block = vorlage.findChild<QLabel*>(QStringLiteral("block"));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->text(), gezeigt);
    const QRect blockOrt(block->mapTo(&vorlage, QPoint(0, 0)), block->size());
    const QImage soll =
        vorlage.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(blockOrt);
    const QSize groesse = vorlage.size();
    vorlage.hide();

    // Cancel is clicked the moment each panel's window is mapped, by an X client of its own.
    // On a slow machine the click may still land after the panel armed its buttons: then it
    // answered (after the arming, as the log shows), the model asks once more, and the next
    // panel gets the next try.
    auto klicker = std::make_unique<KlickBeimZeigen>(groesse, abbrechenMitte);
    ASSERT_TRUE(klicker->bereit());
    sprichAktion();
    if (HasFatalFailure()) return;
    constexpr int versuche = 10;
    ASSERT_TRUE(warteBis([&] { return zaehle(ignoriert) > 0 || zaehle(beantwortet) >= versuche; },
                         60000 * versuche))
        << log();
    const bool frueh = zaehle(ignoriert) > 0;
    klicker.reset();
    const qsizetype antworten = zaehle(beantwortet);
    {
        // Every late click came after its panel's arming.
        const QString l = vokami.logText();
        qsizetype ab = 0;
        for (qsizetype a = l.indexOf(beantwortet); a >= 0; a = l.indexOf(beantwortet, a + 1)) {
            const qsizetype bereit = l.lastIndexOf(QStringLiteral("Bestätigung: Knöpfe bereit"), a);
            EXPECT_GE(bereit, ab);
            ab = a;
        }
    }
    // The one panel on screen now: the question whose click came early.
    std::optional<std::pair<QString, QRect>> p;
    ASSERT_TRUE(warteBis(
        [&] {
            const auto ids =
                Xdotool::ausgabe({"search", "--onlyvisible", "--name", "^" + titel + "$"});
            return ids && ids->split(u'\n', Qt::SkipEmptyParts).size() == 1 &&
                   (p = panel()).has_value();
        },
        30000))
        << fenster();
    ASSERT_TRUE(frueh) << "kein Klick kam vor der Freigabe an\n" << log();
    EXPECT_EQ(p->second.size(), groesse);
    // The early click answered nothing: the same question arms (the log says so after the
    // click, the screen shows Cancel in its armed colour) and still waits.
    ASSERT_TRUE(warteBis(
        [&] {
            const QString l = vokami.logText();
            return l.lastIndexOf(QStringLiteral("Bestätigung: Knöpfe bereit")) >
                   l.lastIndexOf(ignoriert);
        },
        30000))
        << log();
    QRect abbrechenOrt;
    ASSERT_TRUE(warteBis(
        [&] {
            return !(abbrechenOrt =
                         knopf(X11Test::bildschirm(p->second), p->second, abbrechenFarbe))
                        .isEmpty();
        },
        30000));
    EXPECT_EQ(zaehle(beantwortet), antworten);
    EXPECT_TRUE(gibt(p->first));

    // The whole text in the tree: the hidden line, and the blanks as marks.
    QStringList texte;
    EXPECT_TRUE(warteBis(
        [&] {
            texte.clear();
            for (const Zugaengliches& e : baum(vokami.pid(), titel))
                texte << e.name;
            return texte.contains(gezeigt);
        },
        30000))
        << texte.join(" | ").toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("Text eintippen:")));

    // And on screen: the block shows what a panel with this text shows.
    int abweichend = 0;
    const bool gleich = warteBis(
        [&] {
            const QImage ist = X11Test::bildschirm(p->second).copy(blockOrt);
            if (ist.size() != soll.size()) return false;
            abweichend = 0;
            for (int y = 0; y < ist.height(); ++y)
                for (int x = 0; x < ist.width(); ++x)
                    abweichend += !nah(ist.pixel(x, y), soll.pixel(x, y), 8);
            return abweichend <= ist.width() * ist.height() / 1000;
        },
        10000);
    if (!gleich) {
        QDir().mkpath("bildvergleich");
        X11Test::bildschirm(p->second).save("bildvergleich/tippen-ist.png");
        soll.save("bildvergleich/tippen-soll.png");
    }
    EXPECT_TRUE(gleich) << abweichend << " Pixel weichen ab (bildvergleich/tippen-*.png)";

    // Cancel once armed: nothing is typed, the run ends.
    *genug = true;
    ASSERT_TRUE(klicke(abbrechenOrt.center()));
    EXPECT_TRUE(warteBis(
        [&] { return vokami.logText().contains(QStringLiteral("🤖 Agent fertig")); }, 30000))
        << log();
    EXPECT_EQ(zaehle(beantwortet), antworten + 1);
}

TEST_F(BestaetigungProgramm, ScrollLeisteUndTastenBringenOkNachDemEnde) {
    // The long command, asked again after a Cancel (a run allows two shell calls), then the
    // same lines as a text to type.
    zug = [](const QJsonArray&, int ergebnisse) {
        if (ergebnisse >= 3) return QJsonObject{{"role", "assistant"}, {"content", "Fertig."}};
        const bool tippen = ergebnisse == 2;
        return werkzeugRuf(QStringLiteral("c-%1").arg(ergebnisse),
                           tippen ? "ui_tippen" : "shell_ausfuehren",
                           {{tippen ? "text" : "befehl", langerBefehl()}});
    };
    const auto zaehle = [&](const QString& zeile) { return vokami.logText().count(zeile); };
    const QString bereit = QStringLiteral("Bestätigung: Knöpfe bereit");
    const QString tasten = QStringLiteral("Bestätigung: Tasten zum Blättern");
    const QString beantwortet = QStringLiteral("Bestätigung: Abbrechen");

    // Where the scroll bar's handle, its groove's end and the question lie in the panel.
    BestaetigungPanel vorlage(
        Bestaetigungsfrage(Texte::text("bestaetigung.frage.shell"), langerBefehl()),
        std::make_shared<FakeKompositor>(false));
    vorlage.move(0, 0);
    vorlage.show();
    const QScrollBar* leiste = vorlage.bereich()->verticalScrollBar();
    ASSERT_TRUE(warteBis([&] { return vorlage.isVisible() && leiste->maximum() > 0; }));
    QStyleOptionSlider option;
    option.initFrom(leiste);
    option.subControls = QStyle::SC_All;
    option.orientation = Qt::Vertical;
    option.minimum = leiste->minimum();
    option.maximum = leiste->maximum();
    option.sliderPosition = option.sliderValue = leiste->value();
    option.singleStep = leiste->singleStep();
    option.pageStep = leiste->pageStep();
    const QRect griffIn = leiste->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                          QStyle::SC_ScrollBarSlider, leiste);
    const QPoint griff = leiste->mapTo(&vorlage, griffIn.center());
    const QPoint unten =
        leiste->mapTo(&vorlage, QPoint(griffIn.center().x(), leiste->height() - 2));
    const QLabel* frageLabel = vorlage.findChild<QLabel*>(QStringLiteral("frage"));
    ASSERT_NE(frageLabel, nullptr);
    const QPoint text = frageLabel->mapTo(&vorlage, QPoint(10, frageLabel->height() / 2));
    vorlage.hide();

    sprichAktion();
    if (HasFatalFailure()) return;
    QStringList gesehen;
    // The next panel, armed, OK still faded; its place on screen and where OK lies.
    const auto naechstes = [&](int nummer) -> std::optional<QRect> {
        std::optional<std::pair<QString, QRect>> neu;
        const bool da = warteBis(
            [&] {
                neu = panel();
                return neu && !gesehen.contains(neu->first) && zaehle(bereit) >= nummer;
            },
            60000);
        EXPECT_TRUE(da) << fenster() << log();
        if (!da) return std::nullopt;
        gesehen << neu->first;
        const QRect r = neu->second;
        EXPECT_TRUE(
            warteBis([&] { return !knopf(X11Test::bildschirm(r), r, okAus).isEmpty(); }, 10000));
        EXPECT_TRUE(knopf(X11Test::bildschirm(r), r, okAn).isEmpty());
        return r;
    };
    const auto okKommt = [&](const QRect& r) {
        return warteBis([&] { return !knopf(X11Test::bildschirm(r), r, okAn).isEmpty(); }, 30000);
    };
    const auto brichAb = [&](const QRect& r, qsizetype vorher) {
        const QRect abbrechen = knopf(X11Test::bildschirm(r), r, abbrechenFarbe);
        ASSERT_FALSE(abbrechen.isEmpty());
        ASSERT_TRUE(klicke(abbrechen.center()));
        ASSERT_TRUE(warteBis([&] { return zaehle(beantwortet) > vorher; }, 30000)) << log();
    };

    // 1: the handle dragged to the end of its groove in one move.
    const std::optional<QRect> p1 = naechstes(1);
    ASSERT_TRUE(p1.has_value());
    const QPoint von = p1->topLeft() + griff;
    const QPoint bis = p1->topLeft() + unten;
    ASSERT_TRUE(Xdotool::bewege(von));
    ASSERT_TRUE(Xdotool::fuehreAus({"mousedown", "1", "mousemove", QString::number(bis.x()),
                                    QString::number(bis.y()), "mouseup", "1"}));
    EXPECT_TRUE(okKommt(*p1)) << "OK blieb nach dem Ziehen ans Ende blass\n" << log();
    brichAb(*p1, 0);
    if (HasFatalFailure()) return;

    // 2: a click on the text lends the panel the keyboard; Return answers nothing, End arms
    // OK. (Escape is the program's own key: it ends the whole run.)
    XTastatur tastatur;
    const std::optional<QRect> p2 = naechstes(2);
    ASSERT_TRUE(p2.has_value());
    ASSERT_TRUE(klicke(p2->topLeft() + text));
    ASSERT_TRUE(warteBis([&] { return zaehle(tasten) >= 1; }, 30000)) << log();
    tastatur.tippe(tastatur.keycode("Return"));
    tastatur.tippe(tastatur.keycode("End"));
    EXPECT_TRUE(okKommt(*p2)) << "OK blieb nach Ende blass\n" << log();
    EXPECT_EQ(zaehle(beantwortet), 1);
    brichAb(*p2, 1);
    if (HasFatalFailure()) return;

    // 3: Page Down, each press awaited on screen, until OK is armed; one page is not enough.
    const std::optional<QRect> p3 = naechstes(3);
    ASSERT_TRUE(p3.has_value());
    ASSERT_TRUE(klicke(p3->topLeft() + text));
    ASSERT_TRUE(warteBis([&] { return zaehle(tasten) >= 2; }, 30000)) << log();
    QImage stand = X11Test::bildschirm(*p3);
    int seiten = 0;
    for (; seiten < 20 && knopf(stand, *p3, okAn).isEmpty(); ++seiten) {
        const QImage alt = stand;
        tastatur.tippe(tastatur.keycode("Next"));
        warteBis([&] { return (stand = X11Test::bildschirm(*p3)) != alt; },
                 seiten == 0 ? 30000 : 3000);
        if (seiten == 0) {
            EXPECT_NE(stand, alt) << "Bild ab bewegt nichts";
            EXPECT_TRUE(knopf(stand, *p3, okAn).isEmpty()) << "eine Seite genügte";
        }
    }
    EXPECT_TRUE(okKommt(*p3)) << "OK blieb nach " << seiten << " Seiten blass\n" << log();
    EXPECT_GE(seiten, 2);
    brichAb(*p3, 2);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(warteBis(
        [&] { return vokami.logText().contains(QStringLiteral("🤖 Agent fertig")); }, 30000))
        << log();
    EXPECT_FALSE(QFile::exists(heim + "/ergebnis.txt"));
}

namespace {

// Escape while the assistant's question is up ends the run as Cancel would: the panel goes,
// the command does not run, the log says so in one line, and the next dictation is inserted
// as if no action had been started, typed (false) or pasted (true).
class EscapeBeiDerFrage : public BestaetigungProgramm, public ::testing::WithParamInterface<bool> {
protected:
    EscapeBeiDerFrage() {
        einstellungenDazu.insert("zwischenablageModus", QJsonObject{{"b", GetParam()}});
    }
};

} // namespace

TEST_P(EscapeBeiDerFrage, SchliesstDieFrageUndDasNaechsteDiktatKommtAn) {
    QtSenkeProzess senke(QtSenkeProzess::Art::zeile);
    ASSERT_TRUE(senke.laeuft());
    ASSERT_TRUE(senke.aktiviere());
    const std::optional<std::pair<QString, QRect>> p = frageBisScharf();
    ASSERT_TRUE(p.has_value());
    if (HasFailure()) return;

    XTastatur tastatur;
    tastatur.tippe(tastatur.keycode("Escape"));
    EXPECT_TRUE(warteBis([&] { return !gibt(p->first); }, 30000)) << fenster() << log();

    diktiere(tastatur, pulse, vokami, QStringLiteral("Hallo Welt"), xdg.path(),
             {.startMs = 60000, .wiedergabeMs = 60000, .nachlaufMs = 300});
    if (HasFatalFailure()) return;
    EXPECT_TRUE(
        warteBis([&] { return senke.text().contains(QStringLiteral("Hallo Welt")); }, 60000))
        << senke.text().toStdString() << "\n"
        << log();
    EXPECT_FALSE(panel().has_value()) << fenster();
    EXPECT_FALSE(QFile::exists(heim + "/ergebnis.txt"));
    const QString l = vokami.logText();
    EXPECT_EQ(l.count(QStringLiteral("⎋ Abgebrochen")), 1) << log();
    EXPECT_FALSE(l.contains(QStringLiteral("Bestätigung: Abbrechen"))) << log();
    EXPECT_FALSE(l.contains(QStringLiteral("Bestätigung: OK"))) << log();
}

INSTANTIATE_TEST_SUITE_P(Einfuegeart, EscapeBeiDerFrage, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? "eingefuegt" : "getippt";
                         });

// The program quits while the question is up: it ends cleanly, and nothing runs.
TEST_F(BestaetigungProgramm, BeendenWaehrendDerFrageFuehrtNichtsAus) {
    ASSERT_TRUE(frageBisScharf().has_value());
    if (HasFailure()) return;
    beendet = true;
    EXPECT_EQ(vokami.stoppe(), std::optional<int>(0)) << log();
    EXPECT_EQ(vokami.befund().toStdString(), "");
    EXPECT_FALSE(QFile::exists(heim + "/ergebnis.txt"));
    EXPECT_FALSE(panel().has_value()) << fenster();
}
