#pragma once

#include <QString>

// An HTTP status in words for log and panel lines: "401 (nicht autorisiert)". A status
// without a known reason stays a number.
namespace HttpStatus {

QString inWorten(int status);

} // namespace HttpStatus
