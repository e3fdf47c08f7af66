// A second start beside a running program whose settings file is huge: the real program
// reads only the interface language from the file and answers in it.
#include "VokamiCore/Grundlagen/EinzelInstanz.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Settings with the interface language before or after a huge stored history, as the store
// writes them (small values first) and as another writer may have left them.
QByteArray einstellungen(const QByteArray& sprache, bool spracheZuerst, qsizetype verlauf) {
    const QByteArray eintrag = R"("uiSprache": {"s": ")" + sprache + R"("})";
    const QByteArray riesig =
        R"("verlauf": {"y": ")" + QByteArray(verlauf, 'x').toBase64() + R"("})";
    return "{\n    \"setupErledigt\": {\"b\": true},\n    " +
           (spracheZuerst ? eintrag + ",\n    " + riesig : riesig + ",\n    " + eintrag) + "\n}\n";
}

} // namespace

TEST(ZweiterStart, SprecheDieSpracheAusRiesigerEinstellungsdatei) {
    struct Fall {
        const char* name;
        QByteArray sprache;
        bool zuerst;
        qsizetype verlauf;
        const char* erwartet;
    };
    const Fall faelle[] = {
        {"englisch vor 24 MiB Verlauf", "en", true, qsizetype(24) << 20,
         "Vokami is already running"},
        {"deutsch nach 24 MiB Verlauf", "de", false, qsizetype(24) << 20, "Vokami läuft bereits"},
        {"englisch in kleiner Datei", "en", true, 100, "Vokami is already running"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QTemporaryDir dir;
        const QString ordner = dir.path() + QStringLiteral("/config/vokami");
        ASSERT_TRUE(QDir().mkpath(ordner));
        ASSERT_TRUE(QFile::setPermissions(ordner, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner));
        {
            QFile datei(ordner + QStringLiteral("/vokami.json"));
            ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
            const QByteArray inhalt = einstellungen(f.sprache, f.zuerst, f.verlauf);
            ASSERT_EQ(datei.write(inhalt), inhalt.size());
        }
        // The running program, as far as a second start sees it: the lock it holds.
        EinzelInstanz erste(ordner);
        ASSERT_TRUE(erste.versuche());

        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        for (const QString& name : {QStringLiteral("config"), QStringLiteral("state"),
                                    QStringLiteral("data"), QStringLiteral("cache")})
            umgebung.insert(QStringLiteral("XDG_") + name.toUpper() + QStringLiteral("_HOME"),
                            dir.path() + u'/' + name);
        umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The desktop's language is neither: only the file can say which it is.
        umgebung.insert(QStringLiteral("LANGUAGE"), QStringLiteral("fr"));
        umgebung.insert(QStringLiteral("LANG"), QStringLiteral("fr_FR.UTF-8"));
        QProcess zweiter;
        zweiter.setProcessEnvironment(umgebung);
        zweiter.start(QStringLiteral(VOKAMI_PROGRAMM), QStringList());
        ASSERT_TRUE(zweiter.waitForFinished(120000));
        EXPECT_EQ(zweiter.exitCode(), 1);
        const QString ausgabe = QString::fromUtf8(zweiter.readAllStandardError());
        EXPECT_TRUE(ausgabe.contains(QString::fromUtf8(f.erwartet))) << ausgabe.toStdString();
    }
}
