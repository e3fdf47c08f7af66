#include "ProgrammSitzung.h"

#include "Hilfen/AufgabeWarten.h"
#include "Hilfen/ChatZuege.h"
#include "Hilfen/ChromiumProzess.h"
#include "Hilfen/Xdotool.h"
#include "Plattform/Atspi/AtspiBarrierefreiheit.h"

#include <optional>
#include <ostream>

// "Make this text upper case" with the action key (right Control) in the real program:
// the caret after one sentence and nothing selected, the field's text is what the action
// works on, and the model's replacement takes its place: the field holds the upper-case
// sentence once, never beside the old one. A GTK 3 text view and a Chromium text area,
// with the clipboard lent for the paste and with clipboard mode; and with a real selection
// in the GTK view, only the selection is replaced. The loopback model upper-cases the TEXT
// it is given.
namespace {

const QString satz = QStringLiteral("Remind me to call my sister tomorrow morning.");

enum class Ziel { gtk3, chromium };

struct Fall {
    Ziel ziel;
    bool zwischenablage;     // clipboard mode
    int von = 0, laenge = 0; // the selection; none: the caret after the sentence
};

// Names the case in a failure message (the struct's padding would print as noise).
void PrintTo(const Fall& f, std::ostream* aus) {
    *aus << (f.ziel == Ziel::gtk3 ? "GTK 3" : "Chromium")
         << (f.zwischenablage ? ", Zwischenablage" : ", Tippen");
    if (f.laenge > 0) *aus << ", Auswahl " << f.von << "+" << f.laenge;
}

// The text area shows its content in the window's title: the test reads the field as the
// user sees it change, not through the program's own accessibility reads.
const QByteArray seite =
    "<html><head><title>-</title></head><body>"
    "<textarea id='t' rows='4' cols='60'>Remind me to call my sister tomorrow morning."
    "</textarea><script>"
    "const t = document.getElementById('t');"
    "const zeige = () => { document.title = '[' + t.value + ']'; };"
    "t.addEventListener('input', zeige);"
    "t.focus(); t.setSelectionRange(t.value.length, t.value.length); zeige();"
    "</script></body></html>";

QCoro::Task<std::optional<FokusElement>> fokusVon(Barrierefreiheit& ax, qint64 pid) {
    const auto e = co_await ax.fokus(pid).warte(std::chrono::seconds(30));
    co_return e ? *e : std::nullopt;
}

class Ersetzen : public ProgrammSitzung, public ::testing::WithParamInterface<Fall> {
protected:
    std::unique_ptr<GtkSenkeProzess> gtk;
    ChromiumProzess chromium;

    void SetUp() override {
        ProgrammSitzung::SetUp();
        if (HasFatalFailure()) return;
        // Before the program and the targets: toolkits put their trees on the bus at start.
        ASSERT_TRUE(bus.starteAtspi());
        schreibeEinstellungen(
            {{"zwischenablageModus", QJsonObject{{"b", GetParam().zwischenablage}}}});
        starteVokami();
        if (HasFatalFailure()) return;
        // The model upper-cases whatever TEXT it was given and replaces it.
        backend.http().route("POST", backend.pfad("chat/completions"), [](const Anfrage& a) {
            const QString nachricht = BackendGegenstelle::letzteNachricht(a);
            const QString marke = QStringLiteral("\n\nTEXT:\n");
            const qsizetype stelle = nachricht.indexOf(marke);
            QList<QJsonObject> zug;
            if (stelle >= 0)
                zug << werkzeugRuf(QStringLiteral("call_1"), QStringLiteral("ersetze_auswahl"),
                                   {{"text", nachricht.mid(stelle + marke.size()).toUpper()}});
            return naechsterZug(zug);
        });
    }

    // The field's text as the target shows it; nothing when it cannot be read.
    std::optional<QString> feld() {
        if (gtk) return gtk->text();
        const auto namen = Xdotool::ausgabe(
            {QStringLiteral("search"), QStringLiteral("--pid"), QString::number(chromium.pid()),
             QStringLiteral("--name"), QStringLiteral("."), QStringLiteral("getwindowname"),
             QStringLiteral("%@")});
        if (!namen) return std::nullopt;
        for (const QString& name : namen->split(u'\n')) {
            const qsizetype ende = name.lastIndexOf(u']');
            if (name.startsWith(u'[') && ende > 0) return name.mid(1, ende - 1);
        }
        return std::nullopt;
    }

