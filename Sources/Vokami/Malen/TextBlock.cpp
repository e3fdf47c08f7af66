#include "Vokami/Malen/TextBlock.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include <cmath>

TextBlock::TextBlock(const QString& text, const QFont& schrift, Optionen optionen)
    : schrift_(schrift)
    , optionen_(std::move(optionen)) {
    if (optionen_.zeichenAbstand != 0)
        schrift_.setLetterSpacing(QFont::AbsoluteSpacing, optionen_.zeichenAbstand);
    baue(text);
    if (optionen_.maxZeilen > 0 && layout_->lineCount() > optionen_.maxZeilen) {
        // Keep the lines before the last allowed one and elide the rest into that line.
        const QTextLine letzte = layout_->lineAt(optionen_.maxZeilen - 1);
        const int anfang = letzte.textStart();
        QString rest = text.mid(anfang);
        // Same length, so format ranges keep their positions.
        for (QChar& c : rest)
            if (c == QLatin1Char('\n') || c == QChar::LineSeparator) c = QLatin1Char(' ');
        const QString gekuerzt = QFontMetricsF(schrift_).elidedText(
            rest + QStringLiteral("\u2026\u2026"), Qt::ElideRight, optionen_.maxBreite);
        QString neu = text.left(anfang) + gekuerzt;
        // The doubled ellipsis forces elision even when the rest would just fit.
        if (neu.endsWith(QStringLiteral("\u2026\u2026"))) neu.chop(1);
        baue(neu);
        while (layout_->lineCount() > optionen_.maxZeilen && neu.size() > anfang + 1) {
            neu.remove(neu.size() - 2, 1);
            baue(neu);
        }
    }
}

TextBlock::~TextBlock() = default;

void TextBlock::baue(const QString& text) {
    // QTextLayout breaks lines only at U+2028 and draws nothing for '\n', which would glue
    // the words on either side. Same length, so format ranges keep their positions.
    QString zeilen = text;
    zeilen.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout_ = std::make_unique<QTextLayout>(zeilen, schrift_);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    layout_->setTextOption(option);
    layout_->setFormats(optionen_.formate);
    layout_->setCacheEnabled(true);
    layout_->beginLayout();
    double y = 0;
    double breite = 0;
    for (QTextLine zeile = layout_->createLine(); zeile.isValid(); zeile = layout_->createLine()) {
        zeile.setLineWidth(optionen_.maxBreite);
        zeile.setPosition({0, y});
        y += zeile.height();
        breite = std::max(breite, zeile.naturalTextWidth());
    }
    if (optionen_.zentriert)
        for (int i = 0; i < layout_->lineCount(); ++i) {
            QTextLine zeile = layout_->lineAt(i);
            zeile.setPosition({(breite - zeile.naturalTextWidth()) / 2, zeile.position().y()});
        }
    layout_->endLayout();
    groesse_ = QSizeF(std::ceil(breite), std::ceil(y));
}

int TextBlock::zeilen() const {
    return layout_->lineCount();
}

void TextBlock::male(QPainter& p, QPointF obenLinks) const {
    layout_->draw(&p, obenLinks);
}
