/*
 * Checks the calendar and reminder tools against a real Evolution Data Server on a private bus.
 * The fixture starts the services in order of dependency, then the tests create entries through
 * the tools and read them back, partly through the tools and partly straight from EdsKalender, so
 * a wrong reply and a wrong stored value show up separately. Creating needs the consent of Nutzer,
 * listing does not. A last test without the fixture covers a bus on which the services were never
 * started.
 */
#include "Werkzeugprobe.h"

#include "Hilfen/DbusSitzung.h"
#include "Plattform/Kalender/EdsKalender.h"
#include "Vokami/Agent/KalenderWerkzeuge.h"

#include <QDir>
#include <QLocale>
#include <QStandardPaths>

namespace {

using A = Werkzeugausgabe;

// A private Evolution Data Server: the source registry and the calendar factory (with the
// address book factory its birthday calendar reads) on a bus of their own, keeping their
// files in the test's private XDG folders.
class KalenderWerkzeuge : public ::testing::Test {
protected:
    // Declared before the calendar, so it is constructed first and destroyed last, and the
    // calendar never outlives its bus.
    DbusSitzung bus;
    std::shared_ptr<EdsKalender> kalender = std::make_shared<EdsKalender>();
    Nutzer nutzer;

    // The source registry must own its name before the factories start, since they take their
    // sources from it. The factories may come up in either order, so both are started before their
    // names are awaited. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(bus.laeuft());
        QProcessEnvironment zusatz;
        // Keeps settings in memory, so the services neither read nor change the stored ones.
        zusatz.insert("GSETTINGS_BACKEND", "memory");
        for (auto [name, ort] :
             {std::pair{"XDG_CONFIG_HOME", QStandardPaths::GenericConfigLocation},
              std::pair{"XDG_CACHE_HOME", QStandardPaths::GenericCacheLocation}})
            zusatz.insert(name, QStandardPaths::writableLocation(ort));
        ASSERT_TRUE(bus.starteDienst("/usr/libexec/evolution-source-registry", {}, {}, zusatz));
        ASSERT_TRUE(bus.warteAufName("org.gnome.evolution.dataserver.Sources5", 30000));
        ASSERT_TRUE(
            bus.starteDienst("/usr/libexec/evolution-addressbook-factory", {"-r"}, {}, zusatz));
        ASSERT_TRUE(
            bus.starteDienst("/usr/libexec/evolution-calendar-factory", {"-r"}, {}, zusatz));
        ASSERT_TRUE(bus.warteAufName("org.gnome.evolution.dataserver.Calendar8", 30000));
        ASSERT_TRUE(bus.warteAufName("org.gnome.evolution.dataserver.AddressBook10", 30000));
    }
};

} // namespace

TEST_F(KalenderWerkzeuge, TerminUndAufgabeHinUndZurueck) {
    const QDateTime morgen10(QDate::currentDate().addDays(1), QTime(10, 0));
    const QString start = morgen10.toString("yyyy-MM-dd'T'HH:mm");
    // The leading :: is needed: inside the test the plain name means the fixture class, not the
    // tools.
    const auto anlegen = ::KalenderWerkzeuge::terminAnlegen(nutzer.gate(), kalender);
    const QLocale l;
    // The requested 2 minutes are raised to 5, and both the reply and the question must show the
    // raised value.
    const A angelegt =
        rufe(anlegen, {{"titel", "Zahnarzt"}, {"start", start}, {"dauer_minuten", 2}}, 60000);
    EXPECT_EQ(angelegt, A::ok("Termin angelegt: „Zahnarzt“ am " +
                              l.toString(morgen10.date(), QLocale::ShortFormat) + " " +
                              l.toString(morgen10.time(), QLocale::ShortFormat) + " (5 Min)."));
    // The question in the interface language and its way of writing dates.
    const QLocale de(QLocale::German);
    EXPECT_EQ(nutzer.fragen.value(0),
              "Termin anlegen: „Zahnarzt“ am " + de.toString(morgen10.date(), QLocale::LongFormat) +
                  " " + de.toString(morgen10.time(), QLocale::ShortFormat) + " (5 Min)?");
    // An empty title is accepted here, unlike a missing one, and so is a start time with seconds.
    // The listing then shows "(ohne Titel)".
    ASSERT_EQ(rufe(anlegen, {{"titel", ""}, {"start", start + ":00"}}, 60000).art, A::Art::ok);

    const auto termine = ::KalenderWerkzeuge::termineAbfragen(kalender);
    const QString zeile = l.toString(morgen10, "ddd dd.MM. HH:mm") + " — ";
    const A gelesen = rufe(termine, {{"tage", 3}}, 60000);
    ASSERT_EQ(gelesen.art, A::Art::ok) << gelesen;
    QStringList zeilen = gelesen.text.split(u'\n'); // same start: the store's order
    zeilen.sort();
    EXPECT_EQ(zeilen, (QStringList{zeile + "(ohne Titel)", zeile + "Zahnarzt"}));
    // A window of one minute from 10:00 is enough to find both events, and the start must come
    // back as the same moment.
    const auto liste = kalender->termine(morgen10, morgen10.addSecs(60));
    ASSERT_TRUE(liste);
    ASSERT_EQ(liste->size(), 2);
    EXPECT_EQ(liste->front().start, morgen10);

    const auto erinnern = ::KalenderWerkzeuge::erinnerungAnlegen(nutzer.gate(), kalender);
    // A due date without a time is stored as the start of that day, while an empty one leaves the
    // task undated. The list below therefore prints a date only for "Milch kaufen".
    EXPECT_EQ(rufe(erinnern, {{"titel", "Milch kaufen"}, {"faellig", "2030-05-06"}}, 60000),
              A::ok("Erinnerung angelegt: „Milch kaufen“."));
    EXPECT_EQ(rufe(erinnern, {{"titel", "Irgendwann"}, {"faellig", ""}}, 60000),
              A::ok("Erinnerung angelegt: „Irgendwann“."));
    const auto aufgaben = kalender->aufgaben();
    ASSERT_TRUE(aufgaben);
    QStringList titel;
    for (const auto& a : *aufgaben)
        titel << a.titel + (a.start.isValid() ? " " + a.start.toString(Qt::ISODate) : QString());
    titel.sort();
    EXPECT_EQ(titel, (QStringList{"Irgendwann",
                                  "Milch kaufen " +
                                      QDate(2030, 5, 6).startOfDay().toString(Qt::ISODate)}));
}