    bool warteAufFeld(const QString& erwartet, int maxMs) {
        return warteBis([&] { return feld() == erwartet; }, maxMs);
    }

    void oeffneZiel(const Fall& f) {
        qint64 pid = 0;
        if (f.ziel == Ziel::gtk3) {
            gtk = gtkSenke(GtkSenkeProzess::Version::gtk3);
            ASSERT_TRUE(gtk->laeuft());
            ASSERT_TRUE(gtk->setze(satz));
            ASSERT_TRUE(
                gtk->waehle(f.laenge > 0 ? f.von : static_cast<int>(satz.size()), f.laenge));
            ASSERT_TRUE(gtk->aktiviere());
            pid = gtk->pid();
        } else {
            ASSERT_FALSE(ChromiumProzess::programm().isEmpty())
                << "chromium fehlt: scripts/install-deps --tests installiert es";
            ASSERT_TRUE(chromium.zeige(seite, bus.umgebung()));
            // Slow to start without a GPU, more so under load.
            ASSERT_TRUE(warteAufFeld(satz, 150000))
                << feld().value_or("(kein Fenster)").toStdString();
            pid = chromium.pid();
        }
        // The user starts once the field is there for them; a toolkit's tree on the bus may
        // come later than its window, and the program reads what the tree says.
        AtspiBarrierefreiheit ax;
        const QString markiert = satz.mid(f.von, f.laenge);
        std::optional<FokusElement> e;
        ASSERT_TRUE(warteBis(
            [&] {
                e = warteAufAufgabe(fokusVon(ax, pid), 40000).value_or(std::nullopt);
                return e && e->wert == satz && e->auswahl == markiert;
            },
            150000))
            << (e ? (e->rolle + u' ' + e->wert.value_or("-")).toStdString() : "kein Element");
    }
};

} // namespace

TEST_P(Ersetzen, DerGemeinteTextWirdErsetzt) {
    const Fall f = GetParam();
    oeffneZiel(f);
    if (HasFatalFailure()) return;
    const QString gemeint = f.laenge > 0 ? satz.mid(f.von, f.laenge) : satz;
    const QString erwartet = QString(satz).replace(f.von, gemeint.size(), gemeint.toUpper());
    const qsizetype eingefuegt = logText().count(QStringLiteral("→ Glass-Verlauf + eingefügt"));
    const qsizetype anfragen = backend.chatAnfragen().size();
    transkript = QStringLiteral("make this text upper case");
    XTastatur tastatur;
    sprich(tastatur, "Control_R", QStringLiteral("make this text upper case"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(warteBis(
        [&] { return logText().count(QStringLiteral("→ Glass-Verlauf + eingefügt")) > eingefuegt; },
        60000))
        << logText().toStdString();
    EXPECT_TRUE(warteAufFeld(erwartet, 30000))
        << feld().value_or("(nicht lesbar)").toStdString() << "\n"
        << logText().toStdString();
    const auto alle = backend.chatAnfragen();
    ASSERT_EQ(alle.size(), anfragen + 1);
    const QString nutzer = BackendGegenstelle::letzteNachricht(alle.last());
    EXPECT_TRUE(nutzer.endsWith(QStringLiteral("\n\nTEXT:\n") + gemeint)) << nutzer.toStdString();
    EXPECT_TRUE(nutzer.contains(f.laenge > 0
                                    ? QStringLiteral("Selected text: yes")
                                    : QStringLiteral("Selected text: no · Field text: yes")))
        << nutzer.toStdString();
    // Whatever comes late (a second paste, a typed copy) would show by now.
    EXPECT_FALSE(warteBis([&] { return feld() != erwartet; }, 1000))
        << feld().value_or("(nicht lesbar)").toStdString();
    beendeSauber();
}

INSTANTIATE_TEST_SUITE_P(ZielUndModus, Ersetzen,
                         ::testing::Values(Fall{Ziel::gtk3, false}, Fall{Ziel::gtk3, true},
                                           Fall{Ziel::chromium, false}, Fall{Ziel::chromium, true},
                                           Fall{Ziel::gtk3, false, 13, 14},
                                           Fall{Ziel::gtk3, true, 13, 14}),
                         [](const auto& info) {
                             const Fall& f = info.param;
                             return std::string(f.ziel == Ziel::gtk3 ? "Gtk3" : "Chromium") +
                                    (f.zwischenablage ? "Zwischenablage" : "Tippen") +
                                    (f.laenge > 0 ? "Auswahl" : "");
                         });
