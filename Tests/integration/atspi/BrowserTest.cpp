#include "Hilfen/Ablauf.h"
#include "Hilfen/AufgabeWarten.h"
#include "Hilfen/EchterFremdzugriff.h"
#include "Plattform/Atspi/AtspiBarrierefreiheit.h"
#include "Vokami/Fremdzugriff/BrowserText.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

// A real browser: Chromium (installed by scripts/install-deps --tests) on this X server and
// accessibility bus, showing a local page.
TEST(Browser, ChromiumSeitentext) {
    AtspiBarrierefreiheit ax;
    EchterFremdzugriff echt(ax);
    Fremdzugriff& z = echt.zugriff;
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    ASSERT_FALSE(chromium.isEmpty())
        << "chromium fehlt: scripts/install-deps --tests installiert es";
    QTemporaryDir ordner;
    QFile seite(ordner.filePath("seite.html"));
    ASSERT_TRUE(seite.open(QIODevice::WriteOnly));
    seite.write("<html><body><h1>Willkommen</h1><p>Ein <a href='#'>Link</a> im Absatz.</p>"
                "<script>document.title='bereit'</script></body></html>");
    seite.close();
    QProcess browser;
    browser.setStandardOutputFile(QProcess::nullDevice());
    browser.setStandardErrorFile(QProcess::nullDevice());
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert("ACCESSIBILITY_ENABLED", "1"); // load the AT-SPI bridge at start
    browser.setProcessEnvironment(umgebung);
    browser.start(chromium, {"--no-sandbox", "--no-first-run", "--disable-gpu",
                             "--force-renderer-accessibility", "--password-store=basic",
                             "--user-data-dir=" + ordner.filePath("profil"),
                             QUrl::fromLocalFile(seite.fileName()).toString()});
    ASSERT_TRUE(browser.waitForStarted());
    QString text;
    const qint64 log = loggroesse();
    const bool gelesen = warteBis(
        [&] {
            text = warteAufAufgabe(BrowserText::seitentext(z)).value_or(QString());
            // Chromium fills its tree while the page settles: a read may still miss the link.
            return text == QStringLiteral("Willkommen\nEin Link im Absatz.");
        },
        150000); // Chromium answers slowly while it starts up without a GPU, more so under load
    browser.terminate();
    browser.waitForFinished(5000);
    EXPECT_TRUE(gelesen) << text.toStdString() << neueLogzeilen(log).join('\n').toStdString();
    EXPECT_EQ(text, "Willkommen\nEin Link im Absatz.");
}
