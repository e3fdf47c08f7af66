#pragma once

#include <QAbstractButton>

// The on/off switch of every settings page: a painted capsule 38 × 22 with a white knob,
// filled with the accent colour while on. Checkable; a click toggles it.
class Schalter : public QAbstractButton {
    Q_OBJECT
public:
    explicit Schalter(const QString& beschreibung = {}, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {38, 22}; }

protected:
    void paintEvent(QPaintEvent* ereignis) override;
};
