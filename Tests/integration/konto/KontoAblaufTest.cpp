// The account with the real program: a token signed in through the login view lands in a
// real keyring; the program started afresh restores the account, its requests carry the
// token, and an opted-in dictation donates one sample with that dictation's recording.
// After a sign-out nothing carries the token and nothing is donated.
#include "Gegenstellen/BackendGegenstelle.h"
#include "Hilfen/DbusSitzung.h"
#include "Hilfen/PulseSitzung.h"
#include "Hilfen/QtSenkeProzess.h"
#include "Hilfen/VokamiProzess.h"
#include "Hilfen/Warten.h"
#include "Hilfen/XTastatur.h"
#include "Hilfen/XvfbSitzung.h"
#include "Vokami/Konto/AnmeldeFormular.h"
#include "Vokami/Konto/KontoBereich.h"
#include "Vokami/Konto/LadeKnopf.h"
#include "Vokami/Konto/LoginView.h"
#include "VokamiCore/Einstellungen/GeheimnisSpeicher.h"
#include "VokamiCore/Konto/Konto.h"
#include "VokamiCore/Konto/TokenSpeicher.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The counterpart hands this out at login; the checks then look for it in the keyring and in the
// Authorization headers.
constexpr char token[] = "tok-ablauf-9";

// Asks the keyring through a separate program, so the check does not rely on the storage code
// under test. The optional code receives the exit code, which tells a missing entry from an empty
// one.
QByteArray secretTool(const DbusSitzung& sitzung, int* code = nullptr) {
    QProcess p;
    // With this environment secret-tool talks to the test's own session bus and not to that of the
    // desktop.
    p.setProcessEnvironment(sitzung.umgebung());
    p.start(QStringLiteral("secret-tool"), {QStringLiteral("lookup"), QStringLiteral("service"),
                                            QStringLiteral("com.orvane.vokami"),
                                            QStringLiteral("account"), QStringLiteral("token")});
    p.waitForFinished(10000);
    if (code) *code = p.exitCode();
    return p.readAllStandardOutput();
}

// The order of the members matters, as they are destroyed in reverse: the view refers to the
// account, and the account uses the storage, the network manager and the address of the
// counterpart. The directory likewise outlives the program that works in it.
class KontoAblauf : public ::testing::Test {
protected:
    DbusSitzung sitzung;
    XvfbSitzung x{{.fensterManager = true}};
    PulseSitzung pulse;
    BackendGegenstelle backend;
    QTemporaryDir xdg;
    VokamiProzess vokami{xdg.path()};
    QNetworkAccessManager nam;
    std::shared_ptr<TokenSpeicher> speicher;
    std::unique_ptr<Konto> konto;
    std::unique_ptr<LoginView> view;

    void SetUp() override {
        ASSERT_TRUE(sitzung.laeuft());
        ASSERT_TRUE(sitzung.starteSchluesselbund());
        ASSERT_TRUE(x.laeuft());
        ASSERT_TRUE(pulse.laeuft());
        ASSERT_TRUE(xdg.isValid());
        backend.konten.insert("ada@example.org", "geheim");
        backend.kontoToken = QString::fromLatin1(token);
        backend.chatAntwort = QStringLiteral("Das ist ein kleiner Test der Diktierfunktion.");
        // Plays the speech service: when the client signals the end of its audio, the final
        // transcript goes out. It is in lower case and without a full stop, so it differs from
        // chatAntwort and the two can be told apart in the text field.
        backend.beiRahmen = [](WsVerbindung* ws, const WsRahmen& r) {
            if (r.art == WsRahmen::Art::text && r.text() == QStringLiteral("END"))
                BackendGegenstelle::sendeJson(
                    ws, QJsonObject{{"final", "das ist ein kleiner test der diktierfunktion"}});
        };
        speicher = std::make_shared<TokenSpeicher>(erzeugeGeheimnisSpeicher());
        konto = std::make_unique<Konto>(Konto::Dienste{
            speicher, [this] { return QUrl(backend.http().basis()); }, &nam, "geraet"});
        view = std::make_unique<LoginView>(*konto, false);
        // Puts the program on the bus with the keyring, where it can find a token stored by this
        // process.
        vokami.nutzeBus(sitzung.adresse());
    }

