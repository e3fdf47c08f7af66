/*
 * Runs the password reset as two stacked pages, one asking for a code and one taking the code with
 * a new password. Three values hold the state: whether a code was requested, whether a request
 * runs, and the error text. Every change of them is followed by a call of aktualisiere(), which
 * derives the page, the error line and the buttons from them. The buttons lead through guarded
 * slots into coroutines that wait for the account client and then write the state back.
 */
#include "Vokami/Konto/ResetFormular.h"

#include "Vokami/Konto/Fehlertext.h"
#include "Vokami/Konto/KontoStil.h"
#include "Vokami/Konto/LadeKnopf.h"
#include "Vokami/Malen/Schrift.h"
#include "VokamiCore/Konto/Konto.h"
#include "VokamiCore/Texte/Texte.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

// Makes an empty page and hands its layout back through spalte, so the caller can fill it. The
// margins are zero because the outer column already sets the spacing.
QWidget* seite(QWidget* eltern, QVBoxLayout*& spalte) {
    auto* s = new QWidget(eltern);
    spalte = new QVBoxLayout(s);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(12);
    return s;
}

} // namespace

ResetFormular::ResetFormular(Konto& konto, QWidget* parent)
    : QWidget(parent)
    , konto_(konto) {
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(12);

    auto* titel = new QLabel(Texte::text(QStringLiteral("reset.titel")), this);
    KontoStil::zeile(titel, Qt::white, 13);
    titel->setFont(Schrift::system(13, Schrift::Gewicht::halbfett));
    spalte->addWidget(titel);

    seiten_ = new QStackedWidget(this);
    QVBoxLayout* anfrage = nullptr;
    seiten_->addWidget(seite(seiten_, anfrage));
    // Made without a parent: adding it to the page's layout below gives it one, and with it an
    // owner.
    email_ = new QLineEdit;
    KontoStil::feld(email_, Texte::text(QStringLiteral("konto.email")));
    fehlerAnfrage_ = new QLabel;
    KontoStil::zeile(fehlerAnfrage_, KontoStil::rot(), 11);
    senden_ = new LadeKnopf;
    senden_->setzeBeschriftung(Texte::text(QStringLiteral("reset.codeSenden")));
    anfrage->addWidget(email_);
    anfrage->addWidget(fehlerAnfrage_);
    anfrage->addWidget(senden_);

    QVBoxLayout* codeSpalte = nullptr;
    seiten_->addWidget(seite(seiten_, codeSpalte));
    auto* hinweis = new QLabel(Texte::text(QStringLiteral("reset.codeGesendet")));
    KontoStil::zeile(hinweis, KontoStil::grau(), 11);
    code_ = new QLineEdit;
    KontoStil::feld(code_, Texte::text(QStringLiteral("reset.code")));
    neuesPasswort_ = new QLineEdit;
    KontoStil::feld(neuesPasswort_, Texte::text(QStringLiteral("reset.neuesPw")), true);
    fehlerCode_ = new QLabel;
    KontoStil::zeile(fehlerCode_, KontoStil::rot(), 11);
    setzen_ = new LadeKnopf;
    setzen_->setzeBeschriftung(Texte::text(QStringLiteral("reset.setzen")));
    codeSpalte->addWidget(hinweis);
    codeSpalte->addWidget(code_);
    codeSpalte->addWidget(neuesPasswort_);
    codeSpalte->addWidget(fehlerCode_);
    codeSpalte->addWidget(setzen_);
    spalte->addWidget(seiten_);

    zurueck_ = new QPushButton(this);
    KontoStil::link(zurueck_, Texte::text(QStringLiteral("setup.zurueck")));
    spalte->addWidget(zurueck_, 0, Qt::AlignHCenter);

    // Whether a button can be pressed depends on the typed text, so each edit refreshes the state.
    connect(email_, &QLineEdit::textChanged, this, [this] { aktualisiere(); });
    connect(code_, &QLineEdit::textChanged, this, [this] { aktualisiere(); });
    connect(neuesPasswort_, &QLineEdit::textChanged, this, [this] { aktualisiere(); });
    connect(senden_, &QPushButton::clicked, this, &ResetFormular::codeSenden);
    connect(setzen_, &QPushButton::clicked, this, &ResetFormular::passwortSetzen);
    // The state is reset before the callback runs, so whoever handles it already finds the form on
    // its first page.
    connect(zurueck_, &QPushButton::clicked, this, [this] {
        zuruecksetzen();
        beiZurueck();
    });
    aktualisiere();
}

