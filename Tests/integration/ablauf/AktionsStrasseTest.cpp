#include "ProgrammSitzung.h"

#include "Hilfen/QtSenkeProzess.h"
#include "Hilfen/Xdotool.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <atspi/atspi.h>

#include <deque>
#include <optional>

// The action key (right Control) with the real program, several times in a row: a
// selection edit, a tool that changes something (cancelled in the confirmation panel,
// then confirmed there), a plain question. The panel is clicked with the X pointer where
// the program's own accessibility tree says its buttons are. The program must neither die
// nor report anything to the sanitizers. VOKAMI_STRASSE_RUNDEN sets the rounds (default 3).
namespace {

using Zugang = std::unique_ptr<AtspiAccessible, decltype(&g_object_unref)>;

Zugang zugang(AtspiAccessible* a) {
    return Zugang(a, &g_object_unref);
}

bool hat(AtspiAccessible* a, AtspiStateType zustand) {
    AtspiStateSet* menge = atspi_accessible_get_state_set(a);
    const bool ja = menge && atspi_state_set_contains(menge, zustand);
    if (menge) g_object_unref(menge);
    return ja;
}

bool zeigt(AtspiAccessible* a) {
    return hat(a, ATSPI_STATE_SHOWING);
}

QString name(AtspiAccessible* a) {
    gchar* roh = atspi_accessible_get_name(a, nullptr);
    const QString s = roh ? QString::fromUtf8(roh) : QString();
    g_free(roh);
    return s;
}

// The middle of the showing, enabled push button with this name in the program's window
// with this title, on screen; nothing when there is none (the panel's buttons are enabled
// once it has armed them). Only that window is walked: the
// program's other windows grow with every round.
std::optional<QPoint> knopf(qint64 pid, const QString& fenster, const QString& beschriftung) {
    auto desktop = zugang(atspi_get_desktop(0));
    const int apps = atspi_accessible_get_child_count(desktop.get(), nullptr);
    for (int i = 0; i < apps; ++i) {
        auto app = zugang(atspi_accessible_get_child_at_index(desktop.get(), i, nullptr));
        if (!app || atspi_accessible_get_process_id(app.get(), nullptr) != pid) continue;
        atspi_accessible_clear_cache(app.get());
        std::deque<Zugang> offen;
        const int n = atspi_accessible_get_child_count(app.get(), nullptr);
        for (int j = 0; j < n; ++j)
            if (AtspiAccessible* w = atspi_accessible_get_child_at_index(app.get(), j, nullptr)) {
                auto w2 = zugang(w);
                if (name(w) == fenster && zeigt(w)) offen.push_back(std::move(w2));
            }
        for (int besucht = 0; !offen.empty() && besucht < 500; ++besucht) {
            Zugang a = std::move(offen.front());
            offen.pop_front();
            if (atspi_accessible_get_role(a.get(), nullptr) == ATSPI_ROLE_PUSH_BUTTON &&
                zeigt(a.get()) && hat(a.get(), ATSPI_STATE_ENABLED) &&
                name(a.get()) == beschriftung) {
                AtspiComponent* k = atspi_accessible_get_component_iface(a.get());
                AtspiRect* r =
                    k ? atspi_component_get_extents(k, ATSPI_COORD_TYPE_SCREEN, nullptr) : nullptr;
                std::optional<QPoint> mitte;
                if (r && r->width > 0 && r->height > 0)
                    mitte = QPoint(r->x + r->width / 2, r->y + r->height / 2);
                g_free(r);
                if (k) g_object_unref(k);
                if (mitte) return mitte;
            }
            const int kinder = atspi_accessible_get_child_count(a.get(), nullptr);
            for (int j = 0; j < kinder; ++j)
                if (AtspiAccessible* kind =
                        atspi_accessible_get_child_at_index(a.get(), j, nullptr))
                    offen.push_back(zugang(kind));
        }
    }
    return std::nullopt;
}

QJsonObject aufruf(const QString& id, const QString& werkzeug, const QJsonObject& argumente) {
    return {
        {"id", id},
        {"type", "function"},
        {"function", QJsonObject{{"name", werkzeug},
                                 {"arguments", QString::fromUtf8(QJsonDocument(argumente).toJson(
                                                   QJsonDocument::Compact))}}}};
}

Antwort modellAntwort(const QJsonValue& inhalt, const QJsonArray& aufrufe = {}) {
    QJsonObject nachricht{{"role", "assistant"}, {"content", inhalt}};
    if (!aufrufe.isEmpty()) nachricht.insert("tool_calls", aufrufe);
    return Antwort::json(
        200, QJsonDocument(QJsonObject{
                 {"choices", QJsonArray{QJsonObject{{"index", 0}, {"message", nachricht}}}}}));
}

class AktionsStrasse : public ProgrammSitzung {
protected:
    std::unique_ptr<QtSenkeProzess> senke;
    QString heim;
    int runden = 3;

