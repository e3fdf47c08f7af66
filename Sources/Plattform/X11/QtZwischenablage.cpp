#include "Plattform/X11/QtZwischenablage.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <utility>
#include <vector>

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

// Sees the requests other programs send for our CLIPBOARD content before Qt answers them.
// Only a request Qt answers with our data counts: a target first asks for formats of its
// own (a text view for its rich buffer) and for the list of formats, and takes the text
// only after those were refused.
class QtZwischenablage::Abrufwaechter final : public QAbstractNativeEventFilter {
public:
    Abrufwaechter(xcb_connection_t* verbindung, xcb_atom_t clipboard)
        : verbindung_(verbindung)
        , clipboard_(clipboard) {}

    bool nativeEventFilter(const QByteArray& typ, void* nachricht, qintptr*) override {
        if (typ != "xcb_generic_event_t") return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(nachricht);
        if ((e->response_type & 0x7f) != XCB_SELECTION_REQUEST) return false;
        const auto* anfrage = reinterpret_cast<const xcb_selection_request_event_t*>(e);
        if (anfrage->selection == clipboard_ && gehalten(anfrage->target)) {
            ++abrufe;
            // Waiters resume through the event loop, after Qt has answered this request.
            for (const auto& z : std::exchange(wartende, {}))
                z.erfuelle(true);
        }
        return false;
    }

    quint64 abrufe = 0;
    std::vector<Zusage<bool>> wartende;

private:
    // Whether Qt answers this target with data from our content: a format it holds, or one
    // of X's string targets for its text.
    bool gehalten(xcb_atom_t ziel) {
        const QMimeData* daten = ablage()->mimeData(QClipboard::Clipboard);
        if (!daten) return false;
        const QByteArray name = atomName(ziel);
        if (name == "UTF8_STRING" || name == "STRING" || name == "TEXT" || name == "COMPOUND_TEXT")
            return daten->hasText();
        return !name.isEmpty() && daten->hasFormat(QString::fromLatin1(name));
    }

    QByteArray atomName(xcb_atom_t atom) {
        if (const auto bekannt = namen_.constFind(atom); bekannt != namen_.cend()) return *bekannt;
        xcb_get_atom_name_reply_t* antwort =
            xcb_get_atom_name_reply(verbindung_, xcb_get_atom_name(verbindung_, atom), nullptr);
        const QByteArray name = antwort ? QByteArray(xcb_get_atom_name_name(antwort),
                                                     xcb_get_atom_name_name_length(antwort))
                                        : QByteArray();
        free(antwort);
        // Atoms live as long as the X server: a name once known stays right.
        if (!name.isEmpty()) namen_.insert(atom, name);
        return name;
    }

    xcb_connection_t* verbindung_;
    xcb_atom_t clipboard_;
    QHash<xcb_atom_t, QByteArray> namen_;
};

namespace {
xcb_atom_t atom(xcb_connection_t* verbindung, const char* name) {
    const xcb_intern_atom_cookie_t frage =
        xcb_intern_atom(verbindung, 0, static_cast<uint16_t>(qstrlen(name)), name);
    xcb_intern_atom_reply_t* antwort = xcb_intern_atom_reply(verbindung, frage, nullptr);
    const xcb_atom_t a = antwort ? antwort->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(antwort);
    return a;
}
} // namespace

QtZwischenablage::QtZwischenablage() {
    connect(ablage(), &QClipboard::changed, this, [this](QClipboard::Mode modus) {
        if (modus == QClipboard::Clipboard) ++stand_;
    });
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (xcb_connection_t* verbindung = x11 ? x11->connection() : nullptr) {
        waechter_ = std::make_unique<Abrufwaechter>(verbindung, atom(verbindung, "CLIPBOARD"));
        QCoreApplication::instance()->installNativeEventFilter(waechter_.get());
    }
}

QtZwischenablage::~QtZwischenablage() {
    if (waechter_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(waechter_.get());
}

quint64 QtZwischenablage::abrufe() const {
    return waechter_ ? waechter_->abrufe : 0;
}

Zusage<bool> QtZwischenablage::abgerufenNach(quint64 seit) {
    Zusage<bool> z;
    if (abrufe() > seit)
        z.erfuelle(true);
    else if (waechter_) {
        // Waits that ended at their limit go, so pastes nobody fetches pile nothing up.
        std::erase_if(waechter_->wartende, [](const Zusage<bool>& w) { return w.erfuellt(); });
        waechter_->wartende.push_back(z);
    }
    return z;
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
