/*
 * Keeps the mark as a dynamic Qt property on the object itself; an object without it reads false.
 */
#include "Vokami/Malen/Aufklapper.h"

#include <QAbstractButton>

namespace Aufklapper {

namespace {
constexpr const char* eigenschaft = "vokamiAufklapper";
}

void markiere(QAbstractButton& knopf) {
    knopf.setProperty(eigenschaft, true);
}

bool istMarkiert(const QObject& objekt) {
    return objekt.property(eigenschaft).toBool();
}

} // namespace Aufklapper
