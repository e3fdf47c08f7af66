#pragma once

#include <QString>

// Reasoning blocks in a model's answer ("think", "thinking", "reasoning", "thought", any
// letter case): the whole-answer parsers and the streaming filter share these rules.
namespace DenkBloecke {

// Removes closed blocks and an unclosed one with everything after it, then trims.
QString ohne(const QString& text);
// The same without trimming.
QString ohneRoh(const QString& text);
// The length of a trailing fragment that could still become an opening tag ("<", "<thi",
// "<THINKING"): it is held back until the next chunk decides.
qsizetype offenerTagAnfang(const QString& text);

} // namespace DenkBloecke
