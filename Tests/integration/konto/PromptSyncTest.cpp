/*
 * Fetches the two prompts from a loopback server and checks which answers replace the stored text,
 * which log lines appear and what is written to disk. A run of aktualisiere() asks for the cleanup
 * prompt and then for the edit prompt, and a failure of the first does not stop the second. The
 * tests compare the requests received, the new log lines and the values in the store. LogZeilen
 * has to be created after the setup and before the sync, since it reports only what is logged from
 * then on.
 */
#include "VokamiCore/Konto/PromptSync.h"

#include "Gegenstellen/BackendGegenstelle.h"
#include "Gegenstellen/StoerGegenstelle.h"
#include "Hilfen/Aufgaben.h"
#include "LogZeilen.h"
#include "VokamiCore/Einstellungen/Einstellungen.h"
#include "VokamiCore/Einstellungen/Speicher.h"
#include "VokamiCore/Einstellungen/SpeicherSchreiber.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// One row of the table: what the server answers for the two paths, what the store holds afterwards
// and which lines the log gains.
struct Fall {
    const char* name;
    std::optional<QByteArray> cleanup; // nothing: 404
    std::optional<QByteArray> edit;
    std::optional<QString> gespeichertCleanup; // nothing: key absent
    std::optional<QString> gespeichertEdit;
    QStringList log;
};

} // namespace

