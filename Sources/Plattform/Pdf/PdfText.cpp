/*
 * Collects the text of a PDF's pages through poppler, stopping at whichever of the page and length
 * limits comes first.
 */
#include "Plattform/Pdf/PdfText.h"

#include <QFile>

#include <memory>
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

namespace PdfText {
namespace {
// A broken file is an answer of its own, not noise on standard error.
void still(const std::string&, void*) {}
} // namespace

std::optional<QString> lies(const QString& pfad, int seiten, qsizetype zeichen) {
    // The static makes this run once per process, on the first call; the comma expression merely
    // supplies a value to initialise it with.
    static const bool leise = (poppler::set_debug_error_function(still, nullptr), true);
    Q_UNUSED(leise);
    const QByteArray name = QFile::encodeName(pfad);
    std::unique_ptr<poppler::document> dokument(
        poppler::document::load_from_file(std::string(name.constData(), name.size())));
    if (!dokument || dokument->is_locked()) return std::nullopt;
    QString text;
    const int anzahl = std::min(dokument->pages(), seiten);
    // The length is tested before a page, never within one, so the text can exceed the limit: with
    // 1000 allowed and pages of 800, the second page is still added whole, giving 1602 with the
    // line feeds.
    for (int i = 0; i < anzahl && text.size() < zeichen; ++i) {
        std::unique_ptr<poppler::page> seite(dokument->create_page(i));
        if (seite) {
            const poppler::byte_array utf8 = seite->text().to_utf8();
            QString seitentext =
                QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
            // poppler ends a page with a form feed.
            while (seitentext.endsWith(u'\f') || seitentext.endsWith(u'\n'))
                seitentext.chop(1);
            text += seitentext;
        }
        // Added even for a page that could not be opened, so the line feeds still keep count.
        text += u'\n';
    }
    return text;
}

} // namespace PdfText
