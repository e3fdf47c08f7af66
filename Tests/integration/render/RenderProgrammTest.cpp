// The real program in render mode, one still per mode: exit code, pixel size, log line,
// same pixels on a second run, equal to the approved reference. Then the demo data, the
// error paths, and a render run beside a running instance.
#include "Hilfen/BildVergleich.h"
#include "RenderLauf.h"
#include "Vokami/Konto/LoginView.h"
#include "Vokami/Overlays/Diff/DiffBoxMaler.h"
#include "Vokami/Panels/StatusPanelMaler.h"
#include "VokamiCore/Grundlagen/EinzelInstanz.h"
#include "VokamiCore/Verarbeitung/WortDiff.h"

#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace {

QImage lies(const QString& pfad) {
    QImageReader r(pfad);
    return r.read();
}

QSize diffGroesse() {
    const auto s = WortDiff::kompakt(
        WortDiff::vergleiche(
            "Ähm also wir treffen uns dann äh morgen um zehn Uhr am äh Hauptbahnhof und bringen "
            "die die Unterlagen mit",
            "Also, wir treffen uns dann morgen um 10 Uhr am Hauptbahnhof und bringen die "
            "Unterlagen mit."),
        3);
    const QSizeF g = DiffBoxMaler::groesse(s) + QSizeF(80, 80);
    return {int(std::ceil(g.width() * 2)), int(std::ceil(g.height() * 2))};
}

// The texts of the history stored in a suite file.
QStringList verlaufTexte(const QString& datei) {
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    const QByteArray daten =
        QByteArray::fromBase64(o.value("verlauf").toObject().value("y").toString().toLatin1());
    QStringList texte;
    for (const auto& e : QJsonDocument::fromJson(daten).array())
        texte.append(e.toObject().value("text").toString());
    return texte;
}

struct Fall {
    const char* name;
    QMap<QString, QString> variablen; // the mode variable's value is set to the path
    const char* modus;
    QSize pixel; // empty: only checked to be non-empty
    const char* log = "Gerendert nach ";
};

// The diff box's size follows its text layout: measured once the application runs.
constexpr QSize diffBox(-2, -2);

