// The token in a real gnome-keyring on a private session bus, read back with secret-tool
// as an independent reader.
#include "Gegenstellen/BackendGegenstelle.h"
#include "Hilfen/DbusSitzung.h"
#include "Hilfen/TestUmgebung.h"
#include "Hilfen/Warten.h"
#include "Vokami/Konto/AnmeldeFormular.h"
#include "Vokami/Konto/KontoBereich.h"
#include "Vokami/Konto/LadeKnopf.h"
#include "Vokami/Konto/LoginView.h"
#include "VokamiCore/Einstellungen/GeheimnisSpeicher.h"
#include "VokamiCore/Grundlagen/DateiLog.h"
#include "VokamiCore/Konto/Konto.h"
#include "VokamiCore/Konto/TokenSpeicher.h"

#include <QDirIterator>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Result of one secret-tool lookup. The code stays -1 and the output empty when the process does
// not finish, so an exit code of 0 stands for a completed, successful lookup.
struct Suche {
    int code = -1;
    QByteArray ausgabe;
};

// Runs the tool with the session's own environment, so that it talks to the private bus of the
// test and not to the desktop's keyring.
Suche secretTool(const DbusSitzung& sitzung) {
    QProcess p;
    p.setProcessEnvironment(sitzung.umgebung());
    p.start(QStringLiteral("secret-tool"), {QStringLiteral("lookup"), QStringLiteral("service"),
                                            QStringLiteral("com.orvane.vokami"),
                                            QStringLiteral("account"), QStringLiteral("token")});
    // False covers a tool that could not be started as well as one that takes longer than 10 s;
    // both give the default result with code -1.
    if (!p.waitForFinished(10000)) return {};
    return {p.exitCode(), p.readAllStandardOutput()};
}

// Every file below a folder with its contents.
QMap<QString, QByteArray> dateien(const QString& wurzel) {
    // The map sorts by path, so two snapshots can be compared by their keys whatever order the
    // folder is walked in.
    QMap<QString, QByteArray> alle;
    QDirIterator it(wurzel, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        QFile f(pfad);
        // A file that cannot be opened is kept with empty contents: its path still counts when the
        // snapshots are compared.
        alle.insert(pfad, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    return alle;
}

// Member order matters here. The view refers to konto, and konto to nam, token and backend, so
// these are built first and destroyed last.
struct Anmeldung {
    BackendGegenstelle backend;
    QNetworkAccessManager nam;
    std::shared_ptr<TokenSpeicher> token =
        std::make_shared<TokenSpeicher>(erzeugeGeheimnisSpeicher());
    // The lambda captures this and asks the backend for its address when it is called, so the
    // object has to stay where it was built.
    Konto konto{
        {token, [this] { return QUrl(backend.http().basis()); }, &nam, QStringLiteral("geraet")}};
    LoginView view{konto, false};

    Anmeldung() {
        backend.konten.insert("ada@example.org", "geheim");
        backend.kontoToken = QStringLiteral("tok-schluesselbund-7");
    }
    // Signs in through the widgets as a user would. It waits for the form to be idle as well,
    // because being signed in alone does not show that the form has finished its work.
    bool meldeAn() {
        QTest::keyClicks(view.formular()->emailFeld(), "ada@example.org");
        QTest::keyClicks(view.formular()->passwortFeld(), "geheim");
        view.formular()->hauptKnopf()->click();
        return warteBis([&] { return konto.eingeloggt() && !view.formular()->laeuft(); }, 15000);
    }
};

} // namespace

TEST(KontoKeyring, AnmeldungLandetImSchluesselbundAbmeldungLoeschtSie) {
    DbusSitzung sitzung;
    ASSERT_TRUE(sitzung.laeuft());
    ASSERT_TRUE(sitzung.starteSchluesselbund());
    Anmeldung a;
    EXPECT_FALSE(a.konto.eingeloggt());
    ASSERT_TRUE(a.meldeAn());
    EXPECT_FALSE(a.konto.nurDiesenLauf());
    EXPECT_FALSE(a.view.kontoBereich()->hinweisZeile()->isVisibleTo(&a.view));
    // The write goes through on a worker; secret-tool reads the keyring itself.
    ASSERT_TRUE(
        warteBis([&] { return secretTool(sitzung).ausgabe == "tok-schluesselbund-7"; }, 10000));

    // A new store reads it back, as the next start does.
    TokenSpeicher neu(erzeugeGeheimnisSpeicher());
    // Both stores are built separately, so the value has to come from the keyring and not from the
    // memory of the first one.
    EXPECT_EQ(neu.lese(), QStringLiteral("tok-schluesselbund-7"));

    a.view.kontoBereich()->abmeldenLink()->click();
    // In this process the token is gone as soon as the click returns; its removal from the keyring
    // follows later and is waited for.
    EXPECT_FALSE(a.token->lese());
    ASSERT_TRUE(warteBis([&] { return secretTool(sitzung).code != 0; }, 10000));
    EXPECT_TRUE(secretTool(sitzung).ausgabe.isEmpty());
}

TEST(KontoKeyring, OhneSecretServiceNurFuerDiesenLaufUndKeineDatei) {
    DbusSitzung sitzung; // a bus without any Secret Service
    ASSERT_TRUE(sitzung.laeuft());
    // The log file exists already; its lines reach it on the log's own thread.
    log().schreibe(QStringLiteral("Test: vor der Anmeldung"));
    // Without this wait the log file might be missing from the first snapshot and then look like a
    // file the sign-in had created.
    log().warte(30000);
    const auto vorher = dateien(TestUmgebung::wurzel());
    Anmeldung a;
    ASSERT_TRUE(a.meldeAn());
    // The failed write is reported separately from the sign-in, so the flag may turn true only
    // after meldeAn has returned.
    ASSERT_TRUE(warteBis([&] { return a.konto.nurDiesenLauf(); }, 10000));
    EXPECT_TRUE(a.view.kontoBereich()->hinweisZeile()->isVisibleTo(&a.view));
    EXPECT_EQ(a.token->lese(), QStringLiteral("tok-schluesselbund-7"));
    log().warte(30000);
    const auto nachher = dateien(TestUmgebung::wurzel());
    // Equal keys mean that no file was added or removed. The loop then searches the contents,
    // because the token could also end up in a file that existed before, such as the log.
    EXPECT_EQ(nachher.keys(), vorher.keys());
    for (auto it = nachher.cbegin(); it != nachher.cend(); ++it)
        EXPECT_FALSE(it.value().contains("tok-schluesselbund-7")) << it.key().toStdString();
}