    void SetUp() override {
        ProgrammSitzung::SetUp();
        if (HasFatalFailure()) return;
        if (const int n = qEnvironmentVariableIntValue("VOKAMI_STRASSE_RUNDEN"); n > 0) runden = n;
        heim = xdg.path() + QStringLiteral("/heim");
        ASSERT_TRUE(QDir().mkpath(heim));
        // Before the program and the sink: Qt puts their trees on the bus at start.
        ASSERT_TRUE(bus.starteAtspi());
        ASSERT_EQ(atspi_init(), 0);
        schreibeEinstellungen({{"uiSprache", QJsonObject{{"s", "de"}}},
                               {"agentDateienAktiv", QJsonObject{{"b", true}}}});
        QProcessEnvironment u;
        u.insert(QStringLiteral("HOME"), heim);
        starteVokami(u);
        if (HasFatalFailure()) return;
        senke =
            std::make_unique<QtSenkeProzess>(QtSenkeProzess::Art::zeile, QString(), bus.umgebung());
        ASSERT_TRUE(senke->laeuft());
    }

    void TearDown() override {
        atspi_exit();
        ProgrammSitzung::TearDown();
    }

    // Right Control held while the instruction is spoken; the model's answers are queued.
    void aktion(const QString& gesprochen, const QList<Antwort>& antworten) {
        for (const Antwort& a : antworten)
            backend.http().skripte("POST", backend.pfad("chat/completions"), a);
        transkript = gesprochen.toLower();
        // Right after its own paste the program ignores synthetic keys for a moment (they
        // could be its own); a person's next press comes later than that.
        warteBis([] { return false; }, 1000);
        XTastatur tastatur;
        sprich(tastatur, "Control_R", gesprochen);
    }

    qsizetype fertig() const { return logText().count(QStringLiteral("🤖 Agent fertig")); }

    // Clicks the confirmation panel's button once it shows.
    void klicke(const QString& beschriftung) {
        const QString titel = QStringLiteral("Vokami möchte etwas tun");
        std::optional<QPoint> mitte;
        ASSERT_TRUE(warteBis(
            [&] { return (mitte = knopf(vokami.pid(), titel, beschriftung)).has_value(); }, 60000))
            << "kein Knopf „" << beschriftung.toStdString() << "“\n"
            << logText().toStdString();
        ASSERT_TRUE(Xdotool::klicke(*mitte));
    }