const Fall modi[] = {
    {"render-hud", {}, "VOKAMI_RENDER", {880, 540}},
    {"render-hud-ring-klar",
     {{"VOKAMI_RENDER_STATE", "ring"},
      {"VOKAMI_RENDER_CLEAR", ""},
      {"VOKAMI_RENDER_COLOR", "#ff7a3d"}},
     "VOKAMI_RENDER",
     {880, 540}},
    {"render-hud-erfolg",
     {{"VOKAMI_RENDER_ERFOLG", "Nachteule"}, {"VOKAMI_RENDER_STIL", "galaxie"}},
     "VOKAMI_RENDER",
     {880, 540}},
    {"render-hudstil", {}, "VOKAMI_RENDER_HUDSTIL", {736, 396}},
    {"render-hudstil-galaxie-ring",
     {{"VOKAMI_RENDER_HUDVAR", "galaxie"}, {"VOKAMI_RENDER_STATE", "ring"}},
     "VOKAMI_RENDER_HUDSTIL",
     {736, 396}},
    {"render-frame",
     {{"VOKAMI_RENDER_T", "1.25"}, {"VOKAMI_RENDER_LEVEL", "7e-1"}},
     "VOKAMI_RENDER_FRAME",
     {880, 540}},
    {"render-frame-perlen",
     {{"VOKAMI_RENDER_STIL", "perlen"},
      {"VOKAMI_RENDER_PROGRESS", "0.5"},
      {"VOKAMI_RENDER_T", "nan"}},
     "VOKAMI_RENDER_FRAME",
     {880, 540}},
    {"render-diff", {}, "VOKAMI_RENDER_DIFF", diffBox},
    {"render-demo", {{"VOKAMI_RENDER_DEMO_I", "36"}}, "VOKAMI_RENDER_DEMO", {1920, 1200}},
    {"render-panel", {{"VOKAMI_RENDER_UILANG", "de"}}, "VOKAMI_RENDER_PANEL", {}},
    {"render-login", {}, "VOKAMI_RENDER_LOGIN", {}, "Login gerendert nach "},
    {"render-erfolgefenster", {}, "VOKAMI_RENDER_ERFOLGEFENSTER", {1080, 2000}},
    {"render-cheat", {{"VOKAMI_RENDER_UILANG", "ja"}}, "VOKAMI_RENDER_CHEAT", {1040, 2796}},
    {"render-appicon-hell",
     {{"VOKAMI_RENDER_ICONVAR", "hell"}},
     "VOKAMI_RENDER_ICON",
     {2048, 2048}},
    {"render-icons", {}, "VOKAMI_RENDER_ICONS", {720, 400}},
    {"render-erfolgicons", {}, "VOKAMI_RENDER_ERFOLGICONS", {980, 580}},
    {"render-glasverlauf",
     {{"VOKAMI_RENDER_UILANG", "de"}},
     "VOKAMI_RENDER_GLASVERLAUF",
     {1080, 1280}},
    {"render-glasverlauf-en",
     {{"VOKAMI_RENDER_UILANG", "en"}},
     "VOKAMI_RENDER_GLASVERLAUF",
     {1080, 1280}},
    {"render-setup", {{"VOKAMI_RENDER_UILANG", "de"}}, "VOKAMI_RENDER_SETUP", {920, 1060}},
    {"render-setup-rechte",
     {{"VOKAMI_RENDER_STEP", "1"}, {"VOKAMI_RENDER_UILANG", "de"}},
     "VOKAMI_RENDER_SETUP",
     {920, 1060}},
    // Beyond the last step: the account step, as the wizard draws it.
    {"render-setup-konto",
     {{"VOKAMI_RENDER_STEP", "7"}, {"VOKAMI_RENDER_UILANG", "en"}},
     "VOKAMI_RENDER_SETUP",
     {920, 1060}},
};

void PrintTo(const Fall& f, std::ostream* os) {
    *os << f.name;
}

} // namespace

// One test per mode: a couple of program runs each, so a slow machine stretches many short
// tests instead of one that outlasts its limit.
class JederModus : public ::testing::TestWithParam<Fall> {};

TEST_P(JederModus, ZweimalGleichUndWieFreigegeben) {
    const Fall& f = GetParam();
    RenderLauf lauf;
    QImage bilder[2];
    for (int lauf_ = 0; lauf_ < 2; ++lauf_) {
        const QString pfad = lauf.pfad(QStringLiteral("bilder/%1-%2.png").arg(f.name).arg(lauf_));
        auto v = f.variablen;
        v.insert(f.modus, pfad);
        const auto e = lauf.starte(v);
        ASSERT_EQ(e.code, 0) << e.fehlerausgabe.toStdString();
        // The last line; the login view's account may log that no keyring answers.
        ASSERT_FALSE(e.logZeilen.isEmpty());
        EXPECT_EQ(e.logZeilen.last(), QString::fromUtf8(f.log) + pfad);
        EXPECT_FALSE(e.logZeilen.join("\n").contains("FEHLER: Rendern"));
        bilder[lauf_] = lies(pfad);
        ASSERT_FALSE(bilder[lauf_].isNull());
    }
    const QSize pixel = f.pixel == diffBox ? diffGroesse() : f.pixel;
    if (!pixel.isEmpty()) {
        EXPECT_EQ(bilder[0].size(), pixel);
    }
    EXPECT_EQ(bilder[0], bilder[1]);
    const auto e = BildVergleich::pruefe(bilder[0], QString::fromUtf8(f.name));
    EXPECT_TRUE(e.gleich) << e.meldung.toStdString();
}

