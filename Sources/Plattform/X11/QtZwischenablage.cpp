#include "Plattform/X11/QtZwischenablage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>

std::unique_ptr<Zwischenablage> erzeugeZwischenablage() {
    return std::make_unique<QtZwischenablage>();
}

namespace {
QClipboard* ablage() {
    Q_ASSERT(QThread::currentThread() == qApp->thread());
    return QGuiApplication::clipboard();
}

// Formats Qt makes up itself or X-internal targets: restoring them would be wrong.
bool istAbgeleitet(const QString& format) {
    return format == QLatin1String("application/x-qt-image") || !format.contains(u'/');
}
} // namespace

QtZwischenablage::QtZwischenablage() {
    connect(ablage(), &QClipboard::changed, this, [this](QClipboard::Mode modus) {
        if (modus == QClipboard::Clipboard) ++stand_;
    });
}

AblageInhalt QtZwischenablage::lies() const {
    AblageInhalt inhalt;
    const QMimeData* daten = ablage()->mimeData(QClipboard::Clipboard);
    if (!daten) return inhalt;
    qsizetype summe = 0;
    for (const QString& format : daten->formats()) {
        if (istAbgeleitet(format)) continue;
        QByteArray bytes = daten->data(format);
        summe += bytes.size();
        if (summe > AblageInhalt::obergrenze) {
            inhalt.vollstaendig = false;
            break;
        }
        inhalt.formate.append({format, std::move(bytes)});
    }
    return inhalt;
}

QString QtZwischenablage::text() const {
    return ablage()->text(QClipboard::Clipboard);
}

void QtZwischenablage::setze(const AblageInhalt& inhalt) {
    if (inhalt.leer()) {
        ablage()->clear(QClipboard::Clipboard);
        return;
    }
    auto* daten = new QMimeData;
    for (const auto& [format, bytes] : inhalt.formate)
        daten->setData(format, bytes);
    ablage()->setMimeData(daten, QClipboard::Clipboard);
}

void QtZwischenablage::setzeText(const QString& text) {
    ablage()->setText(text, QClipboard::Clipboard);
}

bool QtZwischenablage::gehoertUns() const {
    return ablage()->ownsClipboard();
}
