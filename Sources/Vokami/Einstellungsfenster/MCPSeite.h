#pragma once

#include <QUuid>
#include <QWidget>

#include <map>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class Schalter;
class SeitenKontext;

// The tool servers page: one block (name, active switch, remove, command line) per server
// of the model's list, an add button, and the filesystem preset switch, which is on while
// any command contains the marker. Turning it on appends one active entry for the home
// folder (quoted for the shell); turning it off removes every entry with the marker. Below
// it, a line says why the file server cannot run here when no sandbox can be made.
class MCPSeite : public QWidget {
    Q_OBJECT
public:
    explicit MCPSeite(SeitenKontext& kontext, QWidget* parent = nullptr);

    static constexpr char marker[] = "server-filesystem";
    static constexpr char presetPraefix[] = "npx -y @modelcontextprotocol/server-filesystem ";
    // The preset's command for a home folder, the folder as one shell word.
    static QString presetBefehl(const QString& heim);
    // A text as one word for a POSIX shell: in single quotes, each ' written as '\''.
    static QString shellWort(const QString& text);

    struct Block {
        QWidget* block = nullptr;
        QLineEdit* name = nullptr;
        Schalter* aktiv = nullptr;
        QPushButton* entfernen = nullptr;
        QLineEdit* befehl = nullptr;
    };
    Block block(const QUuid& id) const;
    QPushButton* hinzufuegen() const { return hinzufuegen_; }
    Schalter* preset() const { return preset_; }
    QLabel* sandkastenGrund() const { return sandkastenGrund_; }

    void setzePreset(bool an);

private:
    void abgleichen();
    Block baueBlock(const QUuid& id);

    SeitenKontext& kontext_;
    QVBoxLayout* liste_;
    QPushButton* hinzufuegen_;
    Schalter* preset_;
    QLabel* sandkastenGrund_;
    std::map<QUuid, Block> bloecke_;
};
