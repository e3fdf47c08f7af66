/*
 * Builds the sign-in form and sends its contents to the account. What the form shows follows from
 * modus_, info_, fehler_ and laeuft_ together with the two field texts; the setters change one of
 * these and call aktualisiere(), which brings the widgets in line. The main button and Return in
 * either field end in absenden(), which marks the request as running and starts the coroutine
 * sendeAb(). That coroutine may resume after the form is gone, so it checks for this after each
 * wait.
 */
#include "Vokami/Konto/AnmeldeFormular.h"

#include "Vokami/Konto/Fehlertext.h"
#include "Vokami/Konto/KontoStil.h"
#include "Vokami/Konto/LadeKnopf.h"
#include "Vokami/Malen/Aufklapper.h"
#include "Vokami/Malen/Schrift.h"
#include "VokamiCore/Konto/Konto.h"
#include "VokamiCore/Texte/Texte.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// One half of the picker. It is only checkable here; that one half excludes the other comes from
// modusGruppe_.
QPushButton* segment(const QString& text, QWidget* eltern) {
    auto* k = new QPushButton(text, eltern);
    k->setCheckable(true);
    k->setFont(Schrift::system(12));
    k->setMinimumHeight(24);
    k->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    k->setStyleSheet(QStringLiteral(
        "QPushButton { background: transparent; color: rgb(200,204,212); border: none; "
        "border-radius: 5px; padding: 2px 8px; }"
        "QPushButton:checked { background: rgba(255,255,255,46); color: white; }"));
    return k;
}

} // namespace

AnmeldeFormular::AnmeldeFormular(Konto& konto, Optionen optionen, QWidget* parent)
    : QWidget(parent)
    , konto_(konto)
    , optionen_(optionen) {
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(optionen_.abstand);

    // The segmented picker: two exclusive buttons on one rounded track.
    auto* schiene = new QWidget(this);
    schiene->setObjectName(QStringLiteral("schiene"));
    schiene->setAttribute(Qt::WA_StyledBackground);
    schiene->setStyleSheet(
        QStringLiteral("#schiene { background: rgba(255,255,255,15); border-radius: 7px; }"));
    auto* reihe = new QHBoxLayout(schiene);
    reihe->setContentsMargins(2, 2, 2, 2);
    reihe->setSpacing(2);
    anmelden_ = segment(Texte::text(QStringLiteral("konto.anmelden")), schiene);
    registrieren_ = segment(Texte::text(QStringLiteral("login.registrieren")), schiene);
    reihe->addWidget(anmelden_);
    reihe->addWidget(registrieren_);
    modusGruppe_.setExclusive(true);
    modusGruppe_.addButton(anmelden_);
    modusGruppe_.addButton(registrieren_);
    // Matches the initial value of modus_, which is login.
    anmelden_->setChecked(true);
    Aufklapper::markiere(*anmelden_);
    Aufklapper::markiere(*registrieren_);
    // clicked comes from the user only. The setChecked() in setzeModus() does not emit it, so the
    // two do not call each other in a loop.
    connect(anmelden_, &QPushButton::clicked, this, [this] { setzeModus(Modus::login); });
    connect(registrieren_, &QPushButton::clicked, this,
            [this] { setzeModus(Modus::registrieren); });
    spalte->addWidget(schiene);

    email_ = new QLineEdit(this);
    KontoStil::feld(email_, Texte::text(QStringLiteral("konto.email")));
    passwort_ = new QLineEdit(this);
    KontoStil::feld(passwort_, Texte::text(QStringLiteral("login.passwort")), true);
    spalte->addWidget(email_);
    spalte->addWidget(passwort_);
    connect(email_, &QLineEdit::textChanged, this, [this] { aktualisiere(); });
    connect(passwort_, &QLineEdit::textChanged, this, [this] { aktualisiere(); });
    // Return is reported even while the main button is disabled, which is why absenden() checks
    // the button itself.
    connect(email_, &QLineEdit::returnPressed, this, &AnmeldeFormular::absenden);
    connect(passwort_, &QLineEdit::returnPressed, this, &AnmeldeFormular::absenden);

    infoZeile_ = new QLabel(this);
    KontoStil::zeile(infoZeile_, KontoStil::gruen(), 11);
    fehlerZeile_ = new QLabel(this);
    KontoStil::zeile(fehlerZeile_, KontoStil::rot(), 11);
    spalte->addWidget(infoZeile_);
    spalte->addWidget(fehlerZeile_);

    knopf_ = new LadeKnopf(this);
    connect(knopf_, &QPushButton::clicked, this, &AnmeldeFormular::absenden);
    spalte->addWidget(knopf_);

    // Without this option resetLink_ stays null, and aktualisiere() has to allow for that.
    if (optionen_.mitResetLink) {
        resetLink_ = new QPushButton(this);
        KontoStil::link(resetLink_, Texte::text(QStringLiteral("reset.vergessen")));
        Aufklapper::markiere(*resetLink_);
        // Old messages go first, so that they are not still there when the user comes back from
        // the reset area.
        connect(resetLink_, &QPushButton::clicked, this, [this] {
            setzeFehler(std::nullopt);
            setzeInfo(std::nullopt);
            beiResetGewaehlt();
        });
        spalte->addWidget(resetLink_, 0, Qt::AlignHCenter);
    }

    // Whoever signs in or out, a typed password must not stay behind for the next person.
    connect(&konto_, &Konto::eingeloggtGeaendert, this, [this] { passwort_->clear(); });
    // Brings the fresh widgets in line with the members: both message lines hidden, the button
    // labelled and, with empty fields, disabled.
    aktualisiere();
}

