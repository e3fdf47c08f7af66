/*
 * Moves the stored level towards the clamped input by a fraction of their distance.
 */
#include "VokamiCore/Audio/PegelGlaetter.h"

float PegelGlaetter::schiebe(float eingabe) {
    float c = eingabe;
    if (!(c > 0)) c = 0; // also catches NaN
    if (c >= 1) c = 1;
    const float k = c > wert_ ? attack_ : decay_;
    wert_ = wert_ + (c - wert_) * k;
    return wert_;
}
