/*
 * Declares the Einfueger that works on other applications from the outside; it keeps no state of
 * its own beyond its access to them and to the settings.
 */
#pragma once

#include "Vokami/Fremdzugriff/Einfueger.h"

#include <memory>

struct Fremdzugriff;
class Speicher;

// Synthetic keys and the clipboard through TextInserter.
class TextEinfueger final : public Einfueger {
public:
    TextEinfueger(Fremdzugriff& zugriff, std::shared_ptr<Speicher> speicher);

    QCoro::Task<Tastenergebnis> fuegeEin(QString text, bool behalten) override;
    Zusage<Tastenergebnis> tippe(const QString& text) override;
    Zusage<Tastenergebnis> loescheZeichen(int anzahl, quint64 zielFenster) override;
    Zusage<Tastenergebnis> simuliereCmdZ(quint64 zielFenster) override;
    bool vertraut() const override;

private:
    // Not owned: it must outlive this object.
    Fremdzugriff& z_;
    std::shared_ptr<Speicher> speicher_;
};
