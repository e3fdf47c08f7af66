#pragma once

#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

// The main button of the account forms: its label, or a small spinner while a request
// runs (the button is then disabled, so it cannot be pressed twice).
class LadeKnopf : public QPushButton {
    Q_OBJECT
public:
    explicit LadeKnopf(QWidget* parent = nullptr);

    void setzeLaeuft(bool laeuft);
    bool laeuft() const { return laeuft_; }
    // The label shown while no request runs.
    void setzeBeschriftung(const QString& text);

    // The spinner at time t (seconds): a turning arc, centred in r.
    static void maleKreisel(QPainter& p, const QRectF& r, const QColor& farbe, double t);

protected:
    void paintEvent(QPaintEvent* ereignis) override;

private:
    bool laeuft_ = false;
    QString beschriftung_;
    QTimer takt_;
    QElapsedTimer uhr_;
};