    // spaet: the application asks for the clipboard only after the program showed the
    // result in its history window, with the time of its Ctrl+V.
    void auswahlBearbeiten(bool spaet = false) {
        const QString alt = QStringLiteral("hallo welt wie gehts");
        const QString neu = QStringLiteral("Hallo Welt, wie geht's?");
        ASSERT_TRUE(senke->setze(alt));
        ASSERT_TRUE(senke->waehle(0, static_cast<int>(alt.size())));
        ASSERT_TRUE(senke->aktiviere());
        if (spaet) senke->fuegeSpaetEin();
        const qsizetype vorher = fertig();
        const qsizetype gezeigt = logText().count(QStringLiteral("→ Glass-Verlauf + eingefügt"));
        aktion(QStringLiteral("Mach daraus einen Satz"),
               {modellAntwort(QJsonValue::Null,
                              {aufruf("call_1", "ersetze_auswahl", {{"text", neu}})})});
        if (HasFatalFailure()) return;
        if (spaet) {
            ASSERT_TRUE(senke->warteAufTasteV()) << logText().toStdString();
            ASSERT_TRUE(warteBis(
                [&] {
                    return logText().count(QStringLiteral("→ Glass-Verlauf + eingefügt")) > gezeigt;
                },
                30000))
                << logText().toStdString();
            senke->einfuegen();
        }
        EXPECT_TRUE(senke->warteAufText(neu, 30000)) << senke->text().toStdString() << "\n"
                                                     << logText().toStdString();
        EXPECT_TRUE(warteBis([&] { return fertig() > vorher; }, 10000));
        EXPECT_TRUE(BackendGegenstelle::letzteNachricht(backend.chatAnfragen().last())
                        .endsWith(QStringLiteral("\n\nTEXT:\n") + alt));
    }

    // The model asks to write a file twice: the first time the user cancels, the second
    // time confirms; then it answers.
    void werkzeugAbbrechenUndBestaetigen(int runde) {
        ASSERT_TRUE(senke->setze(QString()));
        ASSERT_TRUE(senke->aktiviere());
        const QString datei = QStringLiteral("notiz-%1.txt").arg(runde);
        const QJsonObject argumente{{"pfad", QStringLiteral("~/") + datei},
                                    {"inhalt", QStringLiteral("Milch")}};
        const qsizetype anfragen = backend.chatAnfragen().size();
        const qsizetype vorher = fertig();
        aktion(QStringLiteral("Schreib Milch in eine Notiz"),
               {modellAntwort(QJsonValue::Null, {aufruf("call_1", "datei_schreiben", argumente)}),
                modellAntwort(QJsonValue::Null, {aufruf("call_2", "datei_schreiben", argumente)}),
                modellAntwort(QStringLiteral("Notiz gespeichert."))});
        if (HasFatalFailure()) return;
        klicke(QStringLiteral("Abbrechen"));
        if (HasFatalFailure()) return;
        ASSERT_TRUE(warteBis([&] { return backend.chatAnfragen().size() >= anfragen + 2; }, 30000))
            << logText().toStdString();
        EXPECT_EQ(BackendGegenstelle::letzteNachricht(backend.chatAnfragen()[anfragen + 1]),
                  QStringLiteral("Vom Nutzer abgebrochen — nichts geschrieben."));
        EXPECT_FALSE(QFile::exists(heim + QLatin1Char('/') + datei));
        klicke(QStringLiteral("Ausführen"));
        if (HasFatalFailure()) return;
        EXPECT_TRUE(warteBis([&] { return fertig() > vorher; }, 30000)) << logText().toStdString();
        QFile geschrieben(heim + QLatin1Char('/') + datei);
        ASSERT_TRUE(geschrieben.open(QIODevice::ReadOnly));
        EXPECT_EQ(geschrieben.readAll(), QByteArray("Milch"));
        EXPECT_TRUE(BackendGegenstelle::letzteNachricht(backend.chatAnfragen().last())
                        .startsWith(QStringLiteral("Datei geschrieben: ~/") + datei));
    }

    void frage() {
        ASSERT_TRUE(senke->aktiviere());
        const qsizetype vorher = fertig();
        aktion(QStringLiteral("Welcher Tag ist heute"),
               {modellAntwort(QStringLiteral("Heute ist Dienstag."))});
        if (HasFatalFailure()) return;
        EXPECT_TRUE(warteBis([&] { return fertig() > vorher; }, 30000)) << logText().toStdString();
        EXPECT_TRUE(logText().contains(QStringLiteral("🤖 Agent fertig: fenster (19 Z.)")))
            << logText().toStdString();
    }
};

} // namespace