TEST(PromptSync, AntwortenTabelle) {
    // White space is trimmed before storing, but the count in the log is of the text as received:
    // 2 spaces, 12 characters and a line break give 15. A text that is empty after trimming or is
    // not valid UTF-8 is ignored without a line. Characters are counted as a reader sees them:
    // five letters, a space, the hand with its skin tone, a space and the e with its combining
    // accent make 9, although they take 20 bytes in UTF-8.
    const std::vector<Fall> faelle = {
        {"nur Leerraum",
         QByteArray("  \n \n"),
         QByteArray("Edit-Text"),
         std::nullopt,
         QStringLiteral("Edit-Text"),
         {"Edit-Prompt vom Server aktualisiert (9 Zeichen)"}},
        {"gezaehlt wie empfangen",
         QByteArray("  Prompt-Text!\n"),
         std::nullopt,
         QStringLiteral("Prompt-Text!"),
         std::nullopt,
         {"Cleanup-Prompt vom Server aktualisiert (15 Zeichen)"}},
        {"Zeichen statt Bytes",
         QByteArray("Grüße 👋🏽 e\u0301"),
         std::nullopt,
         QStringLiteral("Grüße 👋🏽 e\u0301"),
         std::nullopt,
         {"Cleanup-Prompt vom Server aktualisiert (9 Zeichen)"}},
        {"kein UTF-8", QByteArray("\xff\xfe Text"), std::nullopt, std::nullopt, std::nullopt, {}},
        {"beide 404", std::nullopt, std::nullopt, std::nullopt, std::nullopt, {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        BackendGegenstelle backend;
        backend.cleanupPrompt = f.cleanup;
        backend.editPrompt = f.edit;
        QNetworkAccessManager nam;
        // A fresh store for each row, so that a prompt from the previous one cannot pass for a new
        // result.
        auto speicher = Speicher::imSpeicher();
        PromptSync sync(
            speicher, [&] { return QUrl(backend.http().basis()); }, &nam);
        const LogZeilen log;
        ergebnis(sync.aktualisiere());
        EXPECT_EQ(log.neue(), f.log);
        // An empty optional on both sides means that the key was never written, which differs from
        // an empty text.
        EXPECT_EQ(speicher->text(QStringLiteral("cleanupPromptServer")), f.gespeichertCleanup);
        EXPECT_EQ(speicher->text(QStringLiteral("editPromptServer")), f.gespeichertEdit);
        // Both are asked for, in order, without credentials.
        const QList<Anfrage> a = backend.http().anfragen();
        ASSERT_EQ(a.size(), 2);
        EXPECT_EQ(a[0].ziel, "/prompt/cleanup");
        EXPECT_EQ(a[1].ziel, "/prompt/edit");
        for (const Anfrage& x : a) {
            EXPECT_FALSE(x.hatHeader("Authorization"));
            EXPECT_FALSE(x.hatHeader("X-Device-Id"));
        }
    }
}

TEST(PromptSync, FehlschlaegeBehaltenDenGespeichertenPrompt) {
    BackendGegenstelle backend;
    backend.editPrompt = QByteArray("neu");
    // Only the cleanup request is refused. It leaves the old prompt in place and adds no log line,
    // while the edit prompt is still fetched and stored.
    backend.http().skripte("GET", "/prompt/cleanup", Antwort::text(401, "nein"));
    QNetworkAccessManager nam;
    auto speicher = Speicher::imSpeicher();
    Einstellungen(speicher).setze(Einst::cleanupPromptServer, QStringLiteral("alt"));
    // A base with a path of its own: the absolute request path replaces it.
    PromptSync sync(
        speicher, [&] { return QUrl(backend.http().basis() + "/openai/v1/"); }, &nam);
    const LogZeilen log;
    ergebnis(sync.aktualisiere());
    EXPECT_EQ(log.neue(), QStringList({"Edit-Prompt vom Server aktualisiert (3 Zeichen)"}));
    EXPECT_EQ(Einstellungen(speicher).cleanupPrompt(), "alt");
    EXPECT_EQ(Einstellungen(speicher).editPrompt(), "neu");
    ASSERT_EQ(backend.http().anfragen().size(), 2);
    EXPECT_EQ(backend.http().anfragen()[0].ziel, "/prompt/cleanup");
}

TEST(PromptSync, OfflineZweiZeilenUndZwoelfStundenTakt) {
    // Reserves a port and releases it again, so that both requests end with a refused connection.
    QTcpServer frei;
    frei.listen(QHostAddress::LocalHost);
    const QUrl basis(QStringLiteral("http://127.0.0.1:%1").arg(frei.serverPort()));
    frei.close();
    QNetworkAccessManager nam;
    auto speicher = Speicher::imSpeicher();
    PromptSync sync(
        speicher, [&] { return basis; }, &nam);
    const LogZeilen log;
    // The first sync starts at once and not after the first interval. There is no task to wait for
    // here, so the two log lines mark its end.
    sync.starteAutomatik();
    ASSERT_TRUE(warteBis([&] { return log.neue().size() == 2; }));
    EXPECT_EQ(log.neue(),
              QStringList({"Prompt-Sync übersprungen (/prompt/cleanup): Connection refused",
                           "Prompt-Sync übersprungen (/prompt/edit): Connection refused"}));
    EXPECT_TRUE(sync.timer().isActive());
    // Twelve hours in milliseconds: 12 × 60 × 60 × 1000. The timer repeats, so one start is enough
    // for the whole run.
    EXPECT_EQ(sync.timer().interval(), 43'200'000);
    EXPECT_FALSE(sync.timer().isSingleShot());
    // Nothing was ever stored, so the built-in prompt applies.
    EXPECT_EQ(Einstellungen(speicher).cleanupPrompt(), Einstellungen::standardCleanup());
}

// Only a whole answer of at most 64 KiB replaces the prompt in force: a larger or a
// broken-off one is refused with a line, and the stored prompt stays.
TEST(PromptSync, NurGanzeAntwortenBisZurGrenze) {
    using V = StoerGegenstelle::Verhalten;
    // 64 KiB are 65536 bytes. The bodies consist of ASCII letters, so bytes and characters agree
    // and the log names the same number.
    constexpr qint64 grenze = PromptSync::maxPromptBytes;
    struct Fall {
        const char* name;
        V verhalten;
        QByteArray koerper;
        const char* logZeile;
        bool gespeichert;
    };
    // The limit itself is still accepted, and one byte more, 65537, is not. The endless answer has
    // to be refused while it is still arriving, as waiting for its end would never finish. The
    // last one breaks off before its announced length and is refused even though it is small.
    const Fall faelle[] = {
        {"genau an der Grenze", V::gut, QByteArray(grenze, 'x'),
         "Cleanup-Prompt vom Server aktualisiert (65536 Zeichen)", true},
        {"ein Byte darüber", V::gut, QByteArray(grenze + 1, 'x'),
         "Prompt-Sync übersprungen (/prompt/cleanup): Antwort größer als 64 KiB", false},
        {"ohne Ende",
         V::endlos,
         {},
         "Prompt-Sync übersprungen (/prompt/cleanup): Antwort größer als 64 KiB",
         false},
        {"kürzer als angekündigt",
         V::kurz,
         {},
         "Prompt-Sync übersprungen (/prompt/cleanup): Antwort unvollständig",
         false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        StoerGegenstelle peer;
        peer.setze(QStringLiteral("/prompt/cleanup"), f.verhalten, f.koerper, "text/plain");
        // The edit prompt is served normally in each case, which shows that a refused cleanup
        // answer does not end the run.
        peer.setze(QStringLiteral("/prompt/edit"), V::gut, "Edit", "text/plain");
        QNetworkAccessManager nam;
        auto speicher = Speicher::imSpeicher();
        // The old prompt makes a refusal visible: it must still be there afterwards, and not the
        // built-in default.
        Einstellungen(speicher).setze(Einst::cleanupPromptServer, QStringLiteral("alt"));
        PromptSync sync(
            speicher, [&] { return QUrl(peer.basis()); }, &nam);
        const LogZeilen log;
        ergebnis(sync.aktualisiere(), 30000);
        EXPECT_EQ(log.neue(), QStringList({QString::fromUtf8(f.logZeile),
                                           "Edit-Prompt vom Server aktualisiert (4 Zeichen)"}));
        EXPECT_EQ(Einstellungen(speicher).cleanupPrompt(),
                  f.gespeichert ? QString::fromLatin1(f.koerper) : QStringLiteral("alt"));
        EXPECT_EQ(Einstellungen(speicher).editPrompt(), "Edit");
    }
}

// A prompt already in force is not written again: each write rewrites the whole store.
TEST(PromptSync, UnveraenderterPromptWirdNichtNeuGeschrieben) {
    BackendGegenstelle backend;
    // The line break is trimmed before storing, so the comparison with the stored prompt has to
    // use the trimmed text; comparing the raw answer would find a change on each sync.
    backend.cleanupPrompt = QByteArray("Prompt A\n");
    backend.editPrompt = QByteArray("Prompt B");
    QNetworkAccessManager nam;
    // This test needs a store with a real file. The process id in the name keeps test runs in
    // parallel from sharing it.
    const QString suite =
        QStringLiteral("promptsync-einmal-%1").arg(QCoreApplication::applicationPid());
    auto speicher = Speicher::oeffne(suite);
    // A file left under the same name would mix old contents into the first sync.
    QFile::remove(speicher->dateipfad());
    PromptSync sync(
        speicher, [&] { return QUrl(backend.http().basis()); }, &nam);
    ergebnis(sync.aktualisiere());
    ASSERT_EQ(Einstellungen(speicher).cleanupPrompt(), "Prompt A");
    // An atomic replace gives the file a new inode: the same one means no write. The store
    // writes on its own thread: what was handed over is on disk first.
    const auto inode = [&]() -> ino_t {
        // Returns 0 when the pending write does not finish in time or the file cannot be read.
        if (!SpeicherSchreiber::instanz().warteAuf(speicher->dateipfad(), 30000)) return 0;
        struct stat info {};
        return ::stat(QFile::encodeName(speicher->dateipfad()).constData(), &info) == 0
                   ? info.st_ino
                   : 0;
    };
    const auto vorher = inode();
    // Rules out 0 for the first value. The later comparison then cannot succeed merely because
    // both lookups failed.
    ASSERT_NE(vorher, 0u);
    // The server answers the same as before, so this run must leave the file alone.
    ergebnis(sync.aktualisiere());
    EXPECT_EQ(inode(), vorher);
    EXPECT_EQ(Einstellungen(speicher).editPrompt(), "Prompt B");
    QFile::remove(speicher->dateipfad());
}
