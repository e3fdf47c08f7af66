#pragma once

#include <QList>
#include <QWidget>

class QPushButton;
class Schalter;
class SeitenKontext;

// The agent capabilities page. In privacy mode it shows one card whose button leaves the
// mode after a confirmation; otherwise full authority, the five tool groups (dimmed and
// disabled under full authority, their values kept) and the mode without confirmations.
class FaehigkeitenSeite : public QWidget {
    Q_OBJECT
public:
    explicit FaehigkeitenSeite(SeitenKontext& kontext, QWidget* parent = nullptr);

    QWidget* datenschutzGesicht() const { return datenschutz_; }
    QWidget* faehigkeitenGesicht() const { return faehigkeiten_; }
    QPushButton* wechseln() const { return wechseln_; }
    Schalter* vollmacht() const { return vollmacht_; }
    const QList<Schalter*>& gruppen() const { return gruppen_; }
    QWidget* gruppenStapel() const { return stapel_; }
    Schalter* yolo() const { return yolo_; }

private:
    QWidget* datenschutz_;
    QWidget* faehigkeiten_;
    QPushButton* wechseln_;
    Schalter* vollmacht_;
    QList<Schalter*> gruppen_;
    QWidget* stapel_;
    Schalter* yolo_;
};
