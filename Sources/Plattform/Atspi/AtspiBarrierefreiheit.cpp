#include <atspi/atspi.h>

#include "Plattform/Atspi/AtspiBarrierefreiheit.h"

#include "Plattform/Atspi/AXBaum.h"
#include "Plattform/Atspi/AtspiKontext.h"
#include "Plattform/Atspi/AtspiLeser.h"
#include "Plattform/Atspi/AtspiTextwahl.h"
#include "Plattform/Atspi/AtspiVerbindung.h"
#include "VokamiCore/Grundlagen/DateiLog.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

#include <latch>

std::unique_ptr<Barrierefreiheit> erzeugeBarrierefreiheit() {
    return std::make_unique<AtspiBarrierefreiheit>();
}

namespace {
constexpr int antwortfristMs = 2000; // for the session's switch

QDBusMessage statusAufruf(const QString& methode) {
    return QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.freedesktop.DBus.Properties"), methode);
}

// The session's switch for accessibility: toolkits watch it and build their trees.
bool setzeSchalter() {
    QDBusMessage aufruf = statusAufruf(QStringLiteral("Set"));
    aufruf << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled")
           << QVariant::fromValue(QDBusVariant(true));
    const QDBusMessage antwort =
        QDBusConnection::sessionBus().call(aufruf, QDBus::Block, antwortfristMs);
    if (antwort.type() == QDBusMessage::ErrorMessage) {
        log().schreibe(QStringLiteral("AX: Barrierefreiheit nicht einschaltbar: ") +
                       antwort.errorMessage());
        return false;
    }
    return true;
}

std::optional<bool> leseSchalter() {
    QDBusMessage aufruf = statusAufruf(QStringLiteral("Get"));
    aufruf << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled");
    const QDBusMessage antwort =
        QDBusConnection::sessionBus().call(aufruf, QDBus::Block, antwortfristMs);
    if (antwort.type() == QDBusMessage::ErrorMessage || antwort.arguments().isEmpty())
        return std::nullopt;
    const QVariant wert = antwort.arguments().front().value<QDBusVariant>().variant();
    if (wert.typeId() != QMetaType::Bool) return std::nullopt;
    return wert.toBool();
}

gboolean fuehreAus(gpointer daten) {
    std::unique_ptr<std::function<void()>> arbeit(static_cast<std::function<void()>*>(daten));
    (*arbeit)();
    return G_SOURCE_REMOVE;
}
} // namespace

AtspiBarrierefreiheit::AtspiBarrierefreiheit() {
    kontext_ = g_main_context_new();
    schleife_ = g_main_loop_new(kontext_, FALSE);
    std::latch bereit(1);
    faden_ = std::thread([this, &bereit] {
        g_main_context_push_thread_default(kontext_);
        AtspiKontext::setze(kontext_);
        {
            AtspiVerbindung verbindung(kontext_, verbindet_);
            verbindung_ = &verbindung;
            bereit.count_down();
            g_main_loop_run(schleife_);
            verbindung_ = nullptr;
        }
        AtspiKontext::setze(nullptr);
        g_main_context_pop_thread_default(kontext_);
    });
    bereit.wait();
}

AtspiBarrierefreiheit::~AtspiBarrierefreiheit() {
    imFaden([this] { g_main_loop_quit(schleife_); });
    if (faden_.joinable()) faden_.join();
    g_main_loop_unref(schleife_);
    g_main_context_unref(kontext_);
}

void AtspiBarrierefreiheit::imFaden(std::function<void()> arbeit) {
    g_main_context_invoke_full(kontext_, G_PRIORITY_DEFAULT, fuehreAus,
                               new std::function<void()>(std::move(arbeit)), nullptr);
}

bool AtspiBarrierefreiheit::verbunden() {
    return verbindung_ && verbindung_->steht();
}

Zusage<std::optional<FokusElement>> AtspiBarrierefreiheit::fokus(qint64 pid) {
    if (verbindet_) {
        Zusage<std::optional<FokusElement>> z;
        z.erfuelle(std::nullopt);
        return z;
    }
    return fokusLesungen_.fuer(pid, [this, pid](const auto& neu) {
        imFaden([this, neu, pid] {
            fokusLesungen_.erledigt(pid, neu, verbunden() ? AtspiLeser::fokus(pid) : std::nullopt);
        });
    });
}

Zusage<bool> AtspiBarrierefreiheit::aktiviere() {
    Zusage<bool> z;
    imFaden([z] { z.erfuelle(setzeSchalter()); });
    return z;
}

Zusage<std::optional<bool>> AtspiBarrierefreiheit::aktiviert() {
    Zusage<std::optional<bool>> z;
    imFaden([z] { z.erfuelle(leseSchalter()); });
    return z;
}

Zusage<Seitenlesung> AtspiBarrierefreiheit::dokumenttext(qint64 pid) {
    if (verbindet_) {
        Zusage<Seitenlesung> z;
        z.erfuelle({{}, QStringLiteral("AT-SPI verbindet noch")});
        return z;
    }
    return dokumentLesungen_.fuer(pid, [this, pid](const auto& neu) {
        imFaden([this, neu, pid] {
            dokumentLesungen_.erledigt(
                pid, neu,
                verbunden() ? AtspiLeser::dokumenttext(pid)
                            : Seitenlesung{{}, QStringLiteral("AT-SPI nicht verfügbar")});
        });
    });
}

Zusage<bool> AtspiBarrierefreiheit::waehleGanz(qint64 pid, QString erwartet) {
    Zusage<bool> z;
    imFaden([this, z, pid, erwartet] {
        z.erfuelle(verbunden() && AtspiTextwahl::waehleGanz(pid, erwartet));
    });
    return z;
}

Zusage<UiLesung> AtspiBarrierefreiheit::bedienelemente(qint64 pid, int hoechstens) {
    Zusage<UiLesung> z;
    imFaden([this, z, pid, hoechstens] {
        z.erfuelle(verbunden() ? AXBaum::sammle(pid, hoechstens) : UiLesung{});
    });
    return z;
}

Zusage<UiSuche> AtspiBarrierefreiheit::findeKlickbar(qint64 pid, QString text) {
    Zusage<UiSuche> z;
    imFaden(
        [this, z, pid, text] { z.erfuelle(verbunden() ? AXBaum::finde(pid, text) : UiSuche{}); });
    return z;
}

Zusage<UiDruck> AtspiBarrierefreiheit::druecke(qint64 pid, UiElement element) {
    Zusage<UiDruck> z;
    imFaden([this, z, pid, element] {
        z.erfuelle(verbunden() ? AXBaum::druecke(pid, element) : UiDruck::fehlgeschlagen);
    });
    return z;
}
