#include "Plattform/Pdf/PdfText.h"

#include <QFile>

#include <memory>
#include <poppler-document.h>
#include <poppler-page.h>

namespace PdfText {

std::optional<QString> lies(const QString& pfad, int seiten, qsizetype zeichen) {
    const QByteArray name = QFile::encodeName(pfad);
    std::unique_ptr<poppler::document> dokument(
        poppler::document::load_from_file(std::string(name.constData(), name.size())));
    if (!dokument || dokument->is_locked()) return std::nullopt;
    QString text;
    const int anzahl = std::min(dokument->pages(), seiten);
    for (int i = 0; i < anzahl && text.size() < zeichen; ++i) {
        std::unique_ptr<poppler::page> seite(dokument->create_page(i));
        if (seite) {
            const poppler::byte_array utf8 = seite->text().to_utf8();
            text += QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
        }
        text += u'\n';
    }
    return text;
}

} // namespace PdfText
