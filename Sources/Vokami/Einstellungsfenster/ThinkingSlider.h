#pragma once

#include "Vokami/Malen/Uebergang.h"
#include "VokamiCore/Verarbeitung/ThinkingStufe.h"

#include <QList>
#include <QRectF>
#include <QTimer>
#include <QWidget>

// The segmented control for a reasoning level: the chosen level's name above a capsule
// track with one equal segment per level and a pill under the chosen one, which glides on a
// spring when the selection changes. A value no level has shows the first level without
// writing anything; a tap on a level's cell (never on the 2 px bands above and below it)
// reports its id, also when it is already chosen. Needs at least one level. Main thread.
class ThinkingSlider : public QWidget {
    Q_OBJECT
public:
    ThinkingSlider(QList<ThinkingStufe> stufen, QString auswahl, QWidget* parent = nullptr);

    // Shows another value (the pill glides to it); reports nothing.
    void zeige(const QString& auswahl);
    const QString& auswahl() const { return auswahl_; }
    int index() const;

    // The pill in track coordinates for a track of the given width.
    static QRectF pille(double breite, int anzahl, int index);
    static constexpr int spurHoehe = 26;
    static constexpr int titelHoehe = 16;
    static constexpr int abstand = 6;
    static constexpr int spurOben = titelHoehe + abstand;

    QSize sizeHint() const override { return {240, spurOben + spurHoehe}; }

signals:
    void gewaehlt(const QString& id);

protected:
    void paintEvent(QPaintEvent* ereignis) override;
    void mouseReleaseEvent(QMouseEvent* ereignis) override;

private:
    double jetzt() const;

    QList<ThinkingStufe> stufen_;
    QString auswahl_;
    Uebergang gleiten_;
    int vonIndex_ = 0;
    QTimer takt_;
};
