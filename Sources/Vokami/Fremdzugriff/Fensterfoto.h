#pragma once

#include <QByteArray>

// A compact JPEG of the front window for a vision request, or why there is none: the
// capture failed, or it succeeded but holds too little to read (a blank or tiny window).
struct Fensterfoto {
    enum class Art { bild, keinBild, nichtsLesbar };
    Art art = Art::keinBild;
    QByteArray jpeg; // Art::bild only

    static Fensterfoto aus(QByteArray jpeg) { return {Art::bild, std::move(jpeg)}; }
};
