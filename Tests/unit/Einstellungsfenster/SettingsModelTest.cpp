// The settings window's model: a mirror of the store that writes every assignment back,
// except while it loads.
#include "Vokami/Einstellungsfenster/SettingsModel.h"
#include "Fakes/FakeMikrofone.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Texte/Tastennamen.h"

#include <QColor>
#include <QMetaEnum>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Feld = SettingsModel::Feld;

// Several models can be built over one store, as after reopening the window. The autostart lambda
// reads the member at each call, so a test changes the answer by setting the flag before lade().
class SettingsModelTest : public ::testing::Test {
protected:
    std::unique_ptr<SettingsModel> neu() {
        return std::make_unique<SettingsModel>(speicher, &mikrofone, [this] { return autostart; });
    }
    std::shared_ptr<Speicher> speicher = Speicher::imSpeicher();
    FakeMikrofone mikrofone;
    bool autostart = false;
};

QString feldName(Feld f) {
    return QString::fromLatin1(QMetaEnum::fromType<Feld>().valueToKey(int(f)));
}

QString angezeigt(const Hotkey& h) {
    return Tastennamen::anzeige(h.keyCode, h.modifiers, h.istModifierTaste);
}

// Every mirror shows what the store's own getter gives, defaults and migrations included;
// hotkeys by their names in the interface language.
TEST_F(SettingsModelTest, SpiegelGleichenDenGettern) {
    Einstellungen e(speicher);
    e.setze(Einst::vokabular, QStringLiteral("Kubernetes"));
    e.setze(Einst::aufnahmeLautstaerke, 35);
    e.setze(Einst::hudFarbe, QStringLiteral("#FF8000"));
    // An empty string is a choice of its own, automatic recognition, and differs from a language
    // never set, which follows the interface language.
    e.setze(Einst::diktatSprache, QString());
    e.setze(Einst::agentShellAktiv, true);
    e.setze(Einst::startVerzoegerungMs, 900);
    // The expected value comes from the store's getter at run time instead of a literal, so a
    // changed default does not break the table while a mirror that differs from the store does.
    struct Fall {
        Feld feld;
        std::function<QVariant(const Einstellungen&)> getter;
    };
    const Fall faelle[] = {
        {Feld::hotkeyName,
         [](const Einstellungen& s) { return QVariant(angezeigt(s.lies(Einst::diktatHotkey))); }},
        {Feld::aktionName,
         [](const Einstellungen& s) { return QVariant(angezeigt(s.lies(Einst::aktionHotkey))); }},
        {Feld::rohtextName, [](const Einstellungen&) { return QVariant(QString()); }},
        {Feld::vokabular,
         [](const Einstellungen& s) { return QVariant(s.lies(Einst::vokabular)); }},
        {Feld::aufnahmeLautstaerke,
         [](const Einstellungen& s) {
             // The model holds slider fields as double while the store holds whole numbers, so the
             // stored 35 is expected as 35.0.
             return QVariant(double(s.lies(Einst::aufnahmeLautstaerke)));
         }},
        {Feld::startVerzoegerungMs,
         [](const Einstellungen& s) {
             return QVariant(double(s.lies(Einst::startVerzoegerungMs)));
         }},
        {Feld::diktatSprache,
         [](const Einstellungen& s) { return QVariant(s.lies(Einst::diktatSprache)); }},
        {Feld::uiSprache,
         [](const Einstellungen& s) { return QVariant(s.lies(Einst::uiSprache)); }},
        {Feld::agentShellAktiv,
         [](const Einstellungen& s) { return QVariant(s.lies(Einst::agentShellAktiv)); }},
        {Feld::dsgvoModus,
         [](const Einstellungen& s) { return QVariant(s.lies(Einst::dsgvoModus)); }},
        {Feld::soundAktiv,
         [](const Einstellungen& s) { return QVariant(s.lies(Einst::soundAktiv)); }},
        {Feld::hudStil, [](const Einstellungen& s) { return QVariant(s.lies(Einst::hudStil)); }},
        {Feld::hudGroesse,
         [](const Einstellungen& s) { return QVariant(s.lies(Einst::hudGroesse)); }},
        {Feld::schreibstil,
         [](const Einstellungen& s) { return QVariant(s.lies(Einst::schreibstil)); }},
    };
    const auto model = neu();
    EXPECT_FALSE(model->wirdGeladen());
    for (const Fall& f : faelle) {
        SCOPED_TRACE(feldName(f.feld).toStdString());
        EXPECT_EQ(model->wert(f.feld), f.getter(e));
    }
    // The stored "#FF8000" gives red FF = 255, green 80 = 128 and blue 00 = 0.
    EXPECT_EQ(model->wertAls<QColor>(Feld::hudFarbe), QColor(255, 128, 0));
    // The store's default, not the model's starting value.
    EXPECT_TRUE(model->flag(Feld::dsgvoModus));
    // The built-in snippets while none are stored (fresh ids at every read).
    EXPECT_EQ(model->wertAls<QList<Textbaustein>>(Feld::textbausteine).size(),
              e.lies(Einst::textbausteine).size());
    // Without this, two empty lists would satisfy the size comparison above.
    EXPECT_FALSE(e.lies(Einst::textbausteine).isEmpty());
}

