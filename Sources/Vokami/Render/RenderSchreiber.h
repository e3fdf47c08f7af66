#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

class QPainter;
class QWidget;

// How the render harness turns a surface into a PNG file: painted in points onto a
// transparent image of twice the size (pixel ratio 2), written by QImageWriter to the path
// as given. No folder is ever created. Every outcome is logged: the success line, or
// "FEHLER: Rendern fehlgeschlagen: <path>: <reason>".
namespace RenderSchreiber {

using Maler = std::function<void(QPainter& p)>;

// The surface painted onto a transparent canvas of that size in points; a null image when
// the canvas cannot be made.
QImage male(QSizeF punkte, const Maler& maler);

// A widget laid out at its own size (not shown on screen) and rendered centred in a canvas
// of that size (empty: the widget's own size), over the background painter when given.
QImage widget(QWidget& w, QSizeF leinwand = {}, const Maler& hintergrund = {});

// Writes the image as PNG; the reason when that failed (a null image or empty path too).
std::optional<QString> schreibe(const QImage& bild, const QString& pfad);

// Writes and logs: erfolg followed by the path, or the error line. True on success.
bool schreibeUndMelde(const QImage& bild, const QString& pfad,
                      const QString& erfolg = QStringLiteral("Gerendert nach "));

// Logs the error line (also to standard error, so a failing run is loud).
void meldeFehler(const QString& pfad, const QString& grund);

} // namespace RenderSchreiber
