#pragma once

#include "VokamiCore/Einrichtung/Rechtestand.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <functional>

// One readiness row: the status mark, the title and explanation, the device or a hint
// when there is one, and the row's action button while the feature is not available.
// Two looks: the permission window's and the wizard's (smaller, on a faint white card).
// Texts are looked up when the row is built.
class RechtZeile : public QWidget {
    Q_OBJECT
public:
    enum class Aussehen { fenster, assistent };

    RechtZeile(const QString& titelSchluessel, const QString& textSchluessel, Aussehen aussehen,
               QWidget* parent = nullptr);

    // The action button was pressed.
    std::function<void(Rechtestand::Aktion)> beiAktion = [](Rechtestand::Aktion) {};

    void setze(const Rechtestand::Zeile& zeile);
    const Rechtestand::Zeile& zeile() const { return zeile_; }

    // The text of a hint; empty for none.
    static QString hinweisText(Rechtestand::Hinweis hinweis);

    QPushButton* aktionsKnopf() const { return knopf_; }
    QLabel* hinweisZeile() const { return hinweis_; }
    QLabel* detailZeile() const { return detail_; }
    QLabel* titelZeile() const { return titel_; }

protected:
    void paintEvent(QPaintEvent* ereignis) override;

private:
    Aussehen aussehen_;
    Rechtestand::Zeile zeile_;
    QWidget* symbol_;
    QLabel* titel_;
    QLabel* text_;
    QLabel* detail_;
    QLabel* hinweis_;
    QPushButton* knopf_;
};
