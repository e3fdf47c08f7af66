#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

class QPainter;

// The orb pill's painter: a glass capsule with the pulsing orb and a wave of thin bars
// that follow the microphone level, centred in its panel. A pure function of the frame.
namespace OrbPilleMaler {

struct Bild {
    QList<double> balken; // bar levels as drawn (oldest first), nominally 0…1
    double zeit = 0;      // seconds since 2001-01-01 UTC
    bool aiAktiv = true;  // bars in the AI colours instead of white
    bool auroraAktiv = true;
    bool solide = false; // still, solid glass
};

inline constexpr double orbAbstand = 14;
inline constexpr double balkenBreite = 3.5;
inline constexpr double balkenAbstand = 3.5;
inline constexpr double wellenHoehe = 30;
inline constexpr double randSeite = 24;
inline constexpr double randOben = 13;

// Height of bar i at level v and time t: grows up and down alike, with a ripple that
// travels from right to left.
double balkenHoehe(double v, int i, double t);
double wellenBreite(int balken);
QRectF kapsel(QSizeF panel, int balken);
void male(QPainter& p, QSizeF panel, const Bild& bild);

} // namespace OrbPilleMaler