// The typed texts and a running request are left as they are.
void ResetFormular::zuruecksetzen() {
    gesendet_ = false;
    fehler_.reset();
    aktualisiere();
}

void ResetFormular::aktualisiere() {
    seiten_->setCurrentIndex(gesendet_ ? 1 : 0);
    // Only the shown page decides the height.
    for (int i = 0; i < seiten_->count(); ++i)
        seiten_->widget(i)->setSizePolicy(QSizePolicy::Preferred, i == seiten_->currentIndex()
                                                                      ? QSizePolicy::Preferred
                                                                      : QSizePolicy::Ignored);
    seiten_->adjustSize();
    // Both error lines are hidden first, so a message never stays behind on the page that was
    // left.
    QLabel* zeile = gesendet_ ? fehlerCode_ : fehlerAnfrage_;
    fehlerAnfrage_->hide();
    fehlerCode_->hide();
    zeile->setText(fehler_.value_or(QString()));
    zeile->setVisible(fehler_.has_value());
    senden_->setzeLaeuft(laeuft_);
    setzen_->setzeLaeuft(laeuft_);
    senden_->setEnabled(!laeuft_ && !email_->text().isEmpty());
    setzen_->setEnabled(!laeuft_ && !code_->text().isEmpty() && !neuesPasswort_->text().isEmpty());
}

void ResetFormular::codeSenden() {
    // The method is public and can be called without a click. The button's state stands in for the
    // conditions set in aktualisiere(): no request running and an e-mail typed.
    if (!senden_->isEnabled() || gesendet_) return;
    fehler_.reset();
    laeuft_ = true;
    // Disables the buttons before the request starts, so a second call stops at the guard above.
    aktualisiere();
    fordereAn(email_->text());
}

void ResetFormular::passwortSetzen() {
    if (!setzen_->isEnabled() || !gesendet_) return;
    fehler_.reset();
    laeuft_ = true;
    aktualisiere();
    // The e-mail still comes from the first page's field, which keeps its text while hidden.
    bestaetige(email_->text(), code_->text(), neuesPasswort_->text());
}

// Takes the address by value: the coroutine's own copy stays valid while it is suspended. The form
// may be destroyed during the wait, hence the QPointer check before any member is touched.
QCoro::Task<> ResetFormular::fordereAn(QString email) {
    QPointer self(this);
    try {
        co_await konto_.client().resetAnfordern(email);
    } catch (...) {
        // The answer does not tell whether the address exists: the code form follows.
    }
    if (!self) co_return;
    gesendet_ = true;
    laeuft_ = false;
    aktualisiere();
}

// On success the form returns to the first page with code and password cleared; on failure it
// stays on the code page with its input, so the user can correct it.
QCoro::Task<> ResetFormular::bestaetige(QString email, QString code, QString passwort) {
    QPointer self(this);
    try {
        co_await konto_.client().resetBestaetigen(email, code, passwort);
        if (!self) co_return;
        code_->clear();
        neuesPasswort_->clear();
        gesendet_ = false;
        laeuft_ = false;
        aktualisiere();
        // Passes the coroutine's own copy, as the field was cleared above. The state is complete
        // by now, so the callback sees a form at rest.
        beiGesetzt(passwort);
    } catch (...) {
        // An exception skips the check after the wait, so it is needed here as well.
        if (!self) co_return;
        fehler_ = Fehlertext::fuer(std::current_exception());
        laeuft_ = false;
        aktualisiere();
    }
}
