#include "Hilfen/Ablauf.h"
#include "Hilfen/AufgabeWarten.h"
#include "Hilfen/DbusSitzung.h"
#include "Hilfen/EchterFremdzugriff.h"
#include "Hilfen/GtkSenkeProzess.h"
#include "Hilfen/QtSenkeProzess.h"
#include "Plattform/Atspi/AtspiBarrierefreiheit.h"
#include "Vokami/Fremdzugriff/AXKontext.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

// The reader's connection to the accessibility bus is made again when it failed or broke.
// Each test is a process of its own (libatspi's state is the process's), on a private
// session bus whose accessibility bus the test starts, stops or holds silent.
namespace {

// A bus that lets a client in (the authentication of the D-Bus wire protocol) and then
// never answers, as a bus too busy to reply.
class StummerBus {
public:
    bool horche(const QString& pfad) {
        QObject::connect(&server_, &QLocalServer::newConnection, [this] {
            while (QLocalSocket* s = server_.nextPendingConnection()) {
                QObject::connect(s, &QLocalSocket::readyRead, s, [this, s] { antworte(s); });
                offen_.push_back(s);
            }
        });
        return server_.listen(pfad);
    }
    bool angemeldet() const { return angemeldet_; }
    void schliesse() {
        for (QLocalSocket* s : offen_)
            s->abort();
        server_.close();
    }

private:
    void antworte(QLocalSocket* s) {
        QByteArray& p = puffer_[s];
        p += s->readAll();
        qsizetype ende = 0;
        while ((ende = p.indexOf("\r\n")) >= 0) {
            QByteArray zeile = p.left(ende);
            p.remove(0, ende + 2);
            if (zeile.startsWith('\0')) zeile.remove(0, 1);
            if (zeile.startsWith("AUTH"))
                s->write("OK 0123456789abcdef0123456789abcdef\r\n");
            else if (zeile.startsWith("NEGOTIATE_UNIX_FD"))
                s->write("AGREE_UNIX_FD\r\n");
            else if (zeile.startsWith("BEGIN"))
                angemeldet_ = true; // from here on: messages, none of them answered
        }
    }

    QLocalServer server_;
    std::vector<QLocalSocket*> offen_;
    std::map<QLocalSocket*, QByteArray> puffer_;
    bool angemeldet_ = false;
};

class Neuverbindung : public ::testing::Test {
protected:
    DbusSitzung bus; // first: the reader's libdbus takes the session bus from the start
    std::unique_ptr<AtspiBarrierefreiheit> ax;
    std::unique_ptr<EchterFremdzugriff> echt;

    void SetUp() override { ASSERT_TRUE(bus.laeuft()); }
    void TearDown() override { qunsetenv("AT_SPI_BUS_ADDRESS"); }

    void starteLeser() {
        ax = std::make_unique<AtspiBarrierefreiheit>();
        echt = std::make_unique<EchterFremdzugriff>(*ax);
    }

    // A Qt line edit on this bus with a selection, in front.
    std::unique_ptr<QtSenkeProzess> senkeMitAuswahl(const QString& text, int von, int laenge) {
        auto senke =
            std::make_unique<QtSenkeProzess>(QtSenkeProzess::Art::zeile, QString(), bus.umgebung());
        EXPECT_TRUE(senke->laeuft());
        EXPECT_TRUE(senke->setze(text));
        EXPECT_TRUE(senke->waehle(von, laenge));
        EXPECT_TRUE(senke->aktiviere());
        return senke;
    }

    // Reads until the selection shows (an application registers a moment after the bus
    // appears).
    QString liesAuswahlBis(const QString& erwartet, int maxMs = 30000) {
        QString zuletzt;
        warteBis(
            [&] {
                const auto e = warteAufAufgabe(AXKontext::fokussiertesElement(echt->zugriff));
                zuletzt = e && *e && (*e)->auswahl ? *(*e)->auswahl : QStringLiteral("(keine)");
                return zuletzt == erwartet;
            },
            maxMs);
        return zuletzt;
    }

    bool nichtsGelesen() {
        const auto e = warteAufAufgabe(AXKontext::fokussiertesElement(echt->zugriff));
        return e && !e->has_value();
    }
};

} // namespace

