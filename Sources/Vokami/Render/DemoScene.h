#pragma once

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;

// One frame of the demo film: five scenes (intro, dictation, agent, tool servers,
// settings) over a dark backdrop, 960 × 600 points with rounded corners. A frame is a
// pure function of these six values: any frame can be drawn on its own, and equal values
// draw equal pictures.
struct DemoScene {
    qint64 frame = 0;
    qint64 total = 120;
    QList<double> grenzen;  // scene boundaries on the film's progress axis (six used)
    QStringList gesprochen; // the words the dictation pill reveals
    QStringList schritte;   // the steps the agent ticks off
    QString antwort;        // the answer the agent types

    static constexpr QSizeF groesse{960, 600};

    // The film's own script for a frame.
    static DemoScene film(qint64 frame, qint64 total);

    // Paints the frame at the painter's origin; outside the rounded corners stays clear.
    void male(QPainter& p) const;
};
