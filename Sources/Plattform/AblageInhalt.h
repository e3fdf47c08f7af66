#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Every format of a clipboard content, as raw bytes, so it can be put back unchanged.
struct AblageInhalt {
    // Content beyond this is not copied; the snapshot is then incomplete.
    static constexpr qsizetype obergrenze = 64 * 1024 * 1024;

    QList<QPair<QString, QByteArray>> formate; // mime type, bytes
    bool vollstaendig = true;

    bool leer() const { return formate.isEmpty(); }
    bool hat(const QString& format) const;
    QByteArray daten(const QString& format) const;
    QString text() const; // the plain text, or empty

    static AblageInhalt ausText(const QString& text);
    friend bool operator==(const AblageInhalt&, const AblageInhalt&) = default;
};
