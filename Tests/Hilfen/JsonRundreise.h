#pragma once

#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

// Encodes a record to JSON text and decodes it again, as a stored record travels.
template <typename T> std::optional<T> jsonRundreise(const T& wert) {
    const QByteArray text = QJsonDocument(wert.json()).toJson(QJsonDocument::Compact);
    return T::ausJson(QJsonDocument::fromJson(text).object());
}

// Decodes one record from JSON text.
template <typename T> std::optional<T> ausJsonText(const char* text) {
    return T::ausJson(QJsonDocument::fromJson(QByteArray(text)).object());
}