QPushButton* AnmeldeFormular::modusKnopf(Modus modus) const {
    return modus == Modus::login ? anmelden_ : registrieren_;
}

void AnmeldeFormular::setzeModus(Modus modus) {
    modus_ = modus;
    // Needed for calls from code, where no click has checked the button. The exclusive group
    // unchecks the other one.
    modusKnopf(modus)->setChecked(true);
    aktualisiere();
}

void AnmeldeFormular::setzeInfo(std::optional<QString> text) {
    info_ = std::move(text);
    aktualisiere();
}

void AnmeldeFormular::setzeFehler(std::optional<QString> text) {
    fehler_ = std::move(text);
    aktualisiere();
}

// The one place that turns state into widgets. It can be called at any time and as often as
// needed, since it sets each value afresh and changes no member of the form.
void AnmeldeFormular::aktualisiere() {
    infoZeile_->setText(info_.value_or(QString()));
    // Presence decides, not content: an optional holding an empty string still shows its line.
    infoZeile_->setVisible(info_.has_value());
    fehlerZeile_->setText(fehler_.value_or(QString()));
    fehlerZeile_->setVisible(fehler_.has_value());
    knopf_->setzeBeschriftung(modus_ == Modus::registrieren
                                  ? Texte::text(QStringLiteral("login.kontoErstellen"))
                                  : Texte::text(QStringLiteral("konto.anmelden")));
    // While a request runs the button only stores the label set above and shows it when the
    // spinner ends.
    knopf_->setzeLaeuft(laeuft_);
    // No trimming: a single blank counts as filled.
    knopf_->setEnabled(!laeuft_ && !email_->text().isEmpty() && !passwort_->text().isEmpty());
    if (resetLink_) resetLink_->setVisible(modus_ == Modus::login);
}

// The button's enabled state is the single gate: it is off while a request runs or a field is
// empty. laeuft_ is set and shown before sendeAb() starts, so a second Return finds the button
// disabled and does nothing.
void AnmeldeFormular::absenden() {
    if (!knopf_->isEnabled()) return;
    fehler_.reset();
    info_.reset();
    laeuft_ = true;
    aktualisiere();
    sendeAb(modus_, email_->text(), passwort_->text());
}

// Mode, e-mail and password are taken by value because they must outlast the waits. The user may
// edit the fields or switch the picker meanwhile, and the form empties the password field when the
// sign-in state changes.
QCoro::Task<> AnmeldeFormular::sendeAb(Modus modus, QString email, QString passwort) {
    // Becomes null when the form is destroyed. After each co_await it has to be tested before any
    // member is used, konto_ included, as members are reached through this.
    QPointer self(this);
    try {
        if (modus == Modus::registrieren) {
            co_await konto_.client().registriere(email, passwort);
            if (!self) co_return;
        }
        // Runs in both modes; after a registration it signs in with the same details. If
        // registering throws, this is skipped.
        co_await konto_.login(email, passwort);
        if (!self) co_return;
        laeuft_ = false;
        aktualisiere();
        // A login that returns without an exception is not enough; the account must report being
        // signed in. The callback comes last, after the form has left its running state.
        if (konto_.eingeloggt()) beiAngemeldet();
    } catch (...) {
        // The exception may also arrive after the form was destroyed, so the same test is needed
        // here.
        if (!self) co_return;
        fehler_ = Fehlertext::fuer(std::current_exception());
        laeuft_ = false;
        aktualisiere();
    }
}
