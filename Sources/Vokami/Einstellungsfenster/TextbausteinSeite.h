#pragma once

#include <QUuid>
#include <QWidget>

#include <map>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class SeitenKontext;

// The snippets page: one card per snippet of the model's list, in list order, and an add
// button. Cards are kept per id and only added or removed when the list changes, so a field
// being typed in keeps its focus and caret; every keystroke stores the whole list.
class TextbausteinSeite : public QWidget {
    Q_OBJECT
public:
    explicit TextbausteinSeite(SeitenKontext& kontext, QWidget* parent = nullptr);

    struct Karte {
        QWidget* karte = nullptr;
        QLineEdit* name = nullptr;
        QLineEdit* ausloeser = nullptr;
        QPlainTextEdit* inhalt = nullptr;
        QPushButton* loeschen = nullptr;
    };
    // The card of a snippet, or null parts when there is none.
    Karte karte(const QUuid& id) const;
    QPushButton* hinzufuegen() const { return hinzufuegen_; }
    // The cards in the order shown.
    QList<QWidget*> karten() const;

private:
    void abgleichen();
    Karte baueKarte(const QUuid& id);

    SeitenKontext& kontext_;
    QVBoxLayout* liste_;
    QPushButton* hinzufuegen_;
    std::map<QUuid, Karte> karten_;
};
