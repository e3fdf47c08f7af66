#pragma once

#include <QString>

#include <optional>

// The text layer of a PDF file (poppler), page by page with a line feed after each, from
// the first page while fewer than `zeichen` UTF-16 units are gathered, at most `seiten`
// pages. No text recognition: a scan gives the empty text. nullopt when the file is no
// readable PDF (broken, encrypted).
namespace PdfText {
std::optional<QString> lies(const QString& pfad, int seiten, qsizetype zeichen);
}