TEST_F(SettingsModelTest, LadenSchreibtNichts) {
    // An old value that the model shows as "pille". It is stored before the model is built, so
    // that a loading which wrote its converted value back would be noticed.
    speicher->setzeText(QStringLiteral("liveAnzeigeStil"), QStringLiteral("orb"));
    // The first loading may run the store's own one-time migrations (their flags).
    const auto model = neu();
    const QStringList vorher = speicher->schluessel();
    EXPECT_FALSE(vorher.contains(QStringLiteral("vokabular")));
    // Attached after construction, so it counts the signals of the second loading alone.
    QSignalSpy spion(model.get(), &SettingsModel::geaendert);
    model->lade();
    EXPECT_GT(spion.count(), 50); // every field announced
    // Equal keys do not prove equal values, so the stored "orb" is checked separately below.
    EXPECT_EQ(speicher->schluessel(), vorher);
    EXPECT_EQ(model->text(Feld::liveAnzeigeStil), QStringLiteral("pille"));
    EXPECT_EQ(speicher->text(QStringLiteral("liveAnzeigeStil")), QStringLiteral("orb"));

    // An assignment of the value already shown stores it.
    model->setze(Feld::liveAnzeigeStil, model->text(Feld::liveAnzeigeStil));
    EXPECT_EQ(speicher->text(QStringLiteral("liveAnzeigeStil")), QStringLiteral("pille"));
    // This key was absent after loading, so its presence afterwards can come from nothing but this
    // assignment, even though the text is the same.
    model->setze(Feld::vokabular, model->text(Feld::vokabular));
    EXPECT_TRUE(speicher->enthaelt(QStringLiteral("vokabular")));
}

