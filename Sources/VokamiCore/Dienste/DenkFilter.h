#pragma once

#include <QString>

// Turns the content increments of a streamed answer into clean increments: reasoning
// blocks never come out, and a trailing fragment that could still open one ("<thi") is
// held back until the next chunk decides. What comes out, joined, is the clean text of
// all that went in (before trimming), as long as the clean text only grows at its end.
class DenkFilter {
public:
    // The new clean increment; empty when nothing new may be shown yet.
    QString fuettere(const QString& teil);
    // The stream is over: what was held back is text after all.
    QString beende();

    const QString& empfangen() const { return empfangen_; }

private:
    QString liefere(const QString& sauber);

    QString empfangen_;
    QString geliefert_;
};
