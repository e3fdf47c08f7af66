#pragma once

#include <QAbstractButton>

// One tile of the wizard's language step: the language's own name on a rounded card,
// tinted in the accent colour while selected.
class SprachKachel : public QAbstractButton {
    Q_OBJECT
public:
    SprachKachel(QString code, const QString& name, bool gewaehlt, QWidget* parent = nullptr);

    const QString& code() const { return code_; }
    bool gewaehlt() const { return gewaehlt_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* ereignis) override;

private:
    QString code_;
    bool gewaehlt_;
};
