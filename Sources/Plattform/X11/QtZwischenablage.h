/*
 * Adds counting to plain clipboard access: a caller can note abrufe() and later wait for a fetch
 * beyond that number.
 */
#pragma once

#include "Plattform/Zwischenablage.h"

#include <QObject>

#include <memory>

// The CLIPBOARD selection through QClipboard. Main thread only.
class QtZwischenablage final : public QObject, public Zwischenablage {
    Q_OBJECT
public:
    QtZwischenablage();
    ~QtZwischenablage() override;

    AblageInhalt lies() const override;
    QString text() const override;
    void setze(const AblageInhalt& inhalt) override;
    void setzeText(const QString& text) override;
    bool gehoertUns() const override;
    quint64 stand() const override { return stand_; }
    quint64 abrufe() const override;
    // Already fulfilled if abrufe() exceeds seit, otherwise fulfilled by the next counted fetch.
    Zusage<bool> abgerufenNach(quint64 seit) override;

private:
    class Abrufwaechter;
    quint64 stand_ = 0;
    std::unique_ptr<Abrufwaechter> waechter_; // none off X11
};