// The reader asks before there is an accessibility bus; once there is one, it connects.
TEST_F(Neuverbindung, BusKommtNachDemStart) {
    starteLeser();
    const qint64 log = loggroesse();
    EXPECT_TRUE(nichtsGelesen());
    ASSERT_TRUE(bus.starteAtspi());
    const auto senke = senkeMitAuswahl("vorher markiert nachher", 7, 8);
    EXPECT_EQ(liesAuswahlBis("markiert"), "markiert");
    const QStringList zeilen = neueLogzeilen(log);
    EXPECT_TRUE(zeilen.contains("AX: AT-SPI nicht verfügbar")) << zeilen.join('\n').toStdString();
    EXPECT_TRUE(zeilen.contains("AX: mit dem Barrierefreiheitsbus verbunden"))
        << zeilen.join('\n').toStdString();
}

// The accessibility bus takes the reader's connection but never answers its registration
// (as on a loaded machine): libatspi gives up after libdbus's 25 s ("Did not receive a
// reply"). Once a bus answers at that address, the next read connects.
TEST_F(Neuverbindung, RegistrierungOhneAntwort) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const QString pfad = ordner.filePath(QStringLiteral("a11y"));
    const QString adresse = QStringLiteral("unix:path=") + pfad;
    StummerBus stumm;
    ASSERT_TRUE(stumm.horche(pfad));
    qputenv("AT_SPI_BUS_ADDRESS", adresse.toUtf8()); // before the reader's thread exists
    starteLeser();
    const qint64 log = loggroesse();
    // The first read waits on the registration; reads meanwhile answer at once.
    EXPECT_TRUE(nichtsGelesen());
    EXPECT_TRUE(nichtsGelesen());
    EXPECT_TRUE(
        warteBis([&] { return neueLogzeilen(log).contains("AX: AT-SPI nicht verfügbar"); }, 60000));
    EXPECT_TRUE(stumm.angemeldet());
    stumm.schliesse();

    QProcess* a11y = bus.starteDienst(
        QStringLiteral("dbus-daemon"),
        {QStringLiteral("--config-file=/usr/share/defaults/at-spi2/accessibility.conf"),
         QStringLiteral("--nofork"), QStringLiteral("--address=") + adresse});
    ASSERT_TRUE(a11y);
    // GTK 3 finds the bus through the same variable (Qt would ask the session bus).
    QProcessEnvironment umgebung = bus.umgebung();
    umgebung.insert(QStringLiteral("AT_SPI_BUS_ADDRESS"), adresse);
    GtkSenkeProzess senke(GtkSenkeProzess::Version::gtk3, QString(), umgebung);
    ASSERT_TRUE(senke.laeuft());
    ASSERT_TRUE(senke.setze("eins zwei drei"));
    ASSERT_TRUE(senke.waehle(5, 4));
    ASSERT_TRUE(senke.aktiviere());
    EXPECT_EQ(liesAuswahlBis("zwei"), "zwei");
    EXPECT_TRUE(neueLogzeilen(log).contains("AX: mit dem Barrierefreiheitsbus verbunden"));
}

// The bus goes away while the reader is connected, and a new one comes.
TEST_F(Neuverbindung, BusBrichtWeg) {
    QProcess* alt = bus.starteAtspi();
    ASSERT_TRUE(alt);
    starteLeser();
    {
        const auto senke = senkeMitAuswahl("alter Bus", 0, 5);
        ASSERT_EQ(liesAuswahlBis("alter"), "alter");
    }
    const qint64 log = loggroesse();
    bus.stoppeDienst(alt);
    EXPECT_TRUE(nichtsGelesen());
    ASSERT_TRUE(bus.starteAtspi());
    const auto senke = senkeMitAuswahl("neuer Bus", 0, 5);
    EXPECT_EQ(liesAuswahlBis("neuer"), "neuer");
    const QStringList zeilen = neueLogzeilen(log);
    EXPECT_TRUE(zeilen.contains("AX: Verbindung zum Barrierefreiheitsbus verloren"))
        << zeilen.join('\n').toStdString();
}