TEST_F(SettingsModelTest, UmwandlungBeimZurueckschreiben) {
    const auto model = neu();
    // The fraction is cut off, not rounded: 37.9 is stored as 37 and, below, 1499.9 as 1499, where
    // rounding would give 38 and 1500. The raw object is compared to pin the stored type as well,
    // a 64-bit integer.
    model->setze(Feld::aufnahmeLautstaerke, 37.9);
    EXPECT_EQ(speicher->objekt(QStringLiteral("aufnahmeLautstaerke")), QVariant(qint64(37)));
    model->setze(Feld::startVerzoegerungMs, 1499.9);
    EXPECT_EQ(Einstellungen(speicher).lies(Einst::startVerzoegerungMs), 1499);
    // Half intensity ends as hex 80, which is 128 of 255, and the digits are written in capitals.
    model->setze(Feld::hudFarbe, QColor::fromRgbF(1, 0.5f, 0));
    EXPECT_EQ(speicher->text(QStringLiteral("hudFarbe")), QStringLiteral("#FF8000"));
    model->setze(Feld::dsgvoModus, false);
    EXPECT_FALSE(Einstellungen(speicher).lies(Einst::dsgvoModus));
    // A value no slider gives is not stored.
    model->setze(Feld::aufnahmeLautstaerke, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(Einstellungen(speicher).lies(Einst::aufnahmeLautstaerke), 37);
}

TEST_F(SettingsModelTest, FensterfelderErreichenDenSpeicherNie) {
    const auto model = neu();
    // Read after the model exists, because the first loading may add migration flags that would
    // otherwise look like writes of these fields.
    const QStringList vorher = speicher->schluessel();
    for (Feld f : {Feld::hotkeyName, Feld::aktionName, Feld::lockName, Feld::rohtextName})
        model->setze(f, QStringLiteral("F8"));
    for (Feld f : {Feld::nimmtAuf, Feld::nimmtAktionAuf, Feld::nimmtLockAuf, Feld::nimmtRohtextAuf,
                   Feld::autostart})
        model->setze(f, true);
    EXPECT_EQ(speicher->schluessel(), vorher);
    // The key list would not reveal an overwritten value, so the hotkey itself is read: setting
    // its displayed name to "F8" must not alter the key that is bound.
    EXPECT_EQ(Einstellungen(speicher).lies(Einst::diktatHotkey), Hotkey::diktatStandard());
}

// The recording flag is state of the window and has no counterpart in the store. If loading reset
// it, a reload in the middle of a recording would end that recording unnoticed.
TEST_F(SettingsModelTest, AufnahmeflagUeberstehtLaden) {
    const auto model = neu();
    model->setze(Feld::nimmtAktionAuf, true);
    model->lade();
    EXPECT_TRUE(model->flag(Feld::nimmtAktionAuf));
    EXPECT_TRUE(model->nimmtIrgendeinenAuf());
}

// Microphones and autostart live outside the store, so every loading has to ask their sources
// again; what was found at construction may be out of date.
TEST_F(SettingsModelTest, GeraeteUndAutostartBeiJedemLaden) {
    const auto model = neu();
    EXPECT_TRUE(model->mikrofone().empty());
    EXPECT_FALSE(model->flag(Feld::autostart));
    mikrofone.geraete = {{QStringLiteral("mic"), QStringLiteral("Headset")}};
    autostart = true;
    model->lade();
    // Fatal, because the next line reads element 0.
    ASSERT_EQ(model->mikrofone().size(), 1u);
    EXPECT_EQ(model->mikrofone()[0].name, QStringLiteral("Headset"));
    EXPECT_TRUE(model->flag(Feld::autostart));
}

} // namespace

// A dictation language nobody chose follows a new interface language at once, and is still
// not stored; one of the user's own stays.
TEST_F(SettingsModelTest, UngewaehlteDiktatspracheFolgtDerOberflaeche) {
    Einstellungen(speicher).setze(Einst::uiSprache, QStringLiteral("de"));
    auto model = neu();
    // Nothing is stored for the dictation language, so the mirror shows the interface language.
    EXPECT_EQ(model->text(Feld::diktatSprache), QStringLiteral("de"));
    QSignalSpy geaendert(model.get(), &SettingsModel::geaendert);
    model->setze(Feld::uiSprache, QStringLiteral("ja"));
    EXPECT_EQ(model->text(Feld::diktatSprache), QStringLiteral("ja"));
    // Each entry of the spy is the argument list of one signal, and its first argument is the
    // field. Without this signal the page would go on showing the old language.
    EXPECT_TRUE(std::any_of(geaendert.cbegin(), geaendert.cend(), [](const QList<QVariant>& a) {
        return a.at(0).value<Feld>() == Feld::diktatSprache;
    }));
    // If the derived "ja" were stored, it would count as the user's choice and stop following the
    // interface language.
    EXPECT_FALSE(Einstellungen(speicher).gesetzt(Einst::diktatSprache));

    model->setze(Feld::diktatSprache, QStringLiteral("fr"));
    // Now that "fr" is stored, switching the interface to English must leave it alone.
    model->setze(Feld::uiSprache, QStringLiteral("en"));
    EXPECT_EQ(model->text(Feld::diktatSprache), QStringLiteral("fr"));
    EXPECT_EQ(Einstellungen(speicher).lies(Einst::diktatSprache), QStringLiteral("fr"));
}