TEST_F(KalenderWerkzeuge, ArgumenteUndAblehnung) {
    const auto anlegen = ::KalenderWerkzeuge::terminAnlegen(nutzer.gate(), kalender);
    // A date in German notation, a missing title and a title that is a number all fail before the
    // user is asked.
    for (const QJsonObject& a :
         {QJsonObject{{"titel", "X"}, {"start", "04.07.2026 10:00"}},
          QJsonObject{{"start", "2026-07-04"}}, QJsonObject{{"titel", 5}, {"start", "2026-07-04"}}})
        EXPECT_EQ(rufe(anlegen, a), A::fehler("Titel/Startzeit unklar."));
    EXPECT_EQ(
        rufe(::KalenderWerkzeuge::erinnerungAnlegen(nutzer.gate(), kalender), {{"titel", ""}}),
        A::fehler("Kein Titel."));
    EXPECT_TRUE(nutzer.fragen.isEmpty());

    nutzer.antwort = false;
    // A space between date and time is accepted as well as a T. The 2000 minutes are cut to 1440,
    // one full day, and the question already shows the reduced value.
    EXPECT_EQ(
        rufe(anlegen, {{"titel", "Nein"}, {"start", "2031-01-02 09:00"}, {"dauer_minuten", 2000}}),
        A::ok("Vom Nutzer abgebrochen — kein Termin angelegt."));
    EXPECT_TRUE(nutzer.fragen.value(0).endsWith("(1440 Min)?"))
        << nutzer.fragen.value(0).toStdString();
    EXPECT_EQ(
        rufe(::KalenderWerkzeuge::erinnerungAnlegen(nutzer.gate(), kalender), {{"titel", "Nein"}}),
        A::ok("Vom Nutzer abgebrochen — keine Erinnerung angelegt."));
    // "tage" out of range or of the wrong type: clamped, or the default of 7 days.
    for (const auto& [tage, text] : {std::pair{QJsonValue(0), "1"}, std::pair{QJsonValue(90), "30"},
                                     std::pair{QJsonValue("3"), "7"}}) {
        const A a = rufe(::KalenderWerkzeuge::termineAbfragen(kalender), {{"tage", tage}}, 60000);
        EXPECT_EQ(a, A::ok(QStringLiteral("Keine Termine in den nächsten %1 Tagen.").arg(text)));
    }
    // These two days enclose the refused event of 2 January 2031, so an empty list proves that it
    // wasn't stored.
    const auto liste = kalender->termine(QDateTime(QDate(2031, 1, 1), QTime(0, 0)),
                                         QDateTime(QDate(2031, 1, 3), QTime(0, 0)));
    ASSERT_TRUE(liste);
    EXPECT_TRUE(liste->isEmpty());
}

// Without the calendar service the tools say so, nothing is created.
TEST(KalenderOhneDienst, KeinZugang) {
    DbusSitzung bus;
    Nutzer nutzer;
    auto kalender = std::make_shared<EdsKalender>();
    EXPECT_EQ(rufe(::KalenderWerkzeuge::termineAbfragen(kalender), {{"tage", 1}}, 60000),
              A::fehler("Kalender-Zugriff nicht erteilt."));
    // The start has no time of day, yet the error is about access: a bare date counts as a valid
    // start.
    EXPECT_EQ(rufe(::KalenderWerkzeuge::terminAnlegen(nutzer.gate(), kalender),
                   {{"titel", "X"}, {"start", "2031-01-02"}}, 60000),
              A::fehler("Kalender-Zugriff nicht erteilt."));
}
