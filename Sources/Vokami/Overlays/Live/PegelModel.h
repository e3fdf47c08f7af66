#pragma once

#include <QList>
#include <QObject>

// The last levels of the microphone, oldest first, for the orb pill's wave. Always holds
// exactly `anzahl` values in 0…1. Main thread only.
class PegelModel : public QObject {
    Q_OBJECT
public:
    static constexpr int anzahl = 22;

    explicit PegelModel(QObject* parent = nullptr);

    const QList<double>& werte() const { return werte_; }
    // Drops the oldest level and appends the new one, clamped to 0…1 (NaN counts as 0).
    void schiebe(double wert);
    // Back to all zeros.
    void leere();

signals:
    void werteGeaendert();

private:
    QList<double> werte_;
};