    QString logText() const { return vokami.logText(); }

    // A failed ASSERT in here only leaves this helper, so callers check HasFatalFailure() before
    // they go on; the same holds for diktiere().
    void starte(bool spende) {
        const QJsonObject o{
            {"proxyURL", QJsonObject{{"s", backend.proxyURL()}}},
            {"sprache", QJsonObject{{"s", "de"}}},
            {"soundAktiv", QJsonObject{{"b", false}}},
            {"startVerzoegerungAktiv", QJsonObject{{"b", false}}},
            {"zwischenablageModus", QJsonObject{{"b", true}}},
            {"audioDebugSpeichern", QJsonObject{{"b", true}}},
            {"datenSpendeAktiv", QJsonObject{{"b", spende}}},
        };
        ASSERT_TRUE(vokami.schreibeEinstellungen(o));
        ASSERT_TRUE(vokami.starte(pulse.umgebung(), x.display())) << logText().toStdString();
    }

    // One dictation into a Qt line edit, until the text is there.
    void diktiere() {
        QtSenkeProzess senke(QtSenkeProzess::Art::zeile);
        ASSERT_TRUE(senke.laeuft());
        ASSERT_TRUE(senke.aktiviere());
        // The speech is prepared before the key goes down, so that making it does not lengthen the
        // recording.
        const QString wav = PulseSitzung::sprachWAV(
            QStringLiteral("Das ist ein kleiner Test der Diktierfunktion"), xdg.path());
        ASSERT_FALSE(wav.isEmpty());
        XTastatur tastatur;
        const int strg = tastatur.keycode("Control_L");
        // Only log text after this position counts; the start line of an earlier recording cannot
        // satisfy the wait below.
        const qsizetype anfang = logText().size();
        tastatur.druecke(strg);
        // Playback has to wait for the recording to run, or the first words would be missing from
        // it.
        ASSERT_TRUE(warteBis(
            [&] { return logText().indexOf(QStringLiteral("Aufnahme gestartet"), anfang) >= 0; },
            5000))
            << logText().toStdString();
        pulse.spieleAb(wav);
        ASSERT_TRUE(pulse.warteAufWiedergabe(20000));
        // The condition is never true, so this is a plain pause of 300 ms. The key is still held,
        // which leaves time for the end of the speech to be recorded.
        warteBis([] { return false; }, 300);
        tastatur.lasse(strg);
        // Expects the chat answer and not the raw transcript, so the dictation must have passed
        // through both services.
        EXPECT_TRUE(senke.warteAufText(backend.chatAntwort, 30000))
            << senke.text().toStdString() << "\n"
            << logText().toStdString();
    }

