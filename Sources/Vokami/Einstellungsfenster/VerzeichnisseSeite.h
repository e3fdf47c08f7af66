#pragma once

#include <QUuid>
#include <QWidget>

#include <functional>
#include <map>

class QLineEdit;
class QPushButton;
class QVBoxLayout;
class SeitenKontext;

// The folder aliases page: one row (name, path, folder button, remove) per alias of the
// model's list and an add button. Rows are kept per id; every edit stores the whole list as
// typed. The folder button asks waehleOrdner for a directory: a picked one sets the path,
// and the name too while it is empty; cancelling changes nothing.
class VerzeichnisseSeite : public QWidget {
    Q_OBJECT
public:
    explicit VerzeichnisseSeite(SeitenKontext& kontext, QWidget* parent = nullptr);

    struct Zeile {
        QWidget* zeile = nullptr;
        QLineEdit* name = nullptr;
        QLineEdit* pfad = nullptr;
        QPushButton* ordner = nullptr;
        QPushButton* entfernen = nullptr;
    };
    Zeile zeile(const QUuid& id) const;
    QPushButton* hinzufuegen() const { return hinzufuegen_; }

    // Returns the chosen directory, or an empty text when the user cancelled.
    std::function<QString(QWidget*)> waehleOrdner;
    void waehleOrdnerFuer(const QUuid& id);

private:
    void abgleichen();
    Zeile baueZeile(const QUuid& id);

    SeitenKontext& kontext_;
    QVBoxLayout* liste_;
    QPushButton* hinzufuegen_;
    std::map<QUuid, Zeile> zeilen_;
};
