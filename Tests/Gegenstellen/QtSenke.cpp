// A Qt window that receives text like any application would, for tests of input from
// outside. Argument 1: "zeile" (QLineEdit), "text" (QPlainTextEdit) or "dokument" (a
// read-only page exposed to accessibility as a document). --klasse sets WM_CLASS.
// stdin commands: "setze <base64>", "waehle <start> <laenge>", "lies", "fokus", "spaet"
// (from now on Ctrl+V in the line edit waits: "TASTE V" on stdout, until "einfuegen" pastes
// with the time of that key, as a busy application does).
// stdout: "FENSTER <id>" once shown, "TEXT <base64> <µs>" on every change and on "lies",
// with the steady clock's time of the report (comparable across processes on Linux).
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSocketNotifier>
#include <QTextCursor>
#include <QVBoxLayout>

#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace {
// Draws inhalt as plain wrapped text and has no signal for changes. Whoever changes inhalt must
// call update() for the repaint and report the change itself, as "setze" does.
class Dokumentansicht : public QWidget {
public:
    QString inhalt;
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawText(rect().adjusted(8, 8, -8, -8), Qt::TextWordWrap, inhalt);
    }
};

// Exposes a Dokumentansicht to accessibility clients as a document with text. The text is read
// live from the widget on each query, so no copy can go stale. Caret and selection are fixed at
// zero and their setters do nothing, which makes the page read-only to a client.
class DokumentZugang : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit DokumentZugang(Dokumentansicht* w)
        : QAccessibleWidget(w, QAccessible::Document)
        , ansicht_(w) {}
    // The object has two interface bases, so the cast to QAccessibleTextInterface must happen
    // before the pointer becomes void*. Returning plain this would hand out the address of the
    // other base. Other types go to the base class.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? QStringLiteral("Seite") : QAccessibleWidget::text(t);
    }
    void selection(int, int* s, int* e) const override { *s = *e = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // Offsets are half-open: s = 2 and e = 5 give the three characters at 2, 3 and 4.
    QString text(int s, int e) const override { return ansicht_->inhalt.mid(s, e - s); }
    int characterCount() const override { return static_cast<int>(ansicht_->inhalt.size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* s, int* e) const override {
        *s = *e = 0;
        return {};
    }

private:
    Dokumentansicht* ansicht_;
};

// Writes one line and flushes it. stdout is fully buffered when it is a pipe, so without the flush
// a waiting reader would not get the line until the buffer fills or the process ends.
void schreibe(const QByteArray& zeile) {
    std::fwrite(zeile.constData(), 1, static_cast<size_t>(zeile.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Holds Ctrl+V back until asked: the paste then asks for the clipboard with the time of
// the key, later than the key.
class SpaeteEinfuegung : public QObject {
public:
    // Set by "spaet"; no command clears it again.
    bool aktiv = false;
    // True from a held Ctrl+V until "einfuegen" takes it. It is a flag and not a count, so two
    // held keys still lead to one paste.
    bool wartet = false;

    // Returning true swallows the key, so the line edit does not paste by itself. The cast to
    // QKeyEvent relies on the type check before it.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!aktiv || e->type() != QEvent::KeyPress || !qobject_cast<QLineEdit*>(o)) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_V || !(k->modifiers() & Qt::ControlModifier)) return false;
        wartet = true;
        schreibe("TASTE V");
        return true;
    }
};
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList argumente = app.arguments();
    const QString art = argumente.value(1, QStringLiteral("zeile"));
    // i > 0 passes over the program name at index 0. The name has to be set before the window is
    // created, because the window class is taken from it.
    if (const qsizetype i = argumente.indexOf(QStringLiteral("--klasse")); i > 0)
        QCoreApplication::setApplicationName(argumente.value(i + 1));
    // Returning nullptr leaves the other widgets to Qt's own accessibility classes.
    QAccessible::installFactory([](const QString&, QObject* o) -> QAccessibleInterface* {
        if (auto* d = dynamic_cast<Dokumentansicht*>(o)) return new DokumentZugang(d);
        return nullptr;
    });

    QWidget fenster;
    fenster.setWindowTitle(QStringLiteral("QtSenke"));
    auto* layout = new QVBoxLayout(&fenster);
    // Exactly one of zeile, text and dokument is set below, and feld points to the same widget.
    // The lambdas and the command loop tell the mode by which pointer is not null.
    QLineEdit* zeile = nullptr;
    QPlainTextEdit* text = nullptr;
    Dokumentansicht* dokument = nullptr;
    QWidget* feld = nullptr;

    auto inhalt = [&]() -> QString {
        if (zeile) return zeile->text();
        if (text) return text->toPlainText();
        return dokument->inhalt;
    };
    auto melde = [&] {
        const auto jetzt = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        schreibe("TEXT " + inhalt().toUtf8().toBase64() + ' ' + QByteArray::number(jetzt.count()));
    };

    if (art == QLatin1String("text")) {
        feld = text = new QPlainTextEdit;
        QObject::connect(text, &QPlainTextEdit::textChanged, melde);
    } else if (art == QLatin1String("dokument")) {
        feld = dokument = new Dokumentansicht;
        // A plain QWidget takes no focus from click or Tab by default; StrongFocus allows both.
        dokument->setFocusPolicy(Qt::StrongFocus);
    } else {
        feld = zeile = new QLineEdit;
        QObject::connect(zeile, &QLineEdit::textChanged, melde);
    }
    layout->addWidget(feld);
    fenster.resize(500, 300);
    fenster.show();
    feld->setFocus();

    SpaeteEinfuegung spaet;
    if (zeile) zeile->installEventFilter(&spaet);

    // Reads the descriptor directly. Mixing in buffered reads from stdin would take bytes the
    // notifier then never reports.
    QSocketNotifier eingabe(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray puffer;
    QObject::connect(&eingabe, &QSocketNotifier::activated, [&] {
        char block[4096];
        const ssize_t n = ::read(STDIN_FILENO, block, sizeof block);
        // Zero means the other side closed the pipe, so the window ends with the process that
        // drives it; a read error ends it too.
        if (n <= 0) {
            QCoreApplication::quit();
            return;
        }
        puffer.append(block, n);
        qsizetype ende = 0;
        // One read can bring several commands or part of one. From "lies\nfok" the loop runs
        // "lies" and keeps "fok" until the rest arrives.
        while ((ende = puffer.indexOf('\n')) >= 0) {
            const QList<QByteArray> teile = puffer.left(ende).split(' ');
            puffer.remove(0, ende + 1);
            const QByteArray befehl = teile.value(0);
            if (befehl == "setze") {
                // Base64 keeps spaces and line breaks in the text away from the splitting at ' '
                // and '\n'.
                const QString neu = QString::fromUtf8(QByteArray::fromBase64(teile.value(1)));
                if (zeile) zeile->setText(neu);
                if (text) text->setPlainText(neu);
                if (dokument) {
                    dokument->inhalt = neu;
                    dokument->update();
                }
                // The document has no change signal, and setText with the same text emits none, so
                // this ensures at least one report. If the text of an edit did change, textChanged
                // has already reported it and a second line follows.
                melde();
            } else if (befehl == "waehle") {
                const int start = teile.value(1).toInt();
                const int laenge = teile.value(2).toInt();
                if (zeile) zeile->setSelection(start, laenge);
                if (text) {
                    QTextCursor c = text->textCursor();
                    // The first call moves anchor and cursor together, the second only the cursor:
                    // start 3 and laenge 4 select positions 3 to 7, with the cursor at 7.
                    c.setPosition(start);
                    c.setPosition(start + laenge, QTextCursor::KeepAnchor);
                    text->setTextCursor(c);
                }
                schreibe("GEWAEHLT");
            } else if (befehl == "lies") {
                melde();
            } else if (befehl == "spaet") {
                spaet.aktiv = true;
            } else if (befehl == "einfuegen" && zeile && spaet.wartet) {
                spaet.wartet = false;
                zeile->paste();
            } else if (befehl == "fokus") {
                fenster.activateWindow();
                feld->setFocus();
            }
        }
    });
    // Comes after show(), so the id belongs to a window already asked to appear. Commands sent
    // before app.exec() runs wait in the pipe.
    schreibe("FENSTER " + QByteArray::number(fenster.winId()));
    return app.exec();
}