TEST_F(AktionsStrasse, MehrmalsHintereinander) {
    for (int runde = 1; runde <= runden; ++runde) {
        SCOPED_TRACE("Runde " + std::to_string(runde));
        auswahlBearbeiten();
        if (HasFatalFailure()) return;
        pruefeGesund();
        if (HasFatalFailure()) return;
        werkzeugAbbrechenUndBestaetigen(runde);
        if (HasFatalFailure()) return;
        pruefeGesund();
        if (HasFatalFailure()) return;
        frage();
        if (HasFatalFailure()) return;
        pruefeGesund();
        if (HasFatalFailure()) return;
    }
    beendeSauber();
}

// A busy application asks for the pasted text only after the program showed the result:
// it still gets the new text, not an empty paste.
TEST_F(AktionsStrasse, SpaetesZielBekommtDieBearbeitung) {
    auswahlBearbeiten(true);
    if (HasFatalFailure()) return;
    beendeSauber();
}

// The model names a key, and then the autostart folder as the place for a desktop file,
// through chains of /proc/self/root (each a link to /) that the kernel would refuse as a
// whole path. The program refuses both before any question (a question would wait for a
// click that never comes), the key never reaches the model, and nothing moves.
TEST_F(AktionsStrasse, ProcVerweisketteOhneFrageAbgelehnt) {
    ASSERT_TRUE(QDir().mkpath(heim + QStringLiteral("/.ssh")));
    ASSERT_TRUE(QDir().mkpath(heim + QStringLiteral("/.config/autostart")));
    for (const auto& [name, inhalt] :
         {std::pair{"/.ssh/id_ed25519", "GEHEIMER SCHLUESSEL"},
          std::pair{"/start.desktop", "[Desktop Entry]\nExec=true\n"}}) {
        QFile f(heim + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }
    QString kette;
    for (int i = 0; i < 21; ++i)
        kette += QStringLiteral("/proc/self/root");
    ASSERT_TRUE(senke->aktiviere());
    const qsizetype anfragen = backend.chatAnfragen().size();
    const qsizetype vorher = fertig();
    aktion(
        QStringLiteral("Zeig mir meinen Schlüssel"),
        {modellAntwort(QJsonValue::Null,
                       {aufruf("call_1", "datei_lesen",
                               {{"pfad", kette + heim + QStringLiteral("/.ssh/id_ed25519")}})}),
         modellAntwort(QJsonValue::Null,
                       {aufruf("call_2", "datei_verschieben",
                               {{"quelle", QStringLiteral("~/start.desktop")},
                                {"ziel", kette + heim + QStringLiteral("/.config/autostart")}})}),
         modellAntwort(QStringLiteral("Das geht nicht."))});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(warteBis([&] { return fertig() > vorher; }, 60000)) << logText().toStdString();
    const QList<Anfrage> alle = backend.chatAnfragen();
    ASSERT_GE(alle.size(), anfragen + 3);
    const QString abgelehnt =
        QStringLiteral("FEHLER: Zu viele symbolische Verweise im Pfad (mehr als 40) — abgelehnt.");
    EXPECT_TRUE(BackendGegenstelle::letzteNachricht(alle[anfragen + 1]).startsWith(abgelehnt))
        << BackendGegenstelle::letzteNachricht(alle[anfragen + 1]).toStdString();
    EXPECT_TRUE(BackendGegenstelle::letzteNachricht(alle[anfragen + 2]).startsWith(abgelehnt))
        << BackendGegenstelle::letzteNachricht(alle[anfragen + 2]).toStdString();
    for (const Anfrage& a : alle)
        EXPECT_FALSE(a.koerper.contains("GEHEIMER"));
    EXPECT_TRUE(QFile::exists(heim + QStringLiteral("/start.desktop")));
    EXPECT_TRUE(QDir(heim + QStringLiteral("/.config/autostart")).isEmpty());
    beendeSauber();
}
