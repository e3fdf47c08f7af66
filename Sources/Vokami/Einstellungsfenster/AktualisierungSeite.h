#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class SeitenKontext;

// The update page: the running version, the state of the last check and the button that
// starts one. While self-update is off in this run the page says why and the button is
// disabled.
class AktualisierungSeite : public QWidget {
    Q_OBJECT
public:
    explicit AktualisierungSeite(SeitenKontext& kontext, QWidget* parent = nullptr);

    QLabel* version() const { return version_; }
    QLabel* status() const { return status_; }
    QLabel* grund() const { return grund_; }
    QPushButton* suchen() const { return suchen_; }

private:
    QLabel* version_;
    QLabel* status_;
    QLabel* grund_;
    QPushButton* suchen_;
};
