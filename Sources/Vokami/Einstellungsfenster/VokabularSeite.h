#pragma once

#include <QWidget>

class QPlainTextEdit;
class SeitenKontext;

// The vocabulary page: one multi-line editor whose every edit stores the whole text as
// typed (line breaks included, nothing trimmed).
class VokabularSeite : public QWidget {
    Q_OBJECT
public:
    explicit VokabularSeite(SeitenKontext& kontext, QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return editor_; }

private:
    QPlainTextEdit* editor_;
};
