/*
 * Recognises a browser by its window class or name and reads the text of its page through the
 * accessibility service. seitentext first asks for accessibility support, then reads, and turns
 * each failure into an empty string.
 */
#include "Vokami/Fremdzugriff/BrowserText.h"

#include "Plattform/Barrierefreiheit.h"
#include "Plattform/Frontanwendung.h"
#include "Vokami/Fremdzugriff/Fremdzugriff.h"
#include "VokamiCore/Grundlagen/DateiLog.h"

#include <QStringList>

using namespace std::chrono_literals;

namespace BrowserText {

bool istBrowser(const FrontFenster& fenster) {
    static const QStringList klassen = {
        "firefox",       "firefox-esr",   "navigator",      "chromium",       "chromium-browser",
        "google-chrome", "brave-browser", "microsoft-edge", "vivaldi-stable", "opera",
    };
    // Whole names are compared without regard to case: "Firefox" matches, "firefox-beta" does not.
    for (const auto& k : klassen)
        if (k.compare(fenster.klasse, Qt::CaseInsensitive) == 0 ||
            k.compare(fenster.name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QCoro::Task<QString> seitentext(Fremdzugriff& z) {
    const auto front = z.front.aktiv();
    if (!front || !istBrowser(*front)) co_return QString();
    // Browsers build their accessibility tree only once somebody asks for it.
    co_await z.ax.aktiviere().warte(3s);
    // The activation's outcome is not checked, since this read reports failure itself. It gets 10
    // s instead of 3 s.
    const auto lesung = co_await z.ax.dokumenttext(front->pid).warte(10s);
    if (!lesung) {
        log().schreibe(QStringLiteral("BrowserText-Fehler: keine Antwort"));
        co_return QString();
    }
    // A reported error discards the reading, even if it also carries text.
    if (!lesung->fehler.isEmpty()) {
        log().schreibe(QStringLiteral("BrowserText-Fehler: ") + lesung->fehler);
        co_return QString();
    }
    co_return lesung->text.trimmed();
}

} // namespace BrowserText
