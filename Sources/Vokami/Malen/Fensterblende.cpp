#include "Vokami/Malen/Fensterblende.h"

#include <QWidget>

Fensterblende::Fensterblende(QWidget& fenster)
    : fenster_(fenster) {}

void Fensterblende::starte(double ziel, int ms, const QEasingCurve& kurve,
                           std::function<void()> fertig) {
    if (laufend_) {
        laufend_->stop();
        laufend_->deleteLater();
        laufend_ = nullptr;
    }
    if (ms <= 0) {
        fenster_.setWindowOpacity(ziel);
        if (fertig) fertig();
        return;
    }
    auto* animation = new QVariantAnimation(&fenster_);
    animation->setStartValue(fenster_.windowOpacity());
    animation->setEndValue(ziel);
    animation->setDuration(ms);
    animation->setEasingCurve(kurve);
    QObject::connect(animation, &QVariantAnimation::valueChanged, &fenster_,
                     [this](const QVariant& wert) { fenster_.setWindowOpacity(wert.toDouble()); });
    QObject::connect(animation, &QVariantAnimation::finished, &fenster_,
                     [this, animation, fertig = std::move(fertig)] {
                         if (laufend_ == animation) laufend_ = nullptr;
                         animation->deleteLater();
                         if (fertig) fertig();
                     });
    laufend_ = animation;
    animation->start();
}
