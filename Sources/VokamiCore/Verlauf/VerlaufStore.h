#pragma once

#include "VokamiCore/Verlauf/VerlaufEintrag.h"

#include <QList>
#include <QObject>

#include <functional>
#include <memory>

class Speicher;

// The newest results, newest first, kept as one JSON array under "verlauf". Main thread.
class VerlaufStore : public QObject {
    Q_OBJECT
public:
    static constexpr int maximum = 50;

    explicit VerlaufStore(std::shared_ptr<Speicher> speicher, QObject* parent = nullptr);

    const QList<VerlaufEintrag>& eintraege() const { return eintraege_; }
    static QString schluessel() { return QStringLiteral("verlauf"); }

    // Adds the trimmed text at the front and keeps the newest 50; an empty text changes
    // nothing. `gesagt` is kept as given.
    void hinzufuegen(const QString& art, const QString& text,
                     const std::optional<QString>& gesagt = std::nullopt);
    void leeren();

    // The clock that dates new entries; the default is the system clock. The render
    // harness fixes it so its pictures do not change from run to run.
    void setzeUhr(std::function<QDateTime()> uhr) { uhr_ = std::move(uhr); }

signals:
    void eintraegeGeaendert();

private:
    void lade();
    void sichere();

    std::shared_ptr<Speicher> speicher_;
    QList<VerlaufEintrag> eintraege_;
    std::function<QDateTime()> uhr_;
};
