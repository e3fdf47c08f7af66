#pragma once

#include <QString>

// Text from the model made safe to show for a decision: control characters (other than
// line feed and tab) and invisible format characters such as bidi overrides are shown as
// visible marks instead of acting on the layout, so what the user reads is what runs.
namespace SichtbarerText {

QString aus(const QString& text);

} // namespace SichtbarerText
