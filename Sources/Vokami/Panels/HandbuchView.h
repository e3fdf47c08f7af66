#pragma once

#include "Vokami/Panels/HandbuchMaler.h"

#include <QWidget>

#include <memory>

class Speicher;

// The content of the manual window: the sections it was made with and which one is
// chosen (a click on a sidebar row chooses it). It reads the glass setting at every
// paint and writes nothing. Sizes itself to at least 760 × 540. Main thread.
class HandbuchView : public QWidget {
    Q_OBJECT
public:
    HandbuchView(QList<HandbuchAbschnitt> abschnitte, int auswahl,
                 std::shared_ptr<Speicher> speicher, QWidget* parent = nullptr);
    ~HandbuchView() override;

    int auswahl() const { return bild_.auswahl; }
    // The section on the right, or none for an empty manual.
    std::optional<int> gezeigt() const { return HandbuchMaler::gezeigt(bild_); }
    // Where the sidebar row of a section lies now (empty when there is none).
    QRectF zeile(int index) const;
    void waehle(int index);

    QSize sizeHint() const override { return {820, 580}; }

protected:
    void paintEvent(QPaintEvent* ereignis) override;
    void mouseReleaseEvent(QMouseEvent* ereignis) override;
    void wheelEvent(QWheelEvent* ereignis) override;

private:
    HandbuchMaler::Bild bild_;
    std::shared_ptr<Speicher> speicher_;
};
