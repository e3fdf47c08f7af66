#pragma once

#include "Vokami/Einstellungsfenster/Gruppe.h"

#include <QList>
#include <QString>

#include <optional>

// The thirteen pages of the settings window in sidebar order. The raw value is the page's
// German title ("Fähigkeiten" with its umlaut); what the sidebar shows is the text of
// titelKey ("nav." and the case name).
class Kategorie {
public:
    enum Fall {
        tasten,
        mikrofon,
        sprache,
        schreibstil,
        vokabular,
        bausteine,
        faehigkeiten,
        verzeichnisse,
        mcp,
        hud,
        verhalten,
        konto,
        aktualisierung,
        anzahl
    };

    constexpr Kategorie(Fall fall)
        : fall_(fall) {}
    constexpr operator Fall() const { return fall_; }

    static const QList<Kategorie>& alle();
    // Exact raw value only: "faehigkeiten" or "Tasten " name no page.
    static std::optional<Kategorie> ausRohwert(const QString& rohwert);

    QString rohwert() const;
    QString id() const { return rohwert(); }
    QString name() const; // the case name
    QString titelKey() const { return QStringLiteral("nav.") + name(); }
    // The pictogram of the sidebar row (a symbol name of Piktogramme).
    QString symbol() const;
    Gruppe gruppe() const;

private:
    Fall fall_;
};