    QByteArray debugWAV() const {
        const QDir ordner(vokami.pfad(QStringLiteral("runtime/vokami")));
        // QDir::Time sorts the newest file first, so first() below is the latest recording.
        const QStringList wavs =
            ordner.entryList({QStringLiteral("vokami_test_*.wav")}, QDir::Files, QDir::Time);
        if (wavs.isEmpty()) return {};
        QFile f(ordner.filePath(wavs.first()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(KontoAblauf, AnmeldungUeberlebtDenNeustartUndAbmeldungNicht) {
    // Sign in through the login view; secret-tool finds the token in the keyring.
    QTest::keyClicks(view->formular()->emailFeld(), "ada@example.org");
    QTest::keyClicks(view->formular()->passwortFeld(), "geheim");
    view->formular()->hauptKnopf()->click();
    // Sign-in runs asynchronously; the account and the form each have to finish.
    ASSERT_TRUE(warteBis([&] { return konto->eingeloggt() && !view->formular()->laeuft(); }));
    // The keyring is polled separately, as being signed in does not yet prove that the token has
    // been written.
    ASSERT_TRUE(warteBis([&] { return secretTool(sitzung) == token; }, 10000));

    // The program restores the account and its dictation carries the token and donates.
    backend.http().vergiss();
    // The recorded requests were cleared just before, so those of the sign-in above do not count
    // as the program's.
    starte(true);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(warteBis([&] { return !backend.http().anfragen("/auth/me").isEmpty(); }, 10000));
    EXPECT_EQ(backend.http().anfragen("/auth/me")[0].header("Authorization"),
              QByteArray("Bearer ") + token);
    diktiere();
    if (HasFatalFailure()) return;
    ASSERT_FALSE(backend.chatAnfragen().isEmpty());
    EXPECT_EQ(backend.chatAnfragen().last().header("Authorization"), QByteArray("Bearer ") + token);
    ASSERT_TRUE(warteBis([&] { return !backend.proben.isEmpty(); }, 10000))
        << logText().toStdString();
    // Leaves half a second for a surplus sample to turn up before the count is checked.
    warteBis([] { return false; }, 500);
    ASSERT_EQ(backend.proben.size(), 1);
    const auto& probe = backend.proben[0];
    EXPECT_EQ(probe.anfrage.header("Authorization"), QByteArray("Bearer ") + token);
    ASSERT_EQ(probe.teile.size(), 2);
    const QJsonObject record = QJsonDocument::fromJson(probe.teile[0].daten).object();
    EXPECT_EQ(record.value("modus").toString(), "diktat");
    EXPECT_EQ(record.value("hat_audio").toBool(), true);
    EXPECT_EQ(record.value("app_version").toString(), "0.1.0");
    EXPECT_EQ(probe.teile[1].name, "audio");
    EXPECT_EQ(probe.teile[1].daten, debugWAV()) << "the sample is that dictation's recording";
    // The first run ends before the sign-out, so the next one has to read the keyring afresh.
    ASSERT_TRUE(vokami.stoppe().has_value());

    // Signed out: the keyring forgets the token, and the next run neither sends nor donates.
    view->kontoBereich()->abmeldenLink()->click();
    int code = 0;
    // An empty output alone would also fit a stored empty value; the non-zero exit code shows that
    // no entry was found.
    ASSERT_TRUE(warteBis([&] { return secretTool(sitzung, &code).isEmpty() && code != 0; }, 10000));
    backend.http().vergiss();
    backend.proben.clear();
    // Donating stays switched on, so a missing sample can only be due to the sign-out.
    starte(true);
    if (HasFatalFailure()) return;
    diktiere();
    if (HasFatalFailure()) return;
    // There is no event to wait for when nothing should happen, so a late sample gets a fixed 1.5
    // seconds to arrive.
    warteBis([] { return false; }, 1500);
    EXPECT_TRUE(backend.proben.isEmpty());
    EXPECT_TRUE(backend.http().anfragen("/auth/me").isEmpty());
    for (const Anfrage& a : backend.http().anfragen())
        EXPECT_FALSE(a.hatHeader("Authorization")) << a.pfad.toStdString();
    vokami.stoppe();
}

TEST_F(KontoAblauf, OhneSpendeKeineProbe) {
    // Stores the token without the login view; result() is awaited so that it is in place before
    // the program starts.
    ASSERT_TRUE(speicher->setze(QString::fromLatin1(token)).result());
    starte(false);
    if (HasFatalFailure()) return;
    diktiere();
    if (HasFatalFailure()) return;
    // Shows that the program is signed in, which leaves the setting as the reason why no sample
    // arrives.
    EXPECT_EQ(backend.chatAnfragen().last().header("Authorization"), QByteArray("Bearer ") + token);
    warteBis([] { return false; }, 1500);
    EXPECT_TRUE(backend.proben.isEmpty());
    vokami.stoppe();
}
