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
namespace {
class Browser : public ::testing::Test {
protected:
    AtspiBarrierefreiheit ax;
    EchterFremdzugriff echt{ax};
    Fremdzugriff& z = echt.zugriff;
    QTemporaryDir ordner;
    QProcess browser;

    ~Browser() override {
        browser.terminate();
        browser.waitForFinished(5000);
    }

    void zeige(const QByteArray& html) {
        const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        ASSERT_FALSE(chromium.isEmpty())
            << "chromium fehlt: scripts/install-deps --tests installiert es";
        QFile seite(ordner.filePath("seite.html"));
        ASSERT_TRUE(seite.open(QIODevice::WriteOnly));
        seite.write(html);
        seite.close();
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
    }

    // Chromium fills its tree while the page settles and answers slowly while it starts
    // up without a GPU, more so under load.
    QString liesBis(const std::function<QCoro::Task<QString>()>& lies, const QString& erwartet) {
        QString text;
        warteBis(
            [&] {
                text = warteAufAufgabe(lies()).value_or(QString());
                return text == erwartet;
            },
            150000);
        return text;
    }
};
} // namespace

TEST_F(Browser, ChromiumSeitentext) {
    zeige("<html><body><h1>Willkommen</h1><p>Ein <a href='#'>Link</a> im Absatz.</p>"
          "<script>document.title='bereit'</script></body></html>");
    if (HasFatalFailure()) return;
    const qint64 log = loggroesse();
    const QString text = liesBis([&] { return BrowserText::seitentext(z); },
                                 QStringLiteral("Willkommen\nEin Link im Absatz."));
    EXPECT_EQ(text, "Willkommen\nEin Link im Absatz.")
        << neueLogzeilen(log).join('\n').toStdString();
}