INSTANTIATE_TEST_SUITE_P(RenderProgramm, JederModus, ::testing::ValuesIn(modi),
                         [](const ::testing::TestParamInfo<Fall>& i) {
                             std::string name = i.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(RenderProgramm, KlarerHintergrundUndEigeneGroessen) {
    RenderLauf lauf;
    const QString hud = lauf.pfad("bilder/klar.png");
    ASSERT_EQ(lauf.starte({{"VOKAMI_RENDER", hud}, {"VOKAMI_RENDER_CLEAR", ""}}).code, 0);
    EXPECT_EQ(qAlpha(lies(hud).pixel(0, 0)), 0);
    const QString panel = lauf.pfad("bilder/panel.png");
    ASSERT_EQ(lauf.starte({{"VOKAMI_RENDER_PANEL", panel}}).code, 0);
    EXPECT_EQ(lies(panel).width(), int(2 * StatusPanelMaler::breite));
    const QString login = lauf.pfad("bilder/login.png");
    ASSERT_EQ(lauf.starte({{"VOKAMI_RENDER_LOGIN", login}}).code, 0);
    EXPECT_EQ(lies(login).width(), 2 * LoginView::breite);
}

TEST(RenderProgramm, PanelDemodatenJeSprache) {
    RenderLauf lauf;
    const QString suite = lauf.pfad("config/vokami/panel.render.demo.json");
    const QString de = lauf.pfad("bilder/de.png");
    ASSERT_EQ(lauf.starte({{"VOKAMI_RENDER_PANEL", de}, {"VOKAMI_RENDER_UILANG", "de"}}).code, 0);
    ASSERT_EQ(lauf.starte({{"VOKAMI_RENDER_PANEL", de}, {"VOKAMI_RENDER_UILANG", "de"}}).code, 0);
    // Emptied before it is filled: two entries after two runs, the second on top.
    EXPECT_EQ(verlaufTexte(suite),
              (QStringList{"Die Frage, ob der Server überhaupt noch nötig ist.",
                           "Ja, lass dir mal eine Liste geben, welche Modelle alle da sind."}));

    const QString en = lauf.pfad("bilder/en.png");
    ASSERT_EQ(lauf.starte({{"VOKAMI_RENDER_PANEL", en}, {"VOKAMI_RENDER_UILANG", "en"}}).code, 0);
    EXPECT_EQ(verlaufTexte(suite),
              (QStringList{"The question of whether the server is even still needed.",
                           "Let me get a list of which models are available."}));
    const QString fr = lauf.pfad("bilder/fr.png");
    ASSERT_EQ(lauf.starte({{"VOKAMI_RENDER_PANEL", fr}, {"VOKAMI_RENDER_UILANG", "fr"}}).code, 0);
    EXPECT_EQ(verlaufTexte(suite).size(), 2);
    EXPECT_TRUE(verlaufTexte(suite).first().startsWith("Die Frage"));
    EXPECT_NE(lies(en), lies(fr));
    // French texts of the panel itself, German demo data: not the German picture either.
    EXPECT_NE(lies(fr), lies(de));
}

TEST(RenderProgramm, FehlerSindLaut) {
    RenderLauf lauf;
    QDir().mkpath(lauf.pfad("nurlesen"));
    QFile::setPermissions(lauf.pfad("nurlesen"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool root = QFile(lauf.pfad("nurlesen/probe")).open(QIODevice::WriteOnly);
    struct Fehlerfall {
        const char* name;
        const char* variable;
        QString pfad;
    };
    QList<Fehlerfall> faelle = {
        {"Ordner fehlt", "VOKAMI_RENDER", lauf.pfad("fehlt/x.png")},
        {"leerer Pfad", "VOKAMI_RENDER_DIFF", ""},
        {"leerer Pfad Film", "VOKAMI_RENDER_DEMO", ""},
        {"leerer Ordner Folge", "VOKAMI_RENDER_ANIM", ""},
        {"leerer Ordner Pille", "VOKAMI_RENDER_LIVEBOX", ""},
        {"Pfad ist ein Ordner", "VOKAMI_RENDER_PANEL", lauf.pfad("bilder")},
        // The text check finds out before its work: no surface is built, so nothing but
        // the error line is logged.
        {"Bericht ohne Ordner", "VOKAMI_RENDER_TEXTPRUEFUNG", lauf.pfad("fehlt/bericht.txt")},
        {"Bericht ist ein Ordner", "VOKAMI_RENDER_TEXTPRUEFUNG", lauf.pfad("bilder")},
    };
    // Permissions do not stop root.
    if (!root) {
        faelle.append({"nur lesbar", "VOKAMI_RENDER_HUDSTIL", lauf.pfad("nurlesen/x.png")});
        faelle.append(
            {"Bericht nur lesbar", "VOKAMI_RENDER_TEXTPRUEFUNG", lauf.pfad("nurlesen/b.txt")});
    }
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const auto e = lauf.starte({{f.variable, f.pfad}});
        EXPECT_NE(e.code, 0);
        ASSERT_EQ(e.logZeilen.size(), 1) << e.logZeilen.join("\n").toStdString();
        EXPECT_TRUE(e.logZeilen[0].startsWith("FEHLER: Rendern fehlgeschlagen: " + f.pfad + ": "))
            << e.logZeilen[0].toStdString();
        EXPECT_TRUE(e.fehlerausgabe.contains("FEHLER: Rendern fehlgeschlagen"));
    }
    EXPECT_FALSE(QFile::exists(lauf.pfad("fehlt")));
}

TEST(RenderProgramm, ErfolgIconBogenOhneSprache) {
    // Fixed German captions: the interface language changes nothing.
    RenderLauf lauf;
    QImage bilder[3];
    const char* sprachen[] = {"de", "en", "ja"};
    for (int i = 0; i < 3; ++i) {
        const QString pfad = lauf.pfad(QStringLiteral("bilder/bogen-%1.png").arg(sprachen[i]));
        ASSERT_EQ(lauf.starte({{"VOKAMI_RENDER_ERFOLGICONS", pfad},
                               {"VOKAMI_RENDER_UILANG", sprachen[i]}})
                      .code,
                  0);
        bilder[i] = lies(pfad);
    }
    EXPECT_EQ(bilder[0], bilder[1]);
    EXPECT_EQ(bilder[0], bilder[2]);
}

TEST(RenderProgramm, LaeuftNebenEinerLaufendenInstanz) {
    RenderLauf lauf;
    // The lock a running Vokami holds for the same settings.
    EinzelInstanz laufend(lauf.pfad("config/vokami"));
    ASSERT_TRUE(laufend.versuche());
    const QString pfad = lauf.pfad("bilder/daneben.png");
    const auto e = lauf.starte({{"VOKAMI_RENDER_DEMO", pfad}, {"VOKAMI_RENDER_DEMO_I", "+5"}});
    EXPECT_EQ(e.code, 0) << e.fehlerausgabe.toStdString();
    EXPECT_EQ(lies(pfad).size(), QSize(1920, 1200));
}

// The harness's text check over every widget surface in the six languages: no text cut
// off by its box, no character without a glyph.
TEST(RenderProgramm, TextpruefungAllerFlaechenInSechsSprachen) {
    RenderLauf lauf;
    const QString bericht = lauf.pfad(QStringLiteral("textpruefung.txt"));
    // Every window and page six times over: minutes under the sanitizers on a busy machine.
    const auto e = lauf.starte({{QStringLiteral("VOKAMI_RENDER_TEXTPRUEFUNG"), bericht}});
    QFile datei(bericht);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly)) << e.fehlerausgabe.toStdString();
    const QString befunde = QString::fromUtf8(datei.readAll());
    EXPECT_TRUE(befunde.isEmpty()) << befunde.toStdString();
    EXPECT_EQ(e.code, 0) << e.fehlerausgabe.toStdString();
    EXPECT_TRUE(e.logZeilen.join(u'\n').contains(QStringLiteral("Textprüfung: 0 Befunde")));
    // The run has no session bus: the keyring is asked once, not once per surface.
    EXPECT_LE(e.logZeilen.filter(QStringLiteral("Schlüsselbund")).size(), 1)
        << e.logZeilen.join(u'\n').toStdString();
}
