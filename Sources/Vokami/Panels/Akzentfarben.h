#pragma once

#include <QColor>

// The accent colours of the application (sRGB, opaque).
namespace Akzentfarben {
inline QColor vokamiAkzent() {
    return QColor::fromRgbF(0.2f, 0.62f, 1.0f);
}
// The dictation mode shares the accent colour.
inline QColor modusDiktat() {
    return vokamiAkzent();
}
inline QColor modusAktion() {
    return QColor::fromRgbF(1.0f, 0.22f, 0.24f);
}
} // namespace Akzentfarben
